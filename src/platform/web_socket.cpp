/*
 * Makes a socket that ignores every call, and posts its close signal so that the caller can add
 * listeners first.
 */
#include "platform/web_socket.h"

#include "base/scheduler.h"

namespace velmora {

namespace {

class FailedWebSocket : public WebSocket {
public:
    bool isOpen() const override { return false; }
    void send(std::string) override {}
    void ping() override {}
    void close() override {}
};

} // namespace

Ref<WebSocket> makeFailedWebSocket(WebSocketClose outcome) {
    Ref<WebSocket> socket = make<FailedWebSocket>();
    // The captured reference keeps the socket alive until then.
    Scheduler::instance().post(
        {nullptr, [socket, outcome = std::move(outcome)] { socket->signal_close.dispatch(outcome); }});
    return socket;
}

} // namespace velmora
