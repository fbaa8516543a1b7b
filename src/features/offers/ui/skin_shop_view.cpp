/*
 * Fills the event window's skin shop tab and sells its skins. QuestEventSkinShopValueObject makes
 * the mediator from the player's offers, and SkinShopView fills its slots from the bundle's data
 * list. A tap on a price goes through the mediator to the billing service; on success the entry is
 * updated, and its ownership signal makes the slot redraw. The mediator holds the offers weakly,
 * so whoever asks it for one must allow for null.
 */
#include "features/offers/ui/skin_shop_view.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "base/translate.h"
#include "display/filters.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/store.h"
#include "features/billing/ui/bundle_reward_popup.h"
#include "features/billing/ui/purchase_result_popups.h"
#include "features/heroes/model/hero_description.h"
#include "features/offers/ui/welcome_back_popups.h"
#include "features/skins/model/skin_description.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/offers/bundle_offers.h"
#include "game/offers/offer_library.h"
#include "game/offers/welcome_back.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"

namespace velmora {

using Translate::translate;

namespace {

const OfferType* DAILY_REWARD() {
    return OfferType::valueOf("dailyReward");
}

const OfferType* TRIPLE_SKIN_BUNDLE() {
    return OfferType::valueOf("sideBarIcon_tripleSkinBundle");
}

/// One skin of the shop: its hero in it, its bonus, and its price or that it is owned.
class SkinShopViewRendererClip : public GuiClipNestedContainer {
public:
    Child<GuiClipContainer> hero_position{this, "hero_position"};
    Child<ClipLabel> tf_skin_name{this, "tf_skin_name"};
    Child<SpecialClipLabel> tf_skin_params{this, "tf_skin_params"};
    Child<ClipLabel> tf_old_price{this, "tf_old_price"};
    Child<ClipSprite> xGraphic{this, "xGraphic"};
    Child<ClipLabel> tf_skin_owned{this, "tf_skin_owned"};
    Child<ClipButtonLabeled> button_to_store{this, "button_to_store"};
    Child<ClipButton> button_info{this, "button_info"};

    // Meant to run once for a slot: it makes a new figure and adds handlers without taking earlier
    // ones away. The figure has to exist before the closing call of showOwnership(), which sets a
    // filter on it.
    void setData(TripleSkinBundleValueObject& entry, SkinShopMediator& mediator,
                 const PopupStashEventParams& source) {
        _figure = make<HeroPreviewWithSpinner>();
        _figure->setTouchable(false);
        hero_position->container()->addChild(_figure);
        if (entry.hero())
            _figure->loadHero(*entry.hero(), entry.skinId(), entry.skinStatePrefix());
        tf_skin_name->setText(entry.skinName());
        tf_skin_params->setText(entry.statBonus());
        tf_old_price->setText(entry.oldPrice());
        tf_skin_owned->setText(translate("UI_TRIPLE_SKI_BUNDLE_RENDERER_TF_SKIN_OWNED"));
        // The click handlers hold the entry and the mediator weakly, so a button does not keep
        // them alive and a tap after either has gone does nothing. The source is copied into the
        // handler, since the reference passed in may not outlive this call.
        const WeakRef<TripleSkinBundleValueObject> held(&entry);
        const WeakRef<SkinShopMediator> owner(&mediator);
        button_to_store->initialize(entry.costStrng(), {this, [held, owner, source] {
                                                            if (held && owner)
                                                                owner->action_buy(*held.get(), source);
                                                        }});
        button_info->signal_click.add(this, [held, owner] {
            if (held && owner)
                owner->action_no_hero_info(*held.get());
        });
        button_info->graphics()->setVisible(!entry.playerOwnsHero().value());
        entry.playerOwnsSkin().signal_update.add(this, &SkinShopViewRendererClip::showOwnership);
        // The signal reports later updates, so the present state is shown by hand.
        showOwnership(entry.playerOwnsSkin().value());
    }

    void dispose() override {
        if (_figure)
            _figure->dispose();
        GuiClipNestedContainer::dispose();
    }

private:
    // Swaps the buying parts for the owned label: the price button, the old price and xGraphic are
    // visible exactly when the label is not. An owned skin's figure loses most of its colour, and
    // a null filter gives it back.
    void showOwnership(bool owned) {
        for (DisplayObject* part : {static_cast<DisplayObject*>(button_to_store->graphics()),
                                    static_cast<DisplayObject*>(tf_old_price->graphics()),
                                    static_cast<DisplayObject*>(xGraphic->graphics())})
            part->setVisible(!owned);
        tf_skin_owned->graphics()->setVisible(owned);
        _figure->setFilter(owned ? ColorMatrixFilter::saturation(-0.9) : nullptr);
    }

    Ref<HeroPreviewWithSpinner> _figure;
};

} // namespace

class SkinShopViewClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_label_timer{this, "tf_label_timer"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
    Children<SkinShopViewRendererClip> renderer{this, "renderer"};
    Child<ClipLabel> tf_purchase_extras{this, "tf_purchase_extras"};
};

Ref<PurchaseExtrasLine> showSkinPurchaseExtras(ClipLabel& label,
                                               const std::vector<Ref<TripleSkinBundleValueObject>>& entries) {
    // The first entry with a billing wins: of three whose billings are null, set and set, the
    // second is used. The caller keeps the line made here and has to dispose of it, as
    // SkinShopView does.
    const auto sold = std::ranges::find_if(entries, [](const auto& entry) { return entry->billingVO(); });
    if (sold != entries.end())
        return make<PurchaseExtrasLine>(label, (*sold)->billingVO());
    label.graphics()->setVisible(false);
    return nullptr;
}

void showSkinPurchaseReward(const RewardData& reward) {
    openPopup<HeroBundleRewardPopup>(
        {}, HeroBundleRewardPopupDescription{.title = translate("UI_DIALOG_RAID_ACTIVE_TITLE_01"),
                                             .description = translate("UI_POPUP_PURCHASE_SUCCESS_HEADER"),
                                             .buttonLabel = translate("UI_DIALOG_REWARD_HERO_OK"),
                                             .reward = reward});
}

SkinCoinDailyRewardNotifyIconController::SkinCoinDailyRewardNotifyIconController(Player& player)
    : _player(player) {
    player.specialOffer->signal_updated.add(this, &SkinCoinDailyRewardNotifyIconController::recompute);
    recompute();
}

void SkinCoinDailyRewardNotifyIconController::recompute() {
    // Runs for a change of the player's offers as well as of the followed offer. The old
    // subscription goes first; otherwise finding the same offer again could subscribe twice.
    if (PlayerSpecialOfferDailyReward* followed = _followed.get())
        followed->signal_updated().removeAll(this);
    auto* offer = _player.specialOffer->getSpecialOffer<PlayerSpecialOfferDailyReward>(DAILY_REWARD());
    _followed = offer;
    if (offer)
        offer->signal_updated().add(this, &SkinCoinDailyRewardNotifyIconController::recompute);
    const NotifyIcon icon =
        offer && !offer->freeRewardObtained() ? NotifyIcon::PRIZE_ICON : NotifyIcon::EMPTY_ICON;
    // Listeners hear of changes of the icon alone. An unclaimed reward turns EMPTY_ICON into
    // PRIZE_ICON and dispatches; the claim turns it back and dispatches; a further update with the
    // reward taken ends here.
    if (icon == _icon)
        return;
    _icon = icon;
    updateIcon.dispatch();
}

void SkinCoinDailyRewardNotifyIconController::dispose() {
    _player.specialOffer->signal_updated.removeAll(this);
    if (PlayerSpecialOfferDailyReward* followed = _followed.get())
        followed->signal_updated().removeAll(this);
    updateIcon.clear();
    INotifyIconController::dispose();
}

// The daily reward may be null, the bundle may not. The header is translated once and kept, so it
// can still be read after the offer has gone. The data list is refreshed and the billings taken
// here, before a view built on this mediator reads them.
SkinShopMediator::SkinShopMediator(PlayerSpecialOfferTripleSkinBundle& offer,
                                   PlayerSpecialOfferDailyReward* dailyReward)
    : _offer(&offer), _dailyReward(dailyReward), _header(translate(offer.titleLocale())) {
    offer.updateDataList();
    offer.takeBillings();
    offer.signal_removed.add(this, [this] { signal_OfferRemoved.dispatch(); });
}

std::optional<AssetClipLink> SkinShopMediator::asset() const {
    const PlayerSpecialOfferTripleSkinBundle* offer = _offer.get();
    return offer ? offer->popupAsset() : std::nullopt;
}

// Empty once the offer has gone, which blanks the timer label.
std::string SkinShopMediator::timeLeftString() const {
    const PlayerSpecialOfferTripleSkinBundle* offer = _offer.get();
    return offer ? offer->timerStringDHorHMS() : std::string();
}

void SkinShopMediator::action_farm_daily_reward() {
    if (PlayerSpecialOfferDailyReward* daily = _dailyReward.get(); daily && !daily->freeRewardObtained())
        DailyRewardWindows::farm(*daily);
}

void SkinShopMediator::action_no_hero_info(TripleSkinBundleValueObject&) {
    PopupList::instance().message(translate("UI_TRIPLE_SKI_BUNDLE_RENDERER_MSG_NO_HERO_TEXT"),
                                  translate("UI_TRIPLE_SKI_BUNDLE_RENDERER_MSG_NO_HERO_HEADER"));
}

// Does nothing for an entry without a billing. Otherwise the click is noted before the purchase
// starts; a billing with the id 57 is noted as "billing_buy:57".
void SkinShopMediator::action_buy(TripleSkinBundleValueObject& entry, const PopupStashEventParams& source) {
    BillingPopupValueObject* billing = entry.billingVO();
    if (!billing)
        return;
    Stash::click(concat("billing_buy:", billing->desc().id), source);
    // Payment ends later, when the entry may be gone, so the handler holds it weakly: the update
    // is then skipped, but the reward window opens all the same. A purchase that brings no reward
    // shows an empty one.
    core().billing->service()->billingBuy(billing)->signal_paymentSuccess.add(
        this, [held = WeakRef<TripleSkinBundleValueObject>(&entry)](BillingBuyCommandBase& bought) {
            // The shop stays open behind the reward window, and its slot sells the skin no more.
            if (held)
                held->updatePlayerData();
            openPopup<HeroBundleRewardPopup>(
                {},
                HeroBundleRewardPopupDescription{.title = translate("UI_DIALOG_RAID_ACTIVE_TITLE_01"),
                                                 .description = translate("UI_POPUP_PURCHASE_SUCCESS_HEADER"),
                                                 .buttonLabel = translate("UI_DIALOG_REWARD_HERO_OK"),
                                                 .reward = bought.reward().value_or(RewardData())});
        });
}

QuestEventSkinShopValueObject::QuestEventSkinShopValueObject(Player& owner,
                                                             PlayerSpecialOfferTripleSkinBundle& offer,
                                                             PlayerSpecialOfferDailyReward* dailyReward)
    : QuestEventValueObjectBase(owner), _mediator(make<SkinShopMediator>(offer, dailyReward)) {
    // The tab's marker tells of the daily coins, not of the skins.
    _notify->addController(make<SkinCoinDailyRewardNotifyIconController>(owner));
}

Ref<QuestEventSkinShopValueObject> QuestEventSkinShopValueObject::forPlayer(Player& player) {
    // The bundle decides whether the tab exists; the daily reward is passed on as found, null
    // included.
    auto* offer =
        player.specialOffer->getSpecialOffer<PlayerSpecialOfferTripleSkinBundle>(TRIPLE_SKIN_BUNDLE());
    if (!offer)
        return nullptr;
    return make<QuestEventSkinShopValueObject>(
        player, *offer, player.specialOffer->getSpecialOffer<PlayerSpecialOfferDailyReward>(DAILY_REWARD()));
}

// Translated anew at each call, and empty once the offer has gone, unlike the mediator's stored
// header.
std::string QuestEventSkinShopValueObject::name() const {
    const PlayerSpecialOfferTripleSkinBundle* offer = _mediator->offer();
    return offer ? translate(offer->titleLocale()) : std::string();
}

/// The offer names its badge among the event window's pictures.
ImageDataRef QuestEventSkinShopValueObject::iconAsset() const {
    const PlayerSpecialOfferTripleSkinBundle* offer = _mediator->offer();
    return offer && !offer->iconAsset().empty() ? ImageData::rsx("event_quest.rsx", offer->iconAsset())
                                                : ImageData::simpleFile("event_button_000.png");
}

double QuestEventSkinShopValueObject::endTime() const {
    const PlayerSpecialOfferTripleSkinBundle* offer = _mediator->offer();
    return offer ? offer->endTime() : 0;
}

// Builds no clip yet; that waits for initialize(). The mediator is kept by a Ref, so it lives at
// least as long as the view.
SkinShopView::SkinShopView(SkinShopMediator& mediator, PopupStashEventParams stashParams)
    : _mediator(&mediator), _stashParams(std::move(stashParams)) {}

// May come before initialize(), so the value is stored and applied there too. The content moves
// down by half the extra height: 60 more gives y = 30.
void SkinShopView::setDeltaHeight(double delta) {
    _deltaHeight = delta;
    if (_clip)
        _clip->graphics()->setY(delta / 2);
}

void SkinShopView::initialize() {
    _clip = AssetStorage::rsx().getByName("event_quest.rsx")->create<SkinShopViewClip>("skin_shop_view");
    addChild(_clip->graphics());
    _clip->graphics()->setY(_deltaHeight / 2);
    _clip->tf_header->setText(_mediator->headerText());
    _clip->tf_label_timer->setText(translate("UI_POPUP_BUNDLE_TIMER"));
    _clip->tf_empty->setText(translate("UI_TRIPLE_SKI_BUNDLE_LIST_EMPTY"));
    const PlayerSpecialOfferTripleSkinBundle* offer = _mediator->offer();
    // The count is 0 when the offer has gone, which shows the empty text and leaves the callback
    // below no index to run for, so its use of offer does not meet null.
    const size_t count = offer ? offer->dataList().size() : 0;
    _clip->tf_empty->graphics()->setVisible(count == 0);
    _clip->renderer.showFirst(count, [&](SkinShopViewRendererClip& slot, size_t index) {
        slot.setData(*offer->dataList()[index], *_mediator, _stashParams);
    });
    if (offer)
        _extras = showSkinPurchaseExtras(*_clip->tf_purchase_extras, offer->dataList());
    else
        _clip->tf_purchase_extras->graphics()->setVisible(false);
    // The clip must exist by now, since updateTime() writes to it. The call right after fills the
    // label at once instead of at the next tick.
    GameTimer::instance().oneSecTimer.add(this, &SkinShopView::updateTime);
    updateTime();
    addPanelItems();
}

/// The currencies of the skins that the player can pay for stand in the resource panel.
void SkinShopView::addPanelItems() {
    const PlayerSpecialOfferTripleSkinBundle* offer = _mediator->offer();
    PopupResourceList* panel = GamePopupManager::instance().resourcePanel().panel();
    if (!offer || !panel)
        return;
    Player& player = GameModel::player();
    for (const Ref<TripleSkinBundleValueObject>& entry : offer->dataList()) {
        const SkinDescription* skin = entry->skin();
        // Skins without a shop cost, or whose cost the player can't pay, add nothing.
        if (!skin || !skin->skinShopCost || !player.canSpend(*skin->skinShopCost))
            continue;
        // Just the items that the panel reports as added are noted, so hide() takes out none that
        // this view did not put there.
        for (const Ref<InventoryItem>& item : skin->skinShopCost->outputDisplay())
            if (panel->addPanelItem(item->item()))
                _panelItems.push_back(item->item());
    }
}

// The list is emptied even without a panel, so the next show() starts from nothing.
void SkinShopView::hide() {
    if (PopupResourceList* panel = GamePopupManager::instance().resourcePanel().panel())
        for (const InventoryItemDescription* item : _panelItems)
            panel->removePanelItem(item);
    _panelItems.clear();
}

void SkinShopView::updateTime() {
    _clip->tf_timer->setText(_mediator->timeLeftString());
}

void SkinShopView::dispose() {
    // The timer is shared and outlives the view, so it must let go before the view is torn down.
    GameTimer::instance().oneSecTimer.removeAll(this);
    if (_extras)
        _extras->dispose();
    LayoutGroup::dispose();
}

} // namespace velmora
