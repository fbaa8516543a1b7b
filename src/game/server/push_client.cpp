#include "game/server/push_client.h"

#include "base/collections.h"
#include "base/logger.h"
#include "game/config/game_context.h"
#include "game/core/app_activity.h"
#include "game/core/game_core.h"
#include "game/server/command.h"
#include "game/server/command_manager.h"
#include "game/server/rpc/rpc_client.h"
#include "platform/application.h"
#include "platform/platform.h"
#include "platform/web_socket.h"

namespace velmora {

namespace {

constexpr Logger logger("game.server::WSSClient");
constexpr int RETRY_STEP_MS = 60000;
/// A link that held this long is a fresh start for the waits between tries.
constexpr int64_t STEADY_LINK_MS = RETRY_STEP_MS;

/// Tells the server that a message has arrived, so that it is not sent again.
class CommandConfirmPushDelivery : public RPCCommandBase {
public:
    static constexpr const char* REQUEST = "confirmPush";

    /// `confirmation` is the message's own, unchanged.
    explicit CommandConfirmPushDelivery(const Json& confirmation)
        : RPCCommandBase(REQUEST, Json::object({{"confirmation", confirmation}})) {}
};

} // namespace

// The socket and any retry of the user before are dropped at once: their credentials are his, and what
// they missed comes with the login.
void WSSClient::initialize(std::string userId) {
    _retryTimer.stop();
    detach();
    _userId = std::move(userId);
    _failures = 0;
    _tokenRefused = false;
    _linkLost = false;
    requestCredentials();
}

void WSSClient::requestCredentials() {
    sendCommand("getPushdCredentials")->onComplete(this, &WSSClient::onCredentials);
}

void WSSClient::onCredentials(RPCCommandBase& command) {
    _credentials = command.body();
    Application::instance().signal_invoke.add(this, &WSSClient::onInvoke);
    core().commandManager->rpcClient().statusSignal.add(this, &WSSClient::onServerAnswer);
    connect();
}

void WSSClient::connect() {
    _retryTimer.stop();
    detach();
    _opened = false;
    _serverAway = false;
    _socket = Platform::instance().webSockets->connect({core().context->pushURL()});
    _socket->signal_open.add(this, &WSSClient::onOpen);
    _socket->signal_message.add(this, &WSSClient::onMessage);
    _socket->signal_close.add(this, &WSSClient::onClose);
}

void WSSClient::detach() {
    _pingTimer.stop();
    if (const Ref<WebSocket> socket = std::move(_socket)) {
        socket->signal_open.removeAll(this);
        socket->signal_message.removeAll(this);
        socket->signal_close.removeAll(this);
        socket->close();
    }
    if (std::exchange(_connected, false))
        stateChanged.dispatch();
}

// The wait is spread out so that a restarted server is not met by all of its clients at once.
void WSSClient::retryLater(const Delegate<>& step) {
    ++_failures;
    _retryTimer.start(toInt64((0.5 + randomUnit()) * _failures * RETRY_STEP_MS), step);
}

void WSSClient::onInvoke() {
    if (!_socket || !_socket->isOpen())
        connect();
}

// A server that answers a call is back. The wait spreads the returns of idle games; one that is played need
// not keep its player from the chat and the mail for minutes after a long absence of the server.
void WSSClient::onServerAnswer(int status) {
    if (status >= 200 && status < 300 && _retryTimer.running() && std::exchange(_serverAway, false))
        connect();
}

void WSSClient::onOpen() {
    _opened = true;
    const Json params = Json::object({{"networkIdent", _credentials["networkIdent"]},
                                      {"applicationId", _credentials["applicationId"]},
                                      {"userId", _credentials["accountId"]},
                                      {"authToken", _credentials["authToken"]},
                                      {"version", core().context->appVersion()},
                                      {"isFlashSocket", false}});
    _socket->send(Json::object({{"method", "auth"}, {"params", params}}).dump());
    _pingTimer.startRepeating(PING_INTERVAL_MS, {_socket, &WebSocket::ping});
}

void WSSClient::onClose(const WebSocketClose& close) {
    logger.debug("closed", close.code, close.message);
    // A link that worked and then broke, as when the server restarts, is tried again too: a desktop's game is
    // not called up again as a phone's is, so it would hear nothing more until the player's next login.
    const bool broke = close.reason == WebSocketEnd::network && _ready.isReady();
    // A link dropped soon after its login counts as a failure, so that a server that takes each login and
    // drops it at once is met less and less often, and the histories asked for on its return with it.
    const bool held = _connected && Scheduler::instance().now() - _authenticatedAt >= STEADY_LINK_MS;
    if (held)
        _failures = 0;
    _linkLost = _linkLost || _connected;
    if (broke || close.reason == WebSocketEnd::handshakeFailed || close.reason == WebSocketEnd::protocolError)
        retryLater({this, &WSSClient::connect});
    // Not for a link dropped soon after its login: a server that does so would be met at every answer.
    _serverAway = broke && (held || !_opened);
    _pingTimer.stop();
    _connected = false;
    stateChanged.dispatch();
}

void WSSClient::onMessage(const std::string& text) {
    const Json message = Json::parse(text);
    const Json result = message["result"];
    if (!result.hasValue()) {
        if (message["error"].asString() == ERROR_INVALID_TOKEN)
            onInvalidToken();
        return;
    }

    _tokenRefused = false;
    if (message["method"].asString() == "auth") {
        _connected = true;
        _authenticatedAt = Scheduler::instance().now();
        stateChanged.dispatch();
        _ready.setReady();
        if (std::exchange(_linkLost, false))
            linkRestored.dispatch();
    }
    const SocketClientEvent event{result};
    if (event.body().hasValue() && event.pushUserId().asString(_userId) == _userId)
        accept(event);
}

// Asking for credentials locks the screen, so a server that refuses fresh ones too must not be asked in a
// loop.
void WSSClient::onInvalidToken() {
    if (std::exchange(_tokenRefused, true))
        retryLater({this, &WSSClient::requestCredentials});
    else
        requestCredentials();
}

void WSSClient::accept(const SocketClientEvent& event) {
    if (const Json confirmation = event.body()["confirmation"]; confirmation.hasValue()) {
        if (!_confirmed.insert(confirmation["id"].asInt()).second)
            return;
        sendCommand<CommandConfirmPushDelivery>(confirmation);
    }
    dataSignal.dispatch(event);
    _queue.push_back(event);
    core().activity->available().isReady(this, &WSSClient::handOut);
}

void WSSClient::handOut() {
    for (const SocketClientEvent& event : std::exchange(_queue, {}))
        if (auto* subscribers = findValue(_subscribers, event.type()))
            Scheduler::instance().runTurn([&] { subscribers->dispatch(event); });
}

} // namespace velmora
