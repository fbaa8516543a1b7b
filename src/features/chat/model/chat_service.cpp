/*
 * Sends the chat's requests and carries their answers into the channel models. A text given to
 * action_send leaves at once if nothing waits and the pause is over; otherwise one message object
 * goes both into the channel's log as a pending row and into a queue, which a timer empties one
 * text at a time. Histories are asked for by chatGetAll, with one open request per channel, and
 * readHistory fills the shared tables before writeInLog rebuilds the log. Leaving the server
 * channel takes effect after a delay, so a quick return needs no new request.
 */
#include "features/chat/model/chat_service.h"

#include "base/translate.h"
#include "features/chat/model/chat_commands.h"
#include "features/chat/model/chat_controller.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_utils.h"
#include "features/chat/model/chats_model.h"
#include "features/clan/model/player_clan.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

namespace {

// The rule data must be loaded before the first call, since the pointer is dereferenced as it
// stands.
const ChatRuleValueObject& rule() {
    return *DataStorage::rule().chatRule;
}

ChatsModel& chats() {
    return core().chat->model();
}

} // namespace

void ChatService::init() {
    ChatUtils& utils = core().chat->utils();
    PlayerClanData& clan = *GameModel::player().clan;
    // The signal covers later changes of the clan and the ready callback the arrival of its data;
    // both end in the same reload.
    clan.signal_clanUpdate.add(&utils, &ChatUtils::updateClanLog);
    clan.ready().isReady(&utils, &ChatUtils::updateClanLog);
    core().commandManager->addNonBlockingRequest(std::string(CommandGuildMasterChatSubscribe::REQUEST));
}

void ChatService::reset() {
    // Runs the timer's handler by hand, so a live server subscription ends now and not after the
    // delay.
    onUnSubscribeTimer();
    // The texts that one account queued must not go out under the next.
    _timer.stop();
    for (const Ref<ChatLogMessage>& queued : _queue)
        withdraw(*queued);
    _queue.clear();
}

// The row is found by object identity, not by text. If a rebuilt history has already cleared it,
// the log stays as it is and the update is still sent.
void ChatService::withdraw(const ChatLogMessage& queued) {
    chats().getModel(queued.chatType()).removeVirtualMessage(queued);
    chats().chatLogUpdate(queued.chatType());
}

Ref<CommandGuildMasterChatSubscribe> ChatService::guildMasterChatSubscribe(const ChatType* chatType,
                                                                           bool subscribed) {
    // While a command is held, the arguments of a further call are dropped and the caller shares
    // the first command.
    if (_guildMasterCommand)
        return _guildMasterCommand;
    _guildMasterCommand = make<CommandGuildMasterChatSubscribe>(chatType, subscribed);
    // Released on failure too, or the toggle would never send again in this run.
    _guildMasterCommand->onComplete(this, &ChatService::releaseGuildMasterCommand);
    // Ahead of the command manager's own listener, which may end the turn with a critical error.
    _guildMasterCommand->signal_error.add(this, &ChatService::releaseGuildMasterCommand);
    // A local reference, because a command that ends inside the execute call would empty the
    // member through its listener and leave nothing to return.
    const Ref<CommandGuildMasterChatSubscribe> sent = _guildMasterCommand;
    executeRPCCommand(sent);
    return sent;
}

void ChatService::releaseGuildMasterCommand() {
    // Emptying the member first makes a second call harmless: if both listeners fire, the later
    // one finds null.
    const Ref<CommandGuildMasterChatSubscribe> released = std::move(_guildMasterCommand);
    if (released && !released->completeExpectant().isReady())
        chats().getModel(released->chatType).refreshSubscribers();
}

void ChatService::updateLogWithCheck(const ChatType* chatType) {
    _manager.controller().updateLogWithCheck(chatType, false);
}

void ChatService::chatSubscribe() {
    // Within the delay the flag is still set, so stopping the timer is enough and neither the
    // subscription nor the history is requested again.
    _serverChatUnSubscribeTimer.stop();
    if (_serverChatSubscribed)
        return;
    _serverChatSubscribed = true;
    chatServerSubscribe();
    chatGetAll(chat_type::SERVER);
}

// The flag stays true until the timer fires. The delay is in milliseconds, so 60000 is one minute:
// leaving and coming back after 40 seconds sends nothing.
void ChatService::chatUnSubscribe() {
    if (_serverChatSubscribed)
        _serverChatUnSubscribeTimer.start(UN_SUBSCRIBE_DELAY, {this, &ChatService::onUnSubscribeTimer});
}

void ChatService::reloadPushedLogs() {
    if (_serverChatSubscribed)
        chatGetAll(chat_type::SERVER);
    // Outside a clan this empties the clan's channels instead of requesting them.
    core().chat->utils().updateClanLog();
}

void ChatService::onUnSubscribeTimer() {
    _serverChatUnSubscribeTimer.stop();
    // reset calls this without a pending timer too, so the flag decides whether there is a
    // subscription to end.
    if (!_serverChatSubscribed)
        return;
    _serverChatSubscribed = false;
    chatServerUnSubscribe();
}

void ChatService::chatServerSubscribe() {
    core().commandManager->chat->chatServerSubscribe();
}

void ChatService::chatServerUnSubscribe() {
    core().commandManager->chat->chatServerUnSubscribe();
}

Ref<RPCCommandBase> ChatService::chatGetAll(const ChatType* chatType) {
    if (_inRequest.contains(chatType))
        return nullptr;
    // Marked before sending, so a second call meanwhile gets null. The mark lasts until
    // onChatGetAllComplete; without that call the channel could not load its history again.
    _inRequest.insert(chatType);
    return sendCommand<CommandChatGetAll>(chatType);
}

// The tables are filled first because writeInLog looks up support members by id. An answer without
// messages still updates members, users and subscribers, but leaves the status, the log and the
// completed mark alone.
void ChatService::readHistory(const ChatType* chatType, const Json& body) {
    if (const Json managers = body["managers"]; managers.hasValue())
        chats().setSupportMembers(managers);
    if (const Json users = body["users"]; users.hasValue())
        chats().setUsers(users);
    if (const Json subscribers = body["subscribers"]; subscribers.hasValue())
        chats().getModel(chatType).setSubscribers(subscribers.asStrings());
    const Json messages = body["messages"];
    if (!messages.hasValue())
        return;
    // Looked up with getItem and not valueOf, so an unknown status registers no new name and
    // leaves the current one in force.
    if (const ChatStatus* status = ChatStatus::getItem(body["chatStatus"].asString()))
        chats().getModel(chatType).setStatus(status);
    writeInLog(messages, body["users"], chatType);
    _manager.controller().setCompleted(chatType);
}

// Later sources win: the message's own author, then the answer's record for the sender, then, for
// an event type, the record of the user named in the entry's data. A missing record keeps the
// earlier choice.
Ref<UserInfo> ChatService::historyInitiator(const ChatLogMessage& message, const Json& entry,
                                            const Json& users) const {
    Ref<UserInfo> initiator = message.initiator();
    if (const Json user = users[message.userId()]; user.isObject())
        initiator = make<UserInfo>(user);
    if (ChatLogMessage::isEventType(message.messageType()))
        if (const Json user = users[entry["data"]["userId"].asString()]; user.isObject())
            initiator = make<UserInfo>(user);
    return initiator;
}

void ChatService::writeInLog(const Json& chatLog, const Json& chatUsers, const ChatType* chatType) {
    ChatModel& model = chats().getModel(chatType);
    model.setLastReceivedMessageId(0);
    std::vector<Json> entries = chatLog.items();
    // The log runs from oldest to newest, and each counted entry overwrites the last received id,
    // so the newest must come last. Ids 9, 8, 7 are appended as 7, 8, 9 and leave 9.
    std::reverse(entries.begin(), entries.end());
    model.clearMessages();
    ChatUtils& utils = core().chat->utils();
    for (const Json& entry : entries) {
        auto message = make<ChatLogMessage>(entry);
        if (chatUsers.isObject()) {
            message->setInitiator(historyInitiator(*message, entry, chatUsers));
            if (message->replayData())
                if (const Json enemy = chatUsers[message->replayData()->enemyID()]; enemy.isObject())
                    message->replayData()->setEnemy(make<UserInfo>(enemy));
        }
        // A known support member takes precedence over a player as the author. An entry with
        // neither is left out of the log.
        if (Ref<SupportMember> member = chats().getSupportMember(message->supportMemberId());
            member && !message->supportMemberId().empty()) {
            message->setSupportMember(std::move(member));
            model.appendMessage(message);
            model.setLastReceivedMessageId(message->id());
            model.setLastSupportMessage(message);
        } else if (message->initiator()) {
            model.appendMessage(message);
            // A blacklisted author's message stays in the log but does not move the last received
            // id, so it raises no unread mark.
            if (!utils.inBlackList(message->initiator().get()))
                model.setLastReceivedMessageId(message->id());
        }
    }
    // Checked after the loop, when the last received id is final. An empty history leaves it at 0.
    model.checkHaveUnreadMessage();
    chats().chatLogUpdate(chatType);
}

void ChatService::clearLog(const ChatType* chatType) {
    ChatModel& model = chats().getModel(chatType);
    // The zero is stored in the local settings as well. A kept id of 500 would stop a later clan's
    // messages with lower ids from counting as unread.
    model.setLastReadMessageId(0);
    // The subscribers belong to the clan that is gone, as much as its messages do.
    model.setSubscribers({});
    // An empty history does the rest: it clears the rows, zeroes the last received id and tells
    // the listeners.
    writeInLog(Json::array(), Json::object(), chatType);
}

void ChatService::addMessage(const ChatType* chatType, const Json& data) {
    const auto message = make<ChatLogMessage>(data);
    // The post was stamped with our clock when it left; the server's stamp on its copy is the one that
    // counts. A challenge is no post: it starts no pause.
    const std::string_view type = message->messageType();
    const bool post = type == ChatLogMessage::TYPE_TEXT || type == ChatLogMessage::TYPE_REPLAY;
    // A copy without a stamp leaves our own time in place; a zero would make the pause look long
    // over.
    if (post && message->userId() == GameModel::player().id() && message->ctime() > 0)
        chats().setLastMessageTime(message->ctime());
    chats().getModel(chatType).addMessage(message);
}

void ChatService::banUser(const std::string& userId, double banUntil) {
    // An empty id stands for the player himself.
    const std::string banned = userId.empty() ? GameModel::player().id() : userId;
    ChatModel& server = chats().getModel(chat_type::SERVER);
    server.banUser(banned, banUntil);
    // The model's ban handles the time and the signal; messages already in the log have to be
    // marked one by one.
    for (const Ref<ChatLogMessage>& message : server.log())
        if (message->userId() == banned)
            message->setBanned();
}

Ref<RPCCommandBase> ChatService::chatGetStatus(const ChatType* chatType) {
    return sendCommand<CommandChatGetStatus>(chatType);
}

Ref<RPCCommandBase> ChatService::sendChallenge(const ChatType* chatType, const std::vector<int>& heroes,
                                               const std::string& text, bool isTitanBattle) {
    return sendCommand<CommandSendChallenge>(chatType, heroes, text, isTitanBattle);
}

Ref<RPCCommandBase> ChatService::sendTyping(const ChatType* chatType, const ChatTypingStatus* status) {
    return sendCommand<CommandChatSendTyping>(chatType, status);
}

Ref<RPCCommandBase> ChatService::sendRating(const ChatType*, int mark, const std::string& supportMemberId,
                                            int64_t timestamp) {
    return sendCommand<CommandSendRating>(mark, supportMemberId, timestamp);
}

bool ChatService::action_send(const std::string& text, const ChatType* chatType) {
    // Counts characters and not bytes: a Cyrillic word of 6 letters takes 12 bytes in UTF-8 but
    // has length 6 here.
    const size_t length = decodeUtf8(text).size();
    if (length < rule().minMessageLength || length > rule().maxMessageLength) {
        PopupList::instance().message(Translate::translateArgs(
            "UI_POPUP_CHAT_MESSAGE_LENGHT", rule().minMessageLength, rule().maxMessageLength));
        return false;
    }
    const MechanicDescription* mechanic = MechanicStorage::CHAT;
    // The level applies to the server channel alone, and is skipped when the mechanic is not
    // there.
    if (chatType == chat_type::SERVER && mechanic && GameModel::player().teamLevel() < mechanic->teamLevel) {
        PopupList::instance().message(
            Translate::translateArgs("UI_MECHANIC_NAVIGATOR_TEAM_LEVEL_REQUIRED", mechanic->teamLevel));
        return false;
    }
    // A text may not overtake those already waiting, so the queue must be empty as well. With a
    // pause of 5 seconds the comparison is with 6, and the text goes out directly from the 7th
    // second.
    if (_queue.empty() &&
        chats().secondsSinceLastMessage() > static_cast<int64_t>(rule().minTimeoutSeconds) + 1) {
        core().commandManager->chat->chatSendText(text, chatType);
        return true;
    }
    // The log and the queue share this one object, which is what lets withdraw find the row later.
    auto waiting = ChatLogMessage::makeVirtual(chatType, text);
    chats().getModel(chatType).addMessage(waiting);
    _queue.push_back(waiting);
    startQueueTimer();
    return true;
}

void ChatService::startQueueTimer() {
    // A running timer is left alone, or each new text would put off the ones before it. The cast
    // widens the seconds before they become milliseconds.
    if (!_timer.running())
        _timer.start(static_cast<int64_t>(rule().minTimeoutSeconds) * 1000,
                     {this, &ChatService::onQueueTimer});
}

void ChatService::onQueueTimer() {
    // Stopped first, because startQueueTimer does nothing while the timer runs.
    _timer.stop();
    if (_queue.empty())
        return;
    // Keeps the message alive after pop_front; the refusal handler captures it to find its pending
    // row.
    const Ref<ChatLogMessage> next = _queue.front();
    _queue.pop_front();
    const auto sent = core().commandManager->chat->chatSendText(next->text(), next->chatType());
    // A ban or a clan left while the text waited refuses it: its pending row goes, as it would never come.
    sent->onRefused(this, [this, next] { withdraw(*next); });
    // One text leaves per pause: with 5 seconds, three queued texts go after about 5, 10 and 15
    // seconds.
    if (!_queue.empty())
        startQueueTimer();
}

} // namespace velmora
