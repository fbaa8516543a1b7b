/*
 * Shows a bundle of skins in one window, where each skin is bought on its own. The executor turns
 * the navigation data into an offer and opens the popup, which fills one renderer per entry and
 * hands each a buy delegate. A tap runs through that delegate to action_buy, which starts the
 * payment and, on success, shows the reward and closes the window. The popup and its renderers
 * hold the offer and entries weakly, so they check them before late use. The window also closes
 * when the offer is removed or its time runs out.
 */
#include "features/offers/ui/triple_skin_bundle_popup.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "base/translate.h"
#include "display/filters.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/store.h"
#include "features/billing/ui/purchase_result_popups.h"
#include "features/heroes/model/hero_description.h"
#include "features/offers/ui/skin_shop_view.h"
#include "game/core/game_core.h"
#include "game/offers/bundle_offers.h"
#include "game/offers/offer_manager.h"
#include "game/offers/offer_models.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/popup.h"

namespace velmora {

using Translate::translate;

namespace {

class TripleSkinBundlePopup;

/// One skin of the window: its hero in it, its prices, and whether the player has it already.
class TripleSkinBundlePopupRendererClip : public GuiClipNestedContainer {
public:
    Child<GuiClipContainer> hero_position{this, "hero_position"};
    Child<ClipSprite> skin_back{this, "skin_back"};
    Child<ClipSprite> bought_symbol{this, "bought_symbol"};
    Child<ClipSprite> pink_arrow{this, "pink_arrow"};
    Child<ClipSprite> xGraphic{this, "xGraphic"};
    Child<ClipLabel> tf_old_price{this, "tf_old_price"};
    Child<ClipLabel> tf_discount{this, "tf_discount"};
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Child<ClipLabel> tf_skin_owned{this, "tf_skin_owned"};
    Child<ClipLabel> tf_label_skin_name{this, "tf_label_skin_name"};
    Child<SpecialClipLabel> tf_label_skin_params{this, "tf_label_skin_params"};
    Child<ClipButtonLabeled> button_to_store{this, "button_to_store"};

    // Fills the slot from one entry and then keeps its look in step with ownership. The player
    // data is refreshed first, before anything below reads the entry.
    void setData(TripleSkinBundleValueObject& entry, const Delegate<>& buy) {
        _entry = &entry;
        entry.updatePlayerData();
        _figure = make<HeroPreviewWithSpinner>();
        _figure->setScale(1.1);
        _figure->setTouchable(false);
        hero_position->container()->addChild(_figure);
        // An entry without a hero keeps an empty preview, while its texts and button still work.
        if (entry.hero())
            _figure->loadHero(*entry.hero(), entry.skinId(), entry.skinStatePrefix());
        button_to_store->initialize(entry.costStrng(), buy);
        tf_old_price->setText(entry.oldPrice());
        tf_skin_owned->setText(translate("UI_TRIPLE_SKI_BUNDLE_RENDERER_TF_SKIN_OWNED"));
        // A discount value of 30 reads "-30%".
        tf_discount->setText(concat("-", entry.discountValue(), "%"));
        tf_label_skin_name->setText(entry.skinName());
        tf_label_skin_params->setText(entry.statBonus());
        tf_label_reward->setText(translate("UI_POPUP_BUNDLE_REWARD"));
        // Ownership can change while the window is open, so the look is worked out again on each
        // update. The delivered value is ignored, since showOwnership reads the current one.
        entry.playerOwnsSkin().signal_update.add(this, [this](bool) { showOwnership(); });
        // The figure loads on its own schedule, so the look is applied once more when it is ready,
        // as well as right away below.
        _figure->loaded().isReady(this, &TripleSkinBundlePopupRendererClip::showOwnership);
        showOwnership();
    }

    void dispose() override {
        // A slot that never received data has no figure.
        if (_figure)
            _figure->dispose();
        GuiClipNestedContainer::dispose();
    }

private:
    // Switches the slot between its two looks. Price, discount, arrow, cross and button show while
    // the skin can still be bought; the bought mark and the owned label take their place
    // afterwards. An entry that is gone counts as not owned.
    void showOwnership() {
        const bool owned = _entry && _entry->playerOwnsSkin().value();
        for (ClipSprite* part : {pink_arrow.get(), xGraphic.get()})
            part->graphics()->setVisible(!owned);
        for (ClipLabel* label : {tf_discount.get(), tf_old_price.get()})
            label->graphics()->setVisible(!owned);
        button_to_store->graphics()->setVisible(!owned);
        bought_symbol->graphics()->setVisible(owned);
        tf_skin_owned->graphics()->setVisible(owned);
        // An owned skin loses most of its colour; a null filter brings the full colour back.
        skin_back->graphics()->setFilter(owned ? ColorMatrixFilter::saturation(-0.9) : nullptr);
        _figure->setFilter(owned ? ColorMatrixFilter::saturation(-0.9) : nullptr);
    }

    // Weak, because the slot does not own the entry; _figure below is owned and is disposed with
    // the slot.
    WeakRef<TripleSkinBundleValueObject> _entry;
    Ref<HeroPreviewWithSpinner> _figure;
};

class TripleSkinBundlePopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_label_timer{this, "tf_label_timer"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
    Children<TripleSkinBundlePopupRendererClip> renderer{this, "renderer"};
    Child<ClipLabel> tf_purchase_extras{this, "tf_purchase_extras"};
};

/// The skins of a triple skin bundle, each with its own purchase.
class TripleSkinBundlePopup : public AssetPopup<TripleSkinBundlePopupClip>,
                              public IBillingPopup,
                              public IEscClosable {
public:
    explicit TripleSkinBundlePopup(PlayerSpecialOfferTripleSkinBundle& offer)
        : AssetPopup(nullptr, "dialog_bundle_triple_skin.rsx", "dialog_bundle_triple_skin",
                     TripleSkinBundleWindows::WINDOW_NAME),
          _offer(&offer) {
        // The offer can end while the window is open, and the window has nothing to sell without
        // it.
        offer.signal_removed.add(this, &TripleSkinBundlePopup::close);
    }

    // Starts the payment for one skin. An entry without a billing does nothing, not even the click
    // record. A billing with id 7 is recorded as "billing_buy:7".
    void action_buy(TripleSkinBundleValueObject& entry) {
        BillingPopupValueObject* billing = entry.billingVO();
        if (!billing)
            return;
        stashClick(concat("billing_buy:", billing->desc().id));
        const Ref<BillingBuyCommandBase> command = core().billing->service()->billingBuy(billing);
        // The reward window and the closing wait for the payment to succeed, so until then the
        // popup stays open. A purchase that reports no reward shows an empty one.
        command->signal_paymentSuccess.add(this, [this](BillingBuyCommandBase& bought) {
            showSkinPurchaseReward(bought.reward().value_or(RewardData()));
            close();
        });
    }

private:
    void build() override {
        PlayerSpecialOfferTripleSkinBundle& offer = *_offer;
        // Called before dataList, so that the entries are read after the offer has taken its
        // billings.
        offer.takeBillings();
        const auto& entries = offer.dataList();
        clip->renderer.showFirst(entries.size(), [&](TripleSkinBundlePopupRendererClip& slot, size_t index) {
            // The delegate outlives this function, so it captures a weak reference to the entry by
            // value instead of the local entries, and a tap after the entry is gone does nothing.
            slot.setData(*entries[index],
                         {this, [this, entry = WeakRef<TripleSkinBundleValueObject>(entries[index].get())] {
                              if (TripleSkinBundleValueObject* held = entry.get())
                                  action_buy(*held);
                          }});
        });
        _extras = showSkinPurchaseExtras(*clip->tf_purchase_extras, entries);
        clip->tf_label_timer->setText(translate("UI_POPUP_BUNDLE_TIMER"));
        clip->tf_header->setText(translate(offer.titleLocale()));
        // The timer fires once a second, so the direct call after it fills the label at once
        // instead of leaving it blank for the first second.
        GameTimer::instance().oneSecTimer.add(this, &TripleSkinBundlePopup::updateTimer);
        updateTimer();
    }

    // Closes the window when the offer is gone or has no seconds left: at 1 the label is still
    // written, at 0 the window closes.
    void updateTimer() {
        const PlayerSpecialOfferTripleSkinBundle* offer = _offer.get();
        if (!offer || offer->secondsLeft() <= 0)
            return close();
        clip->tf_timer->setText(offer->timerStringDHorHMS());
    }

    void dispose() override {
        // The timer is shared by the whole game and outlives the window, so the window must leave
        // it here.
        GameTimer::instance().oneSecTimer.removeAll(this);
        if (_extras)
            _extras->dispose();
        AssetPopup::dispose();
    }

    WeakRef<PlayerSpecialOfferTripleSkinBundle> _offer;
    Ref<PurchaseExtrasLine> _extras;
};

/// The first active offer of the group whose entry is a triple skin bundle.
PlayerSpecialOfferTripleSkinBundle* offerOfGroup(const OfferGroupType* group) {
    // Active models of the group that the player holds no entry for, or an entry of another kind,
    // fail the cast and are passed over.
    for (const Ref<SpecialOfferModel>& model :
         core().events->specialOffer->model().byGroup(group).getActiveModels())
        if (auto* offer = dynamic_cast<PlayerSpecialOfferTripleSkinBundle*>(
                GameModel::player().specialOffer->getSpecialOfferById(model->id())))
            return offer;
    return nullptr;
}

} // namespace

NavigateExecutor TripleSkinBundleWindows::getExecutor() {
    return [](const Navigation& request) {
        // Stays null when the data is of neither form, the weak entry has expired or the entry is
        // another kind of offer; each of these ends in the refusal below.
        PlayerSpecialOfferTripleSkinBundle* offer = nullptr;
        if (const auto* group = request.dataAs<const OfferGroupType*>())
            offer = offerOfGroup(*group);
        else if (const auto* entry = request.dataAs<WeakRef<PlayerSpecialOfferEntry>>())
            offer = dynamic_cast<PlayerSpecialOfferTripleSkinBundle*>(entry->get());
        if (offer)
            openPopup<TripleSkinBundlePopup>(request.source, *offer);
        else
            request.refuse("a running offer of three skins");
    };
}

} // namespace velmora
