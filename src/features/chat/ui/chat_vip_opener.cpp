/*
 * Waits for the game view to be ready, then listens for the application being invoked and may
 * answer by navigating to the VIP chat. `onInvoke` judges whether the moment suits, and
 * `showDialog` judges whether the chat is open to the player and has something new. `_listening`
 * links the two ends of the object's life: it tells `dispose` whether the invoke signal was ever
 * joined.
 */
#include "features/chat/ui/chat_vip_opener.h"

#include "features/battles/ui/battle_screen.h"
#include "features/billing/model/bank_entries.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chats_model.h"
#include "features/chat/ui/chat_popup.h"
#include "game/core/game_core.h"
#include "game/tutorial/flags.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_manager.h"
#include "platform/application.h"

namespace velmora {

ChatVipOpenWindowsController::ChatVipOpenWindowsController() {
    view().viewReady().isReady(this, &ChatVipOpenWindowsController::onViewReady);
}

void ChatVipOpenWindowsController::onViewReady() {
    _listening = true;
    Application::instance().signal_invoke.add(this, &ChatVipOpenWindowsController::onInvoke);
}

void ChatVipOpenWindowsController::onInvoke(const std::vector<std::string>&) {
    // Only the topmost popup is looked at, so a billing window covered by another one does not
    // hold the chat back.
    DisplayObject* top = GamePopupManager::getTopPopup();
    if (top && dynamic_cast<IBillingPopup*>(top))
        return;
    if (Tutorial::inputIsBlocked() || !Tutorial::flags().mainTutorialCompleted() ||
        BattleScreen::instance().scene())
        return;
    showDialog();
}

// A direct call skips the popup, tutorial and battle checks of `onInvoke`; only the chat's own
// conditions apply.
void ChatVipOpenWindowsController::showDialog() {
    const ChatManager& chat = *core().chat;
    if (chatRequirementsMet(chat.lib().availableRequirements.get()) &&
        chat.model().getModel(chat_type::VIP).haveNewMessage())
        view().navigator->navigateTo(ChatPopup::WINDOW_NAME_VIP, PopupStashEventParams("global"));
}

void ChatVipOpenWindowsController::dispose() {
    view().viewReady().isReady(this, &ChatVipOpenWindowsController::onViewReady, false);
    // Still false if the controller goes before the view was ready, when there is no listener to
    // remove.
    if (_listening)
        Application::instance().signal_invoke.removeAll(this);
    Object::dispose();
}

} // namespace velmora
