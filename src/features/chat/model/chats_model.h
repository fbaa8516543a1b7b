#pragma once

#include "base/json.h"
#include "base/signal.h"
#include "features/chat/model/chat_message.h"
#include "game/server/account/user_id.h"

#include <map>
#include <set>
#include <vector>

namespace velmora {

/// One channel: its log, unread mark, ban, status, typing mark and, for announcements, the subscribers.
class ChatModel : public Object {
public:
    static constexpr std::string_view LAST_READ_KEY = "message_id_by_chat_type_";

    explicit ChatModel(const ChatType* chatType);

    const ChatType* chatType() const { return _chatType; }
    /// Oldest first, the virtual messages at the end.
    const std::vector<Ref<ChatLogMessage>>& log() const { return _log; }
    int virtualCount() const { return _virtualCount; }
    bool haveNewMessage() const { return _haveNewMessage; }
    /// Server seconds; unset is no ban.
    std::optional<double> banUntil() const { return _banUntil; }
    const Ref<ChatLogMessage>& lastSupportMessage() const { return _lastSupportMessage; }
    const ChatStatus* status() const { return _status; }
    const ChatTypingStatus* typingStatus() const { return _typingStatus; }
    const std::string& typingNickname() const { return _typingNickname; }
    int lastReadMessageId() const { return _lastReadMessageId; }
    int lastReceivedMessageId() const { return _lastReceivedMessageId; }

    void addMessage(Ref<ChatLogMessage> message);
    void setNeedCheckDuplication(bool value) { _needCheckDuplication = value; }
    void banUser(const std::string& id, double until);
    void setLastReadMessageId(int id);
    void checkHaveUnreadMessage();
    void setLastReceivedMessageId(int id) { _lastReceivedMessageId = id; }
    void setBanUntil(double until);
    void setLastSupportMessage(Ref<ChatLogMessage> message) { _lastSupportMessage = std::move(message); }
    /// Asks for the status again, then tells the tab.
    void closeChat();
    void ratingRequest() { _signal_ratingRequest.dispatch(); }
    void setStatus(const ChatStatus* status);
    void setTypingStatus(const ChatTypingStatus* status, const std::string& nickname);

    void addSubscribedUser(const UserId& id);
    void removeSubscribedUser(const UserId& id);
    void setSubscribers(const std::vector<std::string>& ids);
    /// Tells the toggles to redraw from the set as it is, as after a refused change.
    void refreshSubscribers() { _subscribedUsersUpdate.dispatch(); }
    int getSubscribedUsersCount() const { return static_cast<int>(_subscribedUsers.size()); }
    bool isUserSubscribed(const UserId& id) const { return _subscribedUsers.contains(id); }

    // For the service's rebuild of the log.
    void clearMessages();
    void appendMessage(Ref<ChatLogMessage> message) { _log.push_back(std::move(message)); }
    /// Takes a queued text out of the log, as when its account logs out before it went.
    void removeVirtualMessage(const ChatLogMessage& message);

    ISignal<>& signal_closeChat() const { return _signal_closeChat; }
    ISignal<>& signal_statusChanged() const { return _signal_statusChanged; }
    ISignal<>& signal_unreadMessage() const { return _signal_unreadMessage; }
    ISignal<double>& signal_banUntilChange() const { return _signal_banUntilChange; }
    ISignal<const std::string&, double>& signal_banUser() const { return _signal_banUser; }
    ISignal<>& signal_typing() const { return _signal_typing; }
    ISignal<>& signal_ratingRequest() const { return _signal_ratingRequest; }
    ISignal<>& subscribedUsersUpdate() const { return _subscribedUsersUpdate; }

private:
    bool isDuplicate(const ChatLogMessage& message) const;
    void replaceEdited(const Ref<ChatLogMessage>& message);
    void dropVirtualCopy(const ChatLogMessage& message);

    std::optional<double> _banUntil;
    int _lastReceivedMessageId = 0;
    int _lastReadMessageId = 0;
    bool _haveNewMessage = false;
    const ChatType* _chatType;
    int _virtualCount = 0;
    const ChatStatus* _status;
    bool _needCheckDuplication = false;
    Ref<ChatLogMessage> _lastSupportMessage;
    const ChatTypingStatus* _typingStatus = nullptr;
    std::string _typingNickname;
    std::vector<Ref<ChatLogMessage>> _log;
    std::set<UserId> _subscribedUsers;

    Signal<> _signal_closeChat, _signal_statusChanged, _signal_unreadMessage;
    Signal<double> _signal_banUntilChange;
    Signal<const std::string&, double> _signal_banUser;
    Signal<> _signal_typing, _signal_ratingRequest, _subscribedUsersUpdate;
};

/// The channels and what they share: the users and support members met, the black list and the settings.
class ChatsModel : public Object {
public:
    /// The chat start, with the body of "chatGetInfo".
    void init(const Json& data);
    ChatModel& getModel(const ChatType* chatType);

    std::optional<double> lastMessageTime() const { return _lastMessageTime; }
    /// Whole seconds since the player's last post; 0 while none is known.
    int64_t secondsSinceLastMessage() const;
    void setLastMessageTime(double time) { _lastMessageTime = time; }

    void setSupportMembers(const Json& list);
    void setUsers(const Json& users);
    /// Null when not met yet.
    Ref<SupportMember> getSupportMember(const std::string& id) const;
    Ref<UserInfo> getUser(const std::string& id) const;
    /// The user as a history named him, or else as his newest message names him: one whose messages all came
    /// live after the histories is met too. Null when neither names him.
    Ref<UserInfo> metUser(const std::string& id) const;
    /// The user's lines in every channel show his name, avatar and border as they now are.
    void updateAuthor(const UserInfo& user);

    const std::set<std::string>& blackList() const { return _blackList; }
    const Json& settings() const { return _settings; }
    void addToBlackList(const std::string& id);
    void removeFromBlackList(const std::string& id);
    void clearBlackList();

    void chatMessageUpdate(ChatLogMessage& message) { _signal_chatMessage.dispatch(message); }
    void chatLogUpdate(const ChatType* chatType) { _signal_updateChatLog.dispatch(chatType); }
    void unreadMessageUpdate() { _signal_unreadMessage.dispatch(); }

    ISignal<ChatLogMessage&>& signal_chatMessage() const { return _signal_chatMessage; }
    ISignal<const ChatType*>& signal_updateChatLog() const { return _signal_updateChatLog; }
    ISignal<>& signal_unreadMessage() const { return _signal_unreadMessage; }
    ISignal<>& signal_blackListUpdate() const { return _signal_blackListUpdate; }

private:
    void requestVipStatusWhenMet(const Ref<Requirements>& requirements);
    void requestVipStatus();

    std::optional<double> _lastMessageTime;
    std::map<const ChatType*, Ref<ChatModel>> _models;
    std::map<std::string, Ref<UserInfo>> _users;
    std::map<std::string, Ref<SupportMember>> _supportMembers;
    std::set<std::string> _blackList;
    Json _settings = Json::object();

    Signal<ChatLogMessage&> _signal_chatMessage;
    Signal<const ChatType*> _signal_updateChatLog;
    Signal<> _signal_unreadMessage, _signal_blackListUpdate;
};

/// Whether a set is met now; a set that the data did not give never is.
bool chatRequirementsMet(const Requirements* requirements);

} // namespace velmora
