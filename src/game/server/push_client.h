#pragma once

#include "base/expectant.h"
#include "base/json.h"
#include "base/scheduler.h"

#include <deque>
#include <map>
#include <set>

namespace velmora {

class RPCCommandBase;
class WebSocket;
struct WebSocketClose;

/// One push message.
struct SocketClientEvent {
    Json data;

    std::string type() const { return data["type"].asString(); }
    Json body() const { return data["body"]; }
    Json pushUserId() const { return body()["pushUserId"]; }
};

/// Keeps the push socket open and hands its messages to their subscribers, by type.
class WSSClient : public Object {
public:
    using Handler = Delegate<const SocketClientEvent&>;

    static constexpr const char* ERROR_INVALID_TOKEN = "Invalid token";
    static constexpr int PING_INTERVAL_MS = 10000;

    /// `connected` has changed.
    Signal<> stateChanged;
    /// Every accepted message at once, whereas subscribers get it only in the foreground.
    Signal<const SocketClientEvent&> dataSignal;
    /// Authenticated again after an authenticated link broke: what was pushed in between may be gone.
    Signal<> linkRestored;

    /// Asks for credentials and connects; called after every login.
    void initialize(std::string userId);

    void subscribe(const std::string& type, const Handler& handler) { _subscribers[type].add(handler); }
    void unsubscribe(const std::string& type, const Handler& handler) { _subscribers[type].remove(handler); }

    /// Authenticated at least once.
    IExpectant ready() const { return _ready; }
    bool connected() const { return _connected; }

private:
    void requestCredentials();
    void onCredentials(RPCCommandBase& command);
    void connect();
    void detach();
    void retryLater(const Delegate<>& step);
    void onInvoke();
    void onServerAnswer(int status);
    void onOpen();
    void onClose(const WebSocketClose& close);
    void onMessage(const std::string& text);
    void onInvalidToken();
    void accept(const SocketClientEvent& event);
    void handOut();

    std::string _userId;
    Json _credentials;
    Ref<WebSocket> _socket;
    bool _connected = false;
    /// Since the login, or since a link that held.
    int _failures = 0;
    int64_t _authenticatedAt = 0;
    bool _tokenRefused = false;
    /// An authenticated link broke, and no login has brought the whole model since.
    bool _linkLost = false;
    /// The current socket has opened.
    bool _opened = false;
    /// The link waits for its next try after the server went away: it broke after it had held, or the server
    /// was out of reach at the last try.
    bool _serverAway = false;
    Timer _pingTimer;
    Timer _retryTimer;
    Expectant _ready;
    std::map<std::string, Signal<const SocketClientEvent&>> _subscribers;
    std::deque<SocketClientEvent> _queue;
    std::set<int> _confirmed;
};

/// The types of the push messages.
namespace MessageList {
inline constexpr const char* PAYMENT_SUCCESS = "paymentSuccess";
inline constexpr const char* ARENA_PLACE_CHANGED = "arenaPlaceChanged";
inline constexpr const char* CHAT_MESSAGE = "chatMessage";
inline constexpr const char* CHAT_HISTORY = "chatHistory";
inline constexpr const char* CHAT_BAN = "chatBan";
inline constexpr const char* NEW_MAIL = "newMail";
inline constexpr const char* CLOSE_CHAT = "closeChat";
inline constexpr const char* CLAN_ROLE_CHANGED = "clanRoleChanged";
inline constexpr const char* CLAN_DISMISS_MEMBER = "clanDismissMember";
inline constexpr const char* CLAN_NEW_MEMBER = "clanNewMember";
inline constexpr const char* CLAN_LEVEL_UP = "clanLevelUp";
inline constexpr const char* CLAN_INFO_UPDATED = "clanInfoUpdated";
inline constexpr const char* CLAN_ACTIVITY_REWARD = "clanActivityReward";
inline constexpr const char* BLACK_LIST_CHANGE = "blacklistChange";
inline constexpr const char* CLAN_WAR_ATTACK = "clanWarAttack";
inline constexpr const char* CLAN_WAR_END_BATTLE = "clanWarEndBattle";
inline constexpr const char* CLAN_WAR_FARM_EMPTY = "clanWarFarmEmpty";
inline constexpr const char* CLAN_WAR_FILL_FORTIFICATION = "clanWarFillFortification";
inline constexpr const char* CLAN_WAR_SET_DEFENCE_TEAM = "clanWarSetDefenceTeam";
inline constexpr const char* CLAN_WAR_CHAMPION = "clanWarChampion";
inline constexpr const char* ADVENTURE_RANK = "adventureRank";
inline constexpr const char* NY_GIFT_SEND = "nyGiftSend";
inline constexpr const char* NY_GIFT_OPEN = "nyGiftOpen";
inline constexpr const char* NY_2018_TREE_LEVEL_UP = "ny2018TreeLevelUp";
inline constexpr const char* NY_FIREWORKS = "fireworks";
} // namespace MessageList

} // namespace velmora
