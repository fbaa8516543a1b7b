#include "game/core/critical_error.h"

namespace velmora {

CriticalError::CriticalError(std::string name, std::string message, std::string code)
    : std::runtime_error(message.empty() ? name : name + ": " + message),
      _name(std::move(name)),
      _message(std::move(message)),
      _code(code.empty() ? _name : std::move(code)) {}

} // namespace velmora
