#pragma once

#include "base/object.h"
#include "base/signal.h"

#include <cstdint>
#include <string>

namespace velmora {

struct WebSocketRequest {
    std::string url;
    std::string origin = "*";
    std::int64_t handshakeTimeoutMs = 10000;
};

enum class WebSocketEnd {
    /// Either side closed it in good order.
    closed,
    /// Not tried (a malformed address, plain ws to anything but loopback), or the certificate is untrusted.
    refused,
    /// The server was out of reach, or the connection broke.
    network,
    /// The server's answer to the opening handshake was wrong or late.
    handshakeFailed,
    /// We dropped it because the server sent bad or oversized frames.
    protocolError,
};

struct WebSocketClose {
    WebSocketEnd reason = WebSocketEnd::closed;
    /// The close frame's code; 1006 when there was none.
    int code = 1000;
    std::string message = {};
};

/// One WebSocket connection. Its caller owns it: letting go of it drops the connection.
class WebSocket : public Object {
public:
    Signal<> signal_open;
    Signal<const std::string&> signal_message;
    /// Fires once, however the connection or the attempt ended.
    Signal<const WebSocketClose&> signal_close;

    virtual bool isOpen() const = 0;
    /// Sends a text message. Like `ping`, it does nothing unless the connection is open.
    virtual void send(std::string text) = 0;
    virtual void ping() = 0;
    virtual void close() = 0;
};

/// Opens WebSocket connections. No signal of a connection fires inside `connect`.
class WebSocketClient : public Object {
public:
    virtual Ref<WebSocket> connect(WebSocketRequest request) = 0;
};

/// A connection that never opens, and ends so in a later turn.
Ref<WebSocket> makeFailedWebSocket(WebSocketClose outcome);

/// The real client. `trustedCertificates` names a PEM file that replaces the system's trust store.
Ref<WebSocketClient> makeNetworkWebSocketClient(std::string trustedCertificates = {});

} // namespace velmora
