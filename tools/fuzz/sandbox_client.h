#pragma once

// What the fuzzers that play a client of their own against the sandbox share: a client that signs its
// requests as the real one does, and its registration and login.

#include "base/codecs.h"
#include "base/strings.h"
#include "sandbox/server.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace velmora::fuzz {

[[noreturn]] inline void fail(const char* fuzzer, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", fuzzer, what.c_str());
    std::abort();
}

/// A client of the sandbox that signs its requests as the real one does.
struct SandboxClient {
    std::string accountId;
    std::string authKey;
    std::string session = "empty";
    std::string userId;
    int requestId = 0;

    sandbox::Request request(const std::string& body, int id, const std::string& playerId = {}) const {
        sandbox::Request request{"POST", sandbox::Server::RPC_PATH, {}, body};
        request.headers["x-request-id"] = toText(id);
        request.headers["x-auth-session-id"] = session;
        if (!accountId.empty())
            request.headers["x-auth-user-id"] = accountId;
        if (!playerId.empty())
            request.headers["x-auth-player-id"] = playerId;
        request.headers["x-auth-signature"] = md5Hex(concat(id, ":", authKey, ":", session, ":", body, ":"));
        return request;
    }
};

inline Json callsOf(const std::string& name, Json args) {
    return Json::object(
        {{"calls", Json::array({Json::object({{"name", name}, {"args", args}, {"ident", "group_0_body"}})})},
         {"session", nullptr}});
}

/// The response to one call made while setting up, which the sandbox must not refuse.
inline Json send(sandbox::Server& server, SandboxClient& client, const std::string& name, Json args) {
    const Json answer =
        Json::parse(server.handle(client.request(callsOf(name, args).dump(), ++client.requestId)).body);
    if (answer["error"])
        fail("fuzzer", concat("setting up, ", name, " was refused: ", answer.dump()));
    return answer["results"][0]["result"]["response"];
}

inline SandboxClient logIn(sandbox::Server& server, sandbox::Profile profile, const std::string& deviceId) {
    SandboxClient client;
    server.options().profile = profile;
    const Json credentials =
        send(server, client, "registration", Json::object({{"timeZone", 0}, {"deviceId", deviceId}}));
    client.accountId = credentials["accountId"].asString();
    client.authKey = credentials["authKey"].asString();
    const Json login = send(server, client, "mobileLogin", Json::object());
    client.session = login["sessionId"].asString();
    client.userId = login["userId"].asString();
    return client;
}

} // namespace velmora::fuzz
