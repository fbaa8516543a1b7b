/*
 * Builds the JSON text of a batch from its calls and turns the answer's text back into results by
 * identifier. The identifier links the two directions: a prefix put before it on the way out
 * selects and is cut from the results on the way back. The flags stay on this side and are not
 * part of the text.
 */
#include "game/server/rpc/rpc_request.h"

#include "base/collections.h"
#include "base/strings.h"

namespace velmora {

RpcRequest::RpcRequest(std::string name, Json args) {
    // Cloned so that a later writeParam leaves the caller's arguments alone.
    _calls.push_back({std::move(name), args.hasValue() ? args.clone() : Json::object(), BODY});
}

std::vector<std::string> RpcRequest::names() const {
    return mapped(_calls, [](const RpcCall& call) { return call.name; });
}

std::string RpcRequest::nameOf(std::string_view ident) const {
    // With duplicate identifiers the first call wins, here and in getFlagsByIdent.
    const auto call = std::ranges::find(_calls, ident, &RpcCall::ident);
    return call == _calls.end() ? std::string() : call->name;
}

void RpcRequest::writeParam(std::string_view key, Json value) {
    // `at` throws std::out_of_range on a batch that has no calls yet.
    _calls.at(0).args.set(key, std::move(value));
}

unsigned RpcRequest::getFlagsByIdent(std::string_view ident) const {
    const auto call = std::ranges::find(_calls, ident, &RpcCall::ident);
    return call == _calls.end() ? 0 : call->flags;
}

void RpcRequest::setFlag(unsigned flag, bool on) {
    unsigned& flags = _calls.at(0).flags;
    // Other bits stay: clearing flag 1 in 3 leaves 2.
    flags = on ? flags | flag : flags & ~flag;
}

void RpcRequest::writeRequest(const RpcRequest& request, std::string ident) {
    const RpcCall& first = request._calls.at(0);
    _calls.push_back({first.name, first.args, ident.empty() ? first.name : std::move(ident), first.flags});
}

void RpcRequest::concatRpcRequest(const RpcRequest& request, const std::string& prefix) {
    // `request` must be another object, as appending may move the calls being walked.
    for (const RpcCall& call : request._calls)
        _calls.push_back({call.name, call.args, prefix + call.ident, call.flags});
}

std::string RpcRequest::getFormattedData(const Json& session) const {
    Json calls = Json::array();
    for (const RpcCall& call : _calls)
        calls.push(Json::object({{"name", call.name}, {"args", call.args}, {"ident", call.ident}}));
    return Json::object({{"calls", calls}, {"session", session.hasValue() ? session : Json(nullptr)}}).dump();
}

RpcResponse::RpcResponse(std::string_view text, bool confidential) {
    try {
        _body = Json::parse(text);
    } catch (const JsonError& error) {
        // A confidential answer (a login's) still says that it could not be read, so that the player and the
        // reports can tell a broken answer from a refusal, but none of its bytes.
        const std::string quoted =
            confidential ? concat("parse error, ", text.size(), " bytes withheld") : std::string(text);
        // The parser's own message is left out too, since it might quote the text.
        const std::string description = confidential ? quoted : concat(error.what(), "\n", text);
        _body.set("error",
                  Json::object({{"name", ERROR_NAME}, {"description", description}, {"message", quoted}}));
    }
}

Json RpcResponse::formattedResults(std::string_view prefix) const {
    Json results = Json::object();
    if (!_body["results"].isArray())
        return results;
    for (const Json& entry : _body["results"].items()) {
        const std::string ident = entry["ident"].asString();
        // With the prefix "a_", "a_body" is filed under "body" and "b_body" is skipped.
        if (ident.starts_with(prefix))
            results.set(ident.substr(prefix.size()), entry["result"]);
    }
    return results;
}

} // namespace velmora
