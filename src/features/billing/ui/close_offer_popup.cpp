/*
 * Offers a single replacement product in a window with its picture, gems, price and a buy button.
 * Opening resolves the product id through the player's billing data and stops there if nothing is
 * found. Otherwise a mediator wraps the product in one value object, which the window, its line of
 * extras and the purchase all share. The window fills its clip once; only the extras go on
 * following the player's state, and they are detached when the window is disposed.
 */
#include "features/billing/ui/close_offer_popup.h"

#include "base/formatters.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/billing_library.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/ui/purchase_result_popups.h"
#include "game/player/game_model.h"
#include "game/ui/images/game_image.h"
#include "game/ui/popups/popup.h"
#include "game/ui/widgets/clip_layout.h"

namespace velmora {

using Translate::translate;

namespace {

class BillingClosePopupMediator : public PopupMediator {
public:
    static constexpr const char* WINDOW_NAME = "billing_close_offer";

    BillingClosePopupMediator(Player& owner, const PlayerBillingDescription& product)
        : PopupMediator(owner), entry(make<BillingPopupValueObject>(product, owner)) {}

    Ref<PopupBase> createPopup() override;

    // Starts the purchase first and closes straight after, without waiting for the payment. The
    // purchase receives its own reference to the entry, and its success window is opened by
    // handlers that the buy command holds, so neither depends on this window staying open. For a
    // product with id 12 the click is recorded as "buy:12".
    void action_buy() {
        BillingPurchaseSuccessPopupMediator::buy(entry, stashClick(concat("buy:", entry->desc().id)));
        close();
    }

    const Ref<BillingPopupValueObject> entry;
};

class BillingClosePopupClip : public PopupClipBase {
public:
    Child<GuiClipImage> image_icon{this, "image_icon"};
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<GuiClipImage> gem_icon{this, "gem_icon"};
    Child<ClipLabel> tf_gem_value{this, "tf_gem_value", make<ClipLabel>(true)};
    /// The gems and their amount, centred under the picture whatever the amount's width.
    Child<ClipLayout> layout_gems{this, "layout_gems",
                                  ClipLayout::horizontalMiddleCentered(8, gem_icon, tf_gem_value)};
    Child<ClipLabel> tf_purchase_extras{this, "tf_purchase_extras"};
    // Both labels stand above the layout that arranges them, as its initializer already uses them.
    Child<ClipLabel> tf_price{this, "tf_price"};
    /// The gift's line and the price, so that the price alone keeps no gap where the line would be.
    Child<ClipLayout> layout_price{this, "layout_price",
                                   ClipLayout::verticalMiddleCenter(14, tf_purchase_extras, tf_price)};
    Child<ClipButtonLabeled> button_buy{this, "button_buy"};
};

class BillingClosePopupWindow : public ThemePopup<BillingClosePopupClip, BillingClosePopupMediator>,
                                public IEscClosable,
                                public IBillingPopup {
public:
    explicit BillingClosePopupWindow(BillingClosePopupMediator* owner)
        : ThemePopup(owner, "dialog_billing_close_offer", BillingClosePopupMediator::WINDOW_NAME) {}

private:
    void build() override {
        const BillingPopupValueObject& entry = *mediator->entry;
        clip->setTitle(translate("UI_DIALOG_BILLING_CLOSE_OFFER_HEADER"));
        clip->tf_message->setText(translate("UI_DIALOG_BILLING_CLOSE_OFFER_TEXT"));
        GameImage::from(clip->image_icon.get()).setImage(entry.icon());
        // The product's own gems; what the VIP level or a running purchase gift adds is the line's.
        clip->tf_gem_value->setText(NumberUtils::numberToString(entry.reward().starmoney));
        // The line writes its label itself, now and again whenever the special offers or the VIP
        // level change, and hides it while there is nothing to add. The window keeps the reference
        // because it has to end those subscriptions later.
        _extras = make<PurchaseExtrasLine>(*clip->tf_purchase_extras, mediator->entry);
        clip->tf_price->setText(entry.costString());
        clip->button_buy->initialize(translate("UI_DIALOG_BILLING_CLOSE_OFFER_BUY"),
                                     {mediator, &BillingClosePopupMediator::action_buy});
    }

    void dispose() override {
        // Null if the window goes before `build` has run. The line listens to the player's
        // signals, so it is detached before the window's own parts are disposed; otherwise a later
        // update would still write to this label.
        if (_extras)
            _extras->dispose();
        ThemePopup::dispose();
    }

    Ref<PurchaseExtrasLine> _extras;
};

Ref<PopupBase> BillingClosePopupMediator::createPopup() {
    return make<BillingClosePopupWindow>(this);
}

} // namespace

// The id is read at once, so the caller has to pass one; the lookup goes by its alias.
void BillingClosePopup::open(const ProductId* replacement) {
    Player& player = GameModel::player();
    if (const PlayerBillingDescription* product = player.billingData->getByProductId(replacement->alias()))
        make<BillingClosePopupMediator>(player, *product)->open();
}

} // namespace velmora
