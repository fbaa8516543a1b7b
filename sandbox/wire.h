#pragma once

#include <map>
#include <string>

namespace velmora::sandbox {

/// An HTTP request, whichever transport brought it.
struct Request {
    std::string method;
    /// The path and the query.
    std::string target;
    /// By lower-case name.
    std::map<std::string, std::string> headers;
    std::string body;

    /// Empty when absent.
    std::string header(const std::string& lowerCaseName) const {
        const auto found = headers.find(lowerCaseName);
        return found == headers.end() ? std::string() : found->second;
    }
};

struct Response {
    int status = 200;
    std::string body = {};
    std::string contentType = "application/json";
};

/// The server's end of a push socket.
class PushConnection {
public:
    virtual ~PushConnection() = default;
    /// Must not call back into the server.
    virtual void sendFrame(std::string text) = 0;
};

} // namespace velmora::sandbox
