/*
 * Carries the client's requests and its web socket to a sandbox server in the same process, on the
 * scheduler's time, and can spoil chosen requests on the way. Sending logs the request, takes at
 * most one plan for it and serves it after a latency; the plan decides whether the server is
 * asked, what comes back and when. Steps under way are counted and lost calls are kept aside, and
 * the two together tell whether the network is quiet. The log later answers which calls and
 * requests were made.
 */
#include "support/client/sandbox_network.h"

#include "base/collections.h"
#include "base/scheduler.h"
#include "sandbox/server.h"

namespace velmora::test {

namespace {

std::vector<Json> callsOf(const HttpRequest& request) {
    // Other addresses carry no calls, so their bodies are not parsed as JSON.
    if (!request.url.ends_with(sandbox::Server::RPC_PATH))
        return {};
    return Json::parse(request.body)["calls"].items();
}

// An address matches by any part of it, a call only by its whole name.
bool matches(const HttpRequest& request, const std::vector<Json>& calls, std::string_view match) {
    return request.url.find(match) != std::string::npos ||
           std::ranges::any_of(calls, [&](const Json& call) { return call["name"].asString() == match; });
}

} // namespace

void RequestLog::clear() {
    _requests.clear();
    _calls.clear();
}

void RequestLog::add(HttpRequest request) {
    _requests.push_back(std::move(request));
    // An empty slot keeps both lists in step, index for index; callsAt fills it when first asked.
    _calls.emplace_back();
}

const std::vector<Json>& RequestLog::callsAt(size_t index) const {
    std::optional<std::vector<Json>>& calls = _calls[index];
    if (!calls)
        calls = callsOf(_requests[index]);
    // Points into the log, so clear() ends the reference.
    return *calls;
}

// Stands between the client's socket and the server's push connection. Opening, sending and
// receiving all go through later(), so each takes the latency and is dropped once the socket has
// ended.
class SandboxNetwork::Socket : public SandboxSocket, private sandbox::PushConnection {
public:
    explicit Socket(SandboxNetwork& network) : _network(network) {
        // Opens only after the latency, which leaves the client time to listen to signal_open once
        // connect has returned.
        later([this] {
            _open = true;
            signal_open.dispatch();
        });
    }

    bool isOpen() const override { return _open && !_ended; }
    void ping() override { pings += isOpen(); }
    void close() override { end(WebSocketEnd::closed); }

    void send(std::string text) override {
        later([this, text] { _network._server.pushes().receive(*this, text); });
    }
    void inject(std::string text) override {
        later([this, text] { signal_message.dispatch(text); });
    }
    void end(WebSocketEnd reason) override {
        // A second end does nothing, so the server is told once and signal_close is dispatched
        // once, with the first reason.
        if (std::exchange(_ended, true))
            return;
        _network._server.pushes().disconnect(*this);
        // Goes through after() because later() would drop the step now that _ended is set. Even
        // with no delay, the signal waits for the scheduler instead of running inside close().
        _network.after(0, [self = Ref<Socket>(this), reason] { self->signal_close.dispatch({reason}); });
    }

private:
    void sendFrame(std::string text) override { inject(std::move(text)); }

    void later(std::function<void()> step) {
        // The reference keeps the socket alive until the step is due. The check is made then, not
        // now, so what was in flight when the socket ended is lost.
        _network.after(LATENCY_MS, [self = Ref<Socket>(this), step] {
            if (!self->_ended)
                step();
        });
    }

    SandboxNetwork& _network;
    bool _open = false;
    bool _ended = false;
};

class SandboxNetwork::Sockets : public WebSocketClient {
public:
    explicit Sockets(SandboxNetwork& network) : _network(network) {}

    Ref<WebSocket> connect(WebSocketRequest) override {
        // One socket at a time: a new connection closes the former.
        if (_network._socket)
            _network._socket->close();
        _network._socket = make<Socket>(_network);
        return _network._socket;
    }

private:
    SandboxNetwork& _network;
};

Ref<WebSocketClient> SandboxNetwork::webSockets() {
    return make<Sockets>(*this);
}

Ref<HttpCall> SandboxNetwork::send(HttpRequest request) {
    log.add(request);
    const Ref<HttpCall> call = make<HttpCall>(std::move(request));
    // The plan is taken now, not on arrival: a fault injected later leaves this request alone. The
    // request must be in the log already, since takePlan reads it there.
    after(LATENCY_MS, [this, call, plan = takePlan(log.size() - 1)] { serve(call, plan); });
    return call;
}

SandboxNetwork::Plan SandboxNetwork::takePlan(size_t logged) {
    const HttpRequest& request = log[logged];
    // The address of a statistic holds all sorts of words.
    if (request.url.find("clientStat/") != std::string::npos)
        return {};
    // The oldest matching plan wins and is then erased, so each plan serves one request; to spoil
    // a call and its retry, inject the fault twice.
    const auto found = std::ranges::find_if(
        _plans, [&](const Plan& plan) { return matches(request, log.callsAt(logged), plan.match); });
    if (found == _plans.end())
        return {};
    Plan plan = std::move(*found);
    _plans.erase(found);
    return plan;
}

void SandboxNetwork::serve(const Ref<HttpCall>& call, const Plan& plan) {
    // What is lost ends as on a real network: at the request's time limit, or once the stall is noticed. A
    // call that the client cancels meanwhile, as a retry that was answered does, is off the network at once.
    const auto timeOut = [&] {
        // A request with timeoutMs 8000 fails after 8 seconds, one with 0 after STALL_MS.
        const std::int64_t limit =
            call->request().timeoutMs > 0 ? call->request().timeoutMs : HttpRequest::STALL_MS;
        _lost.push_back(call);
        // Scheduled past after(), so it is not counted as under way: isQuiet looks at the lost
        // call itself, and one that the client has cancelled holds nothing up.
        Scheduler::instance().after(
            limit, {this, [this, call] {
                        std::erase_if(_lost,
                                      [&](const Ref<HttpCall>& lost) { return lost.get() == call.get(); });
                        call->finish({.failure = HttpFailure::timeout, .error = "timed out"});
                    }});
    };
    if (plan.fault == Fault::DropRequest)
        return timeOut();
    if (plan.fault == Fault::Untrusted)
        return call->finish({.failure = HttpFailure::untrusted, .error = "untrusted certificate"});
    // The server handles the request twice, and the client gets the second answer.
    if (plan.fault == Fault::Repeat)
        ask(call->request());

    // A planned response stands in for the server, which then hears nothing. With DropAnswer or
    // Break and no such response, the server has done its work although the client learns nothing
    // of it.
    HttpResponse response = plan.response ? *plan.response : ask(call->request());
    if (plan.fault == Fault::DropAnswer)
        return timeOut();
    if (plan.fault == Fault::Break)
        response = {.failure = HttpFailure::network, .error = "connection reset"};
    // As the real transport does, an answer beyond the bound breaks off.
    if (std::ssize(response.body) > call->request().maxBodyBytes)
        response = {.failure = HttpFailure::network, .error = "the answer is too long"};
    // Cuts the last two bytes: {"a":1} becomes {"a": and no longer parses. The minimum keeps a
    // body of one byte from wrapping the size below zero.
    if (plan.fault == Fault::Corrupt)
        response.body.resize(response.body.size() - std::min<size_t>(response.body.size(), 2));
    // Comes on top of the latency before serve, so a plain round trip takes twice LATENCY_MS.
    const int delay = plan.fault == Fault::Delay   ? FAULT_DELAY_MS
                      : plan.fault == Fault::Crawl ? CRAWL_DELAY_MS
                                                   : LATENCY_MS;
    // Bodies of content files run to megabytes: moved in rather than copied.
    after(delay, [call, response = std::move(response)] {
        call->reportProgress(response.body.size(), response.body.size());
        call->finish(response);
    });
}

HttpResponse SandboxNetwork::ask(const HttpRequest& request) {
    if (!request.url.starts_with(_server.origin()))
        return {.failure = HttpFailure::network, .error = "no such host"};
    // The server sees only what follows its origin, as the path.
    sandbox::Request incoming{request.method, request.url.substr(_server.origin().size()), {}, request.body};
    // HTTP ignores the case of header names; lowering them gives the server one spelling.
    for (const auto& [name, value] : request.headers)
        incoming.headers[toLower(name)] = value;
    sandbox::Response response = _server.handle(incoming);
    return {response.status, {{"Content-Type", response.contentType}}, std::move(response.body)};
}

void SandboxNetwork::after(int64_t delayMs, std::function<void()> step) {
    ++_underway;
    Scheduler::instance().after(delayMs, {this, [this, step = std::move(step)] {
                                              // Lowered before the step runs, so a step that asks
                                              // isQuiet does not count itself, and one that
                                              // schedules another raises the count anew.
                                              --_underway;
                                              step();
                                          }});
}

bool SandboxNetwork::isQuiet() const {
    return _underway == 0 && std::ranges::none_of(_lost, &HttpCall::active);
}

void SandboxNetwork::inject(std::string match, Fault fault) {
    _plans.push_back({std::move(match), fault});
}

void SandboxNetwork::answer(std::string match, HttpResponse response) {
    _plans.push_back({std::move(match), Fault::None, std::move(response)});
}

void SandboxNetwork::fail(std::string match, const std::string& errorName, const std::string& description) {
    const Json error = Json::object({{"name", errorName}, {"description", description}});
    // Status 200 means that the transport succeeds and the failure stands in the JSON alone.
    answer(std::move(match), {.status = 200, .body = Json::object({{"error", error}}).dump()});
}

std::vector<Json> SandboxNetwork::distinctCalls() const {
    std::vector<Json> all;
    // A repeat under the same signature counts once: requests signed s1, s1 and s2 give the calls
    // of the first and the third.
    std::set<std::string> signatures;
    for (size_t i = 0; i < log.size(); ++i)
        if (signatures.insert(findHeader(log[i].headers, "X-Auth-Signature")).second)
            std::ranges::copy(log.callsAt(i), std::back_inserter(all));
    return all;
}

std::vector<Json> SandboxNetwork::calls(std::string_view name) const {
    const auto named =
        filtered(distinctCalls(), [&](const Json& call) { return call["name"].asString() == name; });
    // The log keeps what it parsed, so the test gets arguments of its own to change.
    return mapped(named, [](const Json& call) { return call["args"].clone(); });
}

std::vector<std::string> SandboxNetwork::callNames() const {
    return mapped(distinctCalls(), [](const Json& call) { return call["name"].asString(); });
}

// Counts every sending, repeats included, unlike calls() and callNames().
std::vector<HttpRequest> SandboxNetwork::requests(std::string_view match) const {
    std::vector<HttpRequest> found;
    for (size_t i = 0; i < log.size(); ++i)
        if (matches(log[i], log.callsAt(i), match))
            found.push_back(log[i]);
    return found;
}

void SandboxNetwork::reset() {
    // Closed before cancelAll, since closing schedules one more step, which is then cancelled with
    // the rest.
    if (const Ref<SandboxSocket> socket = std::move(_socket))
        socket->close();
    Scheduler::instance().cancelAll();
    // Cancelled steps no longer lower the count, and without this the network would never be quiet
    // again. The log and the plans stay as they are.
    _underway = 0;
    _lost.clear();
}

} // namespace velmora::test
