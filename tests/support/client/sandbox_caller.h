#pragma once

#include "base/codecs.h"
#include "base/json.h"
#include "base/strings.h"
#include "sandbox/server.h"

#include <gtest/gtest.h>

namespace velmora::test {

/// Signs and sends requests as the client does, to a sandbox of its own.
class Caller {
public:
    /// A second caller numbers its requests from elsewhere, or the sandbox takes its registration for a
    /// repeat of the first's.
    explicit Caller(sandbox::Server& server, int requestsBefore = 0)
        : _server(&server), _requests(requestsBefore) {}

    Json send(const std::string& name, const Json& args = Json::object()) {
        const std::string number = toText(++_requests);
        sandbox::Request request{
            "POST",
            sandbox::Server::RPC_PATH,
            {},
            concat(R"({"calls":[{"ident":"body","name":")", name, R"(","args":)", args.dump(), "}]}")};
        request.headers = {
            {"x-request-id", number}, {"x-auth-session-id", "empty"}, {"x-auth-user-id", _account}};
        request.headers["x-auth-signature"] =
            md5Hex(concat(number, ":", _authKey, ":empty:", request.body, ":"));
        const Json answer = Json::parse(_server->handle(request).body);
        EXPECT_FALSE(answer.has("error")) << name << ": " << answer.dump();
        return answer["results"][0]["result"]["response"];
    }

    /// The same account, on a server opened anew on its database.
    void reconnect(sandbox::Server& server) { _server = &server; }
    const std::string& account() const { return _account; }

    void registerAccount() {
        const Json credentials = send("registration", Json::object({{"timeZone", 0}}));
        _account = credentials["accountId"].asString();
        _authKey = credentials["authKey"].asString();
    }

private:
    sandbox::Server* _server;
    std::string _account;
    std::string _authKey;
    int _requests = 0;
};

} // namespace velmora::test
