#pragma once

#include "base/json.h"

namespace velmora {

/// One call to the server. Its result comes back under its `ident`.
struct RpcCall {
    std::string name;
    Json args;
    std::string ident;
    /// `RpcRequest::IGNORE_ERROR_FLAG` and `CRITICAL_ERROR_FLAG` bits; they travel with the call.
    unsigned flags = 0;
};

/// A command's own call with any further ones behind it, or a whole batch.
class RpcRequest {
public:
    static constexpr const char* BODY = "body";
    static constexpr unsigned IGNORE_ERROR_FLAG = 1;
    static constexpr unsigned CRITICAL_ERROR_FLAG = 2;

    /// No calls yet, as a batch begins.
    RpcRequest() = default;
    explicit RpcRequest(std::string name, Json args = {});

    const std::vector<RpcCall>& calls() const { return _calls; }
    std::vector<std::string> names() const;
    /// The name of the call with that identifier; empty when there is none.
    std::string nameOf(std::string_view ident) const;
    // Of the first call.
    const std::string& name() const { return _calls.at(0).name; }
    const Json& body() const { return _calls.at(0).args; }
    void writeParam(std::string_view key, Json value);

    // The flags of the first call.
    bool ignoreErrors() const { return isSubRequestFlaggedAsIgnoreErrors(_calls.at(0).ident); }
    void setIgnoreErrors(bool on) { setFlag(IGNORE_ERROR_FLAG, on); }
    bool critialError() const { return isSubRequestFlaggedAsCriticalError(_calls.at(0).ident); }
    void setCritialError(bool on) { setFlag(CRITICAL_ERROR_FLAG, on); }
    /// The flags of the call with that identifier; 0 when there is none.
    unsigned getFlagsByIdent(std::string_view ident) const;
    bool isSubRequestFlaggedAsIgnoreErrors(std::string_view ident) const {
        return (getFlagsByIdent(ident) & IGNORE_ERROR_FLAG) != 0;
    }
    bool isSubRequestFlaggedAsCriticalError(std::string_view ident) const {
        return (getFlagsByIdent(ident) & CRITICAL_ERROR_FLAG) != 0;
    }

    /// Appends the other request's first call, under its name unless an identifier is given.
    void writeRequest(const RpcRequest& request, std::string ident = {});
    /// Appends all of the other request's calls, with a prefix before each identifier.
    void concatRpcRequest(const RpcRequest& request, const std::string& prefix = {});

    /// The text that is sent. `session` is what the last successful answer asked us to send back.
    std::string getFormattedData(const Json& session = nullptr) const;

private:
    void setFlag(unsigned flag, bool on);

    std::vector<RpcCall> _calls;
};

/// A server error or a soft error.
struct CommandResultError {
    std::string name;
    std::string message;
    /// The call that the server says it refused. Empty when it names none, which leaves the command's own.
    std::string call = {};
    /// Another command of the batch made the refused call, perhaps one of the same name: this one only fails
    /// with it.
    bool ofAnother = false;
    /// For "TooMuch", a resource object of one of what would pass the largest amount; null when it names
    /// none.
    Json resource = {};
};

/// A parsed answer. Text that is not JSON becomes an error answer.
class RpcResponse {
public:
    static constexpr const char* ERROR_NAME = "response parse error";

    /// A parse error quotes the text, unless it is `confidential`: then it gives only its length.
    explicit RpcResponse(std::string_view text, bool confidential = false);

    /// Has no value unless the request failed as a whole.
    Json error() const { return _body["error"]; }
    /// The identifier of the call that the error names; empty when it names none.
    std::string errorRequestIdent() const { return error()["call"]["ident"].asString(); }
    Json session() const { return _body["session"]; }
    /// The results whose identifier has the prefix, by identifier without it.
    Json formattedResults(std::string_view prefix = {}) const;

private:
    Json _body;
};

} // namespace velmora
