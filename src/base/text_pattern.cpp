#include "base/text_pattern.h"

#include "base/logger.h"
#include "base/strings.h"

namespace velmora {

namespace {

constexpr Logger logger("TextPattern");

std::wstring wide(std::string_view text) {
    const std::u32string codePoints = decodeUtf8(text);
    return {codePoints.begin(), codePoints.end()};
}

} // namespace

TextPattern::TextPattern(std::string_view literal) {
    const size_t end = literal.rfind('/');
    if (end == std::string_view::npos || end == 0)
        return;
    const bool ignoreCase = literal.find('i', end) != std::string_view::npos;
    try {
        _pattern.emplace(wide(literal.substr(1, end - 1)),
                         ignoreCase ? std::regex::ECMAScript | std::regex::icase : std::regex::ECMAScript);
    } catch (const std::regex_error& error) {
        logger.error("unreadable pattern", literal, error.what());
    }
}

bool TextPattern::finds(std::string_view text) const {
    return _pattern && std::regex_search(wide(text), *_pattern);
}

} // namespace velmora
