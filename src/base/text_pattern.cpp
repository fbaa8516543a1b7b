/*
 * Compiles a literal such as "/ab+c/i" into a wide-character regex once, at construction, and
 * searches texts with it afterwards. Pattern and text go through the same UTF-8 decoding, so a
 * letter of several bytes counts as one character.
 */
#include "base/text_pattern.h"

#include "base/logger.h"
#include "base/strings.h"

#include <regex>

namespace velmora {

namespace {

constexpr Logger logger("TextPattern");

std::wstring wide(std::string_view text) {
    const std::u32string codePoints = decodeUtf8(text);
    return {codePoints.begin(), codePoints.end()};
}

} // namespace

struct TextPattern::Compiled {
    std::wregex regex;
};

TextPattern::TextPattern(std::string_view literal) {
    // The last slash ends the pattern, so "/a/b/i" gives "a/b" with the flag. Without a closing
    // slash _pattern stays null and finds returns false.
    const size_t end = literal.rfind('/');
    if (end == std::string_view::npos || end == 0)
        return;
    const bool ignoreCase = literal.find('i', end) != std::string_view::npos;
    try {
        const auto flags = ignoreCase ? std::regex::ECMAScript | std::regex::icase : std::regex::ECMAScript;
        _pattern = std::make_unique<const Compiled>(std::wregex(wide(literal.substr(1, end - 1)), flags));
    } catch (const std::regex_error& error) {
        logger.error("unreadable pattern", literal, error.what());
    }
}

TextPattern::~TextPattern() = default;

bool TextPattern::finds(std::string_view text) const {
    return _pattern && std::regex_search(wide(text), _pattern->regex);
}

} // namespace velmora
