/*
 * Runs the welcome-back offer from its free reward to the bonuses that follow the purchase.
 * OfferWelcomeBackPopup first lets the player claim the reward, then turns into a sale whose
 * button calls WelcomeBackWindows::buy. A successful payment reaches onPurchased, which shows the
 * reward and the bonuses window; if the player does not hold the bonus offers yet,
 * WelcomeBackBonusesWaiter opens that window later. The VIP level-up handler is held from the
 * start of a payment until its reward window closes or the payment box fails.
 * DailyRewardWindows::farm is separate and shows what a daily reward gave.
 */
#include "features/offers/ui/welcome_back_popups.h"

#include "base/collections.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/adventures/model/adventure_view_manager.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/billing_library.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/store.h"
#include "features/billing/ui/bundle_reward_popup.h"
#include "features/billing/ui/purchase_result_popups.h"
#include "features/billing/ui/vip_popups.h"
#include "features/chests/ui/chest_popup_mediator.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/offers/offer_entries.h"
#include "game/offers/offer_library.h"
#include "game/offers/offer_manager.h"
#include "game/offers/offer_models.h"
#include "game/offers/presentations.h"
#include "game/offers/welcome_back.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/images/game_image.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/shell/lock_screen.h"
#include "game/ui/tiles/item_tiles.h"

#include <algorithm>
#include <optional>

namespace velmora {

using Translate::translate;

namespace {

// Shared backdrop, looked up apart from each offer's own art; the popup also opens without it.
constexpr const char* BACKDROP_ASSET = "offer_welcome_back_dialog_bg.rsx";

PlayerSpecialOfferData& offers() {
    return *GameModel::player().specialOffer;
}

// An empty name is turned down before the storage is asked. The windows here take their art from
// offer data, so the name is checked before a window is built on it.
bool knownAsset(const std::string& name) {
    return !name.empty() && AssetStorage::rsx().getByName(name);
}

// True for an empty list as well, so a caller for whom no ids means no bonuses has to test for
// that itself, as onPurchased does.
bool allHeld(const std::vector<int>& ids) {
    return std::ranges::all_of(ids, [](int id) { return offers().getSpecialOfferById(id) != nullptr; });
}

/// The bonuses that a welcome-back offer unlocks, among them the given offer; none when no welcome back names
/// it.
std::optional<std::vector<int>> bonusesWith(int offerId) {
    // Searches the offer library and not the player's entries, so the bonuses are found even when
    // the player does not hold the welcome-back offer itself.
    for (const auto& [id, offer] : core().events->specialOffer->lib().getOffers()) {
        // The key must match the offer data letter for letter, so its spelling cannot be changed
        // here alone.
        const std::vector<int> bonuses = offer->clientData()["aditionalOffers"].asInts();
        if (offer->type() == OfferType::valueOf("welcomeBack") && contains(bonuses, offerId))
            return bonuses;
    }
    return std::nullopt;
}

class RewardItemAnimationClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> plus{this, "plus"};
    Child<RewardItemClip> reward{this, "reward"};
};

class OfferWelcomeBackPopupClip : public PopupClipBase {
public:
    Child<ClipButtonLabeled> button_buy{this, "button_buy"};
    Child<SpecialClipLabel> tf_header{this, "tf_header"};
    Child<SpecialClipLabel> tf_description{this, "tf_description"};
    // Declared before items_container, whose layout takes these items when it is constructed.
    Children<RewardItemAnimationClip> item{this, "item"};
    Child<ClipLayout> items_container{this, "items_container", ClipLayout::horizontalCentered(0, item)};
    Children<GuiClipScale9Image> ribbon{this, "ribbon"};
    Child<GuiAnimation> animation_highlight{this, "animation_highlight"};
    Child<ClipLabel> tf_purchase_extras{this, "tf_purchase_extras"};
};

/// Two stages: the free reward, claimed with the one button, then the store product, bought with it.
class OfferWelcomeBackPopup : public AsyncPopupBase, public IBillingPopup {
public:
    // The offer drives the window through its signals: removal closes it, and a farmed free reward
    // opens the reward window. The store signal serves the lock that onActivate may set.
    explicit OfferWelcomeBackPopup(PlayerSpecialOfferWelcomeBack& offer)
        : AsyncPopupBase(offer.assetIdent(), nullptr, true, WelcomeBackWindows::WINDOW_NAME), _offer(&offer) {
        if (RsxGameAsset* backdrop = AssetStorage::rsx().getByName(BACKDROP_ASSET))
            setBgData({backdrop, "welcome_back_dialog_bg"});
        offer.signal_removed.add(this, &OfferWelcomeBackPopup::close);
        offer.signal_freeRewardFarmed.add(this, &OfferWelcomeBackPopup::showFreeReward);
        core().billing->model()->billingsAvailableUpdate.add(this, &OfferWelcomeBackPopup::onStoreChanged);
    }

    void dispose() override {
        // The line exists only during the sale stage, so it may be null here.
        if (_extras)
            _extras->dispose();
        AsyncPopupBase::dispose();
    }

    // One button serves both stages, and freeRewardObtained decides at the moment of the tap
    // whether it claims or buys.
    void action_buy() {
        PlayerSpecialOfferWelcomeBack* offer = _offer.get();
        if (!offer)
            return;
        if (offer->freeRewardObtained().value())
            WelcomeBackWindows::buy(*offer, stashParams());
        else if (!_claim || _claim->isAnswered()) // a second tap before the answer would find it taken
            _claim = offer->action_claimFree();
    }

private:
    // The clip exists only from here on, so methods that can run earlier, such as onPriceKnown,
    // test _clip first.
    void onAssetLoaded() override {
        view().events->specialOffers->setShown(_offer->id());
        _clip = setupClip<OfferWelcomeBackPopupClip>("dialog_specialOffer_welcomeBack");
        // The highlight rests on its first frame until the stage changes, and it must not take the
        // taps meant for what lies under it.
        _clip->animation_highlight->gotoAndStop(0);
        _clip->animation_highlight->graphics()->setTouchable(false);
        // The label is left empty here because showStage sets it for the current stage.
        _clip->button_buy->initialize({}, {this, &OfferWelcomeBackPopup::action_buy});
        // The claim turns this same window into the sale: the texts and rewards change first, then
        // the highlight plays over them once.
        _offer->freeRewardObtained().signal_update.add(this, [this](bool) {
            showStage();
            _clip->animation_highlight->playOnce();
        });
        showStage();
    }

    // Redraws the whole window for the current stage, so it can be called again at any time after
    // the clip is set up.
    void showStage() {
        PlayerSpecialOfferWelcomeBack& offer = *_offer;
        const bool sale = offer.freeRewardObtained().value();
        _clip->tf_header->setText(sale ? offer.offerTitle() : offer.title());
        _clip->tf_description->setText(sale ? offer.offerDescription() : offer.description());
        _clip->button_buy->setLabel(sale ? offer.offerButton() : offer.button());
        // During the free stage the close button is hidden, and it appears with the sale. The clip
        // may also lack one.
        if (_clip->button_close)
            _clip->button_close->graphics()->setVisible(sale);
        // The free reward is wrapped in an optional so that both branches have one type. It is
        // never empty; only the payment reward can be missing, and then there is nothing to sell
        // and the window closes.
        const std::optional<InventoryItemList> rewards =
            sale ? offer.paymentReward() : std::optional(offer.freeReward());
        if (!rewards)
            return close();
        // With three rewards, slots 0 to 2 are shown and the rest hidden. Slot 0 has no plus and
        // slots 1 and 2 have one, which reads as a sum.
        for (size_t index = 0; index < _clip->item.size(); ++index) {
            RewardItemAnimationClip& slot = *_clip->item[index];
            slot.graphics()->setVisible(index < rewards->size());
            slot.plus->setText(index > 0 ? "+" : "");
            if (index < rewards->size())
                slot.reward->setData((*rewards)[index]);
        }
        // Each ribbon belongs to one number of rewards, so at most one is visible: three rewards
        // show ribbon 2.
        for (size_t index = 0; index < _clip->ribbon.size(); ++index)
            _clip->ribbon[index]->graphics()->setVisible(index + 1 == rewards->size());
        showPurchaseExtras(sale ? offer.billing() : nullptr);
    }

    /// The product's line under its rewards, while the sale stands; the free reward is all that it shows.
    void showPurchaseExtras(BillingPopupValueObject* product) {
        // The stage can be drawn more than once, so the previous line is disposed before another
        // is made on the same label.
        if (_extras)
            _extras->dispose();
        _extras = nullptr;
        if (product)
            _extras = make<PurchaseExtrasLine>(*_clip->tf_purchase_extras, product);
        else
            _clip->tf_purchase_extras->graphics()->setVisible(false);
    }

    // The sale's description carries the price, which the store tells later: until then the screen waits. A
    // store that failed to start tells nothing until it starts again, so the server's price stands meanwhile.
    void onActivate() override {
        PlayerSpecialOfferWelcomeBack* offer = _offer.get();
        const BillingPopupValueObject* billing = offer ? offer->billing() : nullptr;
        // Locks only when there is a price to wait for: the sale stage has been reached, the
        // product's description is not ready and the store is available.
        if (!billing || !offer->freeRewardObtained().value() || billing->desc().ready().isReady() ||
            !core().billing->model()->billingsAvailable())
            return;
        // Locked before the wait begins, so that if the price is reported at once, onPriceKnown
        // finds a lock to lift.
        view().lockScreen->spiner->lock(this, false);
        billing->desc().ready().isReady({this, &OfferWelcomeBackPopup::onPriceKnown});
    }

    // The lock is keyed by this window, so it is given up whenever the window stops being active,
    // even if the price never came.
    void onDeactivate() override { view().lockScreen->spiner->unlock(this); }

    // Ends the wait when the store becomes unavailable. While it is available nothing happens
    // here, as onPriceKnown lifts the lock.
    void onStoreChanged() {
        if (!core().billing->model()->billingsAvailable())
            view().lockScreen->spiner->unlock(this);
    }

    // Can arrive after the offer is gone or before the clip is set up, so the lock is lifted first
    // and without conditions, and the text is written only if both exist.
    void onPriceKnown() {
        view().lockScreen->spiner->unlock(this);
        if (_clip && _offer)
            _clip->tf_description->setText(_offer->offerDescription());
    }

    /// What the server granted, which is what the player got.
    void showFreeReward(const RewardData& reward) {
        // The reward window uses the offer's art and title, so it is not opened without them.
        PlayerSpecialOfferWelcomeBack* offer = _offer.get();
        if (!offer || !knownAsset(offer->assetIdent()))
            return;
        openPopup<WelcomeBackRewardPopup>(
            stashParams(),
            HeroBundleRewardPopupDescription{.title = offer->title(),
                                             .description = {},
                                             .buttonLabel = translate("UI_DIALOG_REWARD_HERO_OK"),
                                             .reward = reward},
            offer->assetIdent());
    }

    // Weak, because the offer belongs to the player's data and may be dropped while the window is
    // open.
    WeakRef<PlayerSpecialOfferWelcomeBack> _offer;
    Ref<OfferWelcomeBackPopupClip> _clip;
    // Kept after the tap so that action_buy can tell whether the last claim has been answered.
    Ref<CommandOfferFarmReward> _claim;
    Ref<PurchaseExtrasLine> _extras;
};

class ClipLabelInContainer : public GuiClipNestedContainer {
public:
    Child<ClipLabel> label{this, "label"};
};

class SpecialOfferWelcomeBackBonusesPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    Children<GuiClipImage> layout_billing{this, "layout_billing"};
    Child<ClipButtonLabeled> button_billing{this, "button_billing"};
    Child<ClipLabel> tf_panel_billing_header{this, "tf_panel_billing_header"};
    Child<ClipLabelInContainer> tf_billing_sale{this, "tf_billing_sale"};
    Child<ClipButtonLabeled> button_chest{this, "button_chest"};
    Child<ClipLabel> tf_panel_chest_header{this, "tf_panel_chest_header"};
    Child<ClipLabelInContainer> tf_chest_sale{this, "tf_chest_sale"};
    Child<ClipLabel> tf_label_timer{this, "tf_label_timer"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
};

/// The two bonuses that a welcome-back purchase unlocked: a cheaper town chest pack and more gems in the
/// bank.
class SpecialOfferWelcomeBackBonusesPopup : public AsyncPopupBase {
public:
    SpecialOfferWelcomeBackBonusesPopup(PlayerSpecialOfferCostReplaceTownChestPack& chest,
                                        PlayerSpecialOfferPaymentRepeatWelcomeBackBonuses& billing)
        : AsyncPopupBase(billing.windowAsset(), nullptr, true, WelcomeBackWindows::BONUSES_WINDOW_NAME),
          _offerChest(&chest),
          _offerBilling(&billing) {
        // Closing follows the chest offer alone, as the timer does.
        chest.signal_removed.add(this, &SpecialOfferWelcomeBackBonusesPopup::close);
    }

    /// Null unless both ids name entries of the right kinds, whose window asset is one of the game's own.
    static Ref<SpecialOfferWelcomeBackBonusesPopup> create(const std::vector<int>& ids) {
        // The order of the ids matters: the first must be the chest offer and the second the
        // billing one. With {12, 15}, 12 is looked up as the chest and 15 as the billing; swapped
        // ids fail both casts and give no window. Ids after the second are ignored.
        if (ids.size() < 2)
            return nullptr;
        auto* chest =
            dynamic_cast<PlayerSpecialOfferCostReplaceTownChestPack*>(offers().getSpecialOfferById(ids[0]));
        auto* billing = dynamic_cast<PlayerSpecialOfferPaymentRepeatWelcomeBackBonuses*>(
            offers().getSpecialOfferById(ids[1]));
        if (!chest || !billing || !knownAsset(billing->windowAsset()))
            return nullptr;
        return make<SpecialOfferWelcomeBackBonusesPopup>(*chest, *billing);
    }

    // The bank opens before this window closes, and the click is recorded with this window as its
    // source.
    void action_toBilling() {
        PopupList::instance().dialog_bank(stashParams());
        close();
    }

    void action_toChest() {
        make<ChestPopupMediator>(GameModel::player())->open(stashClick("chest"));
        close();
    }

private:
    void onAssetLoaded() override {
        _clip = setupClip<SpecialOfferWelcomeBackBonusesPopupClip>("dialog_offer_welcome_back_bonuses");
        _clip->tf_header->setText(translate("UI_SPECIALOFFER_WELCOME_BACK_BONUSES_TITLE"));
        _clip->tf_desc->setText(translate("UI_SPECIALOFFER_WELCOME_BACK_BONUSES_DESC"));
        _clip->button_billing->initialize(translate("UI_DIALOG_VIP_TO_STORE"),
                                          {this, &SpecialOfferWelcomeBackBonusesPopup::action_toBilling});
        _clip->tf_panel_billing_header->setText(
            translate("UI_SPECIALOFFER_WELCOME_BACK_BONUSES_BILLING_DESC"));
        _clip->tf_billing_sale->label->setText(_offerBilling->saleValueString());
        _clip->button_chest->initialize(translate("UI_SPECIALOFFER_WELCOME_BACK_BONUSES_TO_CHEST"),
                                        {this, &SpecialOfferWelcomeBackBonusesPopup::action_toChest});
        _clip->tf_panel_chest_header->setText(translate("UI_SPECIALOFFER_WELCOME_BACK_BONUSES_CHEST_DESC"));
        _clip->tf_chest_sale->label->setText(_offerChest->saleDiscountString());
        _clip->tf_label_timer->setText(translate("UI_POPUP_BUNDLE_TIMER"));
        // The value object is made just to get the product's icon, which then goes into each
        // picture place of the layout. Without a product the places keep what the clip holds.
        if (const PlayerBillingDescription* product = _offerBilling->playerBilling()) {
            const ImageDataRef picture = make<BillingPopupValueObject>(*product, GameModel::player())->icon();
            for (const Ref<GuiClipImage>& place : _clip->layout_billing)
                GameImage::from(place.get()).setImage(picture);
        }
        // The countdown is redrawn on the chest offer's own update signal and not on the game
        // timer; the direct call fills it at once.
        _offerChest->signal_updated().add(this, &SpecialOfferWelcomeBackBonusesPopup::updateTimer);
        updateTimer();
    }

    // Once the time is up the label says so and the countdown is cleared, but the window stays
    // open until the offer is removed.
    void updateTimer() {
        const PlayerSpecialOfferCostReplaceTownChestPack* chest = _offerChest.get();
        if (!_clip || !chest)
            return;
        if (chest->secondsLeft() <= 0) {
            _clip->tf_label_timer->setText(translate("UI_POPUP_BUNDLE_TIMER_IS_OVER"));
            _clip->tf_timer->setText({});
        } else {
            _clip->tf_timer->setText(chest->timerStringDHorHMS());
        }
    }

    // Both weak, since the entries belong to the player's offers.
    WeakRef<PlayerSpecialOfferCostReplaceTownChestPack> _offerChest;
    WeakRef<PlayerSpecialOfferPaymentRepeatWelcomeBackBonuses> _offerBilling;
    Ref<SpecialOfferWelcomeBackBonusesPopupClip> _clip;
};

/// Waits for the bonus offers of a purchase and for its reward window to close, and then shows the bonuses.
///
/// It is held by its listener on the player's offers, so that it goes with them when the game ends, and a
/// new login ends it, since the offers that it waits for were the old login's. The window is held weakly: one
/// dropped without its close signal counts as closed.
class WelcomeBackBonusesWaiter : public Object {
public:
    // The lambda's copy of the reference is what keeps the waiter alive after this function
    // returns. No check is made here, because the reward window is still open and its closing
    // triggers one.
    static void start(std::vector<int> ids, PopupBase& rewardWindow) {
        const auto waiter = make<WelcomeBackBonusesWaiter>(std::move(ids), rewardWindow);
        offers().signal_updated.add(waiter, [held = waiter] { held->check(); });
    }

    WelcomeBackBonusesWaiter(std::vector<int> ids, PopupBase& rewardWindow)
        : _ids(std::move(ids)), _rewardWindow(&rewardWindow) {
        // Watches the shared offer model as well as the player's offers, since either update may
        // be the one after which the bonuses are held.
        core().events->specialOffer->model().update.add(this, &WelcomeBackBonusesWaiter::check);
        GameModel::player().signal_update.initSignal.add(this, &WelcomeBackBonusesWaiter::end);
        // The window reference is cleared before the check, which would otherwise still see the
        // window as open.
        rewardWindow.closeSignal.add(this, [this] {
            _rewardWindow = nullptr;
            check();
        });
    }

private:
    // Called on each update and on the window's closing, in whatever order they come; it passes
    // only once the window is gone and the player holds all the ids.
    void check() {
        if (_rewardWindow || !allHeld(_ids))
            return;
        // Ends the wait before opening, so that later updates cannot open the bonuses a second
        // time.
        end();
        if (const auto bonuses = SpecialOfferWelcomeBackBonusesPopup::create(_ids))
            bonuses->open();
    }

    /// Drops every listener, and with them the one that holds the waiter.
    void end() {
        core().events->specialOffer->model().update.removeAll(this);
        GameModel::player().signal_update.initSignal.removeAll(this);
        // The window is null here when it has closed or been dropped, and then there is no signal
        // to leave.
        if (PopupBase* window = _rewardWindow.get())
            window->closeSignal.removeAll(this);
        // Comes last, because this listener holds the waiter and removing it may destroy the
        // object that this method runs on.
        offers().signal_updated.removeAll(this);
    }

    std::vector<int> _ids;
    WeakRef<PopupBase> _rewardWindow;
};

// Shows the result of a paid purchase. What is needed from the offer is copied into locals first,
// because the removal signal below closes its window and the offer is not read after it.
void onPurchased(PlayerSpecialOfferWelcomeBack& offer, BillingBuyCommandBase& bought) {
    const std::vector<int> bonuses = offer.additionalOffers();
    const HeroBundleRewardPopupDescription description{.title = translate("UI_POPUP_PURCHASE_SUCCESS_HEADER"),
                                                       .description = {},
                                                       .buttonLabel = translate("UI_DIALOG_REWARD_HERO_OK"),
                                                       .reward = bought.reward().value_or(RewardData())};
    // With unknown art the reward is shown in the plain HeroBundleRewardPopup instead of the
    // themed one.
    const std::string asset = knownAsset(offer.assetIdent()) ? offer.assetIdent() : "";
    offer.signal_removed.dispatch();
    // The offers may arrive after the payment's answer, so there are two paths: already held, the
    // bonuses window opens now, ahead of the reward window; not yet held, the waiter takes over at
    // the end. A purchase without bonuses takes neither.
    const bool bonusesHeld = !bonuses.empty() && allHeld(bonuses);
    if (bonusesHeld)
        if (const auto window = SpecialOfferWelcomeBackBonusesPopup::create(bonuses))
            window->open();
    Ref<PopupBase> reward = asset.empty() ? Ref<PopupBase>(make<HeroBundleRewardPopup>(description))
                                          : Ref<PopupBase>(make<WelcomeBackRewardPopup>(description, asset));
    // Ends the hold that buy placed on the VIP level-up window, so it cannot appear before the
    // player closes the reward.
    reward->closeSignal.add(reward, [] { VipLevelUpPopupHandler::instance().release(); });
    reward->open();
    // Started after the reward window is open, since the waiter treats its closing as the signal
    // to go on.
    if (!bonuses.empty() && !bonusesHeld)
        WelcomeBackBonusesWaiter::start(bonuses, *reward);
}

} // namespace

NavigateExecutor WelcomeBackWindows::getExecutor() {
    return [](const Navigation& request) {
        const auto* entry = request.dataAs<WeakRef<PlayerSpecialOfferEntry>>();
        // An expired entry or one of another kind gives null and is refused together with unknown
        // art.
        auto* offer = entry ? dynamic_cast<PlayerSpecialOfferWelcomeBack*>(entry->get()) : nullptr;
        if (!offer || !knownAsset(offer->assetIdent()))
            return request.refuse("a welcome-back offer whose art is known");
        openPopup<OfferWelcomeBackPopup>(request.source, *offer);
    };
}

NavigateExecutor WelcomeBackWindows::getBonusesExecutor() {
    return [](const Navigation& request) {
        // The side bar hands the entry of one bonus; the purchase, the ids of both.
        const auto* entry = request.dataAs<WeakRef<PlayerSpecialOfferEntry>>();
        // An entry stands for one bonus, so the full list is looked up from the welcome-back offer
        // that names it. If the entry is 15 and an offer lists {12, 15}, the window gets both ids.
        const std::optional<std::vector<int>> unlocked =
            entry && entry->get() ? bonusesWith(entry->get()->id()) : std::nullopt;
        // Points into unlocked when the lookup succeeded, so that variable has to stay alive until
        // the window is created.
        const auto* ids = unlocked ? &*unlocked : request.required<std::vector<int>>("the ids of its offers");
        if (const auto window = ids ? SpecialOfferWelcomeBackBonusesPopup::create(*ids) : nullptr) {
            // Set before opening, so the window carries the click that led to it from the start.
            window->stashSourceClick = request.source;
            window->open();
        }
    };
}

// Buys the offer's product and reports the click. Without a billing that is available nothing
// happens, and neither the hold nor the click is made.
void WelcomeBackWindows::buy(PlayerSpecialOfferWelcomeBack& offer, const PopupStashEventParams& source) {
    BillingPopupValueObject* billing = offer.billing();
    if (!billing || !billing->available())
        return;
    // Placed before the payment starts, so that a VIP level gained by it does not show its window
    // ahead of the reward. Each outcome handled below has to end in a release.
    VipLevelUpPopupHandler::instance().hold();
    const Ref<BillingBuyCommandBase> command = core().billing->service()->billingBuy(billing);
    // No reward window will open after this error, so the hold is released here.
    command->signal_paymentBoxError.add(command, [] { VipLevelUpPopupHandler::instance().release(); });
    // The payment can outlast the offer, so the offer is held weakly. If it is still there,
    // onPurchased passes the release on to the reward window; if not, the release happens at once.
    command->signal_paymentSuccess.add(
        command, [offer = WeakRef<PlayerSpecialOfferWelcomeBack>(&offer)](BillingBuyCommandBase& bought) {
            if (PlayerSpecialOfferWelcomeBack* held = offer.get())
                onPurchased(*held, bought);
            else
                VipLevelUpPopupHandler::instance().release();
        });
    Stash::click(concat("buy:", billing->desc().id), source);
}

// Claims the daily reward and opens a window with what the farmed signal delivers. No popup object
// stands behind this call, so a static object serves as the listener's key.
void DailyRewardWindows::farm(PlayerSpecialOfferDailyReward& offer) {
    // One listener however often the tab asks.
    struct Listener : Object {};
    static Listener listener;
    // Removing before adding keeps one listener per offer: after three calls on the same offer,
    // one farmed signal still opens one window.
    offer.signal_farmed.removeAll(&listener);
    offer.signal_farmed.add(&listener, [](const RewardData& reward) {
        openPopup<HeroBundleRewardPopup>(
            {}, HeroBundleRewardPopupDescription{.title = translate("UI_DAILY_REWARD_SKIN_COINS_TITLE"),
                                                 .description = {},
                                                 .buttonLabel = translate("UI_DIALOG_REWARD_HERO_OK"),
                                                 .reward = reward});
    });
    // Called after the listener is in place, so that the signal cannot be missed however soon it
    // comes.
    offer.action_farm_daily_reward();
}

} // namespace velmora
