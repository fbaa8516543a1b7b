#pragma once

#include <string>

namespace velmora {

/// The calls that led here, innermost first, one frame a line, without this function's own frame.
std::string currentStackTrace();

} // namespace velmora
