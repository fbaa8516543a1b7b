#pragma once

#include "features/chat/model/chat_types.h"
#include "game/server/command.h"

#include <vector>

namespace velmora {

class Player;
class UserInfo;

// The requests that change what others see: texts, replays, challenge acceptance, bans and the black list.

/// A post, which the server refuses while the pause since the player's last one runs. The client keeps the
/// pause too, but a slow network can bring two posts to the server closer together than they were sent: the
/// player is told to wait, as the client would have told them.
class ChatPostCommand : public RPCCommandBase {
public:
    using RPCCommandBase::RPCCommandBase;

protected:
    void onRpc_errorHandler(const CommandResultError& error) override;
};

class CommandChatSendText : public ChatPostCommand {
public:
    CommandChatSendText(const std::string& text, const ChatType* chatType);
};

class CommandChatBan : public RPCCommandBase {
public:
    CommandChatBan(const std::string& userId, uint32_t banId);
};

class CommandChatAcceptChallenge : public ChatPostCommand {
public:
    CommandChatAcceptChallenge(int messageId, const std::vector<int>& heroes, bool isTitanBattle,
                               Ref<UserInfo> attacker, Ref<UserInfo> defender);

    const bool isTitanBattle;
    const Ref<UserInfo> attacker, defender;
};

class CommandChatSendReplay : public ChatPostCommand {
public:
    CommandChatSendReplay(const ChatType* chatType, const std::string& replayId, const std::string& text);
};

class CommandChatBlackListAdd : public RPCCommandBase {
public:
    explicit CommandChatBlackListAdd(std::string userId);
    void clientExecute(Player& player) override;

    const std::string userId;
};

class CommandChatBlackListRemove : public RPCCommandBase {
public:
    explicit CommandChatBlackListRemove(std::string userId);
    void clientExecute(Player& player) override;

    const std::string userId;
};

class CommandChatBlackListDrop : public RPCCommandBase {
public:
    CommandChatBlackListDrop() : RPCCommandBase("chatBlackListDrop") {}
    void clientExecute(Player& player) override;
};

class CommandChatSetSettings : public RPCCommandBase {
public:
    explicit CommandChatSetSettings(const Json& settings);
};

/// A challenge of heroes; the server channel's subscription and its end. The chat service sends these, and
/// the list below sends them with the same classes.
class CommandChatSendChallenge : public RPCCommandBase {
public:
    static constexpr std::string_view REQUEST = "chatSendChallenge";
    CommandChatSendChallenge(const ChatType* chatType, const std::vector<int>& heroes,
                             const std::string& text);

    const ChatType* const chatType;
};

class CommandChatServerSubscribe : public RPCCommandBase {
public:
    static constexpr std::string_view REQUEST = "chatServerSubscribe";
    CommandChatServerSubscribe() : RPCCommandBase(std::string(REQUEST)) { _isImmediate = false; }
};

class CommandChatServerUnSubscribe : public RPCCommandBase {
public:
    static constexpr std::string_view REQUEST = "chatServerUnsubscribe";
    CommandChatServerUnSubscribe() : RPCCommandBase(std::string(REQUEST)) {}
};

/// The chat's list on the command manager. Posting notes the time of the player's last message.
class ChatCommandList : public Object {
public:
    Ref<CommandChatSendText> chatSendText(const std::string& text, const ChatType* chatType);
    void chatBan(const std::string& userId, uint32_t banId);
    Ref<CommandChatAcceptChallenge> chatAcceptChallenge(int messageId, const std::vector<int>& heroes,
                                                        bool isTitanBattle, Ref<UserInfo> attacker,
                                                        Ref<UserInfo> defender);
    void chatSendReplay(const ChatType* chatType, const std::string& replayId, const std::string& text);
    /// Null, and nothing sent, for an id that is not a positive number.
    Ref<RPCCommandBase> chatBlackListAdd(const std::string& userId);
    Ref<RPCCommandBase> chatBlackListRemove(const std::string& userId);
    Ref<RPCCommandBase> chatBlackListDrop();
    Ref<RPCCommandBase> chatSetSettings();
    /// A challenge without its kind, which the server takes as one of heroes. The challenge window sends
    /// its challenges through the chat service, which names the kind and leaves the pause alone.
    void chatSendChallenge(const ChatType* chatType, const std::vector<int>& heroes, const std::string& text);

private:
    friend class ChatService;

    // The chat service holds the subscription, and sends it through these.
    Ref<CommandChatServerSubscribe> chatServerSubscribe();
    Ref<CommandChatServerUnSubscribe> chatServerUnSubscribe();
};

// The chat service's own requests.

class CommandChatGetAll : public RPCCommandBase {
public:
    static constexpr std::string_view REQUEST = "chatGetAll";
    explicit CommandChatGetAll(const ChatType* chatType);

    const ChatType* const chatType;

protected:
    void onRpc_responseHandler() override;
    void successHandler() override;
};

class CommandChatGetStatus : public RPCCommandBase {
public:
    static constexpr std::string_view REQUEST = "chatGetStatus";
    explicit CommandChatGetStatus(const ChatType* chatType);

    const ChatType* const chatType;

protected:
    void successHandler() override;
};

class CommandChatSendTyping : public RPCCommandBase {
public:
    static constexpr std::string_view REQUEST = "chatSendTyping";
    CommandChatSendTyping(const ChatType* chatType, const ChatTypingStatus* status);
};

class CommandSendRating : public RPCCommandBase {
public:
    static constexpr std::string_view REQUEST = "chatSendMark";
    CommandSendRating(int mark, const std::string& supportMemberId, int64_t timestamp);
};

/// The chat service's challenge, which names its kind.
class CommandSendChallenge : public CommandChatSendChallenge {
public:
    CommandSendChallenge(const ChatType* chatType, const std::vector<int>& heroes, const std::string& text,
                         bool isTitanBattle);
};

class CommandGuildMasterChatSubscribe : public RPCCommandBase {
public:
    static constexpr std::string_view REQUEST = "guildMasterChatSubscribe";
    CommandGuildMasterChatSubscribe(const ChatType* chatType, bool subscribed);
    void clientExecute(Player& player) override;

    const ChatType* const chatType;
    const bool subscribed;
};

} // namespace velmora
