/*
 * Builds the windows that sell bundles, opens them on request and picks the one offered at
 * startup. Navigation goes through navigateToBundle(), which hands a carousel's bundle to
 * BundleCarouselPopup and otherwise lets BundlePopupMediator::create() choose a mediator by the
 * description's dialog type. That mediator makes its popup, whose build() fills the parts common
 * to bundle windows and calls fill() for the rest. Mediators share a record of the bundles already
 * shown, so a first showing closes unshown duplicates. The resource-bundle offer has a window
 * without a mediator, on one of the same clips. At startup, reset() subscribes to the data,
 * update() picks a bundle, isReadyToShow() decides and showDialog() opens it.
 */
#include "features/billing/ui/bundle_popups.h"

#include "base/collections.h"
#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/strings.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/billing_library.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundle_hero_reward.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/store.h"
#include "features/billing/ui/bundle_carousel.h"
#include "features/billing/ui/purchase_result_popups.h"
#include "features/campaign/model/mission_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/hero_entry.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/model/skill_description.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/heroes/ui/skill_tooltip.h"
#include "features/skins/model/skin_description.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/offers/bundle_offers.h"
#include "game/offers/hooks.h"
#include "game/offers/offer_library.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/markup.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_layout.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

// Used when a bundle's description names no asset, or one that the storage does not know; see
// assetOf().
constexpr const char* DEFAULT_ASSET = "dialogs_bundle.rsx";

BundlesManager& bundles() {
    return core().billing->bundle();
}

/// The bundles already shown in this run, and the notice of a first showing.
struct ShownBundles {
    // An id enters when a window of the bundle is built, in action_notifyShown(), and is not taken
    // out here, so firstShown goes out once for each id.
    std::set<BundleId> ids;
    Signal<BundleId> firstShown;
};

// The static is created at the first call and then shared by the mediators, which is how one
// learns that another has shown the same bundle.
ShownBundles& shownBundles() {
    static ShownBundles shown;
    return shown;
}

/// The price before the bundles' discount, with the store's currency.
std::string oldPriceOf(const BillingPopupValueObject& billing) {
    // Works back from the discounted price: were DISCOUNT 50, a cost of 4.99 would give 4.99 * 100
    // / 50 = 9.98. DISCOUNT has to stay below 100, or the divisor is zero or negative.
    const double old = billing.cost() * 100 / (100 - BundlePopupMediator::DISCOUNT);
    return concat(NumberUtils::format(old), " ", billing.currencyCode());
}

// The store product that sells the bundle, or null. BundlePopupMediator's constructor dereferences
// the result, so create() tests it first.
const PlayerBillingDescription* productOf(const Player& player, const BundleModel& bundle) {
    return player.billingData->getByBundleId(bundle.id());
}

// One reward cell, shared by the clips of the bundle windows. Code that touches the amount line
// must test it first, because not every clip has one.
class BundlePopupRewardClip : public GuiClipNestedContainer {
public:
    Child<RewardItemClip> tile{this, "tile"};
    Child<ClipLabel> tf_item_name{this, "tf_item_name"};
    /// The windows that show a hero have no room for it; the tile's counter says as much.
    OptionalChild<ClipLabel> tf_item_amount{this, "tf_item_amount"};

    void setData(const Ref<InventoryItem>& item) {
        // Hero rewards are told apart by the item's class and leave early: they show a description
        // where other items show an amount.
        if (const auto* hero = dynamic_cast<const BundleRewardHeroInventoryItem*>(item.get())) {
            // A skin shows as the skin itself, in its own frame.
            const BundleHeroReward& reward = *hero->bundleHeroReward();
            // The fragment item with an amount of 1 serves only to draw the skin; a reward without
            // a skin is drawn from the item itself.
            tile->setData(reward.skin ? make<InventoryFragmentItem>(reward.skin, 1) : item);
            tf_item_name->setText(hero->name());
            if (tf_item_amount)
                tf_item_amount->setText(hero->description());
            return;
        }
        tile->setData(item);
        // The amount has a line of its own where the cell has one.
        if (tf_item_amount && tile->item_counter)
            tile->item_counter->graphics()->setVisible(false);
        tf_item_name->setText(item->name());
        // Fragments of a hero also carry a HeroDescription, hence the second test: 30 fragments
        // read as "30", while the whole hero gets the translated text instead of a number.
        const bool wholeHero = item->item()->as<HeroDescription>() && !item->isFragment();
        if (tf_item_amount)
            tf_item_amount->setText(wholeHero ? translate("UI_POPUP_BUNDLE_HERO_REWARD")
                                              : NumberUtils::numberToString(item->amount()));
    }
};

class BundleRaidPromoClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_desc{this, "tf_desc"};
};

/// The time that a pack has left, after its label, centred in its plate as the texts grow and shrink.
class BundlePopupTimerBlockClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_label_timer{this, "tf_label_timer", make<ClipLabel>(true)};
    Child<ClipLabel> tf_timer{this, "tf_timer", make<ClipLabel>(true)};
    // Declared after both labels because members are initialised in the order of declaration and
    // the layout takes the labels as arguments.
    Child<ClipLayout> layout{this, "layout",
                             ClipLayout::horizontalMiddleCentered(4, tf_label_timer, tf_timer)};
};

class BundleSkillLineClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_skill_name{this, "tf_skill_name"};
    Child<SpecialClipLabel> tf_skill_desc{this, "tf_skill_desc"};
};

/// Steps through the bundles of the window's carousel offer.
class BundleArrowComponent : public GuiClipNestedContainer {
public:
    Child<ClipButton> button_next{this, "button_next"};
    Child<ClipButton> button_prev{this, "button_prev"};
    Child<ClipLabel> tf_offer_num{this, "tf_offer_num"};

    // Called from the window's build(), once its mediator exists. The list is taken before the
    // buttons and the model's signal are connected, so a step or an update finds it filled.
    void setup(BundlePopupMediator& mediator) {
        _mediator = &mediator;
        const BundleModel& bundle = mediator.bundle();
        const auto* offer = dynamic_cast<PlayerSpecialOfferBundleCarousel*>(
            GameModel::player().specialOffer->getSpecialOfferById(bundle.offerId()));
        // A bundle can belong to an offer that is not a carousel, or to one that the player no
        // longer has; the cast then gives null and the arrows stay hidden.
        _carousel = bundle.offerId() != 0 && offer;
        takeList();
        button_next->signal_click.add(this, [this] { step(1); });
        button_prev->signal_click.add(this, [this] { step(-1); });
        bundles().model().update.add(this, &BundleArrowComponent::onModelUpdate);
        showState();
    }

    void dispose() override {
        // The model belongs to the billing core and not to this window, so the subscription has to
        // be removed by hand before the clip goes.
        bundles().model().update.removeAll(this);
        GuiClipNestedContainer::dispose();
    }

private:
    // Takes the offer's active bundles and finds the selected one among them. A selection that is
    // missing from the list counts as index 0.
    void takeList() {
        const OfferId offer = _mediator->bundle().offerId();
        _list = bundles().model().activeByOffer(offer);
        const BundleModel* selected = bundles().model().getLastByOffer(offer);
        // The list holds references and the selection is a raw pointer, so the projection compares
        // by identity, not by id.
        const auto found = std::ranges::find(_list.bundles, selected, &Ref<BundleModel>::get);
        _index = found == _list.bundles.end() ? 0 : static_cast<int>(found - _list.bundles.begin());
    }

    // The list is kept while it is still valid, so that _index goes on pointing at the same entry;
    // the buttons are checked again either way.
    void onModelUpdate() {
        if (!_list.isValid())
            takeList();
        showState();
    }

    void showState() {
        const int count = static_cast<int>(_list.bundles.size());
        // With a single bundle both arrows would lead back to it, so they need at least two.
        const bool shown = _carousel && count > 1;
        button_next->graphics()->setVisible(shown);
        button_prev->graphics()->setVisible(shown);
        // Placed for the art, not filled: the carousel's view says where the player is.
        tf_offer_num->graphics()->setVisible(false);
    }

    // Moves the selection one place and replaces the window. The order matters: the service has to
    // know the new selection before the navigation, since a carousel shows the offer's selected
    // bundle and not the one passed to it.
    void step(int direction) {
        // Checked before the remainder below, which would divide by zero on an empty list.
        const int count = static_cast<int>(_list.bundles.size());
        if (count == 0 || !_mediator)
            return;
        // Wraps at both ends. With 3 bundles, going back from 0 gives (0 - 1 + 3) % 3 = 2, and
        // going on from 2 gives 3 % 3 = 0. Without the added count the first case would be
        // negative and no valid index.
        _index = (_index + direction + count) % count;
        // A strong reference for the length of the step: the member is weak, and the calls below
        // may close the window that keeps the mediator in use.
        const Ref<BundlePopupMediator> mediator = _mediator.get();
        // Held apart from the list, because a model update during the switch can make
        // onModelUpdate() replace the list.
        const Ref<BundleModel> next = _list.bundles[_index];
        // Has to come before the switch. Otherwise an update that makes another bundle the last
        // active one would have onModelUpdate() close this window in the middle of the step.
        mediator->autoClose = false;
        bundles().service().switchToBundle(mediator->bundle().offerId(), _index);
        BundleNavigation::navigateToBundle(next.get(), mediator->stashParams());
        // The old window goes last, after its stash parameters have been read and the next bundle
        // has been asked for.
        mediator->close();
    }

    WeakRef<BundlePopupMediator> _mediator;
    BundleGroupList _list;
    int _index = 0;
    bool _carousel = false;
};

/// What every bundle window has: its texts, its rewards, the timer and the buy line.
class BundlePopupClipBase : public PopupClipBase {
public:
    Child<GuiClipContainer> side_bar{this, "side_bar"};
    Child<ClipLabel> tf_header{this, "tf_header", make<ClipLabel>(true)};
    // Follows tf_header in the declaration because it takes that label as an argument when it is
    // constructed.
    Child<ClipLayout> layout_vip_header{this, "layout_vip_header",
                                        ClipLayout::horizontalMiddleCentered(4, tf_header)};
    Child<ClipLabel> tf_label_desc{this, "tf_label_desc"};
    Child<ClipLabel> tf_discount{this, "tf_discount"};
    Child<BundlePopupTimerBlockClip> timer{this, "timer"};
    Child<ClipLabel> tf_old_price{this, "tf_old_price"};
    Child<ClipButtonLabeled> button_to_store{this, "button_to_store"};
    Children<BundlePopupRewardClip> reward_item{this, "reward_item"};
    Child<ClipLabel> tf_purchase_extras{this, "tf_purchase_extras"};
    Child<BundleArrowComponent> arrows{this, "arrows"};

    /// Tells what the purchase of the product brings beyond the reward cells, for as long as the window
    /// stands.
    void showPurchaseExtras(BillingPopupValueObject* billing) {
        // With no product there is no extras object at all, which is why dispose() tests for it.
        if (billing)
            _extras = make<PurchaseExtrasLine>(*tf_purchase_extras, billing);
        else
            tf_purchase_extras->graphics()->setVisible(false);
    }

    void dispose() override {
        // The extras line works on a label of this clip, so it is released before the clip's own
        // children are.
        if (_extras)
            _extras->dispose();
        PopupClipBase::dispose();
    }

    // Use this rather than setting tf_header directly: the layout must be invalidated for the
    // header to be centred again at its new width.
    void setHeader(std::string text) {
        tf_header->setText(std::move(text));
        layout_vip_header->invalidate();
    }

private:
    Ref<PurchaseExtrasLine> _extras;
};

// Serves two windows, Bundle2Popup and ResourceBundleSpecialOfferPopup, so a change to its
// children has to suit both.
class Bundle2PopupClip : public BundlePopupClipBase {
public:
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Child<ClipSprite> marker_girl{this, "marker_girl"};
    Child<BundleRaidPromoClip> raid_promo{this, "raid_promo"};
    Child<GuiClipScale9Image> timer_bg{this, "timer_bg"};
};

// The parts of a hero's window. Bundle3PopupClip extends it, which lets HeroBundlePopup::fill()
// work on either clip.
class Bundle4PopupClip : public BundlePopupClipBase {
public:
    Child<GuiClipContainer> hero_position{this, "hero_position"};
    Child<ClipLabel> tf_hero_name{this, "tf_hero_name"};
    Child<ClipLabel> tf_label_skills{this, "tf_label_skills"};
    Children<BundleSkillLineClip> skill{this, "skill"};
};

/// The first hero's window: the hero as the bundle brings him, what VIP level the purchase reaches, and the
/// mission that the offer is for.
class Bundle3PopupClip : public Bundle4PopupClip {
public:
    Child<HeroPortrait> hero_portrait{this, "hero_portrait"};
    Child<ClipLabel> tf_hero_grade{this, "tf_hero_grade"};
    Child<ClipLabel> tf_vip_after{this, "tf_vip_after"};
    Child<ClipLabel> tf_mission_lock{this, "tf_mission_lock"};
};

class SkinBundlePopupClip : public BundlePopupClipBase {
public:
    Child<GuiClipContainer> hero_position{this, "hero_position"};
    Child<ClipLabel> tf_hero_name{this, "tf_hero_name"};
    Child<ClipLabel> tf_skin_name{this, "tf_skin_name"};
    Child<SpecialClipLabel> tf_stat_bonus{this, "tf_stat_bonus"};
};

/// The side bar of a bundle window: the block that its mediator is given, in the clip's `side_bar`.
class PopupSideBar : public Object {
public:
    PopupSideBar(GuiClipContainer& place, PopupSideBarMediator& mediator)
        : _place(&place), _mediator(&mediator) {
        // Subscribes and then shows at once, since the block may have been set before the window
        // was built and no signal would come for it.
        mediator.signal_block.add(this, &PopupSideBar::show);
        show();
    }

    void dispose() override {
        // The mediator is held weakly and may already be gone, in which case there is no signal
        // left to leave.
        if (PopupSideBarMediator* mediator = _mediator.get())
            mediator->signal_block.removeAll(this);
        Object::dispose();
    }

private:
    // Rebuilds the bar from nothing at each change. A null block leaves it empty, which is how a
    // block is taken away.
    void show() {
        Sprite* container = _place->container();
        container->removeChildren();
        if (DisplayObject* block = _mediator->block())
            container->addChild(block);
    }

    Ref<GuiClipContainer> _place;
    WeakRef<PopupSideBarMediator> _mediator;
};

/// The window of a bundle: fills the common parts, shows itself to its mediator, ticks once a second.
template <class Clip, class Mediator>
class BundlePopupBase : public AssetPopup<Clip, Mediator>, public IBillingPopup, public IEscClosable {
public:
    // The name carries the bundle's id, as "bundle:27" for id 27, so windows of different bundles
    // have different names. The asset is worked out by a static method because the base is not yet
    // constructed at that point.
    BundlePopupBase(Mediator* owner, const std::string& clipName)
        : AssetPopup<Clip, Mediator>(owner, assetOf(*owner), clipName,
                                     concat("bundle:", owner->bundle().id())) {
        this->setBgData(owner->background);
    }

    void dispose() override {
        // The timer is global and outlives the window; leaving it first keeps a tick from reaching
        // a clip that is being disposed.
        GameTimer::instance().oneSecTimer.removeAll(this);
        // Created only in build(), so a window disposed before that has none.
        if (_sideBar)
            _sideBar->dispose();
        AssetPopup<Clip, Mediator>::dispose();
    }

protected:
    using AssetPopup<Clip, Mediator>::clip;
    using AssetPopup<Clip, Mediator>::mediator;

    // Fills what only this kind of window has. build() calls it after the common parts are set and
    // before the arrows, the timer and the notice of showing, so it may override a common part but
    // must not expect the later ones.
    virtual void fill() = 0;

    // Requires the asset to be known to the storage as well as named, so a description that names
    // an unknown one still gets a window.
    static std::string assetOf(const Mediator& mediator) {
        const std::string& named = mediator.desc().assetIdent;
        return !named.empty() && AssetStorage::rsx().getByName(named) ? named : DEFAULT_ASSET;
    }

    // Final, so that the order of steps is the same in each bundle window; a subclass adds its
    // part through fill().
    void build() final {
        const BundleDescription& desc = mediator->desc();
        clip->setHeader(translate(desc.titleLocaleKey));
        clip->tf_label_desc->setText(translate(desc.descLocaleKey));
        clip->tf_discount->setText(translateArgs("UI_POPUP_BUNDLE_DISCOUNT", mediator->discountValue()));
        clip->timer->tf_label_timer->setText(translate("UI_POPUP_BUNDLE_TIMER"));
        clip->tf_old_price->setText(mediator->oldPrice());
        // Initialised with the price first; the sold-out label set below replaces that price, so
        // the two steps cannot change places.
        clip->button_to_store->initialize(mediator->billing().costString(),
                                          {mediator, &Mediator::action_buy});
        // The carousel's arrows also reach a pack that the player has bought up: it is shown, not sold.
        if (!mediator->bundle().available()) {
            clip->button_to_store->setLabel(translate("LIB_SPECIALOFFER_SOLD_OUT"));
            clip->button_to_store->setEnabled(false);
        }
        // Kept in a local for the whole call, since the cell callback reads it by index.
        const InventoryItemList rewards = mediator->rewardList();
        clip->reward_item.showFirst(
            rewards.size(), [&](BundlePopupRewardClip& cell, size_t index) { cell.setData(rewards[index]); });
        clip->showPurchaseExtras(&mediator->billing());
        fill();
        clip->arrows->setup(*mediator);
        // Called once by hand, or the clock would stay without a value until the first tick.
        handler_updateTimer();
        // Comes after the texts and rewards are filled: it marks this mediator as shown and makes
        // unshown mediators of the same bundle close.
        mediator->action_notifyShown();
        _sideBar = make<PopupSideBar>(*clip->side_bar, mediator->sideBarMediator());
        mediator->registerSpecialOfferSpot(clip->side_bar.get());
        GameTimer::instance().oneSecTimer.add(this, &BundlePopupBase::handler_updateTimer);
    }

    /// Once a second while the window is built: a running clock, the days counted into its hours.
    void handler_updateTimer() {
        clip->timer->tf_timer->setText(TimeFormatter::toMS2(mediator->bundle().secondsLeft()));
    }

    // Puts the hero on the given place. The hero windows pass 0 as the skin and the skin window
    // passes the skin that it sells.
    void showHero(GuiClipContainer& place, const HeroDescription& hero, int skinId) {
        const auto figure = make<HeroPreviewWithSpinner>();
        // Multiplies with the scale of the place: Bundle3Popup sets that to 0.75, so its hero
        // stands at 1.2 * 0.75 = 0.9.
        figure->setScale(1.2);
        // The figure is decoration, so it must not take touches from the window around it.
        figure->setTouchable(false);
        figure->loadHero(hero, skinId);
        place.container()->addChild(figure);
    }

private:
    Ref<PopupSideBar> _sideBar;
};

class Bundle2Popup : public BundlePopupBase<Bundle2PopupClip, Bundle2PopupMediator> {
public:
    explicit Bundle2Popup(Bundle2PopupMediator* owner) : BundlePopupBase(owner, owner->clipName) {}

private:
    void fill() override {
        clip->tf_label_reward->setText(translate("UI_POPUP_BUNDLE_REWARD"));
        clip->raid_promo->tf_desc->setText(translate("BILLING_RAID_PROMO_NAME_2"));
        // The raid promo is for players at VIP level 0; from level 1 on the line is hidden.
        clip->raid_promo->graphics()->setVisible(GameModel::player().vipLevel()->level == 0);
    }
};

/// A hero and his skills; `Bundle3Popup` adds to it.
template <class Clip = Bundle4PopupClip, class Mediator = GenericHeroBundlePopupMediator>
class HeroBundlePopup : public BundlePopupBase<Clip, Mediator> {
public:
    explicit HeroBundlePopup(Mediator* owner, const std::string& clipName = "dialog_bundle_hero")
        : BundlePopupBase<Clip, Mediator>(owner, clipName) {}

protected:
    using BundlePopupBase<Clip, Mediator>::clip;
    using BundlePopupBase<Clip, Mediator>::mediator;

    // Virtual for Bundle3Popup, which calls it first and then adds to the result. The clip must
    // therefore have the hero and skill parts of Bundle4PopupClip.
    void fill() override {
        clip->tf_hero_name->setText(mediator->hero.name());
        clip->tf_label_skills->setText(translate("UI_POPUP_BUNDLE_HERO_SKILLS"));
        const auto& skills = mediator->skills;
        // Shows as many lines as the hero has skills, in the order by tier that
        // BundleSkillValueObject::forHero() gives them.
        clip->skill.showFirst(skills.size(), [&](BundleSkillLineClip& line, size_t index) {
            line.tf_skill_name->setText(skills[index].name());
            line.tf_skill_desc->setText(skills[index].desc());
        });
        this->showHero(*clip->hero_position, mediator->hero, 0);
    }
};

using Bundle4Popup = HeroBundlePopup<>;

class Bundle3Popup : public HeroBundlePopup<Bundle3PopupClip, Bundle3PopupMediator> {
public:
    explicit Bundle3Popup(Bundle3PopupMediator* owner) : HeroBundlePopup(owner, "dialog_bundle_first_hero") {}

private:
    void fill() override {
        // Comes first because it puts the hero on the stage that the next step scales.
        HeroBundlePopup::fill();
        // The stage is lower here, to leave room for what follows him.
        clip->hero_position->graphics()->setScale(0.75);
        showArrival();
        clip->tf_vip_after->setText(translateArgs("UI_POPUP_BUNDLE_VIP_AFTER", mediator->vipLevel()));
        // May be null when the description's mission is not found; the lock line is then hidden
        // and its text is left alone.
        const MissionDescription* mission =
            DataStorage::mission().getMissionById(mediator->desc().requirementMissionId);
        clip->tf_mission_lock->setVisible(mediator->isMissionLocked() && mission);
        if (mission)
            clip->tf_mission_lock->setText(translateArgs("UI_POPUP_BUNDLE_MISSION_LOCKED", mission->name()));
    }

    /// The hero as the pack brings him, or, to a player who has him, as he stands and the stones that come.
    void showArrival() {
        if (PlayerHeroEntry* owned = mediator->ownedHero()) {
            // front() relies on create(), which makes no mediator of this type for a bundle
            // without a hero reward.
            const int stones = mediator->desc().bundleHeroReward().front()->heroFragments->amount();
            // The portrait is drawn from the player's own entry here, and from the entry that the
            // pack brings in the other case.
            clip->hero_portrait->setData(make<HeroEntryValueObject>(&mediator->hero, owned));
            clip->tf_hero_grade->setText(translateArgs("UI_POPUP_BUNDLE_HERO_OWNED", stones));
            return;
        }
        const Ref<HeroEntry> entry = mediator->heroEntry();
        clip->hero_portrait->setData(make<HeroEntryValueObject>(&mediator->hero, entry.get()));
        clip->tf_hero_grade->setText(translateArgs("UI_POPUP_BUNDLE_HERO_STARS", entry->starCount()));
    }
};

class SkinBundlePopup : public BundlePopupBase<SkinBundlePopupClip, GenericSkinBundlePopupMediator> {
public:
    explicit SkinBundlePopup(GenericSkinBundlePopupMediator* owner)
        : BundlePopupBase(owner, owner->assetClipName) {}

private:
    void fill() override {
        // Looked up again by the id that the mediator took from the reward's own skin.
        const SkinDescription* skin = DataStorage::skin().getSkinById(mediator->skinId);
        clip->tf_hero_name->setText(translateArgs("UI_POPUP_BUNDLE_SKIN_HERO", mediator->hero.name()));
        clip->tf_skin_name->setText(skin->name());
        clip->tf_stat_bonus->setText(mediator->statBonus);
        showHero(*clip->hero_position, mediator->hero, mediator->skinId);
    }
};

/// Sells the store product of a resource-bundle offer, on the bundle window's clip.
class ResourceBundleSpecialOfferPopup : public AsyncPopupBase, public IBillingPopup, public IEscClosable {
public:
    static constexpr const char* WINDOW_NAME = "valkyrie_offer_popup";

    // Holds the offer weakly, because it can end while the asset loads or while the window stands;
    // each use below tests it.
    explicit ResourceBundleSpecialOfferPopup(PlayerSpecialOfferBundle* offer)
        : AsyncPopupBase("dialog_valkyrie_offer.rsx", nullptr, true, WINDOW_NAME), _offer(offer) {}

    void dispose() override {
        if (PlayerSpecialOfferBundle* offer = _offer.get())
            offer->signal_updated().removeAll(this);
        AsyncPopupBase::dispose();
    }

private:
    void onAssetLoaded() override {
        PlayerSpecialOfferBundle* offer = _offer.get();
        // The offer ended during loading, so there is nothing to sell and the window closes before
        // a clip is made.
        if (!offer)
            return close();
        const ResourceBundleSpecialOfferDescription& desc = offer->desc();
        _clip = setupClip<Bundle2PopupClip>("dialog_bundle_subscription_4");
        _clip->tf_discount->setText(translateArgs("UI_POPUP_BUNDLE_DISCOUNT", BundlePopupMediator::DISCOUNT));
        _clip->setHeader(translate(desc.title));
        _clip->tf_label_desc->setText(translate(desc.description));
        _clip->timer->tf_label_timer->setText(translate("UI_POPUP_BUNDLE_TIMER"));
        _clip->tf_label_reward->setText(translate("UI_POPUP_BUNDLE_REWARD"));
        // An offer without a store product still opens, with both prices empty; action_buy() then
        // does nothing.
        _clip->tf_old_price->setText(desc.billing ? oldPriceOf(*desc.billing) : std::string());
        _clip->button_to_store->initialize(desc.billing ? desc.billing->costString() : std::string(),
                                           {this, &ResourceBundleSpecialOfferPopup::action_buy});
        _clip->reward_item.showFirst(desc.rewardList.size(), [&](BundlePopupRewardClip& cell, size_t index) {
            cell.setData(desc.rewardList[index]);
        });
        _clip->showPurchaseExtras(desc.billing.get());
        // The raid promo line and the arrows stay as the clip has them; this window does not use them.
        _clip->raid_promo->graphics()->setVisible(false);
        _clip->arrows->graphics()->setVisible(false);
        // The clock follows the offer's own signal here, not the one-second timer that the bundle
        // windows use.
        offer->signal_updated().add(this, &ResourceBundleSpecialOfferPopup::updateTimer);
        updateTimer();
    }

    void updateTimer() {
        // Both are tested because the clip exists only after the asset has loaded and the offer
        // may have ended since.
        if (const PlayerSpecialOfferBundle* offer = _offer.get(); offer && _clip)
            _clip->timer->tf_timer->setText(offer->timerString());
    }

    void action_buy() {
        PlayerSpecialOfferBundle* offer = _offer.get();
        // One purchase at a time: a second press is ignored until the payment box reports an
        // error.
        if (_buying || !offer || !offer->desc().billing)
            return;
        _buying = true;
        const Ref<BillingBuyCommandBase> command = BillingPurchaseSuccessPopupMediator::buy(
            offer->desc().billing, stashClick(concat("buy:", offer->desc().billing->desc().id)),
            BillingPurchaseSuccessPopupMediator::Result::UnlessListed);
        // An error lets the player try again. Success closes the window instead, so the flag is
        // not cleared there.
        command->signal_paymentBoxError.add(this, [this] { _buying = false; });
        command->signal_paymentSuccess.add(this, [this] { close(); });
    }

    WeakRef<PlayerSpecialOfferBundle> _offer;
    Ref<Bundle2PopupClip> _clip;
    bool _buying = false;
};

// Two lines for the skin's stat: its value at the first level, then the translated line with its
// value at the last. A stat that goes from 100 to 3000 gives the name with "+100" and, below, the
// text around "+3000". A skin that lacks either level gives an empty string.
std::string statBonusOf(const SkinDescription& skin) {
    const std::optional<BattleStatValueObject> first = skin.getLevelStat(0);
    const std::optional<BattleStatValueObject> last = skin.getMaxLevelStat();
    if (!first || !last)
        return {};
    return concat(
        last->name(), ColorUtils::colored(": +" + NumberUtils::groupDigits(first->value()), 0xE4FF4C), "\n",
        ColorUtils::colored(
            translateArgs("UI_POPUP_BUNDLE_SKIN_STAT_BONUS",
                          ColorUtils::colored(" +" + NumberUtils::groupDigits(last->value()), 0xE4FF4C)),
            0xFCE5B7));
}

} // namespace

// Describes the skills on an empty entry of the hero and not on the player's own, so the texts do
// not depend on how far the player has raised him.
std::vector<BundleSkillValueObject> BundleSkillValueObject::forHero(const HeroDescription& hero) {
    SkillList list = DataStorage::skill().getUpgradableSkillsByHero(hero.id);
    // Stable, so skills of the same tier keep the order in which the storage gave them.
    std::ranges::stable_sort(list, SkillDescription::sort_byTier);
    // One entry is shared by all the value objects; each hands it to the tooltip factory when its
    // text is asked for.
    const Ref<HeroEntry> entry = make<PlayerHeroEntry>(&hero, PlayerHeroEntrySourceData::createEmpty(hero));
    std::vector<BundleSkillValueObject> skills;
    for (const SkillDescription* skill : list)
        skills.emplace_back(skill, entry);
    return skills;
}

std::string BundleSkillValueObject::name() const {
    return _skill->name();
}

std::string BundleSkillValueObject::desc() const {
    return SkillTooltipMessageFactory(_hero.get(), _skill).description(_level);
}

std::string BundleSkillValueObject::tags() const {
    return SkillTooltipMessageFactory(_hero.get(), _skill).tags();
}

void PopupSideBarMediator::setBlock(Ref<DisplayObject> block) {
    // Stored before the signal goes out, because the side bar answers by reading block() again.
    // Null is allowed and empties the bar.
    _block = std::move(block);
    signal_block.dispatch();
}

// Picks the mediator by the description's dialog type. Null means that no window can show the
// bundle: it has no description, dialog type or product, the type is unknown, or the hero or skin
// that the type needs is missing. Callers must test for it.
Ref<BundlePopupMediator> BundlePopupMediator::create(Player& player, BundleModel& bundle) {
    const BundleDescription* desc = bundle.desc();
    // The constructors below dereference the description and the product without a test of their
    // own, so this check must stay ahead of them.
    if (!desc || !desc->dialogType || !productOf(player, bundle))
        return nullptr;
    const std::string& type = *desc->dialogType;
    const InventoryItemList rewards = BundlesUtils::getRewardList(*desc);
    if (type == "bundle2")
        return make<Bundle2PopupMediator>(player, bundle);
    if (type == "bundle3") {
        // This type shows the fixed hero HERO_ID, yet its mediator also reads the first hero
        // reward, so both must exist.
        const HeroDescription* hero = DataStorage::hero().findHero(Bundle3PopupMediator::HERO_ID);
        return hero && !desc->bundleHeroReward().empty() ? make<Bundle3PopupMediator>(player, bundle, *hero)
                                                         : nullptr;
    }
    if (type == "hero") {
        const HeroDescription* hero = GenericHeroBundlePopupMediator::heroOf(*desc, rewards);
        return hero ? make<GenericHeroBundlePopupMediator>(player, bundle, *hero) : nullptr;
    }
    if (type == "skin") {
        // A hero reward without a skin gives null here, as the mediator's constructor reads the
        // skin directly.
        const BundleHeroReward* skin = GenericSkinBundlePopupMediator::skinRewardOf(rewards);
        return skin ? make<GenericSkinBundlePopupMediator>(player, bundle, *skin) : nullptr;
    }
    return nullptr;
}

// Needs a bundle with a description and a store product, as create() has checked. It subscribes at
// once, so a mediator that is still waiting to open can already be closed by the handlers below.
BundlePopupMediator::BundlePopupMediator(Player& owner, BundleModel& bundle)
    : PopupMediator(owner),
      _bundle(&bundle),
      _billing(make<BillingPopupValueObject>(*productOf(owner, bundle), owner)),
      _sideBar(make<PopupSideBarMediator>()) {
    // For a bundle already in the set the signal will not come again, so there is nothing to
    // listen for.
    if (!shownBundles().ids.contains(bundle.id()))
        shownBundles().firstShown.add(this, &BundlePopupMediator::onFirstShown);
    bundles().model().update.add(this, &BundlePopupMediator::onModelUpdate);
}

std::string BundlePopupMediator::oldPrice() const {
    return oldPriceOf(*_billing);
}

// The hook forgets the place once the window's clip is disposed.
void BundlePopupMediator::registerSpecialOfferSpot(const OfferSpot& layout) {
    offerHooks().registerBundlePopupSpecialOffer(layout);
}

void BundlePopupMediator::action_notifyShown() {
    // Set before the dispatch, since this mediator may be among the listeners and onFirstShown()
    // would close it.
    thisInstanceWasShown = true;
    // insert() reports true only when the id is new, so a second window of the same bundle does
    // not send the signal.
    if (shownBundles().ids.insert(_bundle->id()).second)
        shownBundles().firstShown.dispatch(_bundle->id());
}

void BundlePopupMediator::action_buy() {
    // Stays set from the press until the payment fails or succeeds, so repeated presses start one
    // purchase.
    if (_buying)
        return;
    _buying = true;
    // The purchase's result, unless the offer for the next purchase lists it in its own window.
    const Ref<BillingBuyCommandBase> command =
        BillingPurchaseSuccessPopupMediator::buy(_billing, stashClick(concat("buy:", _billing->desc().id)),
                                                 BillingPurchaseSuccessPopupMediator::Result::UnlessListed);
    command->signal_paymentBoxError.add(this, [this] { _buying = false; });
    command->signal_paymentSuccess.add(this, [this] {
        _buying = false;
        close();
    });
}

// Closes a duplicate: with two mediators made for one bundle, the first to be built sends the
// signal and the other, not yet shown, gives way.
void BundlePopupMediator::onFirstShown(BundleId id) {
    if (id == _bundle->id() && !thisInstanceWasShown)
        close();
}

// Keeps the window only while its bundle is the last active one. The arrows clear autoClose before
// they change the selection, as they close the window themselves.
void BundlePopupMediator::onModelUpdate() {
    if (autoClose && bundles().model().getLastActive() != _bundle.get())
        close();
}

// The description may choose the clip; without a choice the window uses dialog_bundle_2.
Bundle2PopupMediator::Bundle2PopupMediator(Player& owner, BundleModel& bundle)
    : BundlePopupMediator(owner, bundle), clipName(bundle.desc()->dialogClip.value_or("dialog_bundle_2")) {}

Ref<PopupBase> Bundle2PopupMediator::createPopup() {
    return make<Bundle2Popup>(this);
}

// The hero that the window presents, or null when the bundle brings none. An explicit hero reward
// wins over the reward list.
const HeroDescription* GenericHeroBundlePopupMediator::heroOf(const BundleDescription& desc,
                                                              const InventoryItemList& rewards) {
    if (!desc.bundleHeroReward().empty())
        return desc.bundleHeroReward().front()->hero;
    const HeroDescription* hero = nullptr;
    // Runs to the end, so the last hero found is kept: fragments of one hero followed by another
    // hero give the second. Fragments count because they carry the hero's description too.
    for (const Ref<InventoryItem>& item : rewards)
        if (const auto* found = item->item()->as<HeroDescription>())
            hero = found;
    return hero;
}

GenericHeroBundlePopupMediator::GenericHeroBundlePopupMediator(Player& owner, BundleModel& bundle,
                                                               const HeroDescription& hero)
    : BundlePopupMediator(owner, bundle), hero(hero), skills(BundleSkillValueObject::forHero(hero)) {}

Ref<PopupBase> GenericHeroBundlePopupMediator::createPopup() {
    return make<Bundle4Popup>(this);
}

Bundle3PopupMediator::Bundle3PopupMediator(Player& owner, BundleModel& bundle, const HeroDescription& hero)
    : GenericHeroBundlePopupMediator(owner, bundle, hero) {}

Ref<PopupBase> Bundle3PopupMediator::createPopup() {
    return make<Bundle3Popup>(this);
}

// The hero as the first reward describes him; create() has made sure that there is one.
Ref<HeroEntry> Bundle3PopupMediator::heroEntry() const {
    return desc().bundleHeroReward().front()->heroEntry();
}

// The player's entry for the hero in the first reward, or null if the player does not have him.
// showArrival() chooses between its two forms by this.
PlayerHeroEntry* Bundle3PopupMediator::ownedHero() const {
    return player.heroes->getById(desc().bundleHeroReward().front()->hero->id);
}

// The level after the purchase: the player's present points plus those of the pack. With 90 points
// and a pack of 20, the level for 110 is looked up; if none is found, the result is 0.
int Bundle3PopupMediator::vipLevel() const {
    const VIPLevel* level =
        DataStorage::level().getVipLevelByVipPoints(player.vipPoints() + desc().reward.vipPoints);
    return level ? level->level : 0;
}

// The first hero reward decides: if it has no skin the result is null, even when a later one has a
// skin. Items that are not hero rewards are passed over.
const BundleHeroReward* GenericSkinBundlePopupMediator::skinRewardOf(const InventoryItemList& rewards) {
    for (const Ref<InventoryItem>& item : rewards)
        if (const auto* hero = dynamic_cast<const BundleRewardHeroInventoryItem*>(item.get()))
            return hero->bundleHeroReward()->skin ? hero->bundleHeroReward() : nullptr;
    return nullptr;
}

// The reward must have a skin, which skinRewardOf() guarantees. Bundles 27 to 29, both included,
// use the Halloween clip; 26 and 30 get the ordinary one.
GenericSkinBundlePopupMediator::GenericSkinBundlePopupMediator(Player& owner, BundleModel& bundle,
                                                               const BundleHeroReward& skinReward)
    : BundlePopupMediator(owner, bundle),
      skinId(skinReward.skin->id),
      hero(*skinReward.hero),
      statBonus(statBonusOf(*skinReward.skin)),
      assetClipName(bundle.id() >= 27 && bundle.id() <= 29 ? "dialog_bundle_skin_halloween"
                                                           : "dialog_bundle_skin") {}

Ref<PopupBase> GenericSkinBundlePopupMediator::createPopup() {
    return make<SkinBundlePopup>(this);
}

// Opens the bundle's window, after the delay if one is asked for. A null bundle, or one for which
// create() finds no window, is passed over silently, so callers that must know beforehand use
// canShow().
void BundleNavigation::navigateToBundle(BundleModel* bundle, const PopupStashEventParams& source,
                                        bool delayed, int delay) {
    if (!bundle)
        return;
    Player& player = GameModel::player();
    // An open carousel only turns to the pack again: no new click is counted for it.
    if (auto* carousel = BundleCarouselPopup::carouselFor(player, *bundle)) {
        // The carousel that is open is asked to show its offer's selection and is not given this
        // bundle, so the caller has to select it through the service first, as the arrows do.
        if (BundleCarouselPopup* open = BundleCarouselPopup::instanse())
            open->updateBundle();
        else
            BundleCarouselPopup::open(*carousel, Stash::click(concat("bundle:", bundle->id()), source),
                                      delayed ? delay : 0);
        return;
    }
    const PopupStashEventParams click = Stash::click(concat("bundle:", bundle->id()), source);
    const Ref<BundlePopupMediator> mediator = BundlePopupMediator::create(player, *bundle);
    if (!mediator)
        return;
    if (delayed)
        mediator->openDelayed(click, delay);
    else
        mediator->open(click);
}

// A list that the payload leaves out stays unset, which admits() reads as no restriction and not
// as an empty list.
StartupDialogController_Bundle::StartupDialogController_Bundle(const Json& payload) {
    if (payload["included"].hasValue())
        _included = payload["included"].asInts();
    if (payload["excluded"].hasValue())
        _excluded = payload["excluded"].asInts();
}

// Starts a new round of waiting. The old expectant is destroyed before it is replaced, and
// update() is tied to each of the three sources because they may become ready in any order.
void StartupDialogController_Bundle::reset() {
    _billingsReady.destroy();
    _billingsReady = Expectant();
    _current = nullptr;
    core().billing->model()->billingsAvailableUpdate.add(this, &StartupDialogController_Bundle::update);
    bundles().model().ready().isReady(this, &StartupDialogController_Bundle::update);
    GameModel::player().billingData->ready().isReady(this, &StartupDialogController_Bundle::update);
}

IExpectant StartupDialogController_Bundle::ready() {
    // Run first, since the data may already be there, and the expectant can then be settled before
    // it is handed out.
    update();
    return GroupExpectant().add(bundles().model().ready()).add(_billingsReady).build();
}

// Exclusion beats inclusion. With 3 and 5 included and 5 excluded, 3 passes, 5 does not, and 7
// fails because it is not in the included list. With neither list, any id passes.
bool StartupDialogController_Bundle::admits(BundleId id) const {
    return (!_included || contains(*_included, id)) && (!_excluded || !contains(*_excluded, id));
}

// Runs again at each change of the data and from ready() and isReadyToShow(), so it chooses the
// bundle anew each time.
void StartupDialogController_Bundle::update() {
    const PlayerBillingData& billings = *GameModel::player().billingData;
    // Both the bundles and the billing data are needed for the choice; until then it returns
    // without settling, and a later call goes on from here.
    if (!bundles().model().ready().isReady() || !billings.ready().isReady())
        return;
    // Without a store, or without a bundle to show, there is nothing to wait for.
    if (!core().billing->model()->billingsAvailable())
        return settle();
    const std::vector<BundleModel*> active = bundles().model().active();
    const auto found =
        std::ranges::find_if(active, [this](BundleModel* bundle) { return admits(bundle->id()); });
    // The first admitted bundle in the model's order, or null, which makes isReadyToShow() refuse.
    _current = found == active.end() ? nullptr : *found;
    if (!_current || !billings.getByBundleId(_current->id()))
        return settle();
    // There is a bundle with a product, so the dialog waits until the billings are ready as well.
    billings.whenReady({this, &StartupDialogController_Bundle::settle});
}

// Ends the wait, whether or not a bundle was found; it says only that the choice need not be
// waited for any longer.
void StartupDialogController_Bundle::settle() {
    core().billing->model()->billingsAvailableUpdate.removeAll(this);
    _billingsReady.setReady();
}

bool StartupDialogController_Bundle::isReadyToShow() {
    // Chooses again, because the bundles may have changed between the end of the wait and the
    // dialog's turn.
    update();
    BundleModel* bundle = _current.get();
    if (!bundle)
        return false;
    // Selects the first bundle of the offer. It has to come before canShow(), which for a carousel
    // tests the selected bundle.
    bundles().service().switchToBundle(bundle->offerId(), 0);
    // A bundle that no window can show lets the next dialog come.
    return bundle->available() && core().billing->model()->billingsAvailable() && canShow(*bundle);
}

void StartupDialogController_Bundle::showDialog() {
    BundleNavigation::navigateToBundle(_current.get(), PopupStashEventParams("startup"));
}

// Tells whether navigateToBundle() would have a window to open, by asking create() for a mediator
// that is not opened.
bool StartupDialogController_Bundle::canShow(BundleModel& bundle) {
    Player& player = GameModel::player();
    if (PlayerSpecialOfferBundleCarousel* carousel = BundleCarouselPopup::carouselFor(player, bundle)) {
        // A carousel opens on its selected bundle, so that one is tested and not the argument. An
        // offer without a library item is looked up under id 0.
        BundleModel* selected =
            bundles().model().getLastByOffer(carousel->libItem() ? carousel->libItem()->id() : 0);
        return selected && BundlePopupMediator::create(player, *selected);
    }
    return BundlePopupMediator::create(player, bundle) != nullptr;
}

// Accepts an offer entry that is a PlayerSpecialOfferBundle. Other data, another kind of offer or
// an entry that no longer exists is refused.
std::function<void(const Navigation&)> BundleNavigation::getResourceBundleExecutor() {
    return [](const Navigation& request) {
        const auto* entry = request.dataAs<WeakRef<PlayerSpecialOfferEntry>>();
        if (auto* offer = entry ? dynamic_cast<PlayerSpecialOfferBundle*>(entry->get()) : nullptr)
            openPopup<ResourceBundleSpecialOfferPopup>(request.source, offer);
        else
            request.refuse("a bundle's offer");
    };
}

// Accepts a bundle as a reference or a raw pointer, or a carousel's offer entry, which stands for
// its selected bundle.
std::function<void(const Navigation&)> BundleNavigation::getExecutor() {
    return [](const Navigation& request) {
        BundleModel* bundle = nullptr;
        if (const auto* model = request.dataAs<Ref<BundleModel>>())
            bundle = model->get();
        else if (const auto* raw = request.dataAs<BundleModel*>())
            bundle = *raw;
        else if (const auto* entry = request.dataAs<WeakRef<PlayerSpecialOfferEntry>>())
            if (const auto* carousel = dynamic_cast<PlayerSpecialOfferBundleCarousel*>(entry->get());
                carousel && carousel->libItem())
                bundle = bundles().model().getLastByOffer(carousel->libItem()->id());
        // Data of another kind leaves the bundle null, and the call then does nothing; unlike the
        // executor above, this one does not refuse the request.
        navigateToBundle(bundle, request.source);
    };
}

} // namespace velmora
