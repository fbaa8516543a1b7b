#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double Infinity = std::numeric_limits<double>::infinity();

namespace detail {
uint32_t wrapToUint32(double value);
}

/// Cuts toward zero and wraps modulo 2^32; NaN and infinity give 0. Use it in place of a cast from `double`.
inline int32_t toInt32(double value) {
    bool fits = value > -2147483649.0 && value < 2147483648.0;
    return fits ? static_cast<int32_t>(value) : static_cast<int32_t>(detail::wrapToUint32(value));
}
inline uint32_t toUint32(double value) {
    return static_cast<uint32_t>(toInt32(value));
}
/// Cuts toward zero and saturates; NaN gives 0.
int64_t toInt64(double value);

/// The nearest whole number, exactly; a half goes toward positive infinity, so -2.5 gives -2. Inline, since
/// battles round most of their figures and the battle code is optimised across its own files only.
inline double roundHalfUp(double value) {
    // Not floor(value + 0.5): that sum rounds, which lifts 0.49999999999999994 to 1 and odd numbers past 2^52
    // by one. The distance to the floor is exact.
    const double below = std::floor(value);
    return value - below >= 0.5 ? below + 1 : below;
}

/// The shortest text that reads back as the same number: "3", "0.1", "1e+21", "NaN", "-Infinity".
std::string numberText(double value);
/// A text with exactly that many decimals.
std::string toFixed(double value, int decimals);
/// The number that a whole text spells, in decimal or after "0x"; a blank text is 0, any other NaN.
double parseNumber(std::string_view text);

/// Uniform in [0, 1). For looks and identifiers only: battles have their own seeded source.
double randomUnit();
double randomBetween(double from, double to);
void seedRandom(uint64_t seed);

namespace MathUtil {
int sign(double value);
/// NaN passes through, and `min` wins when the bounds cross.
double clamp(double value, double min, double max);
/// Maps [a, b] linearly onto [x, y], without clamping.
double map(double v, double a, double b, double x = 0, double y = 1);
/// A curve symmetric about t = 0.5; a power above 1 makes it flat in the middle and steep at the ends.
double mapPower(double t, double power = 1, double from = 0, double to = 1);
} // namespace MathUtil

} // namespace velmora
