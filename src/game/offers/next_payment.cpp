/*
 * Shows a promised reward while its offer runs, and lists what a purchase brought when the
 * purchase's result does not name the offer as updated. start hooks the offer into the bank's side
 * bar, the town chest and the billing results, and queues an automatic popup; stop takes these
 * back. The bank block and the chest icon are views that hold the offer weakly and refresh their
 * time on its updated signal. A click on either of them, or the automatic popup, leads to
 * createHeroOfferPopup, which builds the window through a function kept in specialOfferWindows.
 */
#include "game/offers/next_payment.h"

#include "base/scheduler.h"
#include "base/translate.h"
#include "clip/display/z_sorted_sprite.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/store.h"
#include "features/heroes/model/hero_description.h"
#include "game/assets/popup_theme.h"
#include "game/core/error_reports.h"
#include "game/offers/external_style.h"
#include "game/offers/offer_windows.h"
#include "game/player/game_model.h"
#include "game/server/command.h"
#include "game/server/stash.h"
#include "game/ui/popups/auto_popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_mediator.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_button.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

namespace {

constexpr const char* BLOCK_CLIP = "offer_next_payment_block";
constexpr const char* HERO_CLIP = "offer_next_payment_hero";

class SpecialOfferNextPaymentRewardViewClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
    Children<RewardItemClip> item{this, "item"};
    Child<ClipButtonLabeled> button_details{this, "button_details"};
};

/// The offer's block beside the bank: the promised reward, the time left, and the way to the hero window.
class SpecialOfferNextPaymentRewardView : public Object {
public:
    explicit SpecialOfferNextPaymentRewardView(PlayerNextPaymentRewardSpecialOffer& offer) : _offer(&offer) {
        // A theme without this clip leaves _clip null and the offer unsubscribed. The other
        // methods test _clip for this reason, and graphics() then returns null.
        if (!popupTheme().getClip(BLOCK_CLIP))
            return;
        _clip = popupTheme().create<SpecialOfferNextPaymentRewardViewClip>(BLOCK_CLIP);
        _clip->tf_title->setText(translate("UI_SPECIALOFFER_NEXT_PAYMENT_BLOCK_TITLE"));
        const InventoryItemList items = offer.reward().outputDisplay();
        _clip->item.showFirst(items.size(), [&](auto& child, size_t index) { child.setData(items[index]); });
        offer.signal_updated().add(this, &SpecialOfferNextPaymentRewardView::update);
        // Fills in the time at once; otherwise the label would wait for the offer's next updated
        // signal.
        update();
    }

    void initialize(const PopupStashEventParams& params) {
        if (!_clip)
            return;
        // The click comes later, so params is captured by copy and the offer is looked up again
        // through the weak reference, which is null once the offer has gone.
        _clip->button_details->initialize(
            translate("UI_SPECIALOFFER_NEXT_PAYMENT_DETAILS"),
            {this, [this, params] {
                 if (PlayerNextPaymentRewardSpecialOffer* offer = _offer.get())
                     offer->action_details(true, PopupList::clickFrom(params, offer->statisticsName()));
             }});
    }

    void dispose() override {
        // The subscription has to be removed while _offer still leads to the offer, so the
        // reference is cleared only afterwards.
        if (PlayerNextPaymentRewardSpecialOffer* offer = _offer.get())
            offer->signal_updated().removeAll(this);
        _offer = nullptr;
        if (_clip && _clip->graphics())
            _clip->graphics()->dispose();
        _clip = nullptr;
        Object::dispose();
    }

    DisplayObject* graphics() const { return _clip ? _clip->graphics() : nullptr; }

private:
    void update() {
        if (_offer && _clip)
            _clip->tf_timer->setText(_offer->timerString());
    }

    WeakRef<PlayerNextPaymentRewardSpecialOffer> _offer;
    Ref<SpecialOfferNextPaymentRewardViewClip> _clip;
};

/// The bank's side bar keeps its blocks by shared pointer; this one holds the view.
class RewardViewBlock : public IPopupSideBarBlock {
public:
    explicit RewardViewBlock(Ref<SpecialOfferNextPaymentRewardView> view) : _view(std::move(view)) {}

    void initialize(const PopupStashEventParams& params) override { _view->initialize(params); }
    void dispose() override { _view->dispose(); }
    DisplayObject* graphics() override { return _view->graphics(); }
    double popupOffset() const override { return 0; }

private:
    Ref<SpecialOfferNextPaymentRewardView> _view;
};

class SpecialOfferNextPaymentHeroViewClip : public ClipButton {
public:
    Child<RewardItemClip> tile{this, "tile"};
    // The label and the time are optional in the clip, so they are tested before use; the tile is
    // used without a test.
    OptionalChild<ClipLabel> tf_label{this, "tf_label"};
    OptionalChild<ClipLabel> tf_time{this, "tf_time"};
};

/// The promised hero over the town chest, with the time left. It goes with its offer and with its style.
class SpecialOfferNextPaymentHeroView : public Object {
public:
    Signal<> signal_click;
    // Also tells whether the view is alive: dispose() sets it to null, and decorateChest tests it
    // both in its posted task and when it drops old views.
    Ref<GuiElementExternalStyle> displayStyle = make<GuiElementExternalStyle>();

    explicit SpecialOfferNextPaymentHeroView(PlayerNextPaymentRewardSpecialOffer& offer) : _offer(&offer) {
        // Unlike the bank block, this view cannot exist without its clip. decorateChest, which
        // makes it, catches the exception and reports it.
        if (!popupTheme().getClip(HERO_CLIP))
            throw std::runtime_error(concat("the theme lacks ", HERO_CLIP));
        _clip = popupTheme().create<SpecialOfferNextPaymentHeroViewClip>(HERO_CLIP);
        _clip->graphics()->setName(HERO_CLIP);
        // In front of the town's scene, whose buildings are sorted by depth.
        if (auto* sorted = as<ZSortedSprite>(_clip->graphics()))
            sorted->z = ZSortedSprite::FRONT_Z;
        const InventoryItemList items = offer.reward().outputDisplay();
        // Prefers the first fragments of a hero and falls back to the first item. A reward of gold
        // and hero fragments shows the fragments, one of gold and gems shows the gold, and an
        // empty one leaves the tile without data.
        const auto hero = std::ranges::find_if(items, [](const Ref<InventoryItem>& item) {
            return item->isFragment() && item->item()->as<HeroDescription>();
        });
        if (hero != items.end() || !items.empty())
            _clip->tile->setData(hero != items.end() ? *hero : items.front());
        // The whole clip is the button, so the tile inside it must not take the touches.
        _clip->tile->graphics()->setTouchable(false);
        // A hero's tile alone beside the Merchant reads as his goods: the label says it comes with a
        // purchase.
        if (_clip->tf_label)
            _clip->tf_label->setText(translate("UI_SPECIALOFFER_NEXT_PAYMENT_HERO_LABEL"));
        _clip->signal_click.add(this, [this] { signal_click.dispatch(); });
        // Over the whole town, so that no neighbouring building takes its touches. Beside the chest's top,
        // towards the Merchant, since the screen's edge is close on its left: clear of the arena's name above
        // it and of a sale's badge over its foot, with its time no wider than the tile, so that it meets
        // neither that badge nor the Merchant's crate.
        displayStyle->setOverlay(_clip->graphics(), RelativeAlignment{.alignHorizontal = "right",
                                                                      .alignVertical = "top",
                                                                      .paddingRight = -18,
                                                                      .paddingTop = -69});
        displayStyle->tie(this);
        // dispose() empties the view but does not free it: the offer's _chestViews still holds it
        // until decorateChest next clears out the disposed ones.
        offer.signal_removed.add(this, [this] { dispose(); });
        offer.signal_updated().add(this, &SpecialOfferNextPaymentHeroView::update);
        update();
    }

    void dispose() override {
        if (PlayerNextPaymentRewardSpecialOffer* offer = _offer.get())
            offer->unsubscribe(this);
        _offer = nullptr;
        // The member is emptied before disposeFor runs, so if that call leads back into dispose(),
        // the style is not disposed a second time. The style goes before the clip that it places.
        if (Ref<GuiElementExternalStyle> style = std::exchange(displayStyle, nullptr))
            style->disposeFor(this);
        if (_clip && _clip->graphics()) {
            _clip->graphics()->removeFromParent();
            _clip->graphics()->dispose();
        }
        _clip = nullptr;
        signal_click.clear();
        Object::dispose();
    }

    DisplayObject* graphics() const { return _clip ? _clip->graphics() : nullptr; }

private:
    // The time needs a label, but the alignment does not: it is renewed on each update even when
    // the clip has no tf_time.
    void update() {
        if (_offer && _clip && _clip->tf_time)
            _clip->tf_time->setText(_offer->timerStringDHorHMS());
        // The town lays its buildings out after it registers them, and again at every resize.
        if (displayStyle)
            displayStyle->align();
    }

    WeakRef<PlayerNextPaymentRewardSpecialOffer> _offer;
    Ref<SpecialOfferNextPaymentHeroViewClip> _clip;
};

} // namespace

// Made at the first call and shared by all callers. The functions in it may be unset, so each is
// tested before it is called.
SpecialOfferWindows& specialOfferWindows() {
    static SpecialOfferWindows windows;
    return windows;
}

PlayerNextPaymentRewardSpecialOffer::PlayerNextPaymentRewardSpecialOffer(const Json& record)
    : PlayerSpecialOfferWithTimer(record), _autoPopup(make<AutoPopupQueueEntry>(AUTO_POPUP_ORDER, id())) {
    // The base constructor cannot reach this class's override, so the reward is read here. Naming
    // the class makes plain which update runs.
    PlayerNextPaymentRewardSpecialOffer::update(record);
    _autoPopup->signal_open.add(this, &PlayerNextPaymentRewardSpecialOffer::onAutoPopupOpen);
}

void PlayerNextPaymentRewardSpecialOffer::update(const Json& record) {
    PlayerSpecialOfferWithTimer::update(record);
    // The reward is replaced as a whole by each record. The views read it only in their
    // constructors, so one that is already shown follows the time but keeps its items.
    _reward = RewardData(record["reward"]);
}

// Walks only the collection of hero fragments, in its own order, and skips an item whose
// description is not a hero's.
const HeroDescription* PlayerNextPaymentRewardSpecialOffer::heroDescription() const {
    const InventoryCollection* heroes =
        _reward.fragmentCollection.getCollectionByType(InventoryItemType::HERO);
    if (!heroes)
        return nullptr;
    for (const Ref<InventoryItem>& fragments : heroes->getArray())
        if (const auto* hero = fragments->item()->as<HeroDescription>())
            return hero;
    return nullptr;
}

std::string PlayerNextPaymentRewardSpecialOffer::statisticsName() const {
    return concat("specialOffer:", id());
}

// The client data's "locale" maps a short key such as "title" to a translation key. When there is
// none the result is empty, and translate is not called.
std::string PlayerNextPaymentRewardSpecialOffer::localeText(const char* key) const {
    const std::string name = clientData()["locale"][key].asString();
    return name.empty() ? std::string() : translate(name);
}

void PlayerNextPaymentRewardSpecialOffer::start(PlayerSpecialOfferData& data) {
    // No description is looked up: the offer has no icon and no view slot of its own.
    data.hooks.billingsSideBarValueObjects.add(this, &PlayerNextPaymentRewardSpecialOffer::addSideBarBlock);
    // Subscribing replays a chest that is already shown, so decorateChest may run inside this
    // call. The removal in stop has to name the same object and method.
    data.hooks.homeScreenChest.add({this, &PlayerNextPaymentRewardSpecialOffer::decorateChest});
    data.hooks.billingResult.add(this, &PlayerNextPaymentRewardSpecialOffer::onBillingResult);
    // The entry is null once a window has been built or the offer has stopped, so a later start
    // does not queue the popup again.
    if (_autoPopup)
        data.addAutoPopup(_autoPopup);
    // Comes after the side bar hook is in place, so that a bank rebuilt because of it can take the
    // block in. stop likewise removes the hook first.
    data.invalidateBillings();
}

void PlayerNextPaymentRewardSpecialOffer::stop(PlayerSpecialOfferData& data) {
    data.hooks.billingsSideBarValueObjects.removeAll(this);
    data.hooks.homeScreenChest.remove({this, &PlayerNextPaymentRewardSpecialOffer::decorateChest});
    data.hooks.billingResult.removeAll(this);
    disposeAutoPopup();
    PlayerSpecialOfferWithTimer::stop(data);
    data.invalidateBillings();
}

void PlayerNextPaymentRewardSpecialOffer::disposeAutoPopup() {
    // The local reference keeps the entry alive through its own disposal, which matters when the
    // entry's signal_open is what led here. Further calls find null and do nothing.
    if (Ref<AutoPopupQueueEntry> entry = std::exchange(_autoPopup, nullptr))
        entry->dispose();
}

// The automatic popup goes even when no window can be made; the result is then null and both
// callers open nothing. fromBank leaves out the button, since that button only leads to the bank.
Ref<PopupMediator> PlayerNextPaymentRewardSpecialOffer::createHeroOfferPopup(bool fromBank) {
    disposeAutoPopup();
    const auto& make_ = specialOfferWindows().makeHeroOfferPopup;
    if (!make_)
        return nullptr;
    auto description = make<HeroBundlePopupDescription>();
    // Without a "locale" the three texts stay empty.
    if (clientData()["locale"].hasValue()) {
        description->buttonLabel = localeText("button");
        description->title = localeText("title");
        description->description = localeText("description");
    }
    description->reward = _reward;
    description->hasButton = !fromBank;
    if (!fromBank)
        description->signal_click.add(
            this, [this] { PopupList::instance().dialog_bank(PopupStashEventParams(statisticsName())); });
    description->offer = this;
    // The window may ask for the time after the offer has gone, so the offer is captured weakly
    // and the text is then empty.
    description->timeLeftMethod = [offer = WeakRef<PlayerNextPaymentRewardSpecialOffer>(this)] {
        return offer ? offer->timerString() : std::string();
    };
    description->stashWindowName = statisticsName();
    return make_(GameModel::player(), description);
}

void PlayerNextPaymentRewardSpecialOffer::action_details(bool fromBank, const PopupStashEventParams& params) {
    if (const Ref<PopupMediator> mediator = createHeroOfferPopup(fromBank))
        mediator->open(params);
}

// Building the window disposes the queue entry that called this. The popup did not come from the
// bank, so the window has its button.
void PlayerNextPaymentRewardSpecialOffer::onAutoPopupOpen(const PopupStashEventParams& params) {
    const PopupStashEventParams source = Stash::click(statisticsName(), params);
    if (const Ref<PopupMediator> mediator = createHeroOfferPopup(false))
        mediator->openDelayed(source);
}

void PlayerNextPaymentRewardSpecialOffer::addSideBarBlock(PlayerSpecialOfferHooks::SideBarBlocks& blocks) {
    auto block = make<BillingSideBarBlockValueObject>(BillingSideBarBlockValueObject::PRIORITY_SPECIAL_OFFER);
    // The view is made only when the block is initialized, with a new one for each such signal, so
    // an entry that is never initialized costs no clip.
    block->signal_initialize.add(this, [this](BillingSideBarBlockValueObject& made) {
        made.setSideBarBlock(
            std::make_shared<RewardViewBlock>(make<SpecialOfferNextPaymentRewardView>(*this)));
    });
    blocks.push_back(block);
}

void PlayerNextPaymentRewardSpecialOffer::decorateChest(const OfferSpot& spot) {
    // The town goes on without the icon, whatever goes wrong here.
    try {
        auto* button = spot.as<GuiClipContainer>();
        Sprite* container = button ? button->container() : nullptr;
        // The icon is placed in the container's parent, so a chest that is not on the stage's tree
        // yet is left without one.
        if (!container || !container->parent())
            return;
        auto view = make<SpecialOfferNextPaymentHeroView>(*this);
        view->signal_click.add(this, [this] {
            action_details(false, Stash::click(statisticsName(), PopupStashEventParams("global")));
        });
        view->displayStyle->apply(container, container->parent(), container->parent());
        // Once the town has added the rest of its scene, the icon goes back on top of it.
        Scheduler::instance().post({view.get(), [raw = view.get()] {
                                        if (!raw->displayStyle)
                                            return;
                                        raw->displayStyle->realign();
                                        if (auto* scene = as<ZSortedSprite>(raw->graphics()->parent()))
                                            scene->resortChildren();
                                    }});
        // The list holds plain objects because the view's type is private to this source file. The
        // cast holds as long as decorateChest alone adds to the list.
        std::erase_if(_chestViews, [](const Ref<Object>& held) {
            return !static_cast<const SpecialOfferNextPaymentHeroView&>(*held).displayStyle;
        });
        _chestViews.push_back(view);
    } catch (const std::exception& error) {
        reportError(concat("SpecialOfferNextPaymentHeroView: ", error.what()));
    }
}

void PlayerNextPaymentRewardSpecialOffer::onBillingResult(
    CommandBillingCompleteMobileTransaction& completion) {
    const auto& updates = completion.result().specialOfferUpdates;
    // A purchase that only updates this offer has not used it up. For id 7, updated records 5 and
    // 7 end the method here, while record 5 alone, or no updates at all, lets the reward be shown.
    const bool updated = updates && std::ranges::any_of(updates->updated, [this](const Json& record) {
                             return record["id"].asInt() == id();
                         });
    if (updated || !specialOfferWindows().showPurchaseReward)
        return;
    // This one lists everything the purchase brought, the offer's gift among it, so that the seller's own
    // result window need not list it again.
    specialOfferWindows().showPurchaseReward(localeText("title"), completion.grantedReward());
    // Marked only after the list was really shown; on the early return the seller's window still
    // has the reward to list.
    completion.markRewardListed();
}

} // namespace velmora
