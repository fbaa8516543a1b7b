/*
 * Routes HTTP requests to the game calls, the test store, battle validation, the news and the
 * packed content. A game request is authenticated, looked up among the answers already given, tied
 * to a user and then run as one batch, whose changes and answer are saved in one transaction.
 * Pushes collected on the way leave after that commit. The clock's beat changes users through the
 * same kind of batch, without a request.
 */
#include "sandbox/server.h"

#include "base/codecs.h"
#include "base/logger.h"
#include "sandbox/battle_validation.h"
#include "sandbox/battles.h"
#include "sandbox/listener.h"
#include "sandbox/news_service.h"
#include "sandbox/random_sequence.h"
#include "sandbox/test_store.h"

namespace velmora::sandbox {

namespace {

constexpr Logger logger("sandbox::Server");

// The client must build the same text byte for byte. Each environment header adds its name without
// the prefix, in capitals, and its value, in the order of `request.headers`: "x-env-foo" with the
// value 1 adds "FOO=1".
std::string signatureOf(const Request& request, const std::string& authKey) {
    constexpr std::string_view prefix = "x-env-";
    std::string fingerprint;
    for (const auto& [name, value] : request.headers)
        if (name.starts_with(prefix))
            fingerprint += concat(toUpper(name.substr(prefix.size())), "=", value);
    return md5Hex(concat(request.header("x-request-id"), ":", authKey, ":",
                         request.header("x-auth-session-id"), ":", request.body, ":", fingerprint));
}

// A request without a user id leaves `batch.account` empty, and its signature is checked all the
// same. Handlers that need an account are then refused in `Registry::dispatch`.
void authenticate(Batch& batch, const Request& request) {
    if (const std::string accountId = request.header("x-auth-user-id"); !accountId.empty()) {
        batch.account = batch.documents.document("account", accountId);
        require(!batch.account.empty(), "UnknownAccount", concat("this sandbox has no account ", accountId));
    }
    require(request.header("x-auth-signature") == signatureOf(request, batch.account["authKey"].asString()),
            "InvalidSignature", "the signature does not match the request");
}

void identifyUser(Batch& batch, const Request& request) {
    if (!batch.account)
        return;
    const std::string session = request.header("x-auth-session-id");
    require(session == "empty" || session == batch.account["sessionId"].asString(), "InvalidSession",
            "the account has logged in elsewhere");

    const std::string named = request.header("x-auth-player-id");
    batch.user = batch.documents.document("user", named.empty() ? batch.account["userId"].asString() : named);
    // The player id comes from a header, so it may name any user; this ties it to the
    // authenticated account.
    require(batch.user["accountId"] == batch.account["id"], "Forbidden", "the user is not this account's");
}

// `ident` names the call that failed, and is empty when the request was refused before its first
// call.
std::string errorAnswer(const std::string& name, const std::string& description, const Json& ident,
                        const Json& resource = {}) {
    logger.warn(name, description);
    const Json call = Json::object({{"ident", ident}});
    Json error = Json::object({{"name", name}, {"description", description}, {"call", call}});
    if (resource.hasValue())
        error.set("resource", resource);
    return Json::object({{"error", error}}).dump();
}

// For "/news/?language=en" this gives "language=en"; a target without a question mark gives an
// empty string.
std::string query(const Request& request) {
    const size_t mark = request.target.find('?');
    return mark == std::string::npos ? "" : request.target.substr(mark + 1);
}

void logReport(const std::string& form) {
    std::map<std::string, std::string> fields = formFields(form);
    logger.warn("client report", fields["errorKey"], fields["request"], fields["response"]);
}

} // namespace

// The members are built from `_options`, which must be declared ahead of them, and `_pushes` keeps
// a reference to `_database`. The open hooks then run in a batch of no user and are committed
// before the first request can arrive.
Server::Server(Options options)
    : _options(std::move(options)),
      _content(_options.contentDirectory),
      _database(_options.databasePath),
      _pushes(_database),
      _random(std::make_unique<RandomSequence>(_options.seed)) {
    registerFeatures(_registry);
    Batch batch{*this, Transaction(_database)};
    Call call(batch, "", Json::object());
    _registry.upgrade(call);
    commit(batch);
}

// Defined here, where `RandomSequence` is a complete type, as the `unique_ptr` to it needs for its
// deletion.
Server::~Server() = default;

// Delegates first, so that the port is known in the body. `this->port()` is the port in use, while
// the parameter of that name may still be 0.
Listener::Listener(Server& server, int port)
    : Listener([&server](const Request& request) { return server.handle(request); }, server.pushes(), port) {
    server.setOrigin(concat("http://127.0.0.1:", this->port()));
}

Response Server::handle(const Request& request) {
    // Without a question mark `find` gives `npos`, and `substr` takes the whole target.
    const std::string path = urlDecode(request.target.substr(0, request.target.find('?')));
    try {
        // With another status configured, the request is answered before it is authenticated or
        // run, so nothing changes in the database.
        if (request.method == "POST" && path == RPC_PATH)
            return _options.rpcStatus == 200 ? Response{200, answerRpc(request)}
                                             : Response{_options.rpcStatus, "{}"};
        if (request.method == "POST" && path == REPORT_PATH) {
            logReport(request.body);
            return {200, "{}"};
        }
        if (request.method == "POST" && path == TestStore::PATH)
            return {200, answerStore(request)};
        if (request.method == "POST" && path == VALIDATE_PATH && query(request) == "action=batchValidate")
            return {200, validateBattles(_content.lib(), request.body).dump()};
        if (path == concat(RPC_PATH, "clientStat/"))
            return {200, "{}"};
        if (path == NewsService::PATH)
            return {200, NewsService::answer(query(request)).dump(), "application/json"};
        // Content that cannot be found falls through to the 404 below.
        if (path.starts_with(CONTENT_PATH))
            if (auto bytes = _content.read(path.substr(std::string_view(CONTENT_PATH).size())))
                return {200, std::move(*bytes), "application/octet-stream"};
        return {404, "not found", "text/plain"};
    } catch (const std::exception& error) {
        logger.error(path, error.what());
        return {500, error.what(), "text/plain"};
    }
}

// Runs a game request at most once: its answer is stored under a key made of its user and
// signature, and a repetition gets the stored text back. This lets a client resend a request whose
// answer was lost without paying or being rewarded twice.
std::string Server::answerRpc(const Request& request) {
    Batch batch{*this, Transaction(_database)};
    try {
        authenticate(batch, request);
    } catch (const CallError& error) {
        // Returned without being stored, since the key is formed from headers that have not passed
        // the check.
        return errorAnswer(error.name, error.what(), {});
    }

    // The signature covers the request's number, time and body, so only a repetition has the same one.
    const std::string key = concat(request.header("x-auth-user-id"), ":", request.header("x-auth-signature"));
    if (auto earlier = _database.findAnswer(key))
        return std::move(*earlier);

    std::string answer;
    // `runCalls` updates this as it goes, so the handlers below can name the call that threw.
    Json ident;
    try {
        identifyUser(batch, request);
        answer = runCalls(batch, Json::parse(request.body)["calls"], ident);
        // Goes into the batch's own transaction, so that the changes and the answer that reports
        // them are saved together.
        batch.documents.keepAnswer(key, answer);
        commit(batch);
        return answer;
    } catch (const CallError& error) {
        answer = errorAnswer(error.name, error.what(), ident, error.resource);
    } catch (const std::exception& error) {
        answer = errorAnswer("InternalError", error.what(), ident);
    }
    // A refusal is final too: a late copy of the request must not succeed behind the client's back.
    Transaction refusal(_database);
    // Only the answer enters this new transaction. The batch's may hold changes of calls that
    // succeeded before the failing one, and those must not be saved.
    refusal.keepAnswer(key, answer);
    refusal.commit();
    return answer;
}

std::string Server::answerStore(const Request& request) {
    Transaction ledger(_database);
    const Json answer = TestStore(ledger, _content.lib()).answer(Json::parse(request.body));
    ledger.commit();
    return answer.dump();
}

// The calls run in order on the batch's shared documents, so each sees the changes of those before
// it. One that throws ends the list, and the results so far are discarded with it.
std::string Server::runCalls(Batch& batch, const Json& calls, Json& currentIdent) {
    require(calls.isArray(), "InvalidRequest", "the request has no list of calls");
    std::vector<std::string> results;
    for (const Json& entry : calls.items()) {
        currentIdent = entry["ident"];
        Call call(batch, entry["name"].asString(), entry["args"]);
        _registry.dispatch(call);
        // A call without a response still gets the member, as an explicit null.
        Json result = Json::object({{"response", call.response.hasValue() ? call.response : Json(nullptr)}});
        // Written at once, since a response may be part of a document that the next call changes.
        results.push_back(
            Json::object({{"ident", currentIdent}, {"result", result.merge(call.extras())}}).dump());
    }
    // The results are already text, so they are joined by hand rather than parsed and written
    // again.
    return concat(R"({"results":[)", join(results, ","), "]}");
}

// Runs an action on a user outside any request, as a batch with an unnamed call. If the action
// throws, the commit is not reached.
void Server::act(const std::string& userId, const Registry::Hook& action) {
    Batch batch{*this, Transaction(_database)};
    batch.user = batch.documents.document("user", userId);
    require(!batch.user.empty(), "NotFound", concat("there is no user ", userId));
    batch.account = batch.documents.document("account", batch.user["accountId"].asString());
    Call call(batch, "", Json::object());
    action(call);
    batch.documents.handOut();
    commit(batch);
}

void Server::beat() {
    for (const std::string& accountId : _pushes.connectedAccounts()) {
        // A short transaction of its own, used just to find the account's current user; `act`
        // opens another for the changes.
        const std::string userId = Transaction(_database).document("account", accountId)["userId"].asString();
        // One user's fault leaves the others' world going.
        try {
            act(userId, [this](Call& call) { _registry.beat(call); });
        } catch (const std::exception& error) {
            logger.error("beat", userId, error.what());
        }
    }
}

// The replays are dropped before the commit so that their removal is part of it. The pushes come
// last: if the commit throws, no client is told of something that was not saved.
void Server::commit(Batch& batch) {
    dropUnheldReplays(batch.documents);
    batch.documents.commit();
    _pushes.send(batch.pushes);
}

} // namespace velmora::sandbox
