#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Any text of the game may carry markup between carets:
//   ^{252 229 183}^   opens a colour (red, green, blue); colours nest
//   ^{/color}^        closes the innermost colour
//   ^{sprite:name}^   draws a picture of the popup theme between the letters
//   ^{shift:-4}^      moves the following text sideways

namespace velmora {

/// Writes colour markup.
struct ColorUtils {
    static constexpr uint32_t DEFAULT_BEIGE = 0xFAE5B2;
    static constexpr uint32_t NUMBER_WHITE = 0xFEFFFD;
    static constexpr const char* COLOR_END = "^{/color}^";

    static constexpr uint32_t rgbToHex(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }
    /// The marker that opens a colour.
    static std::string hexToRGBFormat(uint32_t hex);
    /// The text in a colour, which is closed after it.
    static std::string colored(std::string_view text, uint32_t color);
    /// A highlighted value; whatever is appended shows in the second colour.
    static std::string addWhiteAndDefault(std::string_view text, uint32_t colorBefore = 0xFDFDFA,
                                          uint32_t colorAfter = 0xFCD085);
};

/// One marker of a text.
struct SpecialChar {
    enum class Kind { Color, ColorEnd, Shift, Icon };

    Kind kind = Kind::Color;
    /// The number of characters of plain text before it.
    size_t position = 0;
    uint32_t color = 0;
    double shift = 0;
    std::string icon;

    /// Reads a piece such as "{255 0 0}"; nothing when it is no known marker.
    static std::optional<SpecialChar> createWithString(std::string_view piece);
};

/// A text taken apart into the characters that show and the markers between them.
struct SpecialCharData {
    std::string plainText;
    /// In the order in which they were written.
    std::vector<SpecialChar> parts;

    static bool isSpecialFormat(std::string_view piece);
    static SpecialCharData parse(std::string_view text);
};

/// A text that a player wrote, for a label that draws markup: each caret becomes the modifier letter that
/// looks the same and opens nothing, so that the text shows as it was typed.
std::string escapeMarkup(std::string_view text);

/// Turns colour markup into the font tags of the system-font renderer. Other markers stay as text.
/// Unless `isHtml` is set, the text's own angle brackets and ampersands are escaped.
std::string markupToHtml(std::string_view text, bool isHtml = false);

} // namespace velmora
