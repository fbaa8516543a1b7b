#pragma once

#include <string>

namespace velmora {

class PlayerMailEntry;

/// Writes a letter's title and text from the locale, by its type and parameters.
namespace PlayerMailEntryTranslation {
std::string translateTitle(const PlayerMailEntry& letter);
/// Empty for a letter that has nothing to read.
std::string translateText(const PlayerMailEntry& letter);
} // namespace PlayerMailEntryTranslation

} // namespace velmora
