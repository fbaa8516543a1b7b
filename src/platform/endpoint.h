#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

/// An address that we will not connect to; the message says why.
class RefusedAddress : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An address that is safe to connect to: encrypted, or on this machine.
struct Endpoint {
    bool secure = false;
    bool loopback = false;
    /// A name or a numeric address, without brackets.
    std::string host;
    std::string port;
    /// What the Host header holds.
    std::string authority;
    /// Path and query.
    std::string target;

    /// `scheme` is "http" or "ws"; its secure form is accepted too. Throws `RefusedAddress`.
    static Endpoint parse(const std::string& url, std::string_view scheme);
};

} // namespace velmora
