#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The small records that a clip file's writer, its reader and the model in memory have in common.

namespace velmora {

/// How a placement recolours its child.
enum class ColorMode : std::uint8_t {
    DEFAULT = 0,
    ALPHA = 1,
    MULTIPLY = 2,
    MATRIX = 3,
};

std::string_view toString(ColorMode mode);

/// Four rows (red, green, blue, alpha) of four factors and an offset from 0 to 255.
using ClipColorMatrix = std::array<double, 20>;

/// Says that a clip is a text field, and how its text looks.
struct ClipTextField {
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_RIGHT = 1;
    static constexpr int ALIGN_CENTER = 2;
    static constexpr int ALIGN_JUSTIFY = 3;
    static constexpr int ALIGN_START = 4;
    static constexpr int ALIGN_END = 5;

    std::uint32_t clipId = 0;
    std::string name;
    std::string fontClass;
    double fontHeight = 0; ///< In display units; stored cut to two decimals, 655.35 at most.
    std::uint32_t textColor = 0;
    int align = ALIGN_LEFT;
    bool multiline = false;
};

/// "left", "right", "center", "justify", "start" or "end"; an unknown code is "left".
std::string_view tfAlignCodeToAlign(int code);
int tfAlignToAlignCode(std::string_view name);

/// The stretching centre of a sliced image, in whole display units from the image's top left corner.
struct ClipGrid {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;

    bool operator==(const ClipGrid&) const = default;
};

} // namespace velmora
