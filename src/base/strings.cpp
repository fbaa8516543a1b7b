/*
 * Helpers for UTF-8 text. Case changes, lengths and cutting work on decoded code points, save for
 * a shortcut for ASCII, while splitting, replacing and trimming compare bytes. Malformed input
 * does not fail: decoding puts U+FFFD in its place.
 */
#include "base/strings.h"

#include <algorithm>
#include <bit>

namespace velmora {
namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

struct CapitalRange {
    char32_t first, last, toLower;
};
// Both directions use this table, so upperOf tests the ranges shifted by their distance. The gap
// at 0xD7 keeps the multiplication sign, and 32 above it the division sign, from changing. Letters
// outside the ranges stay as they are.
constexpr CapitalRange CAPITALS[] = {{'A', 'Z', 32},     {0xC0, 0xD6, 32},   {0xD8, 0xDE, 32},
                                     {0x391, 0x3A1, 32}, {0x3A3, 0x3AB, 32}, {0x400, 0x40F, 80},
                                     {0x410, 0x42F, 32}};

char32_t lowerOf(char32_t c) {
    for (const CapitalRange& range : CAPITALS)
        if (c >= range.first && c <= range.last)
            return c + range.toLower;
    return c;
}

char32_t upperOf(char32_t c) {
    for (const CapitalRange& range : CAPITALS)
        if (c >= range.first + range.toLower && c <= range.last + range.toLower)
            return c - range.toLower;
    return c;
}

// Changes the first `count` code points. A byte count covers the whole text, as there are never
// more code points than bytes.
std::string changeCase(std::string_view text, char32_t (*change)(char32_t), size_t count) {
    std::u32string letters = decodeUtf8(text);
    for (size_t i = 0; i < letters.size() && i < count; ++i)
        letters[i] = change(letters[i]);
    return encodeUtf8(letters);
}

char32_t takeCodePoint(std::string_view& text) {
    auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    // The lead byte's high ones give the sequence's length: 0 for ASCII, 3 for 0xE2. A single one
    // marks a continuation byte, which cannot lead.
    int length = std::countl_one(lead);
    if (length == 0)
        return lead;
    if (length == 1 || length > 4)
        return REPLACEMENT_CHARACTER;
    char32_t c = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        // The byte that breaks a sequence is not taken, so it starts the next one: E2 82 41 gives
        // U+FFFD and then "A".
        if (text.empty() || (text.front() & 0xC0) != 0x80)
            return REPLACEMENT_CHARACTER;
        c = c << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    // Rejects values written in more bytes than they need, such as C0 80 for zero, and surrogates.
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    bool valid = c >= least[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    return valid ? c : REPLACEMENT_CHARACTER;
}

} // namespace

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would match for ever without shortening the text, so it yields the text
    // whole. Empty pieces are kept: "a,,b" gives "a", "" and "b".
    for (size_t at; !separator.empty() && (at = text.find(separator)) != text.npos;) {
        pieces.emplace_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    return join(split(text, from), to);
}

std::string trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(blanks);
    if (first == text.npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

std::string toLower(std::string_view text) {
    // Plain ASCII, as identifiers are, needs no decoding: only its capitals change.
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string lowered(text);
        for (char& c : lowered)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        return lowered;
    }
    return changeCase(text, lowerOf, text.size());
}

std::string toUpper(std::string_view text) {
    return changeCase(text, upperOf, text.size());
}

std::string upperFirst(std::string_view text) {
    return changeCase(text, upperOf, 1);
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string codePoints;
    codePoints.reserve(text.size());
    while (!text.empty())
        codePoints += takeCodePoint(text);
    return codePoints;
}

std::string encodeUtf8(std::u32string_view codePoints) {
    constexpr int leads[] = {0, 0xC0, 0xE0, 0xF0};
    std::string text;
    for (char32_t c : codePoints) {
        // Counts the continuation bytes: 0x20AC has 2, and becomes E2 82 AC.
        int following = (c >= 0x80) + (c >= 0x800) + (c >= 0x10000);
        text += static_cast<char>(leads[following] | c >> 6 * following);
        while (following-- > 0)
            text += static_cast<char>(0x80 | (c >> 6 * following & 0x3F));
    }
    return text;
}

size_t utf8Length(std::string_view text) {
    return decodeUtf8(text).size();
}

size_t utf16Length(std::string_view text) {
    const std::u32string codePoints = decodeUtf8(text);
    return codePoints.size() + std::ranges::count_if(codePoints, [](char32_t c) { return c > 0xFFFF; });
}

std::string cutToUtf16Length(std::string_view text, size_t units) {
    std::u32string kept;
    for (const char32_t c : decodeUtf8(text)) {
        const size_t width = c > 0xFFFF ? 2 : 1;
        // Stops rather than split a surrogate pair or skip ahead: an "a", an emoji of two units
        // and a "b", cut to 2 units, leave "a".
        if (width > units)
            break;
        units -= width;
        kept += c;
    }
    return encodeUtf8(kept);
}

namespace StringUtils {

std::string sub(std::string_view base, const std::map<std::string, std::string>& data) {
    std::string text;
    bool isName = false;
    // With both braces made alike, the pieces alternate between text and name: "Hi {name}!" gives
    // "Hi ", "name" and "!". A name without a value vanishes, and inserted values are not searched
    // again.
    for (const std::string& piece : split(replaceAll(base, "}", "{"), "{")) {
        if (!isName)
            text += piece;
        else if (auto value = data.find(piece); value != data.end())
            text += value->second;
        isName = !isName;
    }
    return text;
}

// Each ASCII capital gets its own underscore, even the first: "MaxHP" becomes "_max_h_p".
std::string toUnderscore(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            result += '_';
        result += c;
    }
    return toLower(result);
}

std::string addPrefix(std::string_view prefix, std::string_view text) {
    return prefix.empty() ? std::string(text) : concat(prefix, upperFirst(text));
}

} // namespace StringUtils

std::string strPad(std::string text, size_t length, char pad, PadSide side) {
    // The length counts code points. Taking the minimum keeps the unsigned subtraction from
    // wrapping when the text is already longer, which is then returned whole.
    size_t missing = length - std::min(length, utf8Length(text));
    // An odd pad goes in front: "ab" padded on both sides to 5 with "*" misses 3, 1 of them
    // behind, and gives "**ab*".
    size_t behind = side == STR_PAD_BOTH ? missing / 2 : side == STR_PAD_RIGHT ? missing : 0;
    return std::string(missing - behind, pad) + text + std::string(behind, pad);
}

} // namespace velmora
