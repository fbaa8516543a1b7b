/*
 * Listens on a loopback port and runs each connection as a chain of asynchronous steps on one
 * io_context, which advances only inside run() or poll(). An HTTP session reads a request, has the
 * service answer it, writes the response and reads again while the connection is kept alive. A
 * WebSocket upgrade moves the socket into a push session, which passes incoming messages to the
 * hub and queues outgoing frames. Each pending handler holds a shared_ptr to its session, so a
 * session ends once it has no operation left.
 */
#include "sandbox/listener.h"

#include "base/strings.h"
#include "sandbox/push_hub.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <optional>

namespace velmora::sandbox {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Socket = asio::ip::tcp::socket;
using Message = http::request<http::string_body>;

// 16 × 1,048,576 = 16,777,216 bytes. A longer body fails the read, and the connection ends without
// an answer.
constexpr std::size_t MAX_REQUEST_BYTES = 16 << 20;

/// What the sessions pass their requests and push sockets on to.
struct Service {
    std::function<Response(const Request&)> answer;
    // Held by reference: the hub must outlive the sessions, whose destructors still call it.
    PushHub& pushes;
};

class PushSession : public PushConnection, public std::enable_shared_from_this<PushSession> {
public:
    PushSession(const Service& service, Socket socket) : _service(service), _stream(std::move(socket)) {}
    // Also runs when the handshake failed, before the hub has received anything from this session.
    ~PushSession() override { _service.pushes.disconnect(*this); }

    void accept(const Message& upgrade) {
        _stream.async_accept(upgrade, [self = shared_from_this()](beast::error_code error) {
            if (!error)
                self->read();
        });
    }

    void sendFrame(std::string text) override {
        // The stream allows one write at a time, so only a frame that finds the queue empty starts
        // one. Of three frames sent in a row, the first is written at once and the others wait for
        // its handler.
        _outbox.push_back(std::move(text));
        if (_outbox.size() == 1)
            write();
    }

private:
    void read() {
        _stream.async_read(_buffer, [self = shared_from_this()](beast::error_code error, std::size_t size) {
            if (error)
                return;
            self->_service.pushes.receive(*self, beast::buffers_to_string(self->_buffer.data()));
            // Without this the next message would be appended to the one just handled.
            self->_buffer.consume(size);
            self->read();
        });
    }

    void write() {
        // The buffer only points at the string, so the frame stays at the front until its write
        // has ended; push_back on a deque leaves it in place.
        _stream.async_write(asio::buffer(_outbox.front()),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                                self->_outbox.pop_front();
                                if (!error && !self->_outbox.empty())
                                    self->write();
                            });
    }

    const Service& _service;
    // `false` leaves out support for compressed messages.
    beast::websocket::stream<Socket, false> _stream;
    beast::flat_buffer _buffer;
    std::deque<std::string> _outbox;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(const Service& service, Socket socket) : _service(service), _socket(std::move(socket)) {}

    void read() {
        // A parser serves for one message only, hence a new one per request; _buffer stays, as it
        // may already hold the start of the next.
        _parser.emplace().body_limit(MAX_REQUEST_BYTES);
        http::async_read(_socket, _buffer, *_parser,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             if (!error)
                                 self->serve(self->_parser->release());
                         });
    }

private:
    void serve(Message message) {
        if (beast::websocket::is_upgrade(message)) {
            std::make_shared<PushSession>(_service, std::move(_socket))->accept(message);
            return;
        }
        // Only the body is moved out; the headers, version and keep-alive flag are still read
        // below.
        Request request{message.method_string(), message.target(), {}, std::move(message.body())};
        for (const auto& field : message)
            request.headers[toLower(std::string(field.name_string()))] = field.value();
        // Runs within the handler, so other connections wait until it returns.
        Response response = _service.answer(request);

        // A member, not a local, because the asynchronous write reads it after serve() has
        // returned.
        _answer = {static_cast<http::status>(response.status), message.version(), std::move(response.body)};
        _answer.set(http::field::content_type, response.contentType);
        _answer.keep_alive(message.keep_alive());
        // Sets the content length from the body, so the body must be in place by now.
        _answer.prepare_payload();
        http::async_write(_socket, _answer,
                          [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (!error && self->_answer.keep_alive())
                                  self->read();
                          });
    }

    const Service& _service;
    Socket _socket;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    http::response<http::string_body> _answer;
};

/// The socket library's own words name its source file and say nothing of what to do.
std::string whyNotListening(int port, const boost::system::error_code& error) {
    if (error == asio::error::address_in_use)
        return concat("port ", port,
                      " is in use by another program; give --port another one, or 0 for any free one");
    if (error == asio::error::access_denied)
        return concat(
            "port ", port,
            " is kept for the system's own servers; give --port one above 1023, or 0 for any free one");
    return concat("cannot listen on port ", port, ": ", error.message());
}

} // namespace

// Its handlers capture a bare `this`, so it must stay at one address; the Listener holds it by
// pointer.
class Listener::Impl {
public:
    Impl(Service service, int port)
        : service(std::move(service)),
          acceptor(io, {asio::ip::address_v4::loopback(), static_cast<unsigned short>(port)}) {
        accept();
    }

    // Declared before the context, so that it outlives the sessions that the context destroys last.
    const Service service;
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor;
    asio::steady_timer beatTimer{io};

    void beatAfter(std::chrono::milliseconds period, std::function<void()> beat) {
        // Setting the expiry cancels a wait still pending, whose handler then gets an error and
        // drops its beat.
        beatTimer.expires_after(period);
        beatTimer.async_wait([this, period, beat = std::move(beat)](beast::error_code error) mutable {
            if (error)
                return;
            beat();
            // The period counts from the end of the beat: one of 200 ms with a period of 1000 ms
            // starts about every 1200 ms.
            beatAfter(period, std::move(beat));
        });
    }

private:
    void accept() {
        acceptor.async_accept([this](beast::error_code error, Socket socket) {
            if (!error) {
                socket.set_option(asio::ip::tcp::no_delay(true), error);
                std::make_shared<HttpSession>(service, std::move(socket))->read();
            }
            // One async_accept takes one connection, so the next is asked for here, after a
            // failure too.
            accept();
        });
    }
};

// The try covers the initializer list, where the acceptor binds and throws if it cannot.
Listener::Listener(Answer answer, PushHub& pushes, int port) try
    : _impl(std::make_unique<Impl>(Service{std::move(answer), pushes}, port)) {
} catch (const boost::system::system_error& error) {
    throw std::runtime_error(whyNotListening(port, error.code()));
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Listener::~Listener() = default;

int Listener::port() const {
    // Asks the socket, since for port 0 the system has picked the number.
    return _impl->acceptor.local_endpoint().port();
}

void Listener::run() {
    asio::signal_set signals(_impl->io, SIGINT, SIGTERM);
    // Stopping the context makes run() return, so the caller can still clean up.
    signals.async_wait([this](beast::error_code, int) { _impl->io.stop(); });
    _impl->io.run();
}

void Listener::poll() {
    _impl->io.poll();
}

void Listener::beatEvery(std::chrono::milliseconds period, std::function<void()> beat) {
    _impl->beatAfter(period, std::move(beat));
}

} // namespace velmora::sandbox
