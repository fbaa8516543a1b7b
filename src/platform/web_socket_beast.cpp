/*
 * Runs WebSocket connections on Boost.Beast without a thread of their own. A connection resolves
 * the host, connects, does the TLS handshake if its address asks for one, and upgrades; each step
 * starts the next from its completion handler. From then on each read starts another, while frames
 * leave one at a time from a queue. A failed step or read leads to `end`, which closes the socket
 * and posts the close signal. One deadline timer serves both the opening and the closing.
 */
#include "base/scheduler.h"
#include "platform/endpoint.h"
#include "platform/web_socket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>

namespace velmora {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using asio::ip::tcp;
using beast::error_code;

// 8 MiB, or 8,388,608 bytes; a longer message fails the read and ends the connection.
constexpr size_t MAX_MESSAGE_BYTES = size_t{8} << 20;
constexpr int NO_CLOSE_FRAME = 1006;
constexpr int POLL_PERIOD_MS = 15;
constexpr std::chrono::seconds CLOSE_TIMEOUT{5};

// Peer verification covers the certificate chain; that the certificate names the host is checked
// by the callback set in `secure`.
asio::ssl::context makeTlsContext(const std::string& certificates) {
    asio::ssl::context context(asio::ssl::context::tls_client);
    SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
    context.set_verify_mode(asio::ssl::verify_peer);
    if (certificates.empty())
        context.set_default_verify_paths();
    else
        context.load_verify_file(certificates);
    return context;
}

bool isUntrustedCertificate(const error_code& error) {
    return error.category() == asio::error::get_ssl_category() &&
           ERR_GET_REASON(static_cast<unsigned long>(error.value())) == SSL_R_CERTIFICATE_VERIFY_FAILED;
}

/// A connection with its own I/O context, which the scheduler polls. Handlers run only inside `poll`, and
/// pass their news on in later turns, so that no listener runs on Asio's stack.
template <class Transport>
class BeastWebSocket : public WebSocket {
    static constexpr bool SECURE = !std::is_same_v<Transport, tcp::socket>;

public:
    BeastWebSocket(WebSocketRequest request, Endpoint endpoint, const std::string& certificates)
        : _request(std::move(request)), _endpoint(std::move(endpoint)) {
        if constexpr (SECURE) {
            _tls.emplace(makeTlsContext(certificates));
            _stream.emplace(_io, *_tls);
        } else {
            _stream.emplace(_io);
        }
    }

    void construct() override {
        // The time limit starts before the name is looked up, so it covers the whole opening.
        giveUpAfter(std::chrono::milliseconds(_request.handshakeTimeoutMs),
                    {WebSocketEnd::handshakeFailed, NO_CLOSE_FRAME, "the opening handshake timed out"});
        _resolver.async_resolve(_endpoint.host, _endpoint.port,
                                [this](error_code error, const tcp::resolver::results_type& addresses) {
                                    if (survives(error, WebSocketEnd::network))
                                        connect(addresses);
                                });
        _polling.startRepeating(POLL_PERIOD_MS, {this, [this] { _io.poll(); }});
    }

    bool isOpen() const override { return _state == State::open; }
    void send(std::string text) override { enqueue({Frame::text, std::move(text)}); }
    void ping() override { enqueue({Frame::ping, {}}); }

    void close() override {
        // No close frame can be sent before the upgrade is done, so the attempt is dropped and
        // reported as an ordinary close with code 1000.
        if (_state == State::connecting)
            return end({});
        if (!isOpen())
            return;
        // Queued while the state is still open, since `enqueue` drops frames in any other. Frames
        // queued earlier go out first.
        enqueue({Frame::close, {}});
        _state = State::closing;
        giveUpAfter(CLOSE_TIMEOUT, {});
    }

private:
    enum class State { connecting, open, closing, ended };

    struct Frame {
        enum Kind { text, ping, close } kind;
        std::string payload;
    };

    tcp::socket& socket() { return static_cast<tcp::socket&>(beast::get_lowest_layer(*_stream)); }

    // Setting a new expiry cancels the earlier wait, whose handler then does nothing. `isOpen` is
    // checked for a wait that had run out, its handler already queued, when the handshake
    // finished: cancelling comes too late for that one.
    void giveUpAfter(std::chrono::milliseconds delay, WebSocketClose outcome) {
        _deadline.expires_after(delay);
        _deadline.async_wait([this, outcome](error_code cancelled) {
            if (!cancelled && !isOpen())
                end(outcome);
        });
    }

    void connect(const tcp::resolver::results_type& addresses) {
        asio::async_connect(socket(), addresses, [this](error_code error, const tcp::endpoint&) {
            if (!survives(error, WebSocketEnd::network))
                return;
            if constexpr (SECURE)
                secure();
            else
                upgrade();
        });
    }

    void secure() {
        Transport& tls = _stream->next_layer();
        // The name tells a server with several hosts which certificate to present, and the
        // callback requires the certificate to match it. Both must be set before the handshake
        // starts.
        SSL_set_tlsext_host_name(tls.native_handle(), _endpoint.host.c_str());
        tls.set_verify_callback(asio::ssl::host_name_verification(_endpoint.host));
        tls.async_handshake(asio::ssl::stream_base::client, [this](error_code error) {
            if (survives(error,
                         isUntrustedCertificate(error) ? WebSocketEnd::refused : WebSocketEnd::network))
                upgrade();
        });
    }

    void upgrade() {
        _stream->read_message_max(MAX_MESSAGE_BYTES);
        _stream->set_option(websocket::stream_base::decorator(
            [origin = _request.origin](websocket::request_type& request) { request.set("Origin", origin); }));
        _stream->async_handshake(_endpoint.authority, _endpoint.target, [this](error_code error) {
            if (!survives(error, WebSocketEnd::handshakeFailed))
                return;
            _state = State::open;
            _deadline.cancel();
            Scheduler::instance().post({this, [this] { signal_open.dispatch(); }});
            read();
        });
    }

    void read() {
        _stream->async_read(_input, [this](error_code error, size_t) {
            if (error)
                return end(outcomeOf(error));
            // The text is copied because the listener runs later, when the buffer has been
            // emptied. Without the clearing, the next message would be appended to this one.
            Scheduler::instance().post({this, [this, text = beast::buffers_to_string(_input.data())] {
                                            signal_message.dispatch(text);
                                        }});
            _input.clear();
            read();
        });
    }

    // The order matters. Once we are closing, any error counts as the ordinary end; a close frame
    // gives the server's own code and reason; 1009 for an oversized message and 1002 for a
    // malformed one are set here, not received.
    WebSocketClose outcomeOf(const error_code& error) const {
        if (_state == State::closing)
            return {};
        // Once its close frame is in, it does not matter how rudely the server hangs up.
        if (error == websocket::error::closed || _stream->reason())
            return {WebSocketEnd::closed, _stream->reason().code, _stream->reason().reason.c_str()};
        if (error == websocket::error::message_too_big)
            return {WebSocketEnd::protocolError, websocket::close_code::too_big, error.message()};
        if (error == websocket::condition::protocol_violation)
            return {WebSocketEnd::protocolError, websocket::close_code::protocol_error, error.message()};
        return {WebSocketEnd::network, NO_CLOSE_FRAME, error.message()};
    }

    // Only a frame that finds the queue empty starts a write: of three sends in a row, the first
    // is written and the others wait their turn.
    void enqueue(Frame frame) {
        if (!isOpen())
            return;
        _output.push_back(std::move(frame));
        if (_output.size() == 1)
            writeNext();
    }

    // The frame stays at the front until it is written, because the write only refers to its
    // payload, and a deque does not move its elements when more are pushed. After an error it
    // stays there, so no further write starts.
    void writeNext() {
        // The pending read sees the same failure and knows better what it means.
        const auto written = [this](error_code error, size_t = 0) {
            if (error)
                return;
            _output.pop_front();
            if (!_output.empty())
                writeNext();
        };
        const Frame& frame = _output.front();
        if (frame.kind == Frame::text)
            _stream->async_write(asio::buffer(frame.payload), written);
        else if (frame.kind == Frame::ping)
            _stream->async_ping({}, written);
        else
            _stream->async_close(websocket::close_code::normal, written);
    }

    // Also false without an error when the connection ended while the handler was queued, as after
    // `close`; the caller must then start nothing more.
    bool survives(const error_code& error, WebSocketEnd reason) {
        if (error)
            end({reason, NO_CLOSE_FRAME, error.message()});
        return _state != State::ended;
    }

    // Only the first outcome is reported: errors that closing the socket brings to pending
    // operations find the state already ended.
    void end(const WebSocketClose& outcome) {
        if (std::exchange(_state, State::ended) == State::ended)
            return;
        error_code alreadyClosed;
        socket().close(alreadyClosed);
        _polling.stop();
        Scheduler::instance().post({this, [this, outcome] { signal_close.dispatch(outcome); }});
    }

    WebSocketRequest _request;
    Endpoint _endpoint;
    State _state = State::connecting;
    beast::flat_buffer _input;
    std::deque<Frame> _output;
    // Declared before the stream, resolver and timer, which refer to it, so that it is destroyed
    // after them.
    asio::io_context _io;
    std::optional<asio::ssl::context> _tls;
    std::optional<websocket::stream<Transport, false>> _stream;
    tcp::resolver _resolver{_io};
    asio::steady_timer _deadline{_io};
    Timer _polling;
};

class BeastClient : public WebSocketClient {
public:
    explicit BeastClient(std::string certificates) : _certificates(std::move(certificates)) {}

    Ref<WebSocket> connect(WebSocketRequest request) override {
        // A certificate file that cannot be loaded also throws from here, and so ends as a refused
        // connection.
        try {
            const Endpoint endpoint = Endpoint::parse(request.url, "ws");
            if (endpoint.secure)
                return make<BeastWebSocket<asio::ssl::stream<tcp::socket>>>(request, endpoint, _certificates);
            return make<BeastWebSocket<tcp::socket>>(request, endpoint, _certificates);
        } catch (const std::runtime_error& refusal) {
            return makeFailedWebSocket({WebSocketEnd::refused, NO_CLOSE_FRAME, refusal.what()});
        }
    }

private:
    std::string _certificates;
};

} // namespace

Ref<WebSocketClient> makeNetworkWebSocketClient(std::string trustedCertificates) {
    return make<BeastClient>(std::move(trustedCertificates));
}

} // namespace velmora
