/*
 * Holds the state of the chat: a ChatModel per channel, and a ChatsModel with what the channels
 * share, such as users, support members, the blacklist and the time of the last message. A
 * channel's log keeps received messages first and the player's pending, virtual ones at its tail,
 * with _virtualCount telling where the tail begins. Changes are stored first and then announced by
 * signals, some of them through the shared model reached by core().chat. Unread marks come from
 * comparing the last received id with the last read one, which is kept in the local settings.
 */
#include "features/chat/model/chats_model.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "features/arena/model/player_arena_data.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_service.h"
#include "features/chat/model/chat_utils.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/requirements/requirements.h"

#include <ranges>

namespace velmora {

namespace {

std::string lastReadKey(const ChatType* chatType) {
    return concat(ChatModel::LAST_READ_KEY, chatType->entry());
}

} // namespace

bool chatRequirementsMet(const Requirements* requirements) {
    // Missing requirements, or ones flagged as uncompleted, count as not met.
    return requirements && !requirements->isUncompleted() && core().requirements->isMet(*requirements);
}

ChatModel::ChatModel(const ChatType* chatType)
    : _lastReadMessageId(core().settings->local().get(lastReadKey(chatType)).asInt()),
      _chatType(chatType),
      _status(chat_status::AVAILABLE) {}

bool ChatModel::isDuplicate(const ChatLogMessage& message) const {
    // An edited message carries the id of the one it replaces, so it must pass this check.
    if (!_needCheckDuplication || message.isEdited())
        return false;
    if (message.id() == _lastReceivedMessageId)
        return true;
    // An id above the last received one is new without a search. With 10 as the last, 11 passes at
    // once, while 8 is a duplicate only if the log holds it. The search starts at the end, where
    // recent messages are.
    return message.id() < _lastReceivedMessageId &&
           std::any_of(
               _log.rbegin(), _log.rend(), [&](const auto& held) { return held->id() == message.id(); });
}

// An edit of a message that the log does not hold adds no row.
void ChatModel::replaceEdited(const Ref<ChatLogMessage>& message) {
    for (Ref<ChatLogMessage>& held : _log)
        if (held->id() == message->id())
            held = message;
}

void ChatModel::dropVirtualCopy(const ChatLogMessage& message) {
    for (auto held = _log.rbegin(); held != _log.rend(); ++held) {
        if ((*held)->isVirtualMessage() && (*held)->text() == message.text()) {
            // A reverse iterator's base lies one past its element, so it is advanced first: for
            // the element at index 4 the plain base is 5, and erase needs 4.
            _log.erase(std::next(held).base());
            --_virtualCount;
            return;
        }
    }
}

void ChatModel::addMessage(Ref<ChatLogMessage> message) {
    if (message->isVirtualMessage()) {
        _log.push_back(message);
        ++_virtualCount;
    } else {
        if (isDuplicate(*message))
            return;
        // A new message goes in front of the pending tail: with 5 rows, 2 of them virtual, it
        // lands at index 3. An edit takes the old row's place instead.
        if (message->isEdited())
            replaceEdited(message);
        else
            _log.insert(_log.end() - _virtualCount, message);
        if (message->supportMember())
            _lastSupportMessage = message;
        // A support message counts even if its author is blacklisted. The maximum keeps a message
        // that arrives late from moving the id back.
        if (!core().chat->utils().inBlackList(message->initiator().get()) || message->supportMember()) {
            _lastReceivedMessageId = std::max(_lastReceivedMessageId, message->id());
            checkHaveUnreadMessage();
        }
        // The awaited message has come, so the typing mark ends with it.
        if (message->supportMember())
            setTypingStatus(chat_typing::STOP, message->supportMember()->nickname);
        // The server's copy of the player's own text replaces the pending row that stood for it.
        if (_virtualCount > 0 && message->userId() == GameModel::player().id())
            dropVirtualCopy(*message);
    }
    // Reached by virtual and received messages alike, but not by a duplicate, which returned
    // above.
    core().chat->model().chatMessageUpdate(*message);
}

// The ban time is kept for the player alone; the signal goes out for whoever was banned.
void ChatModel::banUser(const std::string& id, double until) {
    if (id == GameModel::player().id())
        setBanUntil(until);
    _signal_banUser.dispatch(id, until);
}

void ChatModel::setLastReadMessageId(int id) {
    _lastReadMessageId = id;
    // Stored under the channel's own key, from which the constructor reads it in the next run.
    core().settings->local().setValue(lastReadKey(_chatType), id);
    checkHaveUnreadMessage();
}

void ChatModel::checkHaveUnreadMessage() {
    const bool unread = _lastReadMessageId < _lastReceivedMessageId;
    // Listeners hear of a change of the mark, not of each message that leaves it as it was.
    if (unread == _haveNewMessage)
        return;
    _haveNewMessage = unread;
    _signal_unreadMessage.dispatch();
    core().chat->model().unreadMessageUpdate();
}

void ChatModel::setBanUntil(double until) {
    _banUntil = until;
    _signal_banUntilChange.dispatch(until);
}

void ChatModel::closeChat() {
    // Closing asks for the channel's status afresh, so its availability is current afterwards.
    core().chat->service().chatGetStatus(_chatType);
    _signal_closeChat.dispatch();
}

void ChatModel::setStatus(const ChatStatus* status) {
    if (status == _status)
        return;
    _status = status;
    _signal_statusChanged.dispatch();
}

void ChatModel::setTypingStatus(const ChatTypingStatus* status, const std::string& nickname) {
    if (status == _typingStatus)
        return;
    _typingStatus = status;
    _typingNickname = nickname;
    _signal_typing.dispatch();
}

void ChatModel::addSubscribedUser(const UserId& id) {
    // The signal is sent only if the id was not in the set yet.
    if (_subscribedUsers.insert(id).second)
        _subscribedUsersUpdate.dispatch();
}

void ChatModel::removeSubscribedUser(const UserId& id) {
    if (_subscribedUsers.erase(id) > 0)
        _subscribedUsersUpdate.dispatch();
}

void ChatModel::setSubscribers(const std::vector<std::string>& ids) {
    // Replaces the whole list and sends one signal for it, even when the new list is empty.
    _subscribedUsers.clear();
    for (const std::string& id : ids)
        _subscribedUsers.insert(UserId::valueOf(id));
    _subscribedUsersUpdate.dispatch();
}

void ChatModel::clearMessages() {
    _log.clear();
    // The count must fall with the log: addMessage subtracts it from the log's end and would
    // otherwise step before the beginning.
    _virtualCount = 0;
}

void ChatModel::removeVirtualMessage(const ChatLogMessage& message) {
    // Compared by address, since two pending rows may carry the same text. The count drops only
    // when a row was found, and the message passed in must be a virtual one.
    const auto held =
        std::find_if(_log.begin(), _log.end(), [&](const auto& entry) { return entry.get() == &message; });
    if (held == _log.end())
        return;
    _log.erase(held);
    --_virtualCount;
}

void ChatsModel::init(const Json& data) {
    // Starts each registered channel with an empty log. The last read ids are not touched.
    for (const ChatType* chatType : ChatType::getItems())
        core().chat->service().writeInLog(Json::array(), Json::object(), chatType);
    if (data.isObject()) {
        if (const Json settings = data["settings"]; settings.isObject())
            _settings = settings.clone();
        getModel(chat_type::SERVER).setBanUntil(data["banUntil"].asNumber());
        _lastMessageTime = data["lastMessageTime"].asNumber();
        // The server's list as it stands: a login again within the run follows what this one missed.
        _blackList.clear();
        for (const Json& id : data["blackList"].items())
            _blackList.insert(id.asString());
    }
    ChatModel& vip = getModel(chat_type::VIP);
    // Unlike the constructor's default, this channel is not available until a status from the
    // server says so.
    vip.setStatus(chat_status::NONE);
    vip.setNeedCheckDuplication(true);
    const ChatLib& lib = core().chat->lib();
    requestVipStatusWhenMet(lib.promoRequirements);
    requestVipStatusWhenMet(lib.availableRequirements);
}

void ChatsModel::requestVipStatusWhenMet(const Ref<Requirements>& requirements) {
    // There is nothing to wait for when the requirements are absent or already met.
    if (!requirements || chatRequirementsMet(requirements.get()))
        return;
    core().requirements->subscrube(*requirements).isReady(this, &ChatsModel::requestVipStatus);
}

void ChatsModel::requestVipStatus() {
    core().chat->service().chatGetStatus(chat_type::VIP);
}

int64_t ChatsModel::secondsSinceLastMessage() const {
    // With no time stored yet the answer is 0, which the callers read as a pause that has just
    // begun.
    return _lastMessageTime ? serverNow() - static_cast<int64_t>(*_lastMessageTime) : 0;
}

ChatModel& ChatsModel::getModel(const ChatType* chatType) {
    // The map makes an empty slot for a new channel, and the reference fills it in place, so this
    // never fails for lack of a model.
    Ref<ChatModel>& model = _models[chatType];
    if (!model)
        model = make<ChatModel>(chatType);
    return *model;
}

void ChatsModel::setSupportMembers(const Json& list) {
    for (const Json& entry : list.items()) {
        const std::string id = entry["id"].asString();
        // The first record of an id is kept, so messages that share the member go on pointing at
        // the same object.
        if (!_supportMembers.contains(id))
            _supportMembers[id] = SupportMember::parse(entry);
    }
}

void ChatsModel::setUsers(const Json& users) {
    // Known users are not overwritten by later answers; fresh looks come in through updateAuthor.
    for (const auto& [id, record] : users.members())
        if (!_users.contains(id))
            _users[id] = make<UserInfo>(record);
}

Ref<SupportMember> ChatsModel::getSupportMember(const std::string& id) const {
    const auto found = _supportMembers.find(id);
    return found == _supportMembers.end() ? nullptr : found->second;
}

Ref<UserInfo> ChatsModel::getUser(const std::string& id) const {
    const auto found = _users.find(id);
    return found == _users.end() ? nullptr : found->second;
}

// The shared table comes first. Failing that, each log is read from its newest message back, and
// null means the id was met nowhere.
Ref<UserInfo> ChatsModel::metUser(const std::string& id) const {
    if (Ref<UserInfo> user = getUser(id))
        return user;
    for (const auto& [type, model] : _models)
        for (const Ref<ChatLogMessage>& message : model->log() | std::views::reverse)
            if (message->userId() == id && message->initiator())
                return message->initiator();
    return nullptr;
}

void ChatsModel::updateAuthor(const UserInfo& user) {
    for (const auto& [type, model] : _models) {
        bool changed = false;
        for (const Ref<ChatLogMessage>& message : model->log())
            if (message->userId() == user.id()) {
                // The author object is updated in place, so whoever holds it sees the new looks as
                // well.
                if (const Ref<UserInfo>& author = message->initiator())
                    author->takeLooksOf(user);
                // A challenge offers its author as the opponent.
                if (const Ref<ChatMessageChallengeData>& challenge = message->challengeData())
                    challenge->enemy()->takeLooksOf(user);
                changed = true;
            }
        // One update per channel after its whole log is done, and none for a channel where the
        // user wrote nothing.
        if (changed)
            chatLogUpdate(type);
    }
}

void ChatsModel::addToBlackList(const std::string& id) {
    // The set absorbs an id that is already there, but the signal is sent all the same.
    _blackList.insert(id);
    _signal_blackListUpdate.dispatch();
}

void ChatsModel::removeFromBlackList(const std::string& id) {
    _blackList.erase(id);
    _signal_blackListUpdate.dispatch();
}

void ChatsModel::clearBlackList() {
    _blackList.clear();
    _signal_blackListUpdate.dispatch();
}

} // namespace velmora
