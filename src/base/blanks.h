#pragma once

#include <string_view>

namespace velmora {

/// What the server counts as blanks in what a player names: a name or a clan's title may not begin or end
/// with one, nor be made of them alone. The client checks with the same, so that the two never disagree.
inline constexpr std::string_view NAME_BLANKS = " \t\n\r";

/// Empty, or nothing but blanks.
constexpr bool isAllBlank(std::string_view text) {
    return text.find_first_not_of(NAME_BLANKS) == std::string_view::npos;
}

/// A blank at either end hides in every list, so that the text would pass for the one without it.
constexpr bool hasBlankAtAnEnd(std::string_view text) {
    return !text.empty() && (NAME_BLANKS.find(text.front()) != std::string_view::npos ||
                             NAME_BLANKS.find(text.back()) != std::string_view::npos);
}

/// A character below the space, which no field of the game lets through: pasted tabs become spaces, and line
/// breaks stay only in a field of several lines (`lineBreaks`). Sent anyway, it shows the others a text
/// broken or blotted where the player saw none.
constexpr bool hasControlCharacter(std::string_view text, bool lineBreaks = false) {
    for (const char character : text)
        if (static_cast<unsigned char>(character) < ' ' && !(lineBreaks && character == '\n'))
            return true;
    return false;
}

} // namespace velmora
