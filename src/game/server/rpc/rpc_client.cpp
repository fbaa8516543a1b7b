#include "game/server/rpc/rpc_client.h"

#include "base/codecs.h"
#include "base/logger.h"
#include "game/config/config_manager.h"
#include "game/config/game_context.h"
#include "game/config/locale.h"
#include "game/core/app_activity.h"
#include "game/core/critical_error.h"
#include "game/core/game_core.h"
#include "game/device/mobile_network.h"
#include "game/server/account/account_manager.h"
#include "game/server/command.h"
#include "platform/platform.h"

namespace velmora {

namespace {

constexpr Logger logger("game.server::RpcClient");

std::string fingerprintOf(const HttpHeaders& headers) {
    constexpr std::string_view prefix = "X-Env-";
    std::map<std::string, std::string> pairs;
    for (const auto& [name, value] : headers)
        if (name.starts_with(prefix))
            pairs[toUpper(name.substr(prefix.size()))] = value;

    std::string fingerprint;
    for (const auto& [key, value] : pairs)
        fingerprint += concat(key, "=", value);
    return fingerprint;
}

std::string groupPrefix(size_t index) {
    return concat("group_", index, "_");
}

/// Whether the answer may hold a secret that we do not know yet, and so could not blank out.
bool asksForSecrets(const RpcRequest& request) {
    return std::ranges::any_of(request.calls(), [](const RpcCall& call) {
        return call.name == "registration" || call.name == "userGetByDevice" ||
               call.name == "userGetBySync" || call.name == "getPushdCredentials";
    });
}

std::string withoutKey(const Json& text, const std::string& authKey) {
    return authKey.empty() ? text.asString() : replaceAll(text.asString(), authKey, "***");
}

} // namespace

void RpcClientBase::setRequestTimeout(int seconds) {
    if (seconds > 0)
        _requestTimeout = seconds * int64_t{1000};
}

void RpcClientBase::send(Ref<RpcEntryBase> entry, std::string body) {
    logger.debug("send", join(entry->request.names(), ","));
    _entry = std::move(entry);
    HttpHeaders headers = makeHeaders(body);
    _request = {
        .url = initializer.url,
        .method = "POST",
        .headers = std::move(headers),
        .body = std::move(body),
        .maxBodyBytes = MAX_ANSWER_BYTES,
    };
    attempt();
}

HttpHeaders RpcClientBase::makeHeaders(const std::string& body) {
    HttpHeaders headers = {{"Content-Type", "application/json; charset=UTF-8"},
                           {"X-Request-Id", toText(++_unionRequestID)},
                           {"X-Auth-Network-Ident", initializer.network_ident},
                           {"X-Auth-Application-Id", initializer.application_id},
                           {"X-Auth-Session-Id", _sessionId}};
    const auto addIfKnown = [&](const char* name, const std::string& value) {
        if (!value.empty())
            headers.emplace_back(name, value);
    };
    addIfKnown("X-Auth-User-Id", initializer.user_id);
    addIfKnown("X-Auth-Player-Id", core().account->model().currentUserId().alias());
    addIfKnown("X-Application-Version", initializer.app_version);
    headers.emplace_back("X-Env-Library-Version", "1");
    headers.emplace_back("X-Requested-With", "XMLHttpRequest");
    headers.emplace_back("X-Env-Timestamp", toText(Scheduler::instance().unixTimeMs()));
    headers.emplace_back("X-Env-Locale", core().config->locale().localeId());
    if (_unionRequestID == 1)
        headers.emplace_back("X-Auth-Session-Init", "1");

    const std::string signedText = concat(_unionRequestID, ":", initializer.auth_key, ":", _sessionId, ":",
                                          body, ":", fingerprintOf(headers));
    headers.emplace_back("X-Auth-Signature", md5Hex(signedText));
    headers.emplace_back("X-Auth-Token", initializer.auth_key);
    return headers;
}

// An attempt that timed out keeps running: whichever answers first ends the entry.
void RpcClientBase::attempt() {
    _pausing = false;
    std::erase_if(_attempts, [](const Ref<HttpCall>& call) { return !call->active(); });
    // On a slow link the oldest attempt is the furthest along, so the newest is the one replaced.
    if (_attempts.size() >= MAX_ATTEMPTS_IN_FLIGHT) {
        _attempts.back()->cancel();
        _attempts.pop_back();
    }
    ++_trySendCount;
    _attempts.push_back(Platform::instance().http->send(_request));
    _attempts.back()->signal_complete.add(this, &RpcClientBase::onAttemptEnded);
    _nextAttempt.start(_requestTimeout, {this, &RpcClientBase::attempt});
}

void RpcClientBase::onAttemptEnded(const HttpResponse& response) {
    // Some statuses are critical errors, which must not leave the entry half handled.
    if (response.status != 0)
        Scheduler::instance().runTurn([&] { statusSignal.dispatch(response.status); });

    if (response.ok()) {
        setResponse(*finishEntry(), response.body);
    } else if (response.failure == HttpFailure::refused || response.failure == HttpFailure::untrusted) {
        const Ref<RpcEntryBase> entry = finishEntry();
        setError(*entry, response.error);
        throw RpcError(entry->request.name());
    } else if (!std::exchange(_pausing, true)) {
        logger.warn(concat("attempt ", _trySendCount, " failed"), response.status, response.error);
        const int64_t pause = std::min(int64_t{_trySendCount} * REQUEST_DELAY_STEP, _requestTimeout);
        _nextAttempt.start(pause, {this, &RpcClientBase::attempt});
    }
}

Ref<RpcEntryBase> RpcClientBase::finishEntry() {
    _nextAttempt.stop();
    _trySendCount = 0;
    for (HttpCall* call : std::exchange(_attempts, {}))
        call->cancel();
    return std::move(_entry);
}

RpcClient::RpcClient(RPCClientInitializerParams params) : RpcClientBase(std::move(params)) {
    core().context->deviceNetwork().setClient(*this);
}

void RpcClient::executeCommand(Ref<RPCCommandBase> command) {
    _queue.push_back(command);
    command->_started.setReady();
    checkQueue();
}

void RpcClient::setNetworkState(const BooleanProperty& available) {
    if (_networkAvailable)
        _networkAvailable->unsubscribe(this, &RpcClient::checkQueue);
    _networkAvailable = &available;
    available.onValue(this, &RpcClient::checkQueue);
}

bool RpcClient::holds(const RPCCommandBase& command) const {
    const auto isIt = [&](const Ref<RPCCommandBase>& held) { return held.get() == &command; };
    return std::ranges::any_of(_queue, isIt) || (_inFlight && std::ranges::any_of(_inFlight->commands, isIt));
}

bool RpcClient::canSend() const {
    return !_queue.empty() && !_inFlight && (!_networkAvailable || _networkAvailable->value());
}

void RpcClient::checkQueue() {
    if (!canSend())
        updateBlocking();
    else if (!_delayTimer.running())
        _delayTimer.start(BATCH_WINDOW_MS, {this, &RpcClient::sendQueue});
}

// A command checks its deadline when it is made, but it may then wait here, behind a batch whose answer is
// slow or while the phone sleeps: it is checked again as it would go.
void RpcClient::sendQueue() {
    if (canSend()) {
        const std::vector<Ref<RPCCommandBase>> overdue = takeOverdue();
        if (!_queue.empty()) {
            _inFlight = make<RpcEntryBase>();
            _inFlight->commands = std::exchange(_queue, {});
            for (size_t i = 0; i < _inFlight->commands.size(); ++i)
                _inFlight->request.concatRpcRequest(_inFlight->commands[i]->rpcRequest, groupPrefix(i));
            send(_inFlight, _inFlight->request.getFormattedData(_sessionData));
        }
        for (RPCCommandBase* command : overdue)
            Scheduler::instance().runTurn([&] { deadlinePassedSignal.dispatch(*command); });
    }
    updateBlocking();
}

std::vector<Ref<RPCCommandBase>> RpcClient::takeOverdue() {
    const auto kept =
        std::ranges::stable_partition(_queue, [](const auto& command) { return !command->isPastDeadline(); });
    std::vector<Ref<RPCCommandBase>> overdue(kept.begin(), kept.end());
    _queue.erase(kept.begin(), kept.end());
    return overdue;
}

void RpcClient::updateBlocking() {
    const auto blocks = [this](const RpcRequest& request) {
        return std::ranges::any_of(request.calls(), [this](const RpcCall& call) {
            return !_nonBlockingRequests.contains(call.name);
        });
    };
    const bool blocking =
        (_inFlight && blocks(_inFlight->request)) ||
        std::ranges::any_of(_queue, [&](const auto& queued) { return blocks(queued->rpcRequest); });
    if (std::exchange(_hasBlockingRequests, blocking) != blocking)
        updateBlockingSignal.dispatch();
}

// The latch is shared with the push client, which a failure here must not cut off; hence the turns.
void RpcClient::setResponse(RpcEntryBase& entry, const std::string& text) {
    core().activity->available().isReady(this, [this, held = Ref<RpcEntryBase>(&entry), text] {
        Scheduler::instance().runTurn([&] {
            endExchange(*held);
            deliver(*held, text);
        });
    });
}

void RpcClient::setError(RpcEntryBase& entry, const std::string& message) {
    logger.error(entry.request.name() + " failed", message);
    core().activity->available().isReady(this,
                                         [this, held = Ref<RpcEntryBase>(&entry)] { endExchange(*held); });
}

void RpcClient::endExchange(RpcEntryBase& entry) {
    _inFlight = nullptr;
    for (RPCCommandBase* command : entry.commands)
        command->onRpc_responseHandler();
    checkQueue();
    updateBlocking();
}

void RpcClient::deliver(RpcEntryBase& entry, const std::string& text) {
    const RpcResponse response(text, asksForSecrets(entry.request));
    if (const Json error = response.error(); error.hasValue()) {
        // These texts go on to logs and error reports. The error belongs to the whole batch, so each command
        // hears it, but it is told under the call that the server refused.
        const CommandResultError safe{withoutKey(error["name"], initializer.auth_key),
                                      withoutKey(error["description"], initializer.auth_key),
                                      entry.request.nameOf(response.errorRequestIdent()), false,
                                      error["resource"]};
        RPCCommandBase* refused = refusedCommand(entry, response.errorRequestIdent());
        // The game goes on after these refusals: the one past its deadline or the largest amount, and that of
        // a command sent by hand.
        if (refused && (refused->missedDeadline(safe) || refused->overfills(safe) || refused->refusalTaker()))
            return sendAgainWithout(entry, *refused, safe);
        return failEach(entry, safe, refused);
    }
    _sessionData = response.session();
    deliverResults(entry, response);
}

// Each command without a handler of its own for the error raises it again: it goes on once, after every
// command has heard it, or what waits on the later ones, as a battle on its start, would wait for good.
void RpcClient::failEach(const RpcEntryBase& entry, const CommandResultError& error,
                         const RPCCommandBase* refused) {
    std::exception_ptr raised;
    for (RPCCommandBase* command : entry.commands) {
        CommandResultError heard = error;
        heard.ofAnother = refused && refused != command;
        Scheduler::instance().runTurn([&] {
            try {
                command->onRpc_errorHandler(heard);
            } catch (const CriticalError&) {
                if (!raised)
                    raised = std::current_exception();
            }
        });
    }
    if (raised)
        std::rethrow_exception(raised);
}

RPCCommandBase* RpcClient::refusedCommand(const RpcEntryBase& entry, std::string_view ident) {
    for (size_t i = 0; i < entry.commands.size(); ++i)
        if (ident == groupPrefix(i) + RpcRequest::BODY)
            return entry.commands[i];
    return nullptr;
}

// The server applied none of the batch, and only the refused command's call was at fault: the others go
// again, ahead of whatever was queued meanwhile.
void RpcClient::sendAgainWithout(const RpcEntryBase& entry, RPCCommandBase& refused,
                                 const CommandResultError& error) {
    std::vector<Ref<RPCCommandBase>> again;
    for (const Ref<RPCCommandBase>& command : entry.commands)
        if (command != &refused)
            again.push_back(command);
    _queue.insert(_queue.begin(), again.begin(), again.end());
    refused.onRpc_errorHandler(error);
    checkQueue();
}

// The server has applied all of these commands, so one that fails here must not keep the rest from the model.
void RpcClient::deliverResults(RpcEntryBase& entry, const RpcResponse& response) {
    for (size_t i = 0; i < entry.commands.size(); ++i) {
        Scheduler::instance().runTurn([&] {
            RPCCommandBase& command = *entry.commands[i];
            const Json results = response.formattedResults(groupPrefix(i));
            const Json own = results[RpcRequest::BODY];
            if (!own.hasValue())
                command.onRpc_errorHandler({MISSING_RESULT, "the answer has no result for this call"});
            else if (const Json softError = own["response"]["softError"]; softError.hasValue())
                command.onRpc_softErrorHandler(softError);
            else
                command.onRpc_infoHandler(results);
        });
    }
}

} // namespace velmora
