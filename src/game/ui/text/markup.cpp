/*
 * Takes text with caret markup apart and writes it anew. forEachPiece splits a text at its carets
 * and hands pieces in braces to one callback and the rest to another;
 * SpecialChar::createWithString then decides what a marker means. Both SpecialCharData::parse,
 * which yields plain text and positioned markers, and markupToHtml, which yields font tags, rest
 * on these two. ColorUtils writes the colour markers that parseColor reads, so their formats have
 * to change together.
 */
#include "game/ui/text/markup.h"

#include "base/logger.h"
#include "base/strings.h"

#include <array>
#include <cctype>
#include <charconv>

namespace velmora {
namespace {

constexpr Logger logger("game.ui::SpecialCharData");
constexpr char DELIMITER = '^';

/// Calls `onMarker` for each piece in braces and `onText` for the rest. A caret between two pieces of
/// text delimits nothing, so it is text as well.
template <class OnText, class OnMarker>
void forEachPiece(std::string_view text, OnText onText, OnMarker onMarker) {
    // True at first, so that the first piece does not reach back for a caret before the text. In
    // "a^b" the second piece is handed over as "^b"; after a marker the caret is the marker's own
    // and is dropped.
    bool afterMarker = true;
    // The bound is inclusive so that the empty piece after a final caret is visited: "a^" gives
    // "a", then "^".
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(DELIMITER, start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        const bool isMarker = SpecialCharData::isSpecialFormat(piece);
        if (isMarker)
            onMarker(piece);
        else
            onText(afterMarker ? piece : text.substr(start - 1, piece.size() + 1));
        afterMarker = isMarker;
        start = end + 1;
    }
}

/// Components are not clamped: one above 255 spills into its neighbour.
std::optional<uint32_t> parseColor(std::string_view body) {
    std::array<uint32_t, 3> channels{};
    const char* next = body.data();
    const char* const end = next + body.size();
    for (uint32_t& channel : channels) {
        // Each number but the first needs exactly one whitespace character before it, as
        // from_chars skips none. The end is tested first, so "255 0" fails without a read past the
        // body.
        if (next != body.data() && (next == end || !std::isspace(static_cast<unsigned char>(*next++))))
            return std::nullopt;
        const auto [rest, error] = std::from_chars(next, end, channel);
        if (error != std::errc())
            return std::nullopt;
        next = rest;
    }
    if (next != end)
        return std::nullopt;
    return ColorUtils::rgbToHex(channels[0], channels[1], channels[2]);
}

std::optional<int> parseShift(std::string_view amount) {
    int shift = 0;
    const char* const end = amount.data() + amount.size();
    const auto [rest, error] = std::from_chars(amount.data(), end, shift);
    // The whole amount must be consumed: "-4" is read, "4px" and "1.5" are not.
    return error == std::errc() && rest == end ? std::optional(shift) : std::nullopt;
}

void appendEscaped(std::string& html, std::string_view text) {
    for (const char c : text) {
        if (c == '<')
            html += "&lt;";
        else if (c == '>')
            html += "&gt;";
        else if (c == '&')
            html += "&amp;";
        else
            html += c;
    }
}

std::string fontTag(uint32_t color) {
    std::array<char, 8> digits;
    char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), color, 16).ptr;
    return concat("<font color=\"#", std::string_view(digits.data(), end), "\">");
}

} // namespace

std::string ColorUtils::hexToRGBFormat(uint32_t hex) {
    // 0xFCE5B7 becomes "^{252 229 183}^"; bits above the lowest 24 are dropped.
    return concat("^{", hex >> 16 & 0xFF, " ", hex >> 8 & 0xFF, " ", hex & 0xFF, "}^");
}

std::string ColorUtils::colored(std::string_view text, uint32_t color) {
    return concat(hexToRGBFormat(color), text, COLOR_END);
}

std::string ColorUtils::addWhiteAndDefault(std::string_view text, uint32_t colorBefore, uint32_t colorAfter) {
    // Both colours stay open: one closing marker after the result brings back colorBefore, not the
    // colour around it.
    return concat(hexToRGBFormat(colorBefore), text, hexToRGBFormat(colorAfter));
}

std::optional<SpecialChar> SpecialChar::createWithString(std::string_view piece) {
    static constexpr std::string_view SHIFT = "shift:";
    static constexpr std::string_view SPRITE = "sprite:";

    // Also guarantees two characters, so the size below cannot wrap. "{}" passes with an empty
    // body, which no branch accepts.
    if (!SpecialCharData::isSpecialFormat(piece))
        return std::nullopt;
    const std::string_view body = piece.substr(1, piece.size() - 2);
    SpecialChar part;
    if (const auto color = parseColor(body)) {
        part.color = *color;
    } else if (body == "/color") {
        part.kind = Kind::ColorEnd;
    } else if (const auto shift =
                   body.starts_with(SHIFT) ? parseShift(body.substr(SHIFT.size())) : std::nullopt) {
        part.kind = Kind::Shift;
        part.shift = *shift;
    } else if (body.starts_with(SPRITE)) {
        part.kind = Kind::Icon;
        part.icon = body.substr(SPRITE.size());
    } else {
        return std::nullopt;
    }
    return part;
}

bool SpecialCharData::isSpecialFormat(std::string_view piece) {
    return piece.size() >= 2 && piece.front() == '{' && piece.back() == '}';
}

SpecialCharData SpecialCharData::parse(std::string_view text) {
    SpecialCharData data;
    size_t length = 0;
    const auto addText = [&](std::string_view piece) {
        data.plainText += piece;
        // Counts characters, not bytes, because the renderer compares positions with decoded text:
        // a marker after "é" is at 1, not 2.
        length += utf8Length(piece);
    };
    const auto addSpecialChar = [&](std::string_view written) {
        // createWithString compares exactly, so lower-casing lets "{/COLOR}" work here; icon names
        // are lower-cased with it.
        const std::string piece = toLower(written);
        if (auto part = SpecialChar::createWithString(piece)) {
            part->position = length;
            data.parts.push_back(std::move(*part));
        } else {
            logger.debug("bad special character format string:", piece);
        }
    };
    forEachPiece(text, addText, addSpecialChar);
    return data;
}

std::string escapeMarkup(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Going byte by byte is sound in UTF-8, where no byte of a longer sequence equals a caret.
    for (const char c : text)
        escaped += c == '^' ? std::string("\u02C6") : std::string(1, c);
    return escaped;
}

std::string markupToHtml(std::string_view text, bool isHtml) {
    std::string html;
    // Font tags are not nested: one is open exactly while this stack holds a colour. With "a" in
    // 255 0 0, "b" in a nested 255 255 0 and "c" after its end, the tags are ff0000, ffff00 and
    // ff0000 again.
    std::vector<uint32_t> openColors;
    const auto appendText = [&](std::string_view piece) {
        if (isHtml)
            html += piece;
        else
            appendEscaped(html, piece);
    };
    const auto closeTag = [&] {
        if (!openColors.empty())
            html += "</font>";
    };
    forEachPiece(text, appendText, [&](std::string_view piece) {
        const auto part = SpecialChar::createWithString(piece);
        if (!part || (part->kind != SpecialChar::Kind::Color && part->kind != SpecialChar::Kind::ColorEnd))
            return appendText(piece);
        // Must come before the stack changes, since it looks there for whether a tag is open.
        closeTag();
        if (part->kind == SpecialChar::Kind::Color)
            openColors.push_back(part->color);
        else if (!openColors.empty())
            openColors.pop_back();
        if (!openColors.empty())
            html += fontTag(openColors.back());
    });
    closeTag();
    return html;
}

} // namespace velmora
