/*
 * Shows the windows that billing raises outside the bank: the confirmation sheet of a test order,
 * the notice of a refund lock and the notice of a missing VIP level. An order arrives through the
 * signal of testStoreOrders(), is laid on the stage as a sheet, and ends either with the player's
 * answer or with its own withdrawal. The two notices are ordinary popups whose button closes what
 * is open and then opens the bank, passing along a source for the stash.
 */
#include "features/billing/ui/billing_dialogs.h"

#include "display/stage.h"
#include "features/billing/model/test_store.h"
#include "features/billing/ui/bank_popup.h"
#include "features/billing/ui/vip_badge.h"
#include "game/player/game_model.h"
#include "game/server/command.h"
#include "game/server/stash.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/message_popups.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/shell/error_controller.h"
#include "game/ui/shell/error_screens.h"
#include "game/ui/shell/screen_cover.h"

namespace velmora {

using Translate::translate;

namespace {

class TestStoreDialogClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<ClipLabel> tf_product{this, "tf_product"};
    Child<ClipLabel> tf_price{this, "tf_price"};
    Child<ClipButtonLabeled> button_buy{this, "button_buy"};
    Child<ClipButtonLabeled> button_cancel{this, "button_cancel"};
};

/// The test store's own sheet, which lies over the game and its waiting spinner, as a store's would.
class TestStoreDialog : public Sprite {
public:
    // The sheet shares ownership of the order, so the order's texts and its withdrawal signal stay
    // usable for as long as the sheet is up.
    explicit TestStoreDialog(Ref<TestStoreOrder> order) : _order(std::move(order)) {}

protected:
    void construct() override {
        Sprite::construct();
        setName("test_store_dialog");
        // Added before the clip, so the cover lies behind the dialog and over what is already on
        // the stage.
        add<ScreenCover>(COLOR_BLACK, 0.6);
        _clip = popupTheme().create<TestStoreDialogClip>("test_store_dialog");
        add<ScreenCenter>()->addChild(_clip->graphics());
        _clip->tf_header->setText(translate("UI_TEST_STORE_HEADER"));
        _clip->tf_message->setText(translate("UI_TEST_STORE_NO_MONEY"));
        _clip->tf_product->setText(_order->title);
        _clip->tf_price->setText(_order->price);
        _clip->button_buy->initialize(translate("UI_TEST_STORE_BUY"), {this, [this] { answer(true); }});
        _clip->button_cancel->initialize(translate("UI_TEST_STORE_CANCEL"),
                                         {this, [this] { answer(false); }});
        // As a store's sheet on a phone, back cancels it; the windows beneath never see the key.
        GamePopupManager::instance().setSheetBack({this, [this] { answer(false); }});
        // A withdrawn order goes straight to close(), so it gets no answer, neither true nor
        // false.
        _order->signal_withdrawn.add(this, &TestStoreDialog::close);
    }

private:
    // Buy, cancel and the back key all end here. The order is copied to a local reference first
    // because close() may release the sheet and its _order; after that call no member may be
    // touched.
    void answer(bool buy) {
        const Ref<TestStoreOrder> order = _order;
        close();
        order->answer(buy);
    }

    void close() {
        // The stage may hold the last reference to the sheet.
        const Ref<TestStoreDialog> self = this;
        // The back handler captures this sheet, so it is cleared before the sheet goes.
        GamePopupManager::instance().setSheetBack({});
        _order->signal_withdrawn.removeAll(this);
        removeFromParent();
        _clip->dispose();
    }

    Ref<TestStoreOrder> _order;
    Ref<TestStoreDialogClip> _clip;
};

class NotEnoughVipPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<BillingVipLevelBlock> next_vip_level{this, "next_vip_level"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

class NotEnoughVipPopup : public ThemePopup<NotEnoughVipPopupClip>,
                          public IEscClosable,
                          public ITutorialActionProvider {
public:
    NotEnoughVipPopup(std::string message, int level)
        : ThemePopup(nullptr, "popup_not_enough_vip_level", "NotEnoughVipPopup"),
          _message(std::move(message)),
          _level(level) {}

    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        // The tutorial's close action is the same button that leads on to the bank, so a step that
        // uses it ends with the bank open.
        return TutorialActionsHolder::create(this).addCloseButton(clip->button_ok);
    }

private:
    void build() override {
        clip->setTitle(translate("UI_POPUP_NOT_ENOUGH_VIP"));
        clip->tf_message->setText(_message);
        clip->next_vip_level->setVip(_level);
        clip->button_ok->initialize(translate("U_POPUP_STAMINA_REFILL_BANK"),
                                    {this, &NotEnoughVipPopup::toBank});
    }

    void toBank() {
        // The click is recorded with this window's own stash parameters before it closes, and the
        // result becomes the bank's source.
        const PopupStashEventParams source = Stash::click("action_bank", stashParams());
        close();
        PopupList::instance().dialog_bank(source);
    }

    std::string _message;
    int _level;
};

} // namespace

void RefundBlockExecutor::execute(RPCCommandBase&) {
    const auto message =
        make<MessagePopup>(translate("UI_REFUND_LOCK_MESSAGE"), translate("UI_REFUND_LOCK_TITLE"), true,
                           translate("UI_REFUND_LOCK_BUTTON"));
    message->signal_ok.add(message, [] {
        // Everything is closed before the bank is opened; in the reverse order closeAll() would
        // take the bank down too.
        GamePopupManager::closeAll();
        make<BillingPopupMediator>(GameModel::player())->open(PopupStashEventParams("refund_block"));
    });
    message->open();
}

TestStoreDialogController::TestStoreDialogController() {
    testStoreOrders().signal_order.add(this, [](Ref<TestStoreOrder> order) {
        Stage& stage = *view().stage;
        // An order that comes while the error screen is up stays beneath it: over it, the sheet would take
        // the taps meant for its reload.
        const AlertScreen* error = ErrorController::instance().screen();
        // With five children and the error screen at index 3, the sheet takes 3 and the error
        // screen moves up to 4. Without an error screen on the stage, the sheet goes to index 5,
        // on top.
        const int place =
            error && error->parent() == &stage ? stage.getChildIndex(error) : stage.numChildren();
        stage.addChildAt(make<TestStoreDialog>(std::move(order)), place);
        // A click that came as the sheet appeared was meant for the window beneath, and would answer it.
        stage.holdPresses();
    });
}

void openNotEnoughVip(const std::string& message, int vipLevel) {
    // The empty first argument is the source: this window is opened without one.
    openPopup<NotEnoughVipPopup>({}, message, vipLevel);
}

} // namespace velmora
