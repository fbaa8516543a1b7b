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

/// A control character: below the space, the delete, or the second such range just above it (U+0080 to
/// U+009F). No field of the game lets one through: pasted tabs become spaces, line breaks stay only in a
/// field of several lines, and the rest are dropped.
constexpr bool isControlCharacter(char32_t character) {
    return character < U' ' || (character >= U'\x7F' && character <= U'\x9F');
}

/// Whether a text in UTF-8 holds a control character, a line break aside where `lineBreaks` allows it. Sent
/// anyway, it shows the others a text broken or blotted where the player saw none.
constexpr bool hasControlCharacter(std::string_view text, bool lineBreaks = false) {
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // U+0080 to U+009F are written as 0xC2 and a second byte of 0x80 to 0x9F.
        const bool secondRange =
            byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
        if ((byte < 0x80 && isControlCharacter(byte) && !(lineBreaks && byte == '\n')) || secondRange)
            return true;
    }
    return false;
}

} // namespace velmora
