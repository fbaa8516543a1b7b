/*
 * Turns the server's chat pushes into changes of the chat models and calls to the chat service.
 * init attaches the handlers; each push that names a channel is resolved through channelOf and
 * dropped if the channel is unknown. Alongside this runs a repeating history request:
 * updateLogWithCheck asks and sets a timer, and the timer asks again until the channel is marked
 * in _updatedLogs. A pushed history sets that mark, while a forced update clears it.
 */
#include "features/chat/model/chat_controller.h"

#include "base/property.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_service.h"
#include "features/chat/model/chats_model.h"
#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/device/mobile_network.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/server/push_client.h"

namespace velmora {

namespace {

// Null when the body names no registered channel; the handlers test for it before they touch a
// model.
const ChatType* channelOf(const Json& body) {
    return ChatType::getItem(body["chatType"].asString());
}

} // namespace

void ChatController::init() {
    WSSClient& pushes = core().commandManager->messageClient();
    pushes.ready().isReady(this, &ChatController::forceVipHistory);
    core().context->deviceNetwork().networkEnabled().signal_update.add(this, &ChatController::onNetwork);
    pushes.linkRestored.add(this, &ChatController::onPushLinkRestored);
    const std::pair<std::string_view, void (ChatController::*)(const SocketClientEvent&)> handlers[] = {
        {CHAT_MESSAGE, &ChatController::onChatMessage}, {CHAT_BAN, &ChatController::onChatBan},
        {CLOSE_CHAT, &ChatController::onCloseChat},     {CHAT_HISTORY, &ChatController::onChatHistory},
        {CHAT_TYPING, &ChatController::onChatTyping},   {CHAT_RATE, &ChatController::onChatRate},
        {GM_CHAT_SUB, &ChatController::onGmChatSub},
    };
    for (const auto& [type, handler] : handlers) {
        // init runs again with each "chatGetInfo" answer, so the handler is taken off before it is
        // added. Without this, a second login could leave two handlers and apply each push twice.
        pushes.unsubscribe(std::string(type), {this, handler});
        pushes.subscribe(std::string(type), {this, handler});
    }
    for (const Signal<>* signal : GameModel::player().looksSignals())
        signal->add(this, &ChatController::onOwnProfileChange);
}

// Hands the player's current user info to the chats model whenever one of the looks signals fires.
void ChatController::onOwnProfileChange() {
    _manager.model().updateAuthor(*GameModel::player().getUserInfo());
}

void ChatController::forceVipHistory() {
    updateLogWithCheck(chat_type::VIP, true);
}

// Only the return of the network asks for the history; losing it leaves a waiting check as it is.
void ChatController::onNetwork(bool enabled) {
    if (enabled)
        forceVipHistory();
}

// A server that restarted has forgotten what it pushed while the link was down: the histories bring it, each
// replacing its channel's log, so nothing shows twice.
void ChatController::onPushLinkRestored() {
    _manager.service().reloadPushedLogs();
    forceVipHistory();
}

// With force the completed mark is dropped, so the history is requested even if one arrived
// before; without it a completed channel ends the cycle. For example, a forced call asks once and
// starts the timer. If the history comes before the timer fires, the next call returns at once,
// and one request was sent in all.
void ChatController::updateLogWithCheck(const ChatType* chatType, bool force) {
    if (force)
        _updatedLogs.erase(chatType);
    else if (isCompleted(chatType))
        return;
    // One check per channel, started again by each call: a timer of each call's own would ask once more for
    // every call, and the asking would grow with them.
    std::unique_ptr<Timer>& check = _checks[chatType];
    if (!check)
        check = std::make_unique<Timer>();
    // The repeat passes false on purpose: true would erase the completed mark on every round and
    // the requests would never stop.
    check->start(_manager.lib().repeatedHistoryRequestDelay,
                 {this, [this, chatType] { updateLogWithCheck(chatType, false); }});
    _manager.service().chatGetAll(chatType);
}

void ChatController::onChatMessage(const SocketClientEvent& event) {
    const Json body = event.body();
    const ChatType* chatType = channelOf(body);
    if (!chatType)
        return;
    ChatModel& model = _manager.model().getModel(chatType);
    // A message shows that the channel works, so any status but OFF becomes AVAILABLE. OFF stays,
    // though the message is still added.
    if (model.status() != chat_status::OFF)
        model.setStatus(chat_status::AVAILABLE);
    _manager.service().addMessage(chatType, body);
}

void ChatController::onChatBan(const SocketClientEvent& event) {
    const Json body = event.body();
    _manager.service().banUser(body["userId"].asString(), body["banUntil"].asNumber());
}

void ChatController::onCloseChat(const SocketClientEvent& event) {
    if (const ChatType* chatType = channelOf(event.body()))
        _manager.model().getModel(chatType).closeChat();
}

void ChatController::onChatHistory(const SocketClientEvent& event) {
    const Json body = event.body();
    const ChatType* chatType = channelOf(body);
    if (!chatType)
        return;
    _manager.model().setSupportMembers(body["managers"]);
    if (const ChatStatus* status = ChatStatus::getItem(body["chatStatus"].asString()))
        _manager.model().getModel(chatType).setStatus(status);
    // Support members and status are applied even when no messages came, but the channel is then
    // not marked completed, so a pending check will ask again.
    if (!body["messages"].hasValue())
        return;
    _manager.service().writeInLog(body["messages"], Json::object(), chatType);
    // Marked only after the log is written; this is what ends the repeated requests for the
    // channel.
    setCompleted(chatType);
}

void ChatController::onChatTyping(const SocketClientEvent& event) {
    const Json body = event.body();
    if (const ChatType* chatType = channelOf(body))
        _manager.model().getModel(chatType).setTypingStatus(
            ChatTypingStatus::getItem(body["event"].asString()), body["nickname"].asString());
}

void ChatController::onChatRate(const SocketClientEvent& event) {
    if (const ChatType* chatType = channelOf(event.body()))
        _manager.model().getModel(chatType).ratingRequest();
}

// This push is not asked for its channel: the change goes to the announcement channel whatever the
// body says.
void ChatController::onGmChatSub(const SocketClientEvent& event) {
    const Json body = event.body();
    ChatModel& announcement = _manager.model().getModel(chat_type::ANNOUNCEMENT);
    const UserId user = UserId::valueOf(body["userId"]);
    body["subscribed"].asBool() ? announcement.addSubscribedUser(user)
                                : announcement.removeSubscribedUser(user);
}

} // namespace velmora
