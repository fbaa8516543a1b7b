#pragma once

#include "base/property.h"
#include "base/scheduler.h"
#include "game/server/rpc/rpc_request.h"
#include "platform/http.h"

#include <set>

namespace velmora {

class RPCCommandBase;

/// Whom the RPC client talks to, and as whom.
struct RPCClientInitializerParams {
    std::string url;
    std::string network_ident;
    std::string application_id;
    std::string app_version;
    /// The account's id and key; empty until an account is known.
    std::string user_id = {};
    std::string auth_key = {};
};

/// One batch on its way to the server.
class RpcEntryBase : public Object {
public:
    RpcRequest request;
    std::vector<Ref<RPCCommandBase>> commands;
};

/// Carries one batch at a time: signs it, and sends the very same bytes again until an answer comes.
class RpcClientBase : public Object {
public:
    static constexpr int DEFAULT_TIMEOUT = 5000;
    static constexpr int REQUEST_DELAY_STEP = 500;
    /// The longest answer taken. Even a veteran's login is some 70 KB, and attempts that time out keep
    /// running beside their retries, so a server that answers without end must not hold the downloads' bound
    /// in each of them.
    static constexpr int64_t MAX_ANSWER_BYTES = int64_t{16} << 20;
    /// A server that trickles its answers keeps every attempt alive, so past this many the newest is given
    /// up for the next. A stalled attempt ends within half a minute, so only a trickle ever meets the bound.
    static constexpr size_t MAX_ATTEMPTS_IN_FLIGHT = 8;

    /// The HTTP status of every answer.
    Signal<int> statusSignal;
    RPCClientInitializerParams initializer;

    explicit RpcClientBase(RPCClientInitializerParams params) : initializer(std::move(params)) {}

    void setSession(std::string sessionId) { _sessionId = std::move(sessionId); }
    void resetSessionId() { _sessionId = NO_SESSION; }
    /// Ignores a value of 0 or less.
    void setRequestTimeout(int seconds);
    /// How long an attempt waits for its answer before the next one goes, in milliseconds.
    int64_t requestTimeout() const { return _requestTimeout; }

    /// Ends an entry with the text of its answer.
    virtual void setResponse(RpcEntryBase& entry, const std::string& text) = 0;
    /// Ends an entry that got no answer. Its commands neither complete nor fail.
    virtual void setError(RpcEntryBase& entry, const std::string& message) = 0;

protected:
    void send(Ref<RpcEntryBase> entry, std::string body);

private:
    static constexpr const char* NO_SESSION = "empty";

    HttpHeaders makeHeaders(const std::string& body);
    void attempt();
    void onAttemptEnded(const HttpResponse& response);
    Ref<RpcEntryBase> finishEntry();

    std::string _sessionId = NO_SESSION;
    int _unionRequestID = 0;
    int64_t _requestTimeout = DEFAULT_TIMEOUT;

    Ref<RpcEntryBase> _entry;
    HttpRequest _request;
    std::vector<Ref<HttpCall>> _attempts;
    int _trySendCount = 0;
    bool _pausing = false;
    /// Runs out when the newest attempt times out, or when the pause after a broken one is over.
    Timer _nextAttempt;
};

/// Queues commands, sends those of 15 ms as one batch, and hands each its share of the answer.
class RpcClient : public RpcClientBase {
public:
    static constexpr int BATCH_WINDOW_MS = 15;
    /// The error of a command whose own call the answer leaves out.
    static constexpr const char* MISSING_RESULT = "missing result";

    /// `hasBlockingRequests` has changed.
    Signal<> updateBlockingSignal;
    /// A queued command whose deadline passed before it could be sent; it is not sent.
    Signal<RPCCommandBase&> deadlinePassedSignal;

    explicit RpcClient(RPCClientInitializerParams params);

    void executeCommand(Ref<RPCCommandBase> command);
    void addNonBlockingRequest(std::string name) { _nonBlockingRequests.insert(std::move(name)); }
    bool hasBlockingRequests() const { return _hasBlockingRequests; }
    /// Nothing is queued or in flight.
    bool isIdle() const { return !_inFlight && _queue.empty(); }
    /// The command is queued or in flight: one that a refusal of another's call sends again is still going.
    bool holds(const RPCCommandBase& command) const;
    /// From now on, sends only while the property is true. It must outlive the client.
    void setNetworkState(const BooleanProperty& available);

    // Both wait while the application is in the background.
    void setResponse(RpcEntryBase& entry, const std::string& text) override;
    void setError(RpcEntryBase& entry, const std::string& message) override;

private:
    bool canSend() const;
    void checkQueue();
    void sendQueue();
    /// Takes out of the queue the commands past their deadline.
    std::vector<Ref<RPCCommandBase>> takeOverdue();
    void updateBlocking();
    void endExchange(RpcEntryBase& entry);
    void deliver(RpcEntryBase& entry, const std::string& text);
    void deliverResults(RpcEntryBase& entry, const RpcResponse& response);
    /// Tells each command of the batch its error, `refused` being the one whose own call the server refused.
    static void failEach(const RpcEntryBase& entry, const CommandResultError& error,
                         const RPCCommandBase* refused);
    /// The command whose own call has that identifier; null for none.
    static RPCCommandBase* refusedCommand(const RpcEntryBase& entry, std::string_view ident);
    void sendAgainWithout(const RpcEntryBase& entry, RPCCommandBase& refused,
                          const CommandResultError& error);

    std::vector<Ref<RPCCommandBase>> _queue;
    Ref<RpcEntryBase> _inFlight;
    Timer _delayTimer;
    Json _sessionData;
    std::set<std::string> _nonBlockingRequests;
    bool _hasBlockingRequests = false;
    const BooleanProperty* _networkAvailable = nullptr;
};

} // namespace velmora
