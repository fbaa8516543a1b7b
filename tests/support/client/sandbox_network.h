#pragma once

#include "base/json.h"
#include "platform/http.h"
#include "platform/web_socket.h"

#include <optional>

namespace velmora::sandbox {
class Server;
}

namespace velmora::test {

/// What can go wrong with one request.
enum class Fault {
    None,
    /// It never reaches the server, and the client hears nothing until the exchange times out.
    DropRequest,
    /// The server handles it, and the client hears nothing until the exchange times out.
    DropAnswer,
    /// The server handles it, and the connection breaks.
    Break,
    /// The answer comes after the client's time-out.
    Delay,
    /// The answer comes as over a very slow link, long after many time-outs.
    Crawl,
    /// It reaches the server twice.
    Repeat,
    /// The server handles it, and the end of the answer is cut off.
    Corrupt,
    /// The certificate is not trusted, which no retry mends.
    Untrusted,
};

/// The client's end of an in-process push socket, which a test can also speak through.
class SandboxSocket : public WebSocket {
public:
    int pings = 0;

    /// Delivers a frame as if from the server.
    virtual void inject(std::string text) = 0;
    virtual void end(WebSocketEnd reason) = 0;
};

/// The requests so far, each attempt included. A test may read them and clear them.
class RequestLog {
public:
    using value_type = HttpRequest;
    using iterator = std::vector<HttpRequest>::const_iterator;
    using const_iterator = iterator;

    iterator begin() const { return _requests.begin(); }
    iterator end() const { return _requests.end(); }
    size_t size() const { return _requests.size(); }
    bool empty() const { return _requests.empty(); }
    const HttpRequest& operator[](size_t index) const { return _requests[index]; }
    void clear();

    void add(HttpRequest request);
    /// The calls that a request to the sandbox holds, parsed once: tests that wait for a call ask again on
    /// every step of time.
    const std::vector<Json>& callsAt(size_t index) const;

private:
    std::vector<HttpRequest> _requests;
    mutable std::vector<std::optional<std::vector<Json>>> _calls;
};

/// Carries the client's HTTP and WebSocket traffic to a sandbox in the same process, on the scheduler's time.
class SandboxNetwork : public HttpClient {
public:
    static constexpr int LATENCY_MS = 5;
    static constexpr int FAULT_DELAY_MS = 7000;
    static constexpr int CRAWL_DELAY_MS = 20000;

    RequestLog log;

    explicit SandboxNetwork(sandbox::Server& server) : _server(server) {}

    Ref<HttpCall> send(HttpRequest request) override;
    Ref<WebSocketClient> webSockets();

    // Each of these takes the next request that holds a call of that name, or has that text in its address.
    // They queue up, so two of them meet the first attempt and the second.

    void inject(std::string match, Fault fault);
    /// Answers in the server's place.
    void answer(std::string match, HttpResponse response);
    void fail(std::string match, const std::string& errorName, const std::string& description = "refused");
    /// Forgets the faults and answers that no request has met yet.
    void clearPlans() { _plans.clear(); }

    /// The arguments of the calls of that name so far; a retry does not count.
    std::vector<Json> calls(std::string_view name) const;
    /// The names of all calls so far, in order.
    std::vector<std::string> callNames() const;
    /// The logged requests that hold a call of that name, or have that text in their address.
    std::vector<HttpRequest> requests(std::string_view match) const;

    /// The newest push socket; null before the first.
    SandboxSocket* socket() const { return _socket; }
    /// The lost requests that the client has not given up on.
    size_t lostUnderway() const { return std::ranges::count_if(_lost, &HttpCall::active); }
    /// No request or frame is on its way.
    bool isQuiet() const;
    /// Forgets the connections of a client that has gone.
    void reset();

private:
    class Socket;
    class Sockets;
    struct Plan {
        std::string match;
        Fault fault = Fault::None;
        std::optional<HttpResponse> response = {};
    };

    /// The plan that the logged request meets, if any.
    Plan takePlan(size_t logged);
    void serve(const Ref<HttpCall>& call, const Plan& plan);
    HttpResponse ask(const HttpRequest& request);
    void after(int64_t delayMs, std::function<void()> step);
    std::vector<Json> distinctCalls() const;

    sandbox::Server& _server;
    std::vector<Plan> _plans;
    /// Lost calls, which end only at their time limit unless the client gives up on them first.
    std::vector<Ref<HttpCall>> _lost;
    Ref<SandboxSocket> _socket;
    int _underway = 0;
};

} // namespace velmora::test
