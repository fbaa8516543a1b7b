#pragma once

#include <string>
#include <string_view>

namespace velmora {

/// What is wrong with the value of a command line's option, or "" when nothing is: an empty one, as an unset
/// variable gives, would quietly stand for the default, and another option in its place means the value was
/// left out.
std::string optionValueFault(std::string_view value);

} // namespace velmora
