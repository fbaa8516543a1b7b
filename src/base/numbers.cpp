/*
 * Converts doubles to integers and to text and back, and supplies random numbers and small
 * interpolation helpers. The integer conversions deal with NaN, infinity and large values before
 * they cast, because casting a double that does not fit is undefined. The text functions share one
 * formatting helper, and the random functions draw from one engine.
 */
#include "base/numbers.h"

#include "base/strings.h"

#include <charconv>
#include <cmath>
#include <random>

namespace velmora {
namespace {

// Seeded from the system on first use; seedRandom restarts this same engine, after which the
// sequence repeats for a given seed.
std::mt19937_64& randomEngine() {
    static std::mt19937_64 engine{std::random_device()()};
    return engine;
}

template <class... Format>
std::string charsOf(double value, Format... format) {
    // The largest double takes 309 digits in fixed notation, which with a sign and a point leaves
    // room for 89 decimals.
    char buffer[400];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value, format...).ptr};
}

} // namespace

uint32_t detail::wrapToUint32(double value) {
    if (!std::isfinite(value))
        return 0;
    // The remainder keeps its sign and fits in 64 bits, and the unsigned cast then wraps it:
    // -4294967297 leaves -1, which becomes 4294967295.
    return static_cast<uint32_t>(static_cast<int64_t>(std::fmod(value, 4294967296.0)));
}

int64_t toInt64(double value) {
    // NaN fails this comparison too and is sorted out below. So is -2^63, for which INT64_MIN is
    // the exact result.
    if (std::abs(value) < 0x1p63)
        return static_cast<int64_t>(value);
    return std::isnan(value) ? 0 : value > 0 ? INT64_MAX : INT64_MIN;
}

std::string numberText(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero also lands here and loses its sign.
    if (value == 0)
        return "0";
    if (std::abs(value) >= 1e-6 && std::abs(value) < 1e21)
        return charsOf(value, std::chars_format::fixed);
    // to_chars writes at least two exponent digits, so 1e-7 arrives as "1e-07" and leaves as
    // "1e-7". Positive exponents here start at 21 and need no such trimming.
    return replaceAll(charsOf(value, std::chars_format::scientific), "e-0", "e-");
}

std::string toFixed(double value, int decimals) {
    if (!std::isfinite(value))
        return numberText(value);
    // Exact halves round away from zero, where to_chars alone would round them to even.
    double scale = std::pow(10, decimals);
    // The fma yields the rounding error of the product, so only true halves pass: 0.125 at two
    // decimals scales to 12.5 and gives 0.13. 1.45 at one decimal also scales to 14.5, but only by
    // rounding, since the stored number lies just below; it stays "1.4".
    if (double scaled = value * scale;
        std::abs(scaled - std::trunc(scaled)) == 0.5 && std::fma(value, scale, -scaled) == 0)
        value = std::round(scaled) / scale;
    return charsOf(value, std::chars_format::fixed, decimals);
}

double parseNumber(std::string_view text) {
    std::string trimmed = trim(text);
    std::string_view digits = trimmed;
    if (digits.empty())
        return 0;
    bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+'))
        digits.remove_prefix(1);
    if (digits == "Infinity")
        return negative ? -Infinity : Infinity;
    bool hex = digits.starts_with("0x") || digits.starts_with("0X");
    if (hex)
        digits.remove_prefix(2);
    // from_chars would itself accept "inf", "nan" and a second minus sign, so the first character
    // is checked beforehand.
    if (digits.empty() || !(std::isxdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '.'))
        return NaN;
    double value = NaN;
    const char* end = digits.data() + digits.size();
    auto format = hex ? std::chars_format::hex : std::chars_format::general;
    // The number must reach the end of the text: "12px" stops at the p and gives NaN.
    if (std::from_chars(digits.data(), end, value, format).ptr != end)
        return NaN;
    return negative ? -value : value;
}

double randomUnit() {
    // The shift leaves 53 bits, as many as a double holds exactly, so the largest result is 1 -
    // 2^-53 and never rounds up to 1.
    return static_cast<double>(randomEngine()() >> 11) * 0x1p-53;
}

double randomBetween(double from, double to) {
    return from + (to - from) * randomUnit();
}

void seedRandom(uint64_t seed) {
    randomEngine().seed(seed);
}

namespace MathUtil {

int sign(double value) {
    return (value > 0) - (value < 0);
}

double clamp(double value, double min, double max) {
    return value < min ? min : value > max ? max : value;
}

double map(double v, double a, double b, double x, double y) {
    // The early return also avoids 0/0 when a equals b and v lies on them.
    return v == a ? x : (v - a) * (y - x) / (b - a) + x;
}

double mapPower(double t, double power, double from, double to) {
    // The absolute value keeps a fractional power from giving NaN below the middle; the next line
    // puts the side back. With t = 0.75 and power 2 the offset is 0.125, so the result lies 0.625
    // of the way.
    double offset = std::pow(std::abs(2 * t - 1), power) * 0.5;
    return from + (to - from) * (0.5 + (t > 0.5 ? offset : -offset));
}

} // namespace MathUtil
} // namespace velmora
