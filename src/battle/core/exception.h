#pragma once

#include <stdexcept>
#include <string>

namespace velmora::battle {

enum class ExceptionType { ArgumentError, LogicalError };

/// A failure that ends the battle: bad data, or one of the engine's loop guards.
class Exception : public std::runtime_error {
public:
    Exception(ExceptionType type, const std::string& message) : std::runtime_error(message), type(type) {}

    ExceptionType type;
};

} // namespace velmora::battle
