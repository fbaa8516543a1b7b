#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

/// Thrown when the client cannot go on. Nothing catches it: it is reported and opens the error screen.
class CriticalError : public std::runtime_error {
public:
    /// Without a code, the name serves as one.
    explicit CriticalError(std::string name, std::string message = {}, std::string code = {});

    const std::string& getName() const { return _name; }
    const std::string& getMessage() const { return _message; }
    const std::string& getCode() const { return _code; }

private:
    std::string _name;
    std::string _message;
    std::string _code;
};

/// The server wants a newer client.
class WrongVersionError : public CriticalError {
public:
    using CriticalError::CriticalError;
};

/// The server is down for maintenance.
class TechnicalWorksError : public CriticalError {
public:
    using CriticalError::CriticalError;
};

/// A request failed in a way that repeating it cannot mend.
class RpcError : public CriticalError {
public:
    explicit RpcError(std::string requestName) : CriticalError(std::move(requestName), "0") {}
};

} // namespace velmora
