#pragma once

#include "base/numbers.h"

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velmora {

/// The text of a string, number, Boolean, enumerator or anything with a `toString()`.
template <class T>
std::string toText(const T& value) {
    if constexpr (std::is_null_pointer_v<T>)
        return "null";
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return std::string(std::string_view(value));
    else if constexpr (std::is_same_v<T, bool>)
        return value ? "true" : "false";
    else if constexpr (std::is_same_v<T, char>)
        return std::string(1, value);
    else if constexpr (std::is_floating_point_v<T>)
        return numberText(value);
    else if constexpr (std::is_integral_v<T>)
        return std::to_string(value);
    else if constexpr (std::is_enum_v<T>)
        return std::to_string(static_cast<long long>(value));
    else
        return value.toString();
}

/// The texts of the values, one after another.
template <class... Values>
std::string concat(const Values&... values) {
    std::string text;
    ((text += toText(values)), ...);
    return text;
}

template <class List>
std::string join(const List& values, std::string_view separator) {
    std::string text;
    bool first = true;
    for (const auto& value : values) {
        if (!first)
            text += separator;
        text += toText(value);
        first = false;
    }
    return text;
}

/// Keeps empty pieces, so an empty text gives one.
std::vector<std::string> split(std::string_view text, std::string_view separator);
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string trim(std::string_view text);

/// These three know the Latin-1, Greek and Cyrillic letters.
std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);
std::string upperFirst(std::string_view text);

/// Bytes that are not UTF-8 become U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view codePoints);
size_t utf8Length(std::string_view text);
/// The length in 16-bit units, as names' limits are counted: a character beyond U+FFFF counts twice.
size_t utf16Length(std::string_view text);
/// The longest beginning of the text of at most that many 16-bit units, of whole characters.
std::string cutToUtf16Length(std::string_view text, size_t units);

namespace StringUtils {
/// Fills each "{name}" of a template; a name without a value gives nothing.
std::string sub(std::string_view base, const std::map<std::string, std::string>& data);
/// "specialShop" gives "special_shop".
std::string toUnderscore(std::string_view text);
/// "global" and "warStart" give "globalWarStart"; an empty prefix changes nothing.
std::string addPrefix(std::string_view prefix, std::string_view text);
} // namespace StringUtils

enum PadSide { STR_PAD_LEFT = 1, STR_PAD_RIGHT = 2, STR_PAD_BOTH = 3 };

/// Fills a text up to a length in characters; never cuts.
std::string strPad(std::string text, size_t length, char pad = ' ', PadSide side = STR_PAD_LEFT);

} // namespace velmora
