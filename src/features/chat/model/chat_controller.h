#pragma once

#include "base/object.h"
#include "base/scheduler.h"
#include "features/chat/model/chat_types.h"
#include "game/server/push_client.h"

#include <map>
#include <memory>
#include <set>

namespace velmora {

class ChatManager;

/// Applies the realtime chat messages, and asks for the VIP history until one has arrived.
class ChatController : public Object {
public:
    /// The pushes it applies; those that the game's list of pushes names are spelt there.
    static constexpr std::string_view CHAT_MESSAGE = MessageList::CHAT_MESSAGE;
    static constexpr std::string_view CHAT_BAN = MessageList::CHAT_BAN;
    static constexpr std::string_view CLOSE_CHAT = MessageList::CLOSE_CHAT;
    static constexpr std::string_view CHAT_HISTORY = MessageList::CHAT_HISTORY;
    static constexpr std::string_view CHAT_TYPING = "chatTyping";
    static constexpr std::string_view CHAT_RATE = "openChatMark";
    static constexpr std::string_view GM_CHAT_SUB = "gmChatSub";

    explicit ChatController(ChatManager& manager) : _manager(manager) {}

    void init();
    /// One pending check per channel: a new call replaces the one that waits.
    void updateLogWithCheck(const ChatType* chatType, bool force = false);
    void setCompleted(const ChatType* chatType) { _updatedLogs.insert(chatType); }
    bool isCompleted(const ChatType* chatType) const { return _updatedLogs.contains(chatType); }

private:
    void forceVipHistory();
    void onNetwork(bool enabled);
    void onPushLinkRestored();
    void onOwnProfileChange();
    void onChatMessage(const SocketClientEvent& event);
    void onChatBan(const SocketClientEvent& event);
    void onCloseChat(const SocketClientEvent& event);
    void onChatHistory(const SocketClientEvent& event);
    void onChatTyping(const SocketClientEvent& event);
    void onChatRate(const SocketClientEvent& event);
    void onGmChatSub(const SocketClientEvent& event);

    ChatManager& _manager;
    std::set<const ChatType*> _updatedLogs;
    std::map<const ChatType*, std::unique_ptr<Timer>> _checks;
};

} // namespace velmora
