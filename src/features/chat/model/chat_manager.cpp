/*
 * Owns the parts of the chat and ties their life to the account. When the user change completes,
 * "chatGetInfo" is requested, and its answer fills the model and then starts the service and the
 * controller.
 */
#include "features/chat/model/chat_manager.h"

#include "features/chat/model/chat_controller.h"
#include "features/chat/model/chat_service.h"
#include "features/chat/model/chat_utils.h"
#include "features/chat/model/chats_model.h"
#include "game/core/game_core.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"

namespace velmora {

ChatManager::ChatManager()
    : _model(make<ChatsModel>()),
      _service(make<ChatService>(*this)),
      _controller(make<ChatController>(*this)),
      _utils(make<ChatUtils>()) {}

void ChatManager::init(const Json& libData) {
    _lib.init(libData);
    // The order matters: the service and the controller start on a model that already holds the
    // answer's data. All three run again for every answer, so each init must bear being repeated.
    core().commandManager->registerExecutor("chatGetInfo", {this, [this](AnyCommand, const Json& data) {
                                                                _model->init(data);
                                                                _service->init();
                                                                _controller->init();
                                                            }});
    AccountsModel& accounts = core().account->model();
    accounts.userChangeStart.add(this, &ChatManager::onUserChangeStart);
    accounts.userChangeComplete.add(this, &ChatManager::onUserChangeComplete);
}

// The service is reset when the change starts, before the new user's data is requested.
void ChatManager::onUserChangeStart() {
    _service->reset();
}

void ChatManager::onUserChangeComplete() {
    core().commandManager->request("chatGetInfo", Json::object());
}

} // namespace velmora
