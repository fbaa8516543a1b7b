#pragma once

#include <string>
#include <string_view>

namespace velmora {

/// Resolves the marks that pick a grammatical form: `$g(he|she)` by gender, `$m(hero|heroes)` by number.
/// The deciding value follows the forms after a comma; a mark without one is decided by `firstArgument`.
std::string applyTriggers(std::string text, std::string_view language, const std::string& firstArgument);

} // namespace velmora
