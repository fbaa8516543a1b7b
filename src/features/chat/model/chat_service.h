#pragma once

#include "base/json.h"
#include "base/scheduler.h"
#include "features/chat/model/chat_message.h"

#include <deque>
#include <set>
#include <vector>

namespace velmora {

class ChatManager;
class CommandGuildMasterChatSubscribe;
class RPCCommandBase;

/// The chat's requests and what their answers change: histories, statuses, the server channel's
/// subscription, typing marks, ratings, challenges, announcement subscriptions and the player's texts.
class ChatService : public Object {
public:
    static constexpr int64_t UN_SUBSCRIBE_DELAY = 60000;

    explicit ChatService(ChatManager& manager) : _manager(manager) {}

    /// The chat start of each login.
    void init();
    /// A change of user: what the last account left waiting goes no further.
    void reset();

    /// The held command while one is on its way.
    Ref<CommandGuildMasterChatSubscribe> guildMasterChatSubscribe(const ChatType* chatType, bool subscribed);
    void updateLogWithCheck(const ChatType* chatType);
    void chatSubscribe();
    void chatUnSubscribe();
    /// Asks again for the histories that pushes keep up to date: those of the server channel while it is
    /// subscribed and of the clan's channels.
    void reloadPushedLogs();

    void writeInLog(const Json& chatLog, const Json& chatUsers, const ChatType* chatType);
    void clearLog(const ChatType* chatType);
    void addMessage(const ChatType* chatType, const Json& data);
    void banUser(const std::string& userId, double banUntil);
    /// Null while a request for the channel is on its way.
    Ref<RPCCommandBase> chatGetAll(const ChatType* chatType);
    void onChatGetAllComplete(const ChatType* chatType) { _inRequest.erase(chatType); }
    void readHistory(const ChatType* chatType, const Json& body);
    Ref<RPCCommandBase> chatGetStatus(const ChatType* chatType);
    Ref<RPCCommandBase> sendChallenge(const ChatType* chatType, const std::vector<int>& heroes,
                                      const std::string& text, bool isTitanBattle);
    Ref<RPCCommandBase> sendTyping(const ChatType* chatType, const ChatTypingStatus* status);
    Ref<RPCCommandBase> sendRating(const ChatType* chatType, int mark, const std::string& supportMemberId,
                                   int64_t timestamp);
    void chatServerSubscribe();
    void chatServerUnSubscribe();

    /// True when the text went out or waits in the queue; false when it was refused, with a message.
    bool action_send(const std::string& text, const ChatType* chatType);

    size_t queuedCount() const { return _queue.size(); }

private:
    void onUnSubscribeTimer();
    void startQueueTimer();
    void onQueueTimer();
    /// Takes a queued text's pending row out of its channel's log.
    void withdraw(const ChatLogMessage& queued);
    void releaseGuildMasterCommand();
    Ref<UserInfo> historyInitiator(const ChatLogMessage& message, const Json& entry, const Json& users) const;

    bool _serverChatSubscribed = false;
    ChatManager& _manager;
    Ref<CommandGuildMasterChatSubscribe> _guildMasterCommand;
    Timer _serverChatUnSubscribeTimer;
    std::deque<Ref<ChatLogMessage>> _queue;
    Timer _timer;
    std::set<const ChatType*> _inRequest;
};

} // namespace velmora
