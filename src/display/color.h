#pragma once

#include <array>
#include <cstdint>

namespace velmora {

/// 0xRRGGBB; where alpha is included the name says so (`argb`).
using Color = std::uint32_t;

inline constexpr Color COLOR_WHITE = 0xFFFFFF;
inline constexpr Color COLOR_BLACK = 0x000000;

constexpr int alphaOf(std::uint32_t argb) {
    return static_cast<int>(argb >> 24);
}
constexpr int redOf(Color color) {
    return static_cast<int>(color >> 16 & 0xFF);
}
constexpr int greenOf(Color color) {
    return static_cast<int>(color >> 8 & 0xFF);
}
constexpr int blueOf(Color color) {
    return static_cast<int>(color & 0xFF);
}

/// Four rows (red, green, blue, alpha) of four factors and an offset in 0–255, applied to straight colours.
/// The adjustments append a step and chain: `ColorMatrix().adjustSaturation(-1).adjustBrightness(0.1)`.
struct ColorMatrix {
    std::array<double, 20> values{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    static ColorMatrix multiplier(double red, double green, double blue, double alpha = 1);

    /// This matrix followed by `next`.
    ColorMatrix then(const ColorMatrix& next) const;

    // Amounts run from -1 to 1, and 0 changes nothing.
    ColorMatrix& adjustBrightness(double amount);
    ColorMatrix& adjustSaturation(double amount);
    /// Moves every colour towards `color` at its own luminance; an amount of 1 leaves only that hue.
    ColorMatrix& tint(Color color, double amount = 1);

    bool operator==(const ColorMatrix&) const = default;
};

} // namespace velmora
