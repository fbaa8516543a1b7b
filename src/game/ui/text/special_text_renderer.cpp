#include "game/ui/text/special_text_renderer.h"

#include "base/logger.h"
#include "display/image.h"
#include "display/text/bitmap_font.h"
#include "display/text/line_search.h"
#include "game/ui/text/markup.h"

#include <algorithm>
#include <cstdint>

namespace velmora {
namespace {

constexpr Logger logger("game.ui::SpecialTextRenderer");
/// A label that is given exactly its measured width must not lose its last letter to rounding.
constexpr double FUZZY_MAX_WIDTH_PADDING = 0.000001;

bool isBlank(char32_t character) {
    return character == U' ' || character == U'\t';
}

bool isLineBreak(char32_t character) {
    return character == U'\n' || character == U'\r';
}

/// Sets glyphs and icons into lines. A line breaks only before a word or an icon, never inside a word.
class Typesetter {
public:
    struct Piece {
        Ref<Texture> texture;
        Point position;
        Color color;
    };
    struct Line {
        /// One past its last piece.
        size_t end;
        double width;
        /// Whether it ended where its last word no longer fitted, rather than at a line break or an icon.
        bool wrapped = false;
    };

    std::vector<Piece> pieces;
    std::vector<Line> lines;

    /// The lines from the line `wideFrom` on wrap at `wideWidth`, those before at `wrapWidth`.
    Typesetter(const BitmapFont& font, double scale, double lineAdvance, double wrapWidth, size_t wideFrom,
               double wideWidth, Color color)
        : _font(&font),
          _scale(scale),
          _lineAdvance(lineAdvance),
          _wrapWidth(wrapWidth),
          _wideFrom(wideFrom),
          _wideWidth(wideWidth),
          _colors{color} {}

    void addCharacter(char32_t character) {
        if (isLineBreak(character))
            return endLine();
        const Glyph* glyph = _font->glyph(character);
        if (!glyph) {
            logger.debug(
                concat("Missing character ", encodeUtf8({&character, 1}), " in font ", _font->name(), "."));
            return;
        }
        if (_previous)
            _x += glyph->kerningAfter(_previous) * _scale;
        const double advance = glyph->xAdvance * _scale;
        trackWords(character, advance);
        if (_hasBreakPoint && !isBlank(character) && overflows(advance))
            wrapWord();
        if (!isBlank(character) && glyph->texture) {
            const Point position{_x + glyph->xOffset * _scale, top() + glyph->yOffset * _scale};
            pieces.push_back({glyph->texture, position, _colors.back()});
        }
        _x += advance;
        _previous = character;
    }

    void addIcon(Ref<Texture> texture) {
        const double width = texture->frameWidth() * _scale;
        if (overflows(width))
            endLine();
        const double y = top() + std::floor((_lineAdvance - texture->frameHeight() * _scale) / 2);
        pieces.push_back({std::move(texture), {_x, y}, COLOR_WHITE});
        _x += width;
    }

    void applyFormat(const SpecialChar& part) {
        if (part.kind == SpecialChar::Kind::Shift)
            _x += part.shift;
        else if (part.kind == SpecialChar::Kind::Color)
            _colors.push_back(part.color);
        else if (_colors.size() > 1)
            _colors.pop_back();
    }

    void endLine() {
        _endsWithLoneWord = !lines.empty() && lines.back().wrapped && !_hasBreakPoint;
        lines.push_back({pieces.size(), std::max(0.0, _x)});
        _x = 0;
        _previous = 0;
        _hasBreakPoint = false;
    }

    /// Whether the last line, once ended, is a single word that the line before wrapped down to it.
    bool endsWithLoneWord() const { return _endsWithLoneWord; }

private:
    double top() const { return static_cast<double>(lines.size()) * _lineAdvance; }
    bool overflows(double advance) const {
        const double width = lines.size() < _wideFrom ? _wrapWidth : _wideWidth;
        return _x + advance > width + FUZZY_MAX_WIDTH_PADDING;
    }

    void trackWords(char32_t character, double advance) {
        if (isBlank(character)) {
            _blankWidth = (isBlank(_previous) ? _blankWidth : 0) + advance;
        } else if (isBlank(_previous)) {
            _hasBreakPoint = true;
            _wordX = _x;
            _wordStart = pieces.size();
        }
    }

    /// Takes what has been set of the current word down to a new line.
    void wrapWord() {
        lines.push_back({_wordStart, _wordX - _blankWidth, true});
        for (size_t index = _wordStart; index < pieces.size(); ++index)
            pieces[index].position = pieces[index].position + Point{-_wordX, _lineAdvance};
        _x -= _wordX;
        _hasBreakPoint = false;
    }

    const BitmapFont* _font;
    double _scale;
    double _lineAdvance;
    double _wrapWidth;
    size_t _wideFrom;
    double _wideWidth;
    /// The format's own colour, then every open one.
    std::vector<Color> _colors;
    double _x = 0;
    char32_t _previous = 0;
    bool _hasBreakPoint = false;
    double _wordX = 0;
    size_t _wordStart = 0;
    double _blankWidth = 0;
    bool _endsWithLoneWord = false;
};

double widthOf(std::u32string_view text, const BitmapFont& font) {
    double width = 0;
    char32_t previous = 0;
    for (const char32_t character : text) {
        if (const Glyph* glyph = font.glyph(character)) {
            width += glyph->xAdvance + (previous ? glyph->kerningAfter(previous) : 0);
            previous = character;
        }
    }
    return width;
}

/// Shortens a single line to the room it has, measured at the font's own size. Tells whether it did.
bool truncate(std::u32string& text, const std::u32string& ending, const BitmapFont& font, double room) {
    room += FUZZY_MAX_WIDTH_PADDING;
    if (std::isinf(room) || std::ranges::any_of(text, isLineBreak) || widthOf(text, font) <= room)
        return false;
    size_t kept = 0;
    while (widthOf(text.substr(0, kept + 1) + ending, font) <= room && kept + 1 < text.size())
        ++kept;
    text = text.substr(0, kept) + ending;
    return true;
}

double indentOf(TextAlign align, double spare) {
    if (align == TextAlign::Center)
        return roundHalfUp(spare / 2);
    return align == TextAlign::Right ? spare : 0;
}

/// Sets the characters with the markup's formats and icons among them, and ends the last line.
Typesetter setMarkedText(Typesetter setter, const std::u32string& characters, const SpecialCharData& markup,
                         SpecialTextRenderer::IconSource icons) {
    size_t next = 0;
    const auto setUpTo = [&](size_t end) {
        for (; next < std::min(end, characters.size()); ++next)
            setter.addCharacter(characters[next]);
    };
    for (const SpecialChar& part : markup.parts) {
        if (part.position > characters.size())
            break;
        setUpTo(part.position);
        if (part.kind != SpecialChar::Kind::Icon)
            setter.applyFormat(part);
        else if (Ref<Texture> icon = icons ? icons(part.icon) : nullptr)
            setter.addIcon(std::move(icon));
    }
    setUpTo(characters.size());
    setter.endLine();
    return setter;
}

/// Sets the text again so that its last word does not stand alone, in as many lines; where no such setting
/// exists, the first stays. A centred text balances its lines, whether its last word stood alone or not; one
/// set against a side keeps its measure.
template <class Typeset>
Typesetter keepLastWordCompany(Typesetter setter, double room, bool balanced, const Typeset& typeset) {
    const size_t count = setter.lines.size();
    const bool lone = setter.endsWithLoneWord();
    // The lines narrow as far as they can without becoming more, which brings the last word company from the
    // line before.
    const double narrowest =
        searchWidth(room, [&](double width) { return typeset(width).lines.size() == count; }).wide;
    if (Typesetter narrower = typeset(narrowest); !narrower.endsWithLoneWord()) {
        if (balanced)
            return narrower;
        // Only as far as the last word needs, so that a body of two lines does not end at half its room.
        const auto alone = [&](double width) {
            if (width < narrowest)
                return false;
            const Typesetter wider = typeset(width);
            return wider.lines.size() != count || wider.endsWithLoneWord();
        };
        return typeset(std::max(narrowest, searchWidth(room, alone).narrow));
    }
    // Balancing would leave a last word alone that had company: the lines stay as they were.
    if (!lone)
        return setter;
    // Where the narrowest lines still break before the last word, the lines before the last narrow just
    // enough to give it their last word, and the last keeps the whole room.
    const size_t last = count - 1;
    const size_t lastBegin = setter.lines[last - 1].end;
    const auto keepsLastBreak = [&](double width) {
        const Typesetter narrower = typeset(width, last);
        return narrower.lines.size() < last || narrower.lines[last - 1].end == lastBegin;
    };
    const double giving = searchWidth(room, keepsLastBreak).narrow;
    if (Typesetter given = typeset(giving, last); given.lines.size() == count && !given.endsWithLoneWord())
        return given;
    return setter;
}

} // namespace

SpecialTextRenderer::SpecialTextRenderer(IconSource icons) : _batch(add<QuadBatch>()), _icons(icons) {
    _batch->setSnapToPixels(true);
}

Point SpecialTextRenderer::layOut(const std::string& text, const TextFormat& format, const TextBox& box) {
    _batch->reset();
    _isTruncated = false;
    if (!format.font)
        return {};
    const BitmapFont& font = *format.font;
    const double scale = format.bitmapFormat().scale();
    _baseline = font.baseline() * scale;
    const SpecialCharData markup = SpecialCharData::parse(text);
    if (markup.plainText.empty())
        return {};

    std::u32string characters = decodeUtf8(markup.plainText);
    if (!box.wordWrap)
        _isTruncated = truncate(characters, decodeUtf8(truncationText), font, box.width.room() / scale);

    const double lineAdvance = (std::isnan(lineHeight) ? font.lineHeight() : lineHeight) * scale;
    const double room = box.wordWrap ? box.width.room() : UNBOUNDED;
    const auto typeset = [&](double wrapWidth, size_t wideFrom = SIZE_MAX) {
        return setMarkedText(Typesetter(font, scale, lineAdvance, wrapWidth, wideFrom, room, format.color),
                             characters, markup, _icons);
    };
    Typesetter setter = typeset(room);
    const bool centred = format.align == TextAlign::Center;
    if (!std::isinf(room) && (setter.endsWithLoneWord() || (centred && setter.lines.size() > 1)))
        setter = keepLastWordCompany(std::move(setter), room, centred, typeset);

    const double widest = std::ranges::max(setter.lines, {}, &Typesetter::Line::width).width;
    const double boxWidth = std::isnan(box.width.fixed) ? widest : box.width.fixed;
    size_t index = 0;
    for (const Typesetter::Line& line : setter.lines) {
        const double indent = indentOf(format.align, boxWidth - line.width);
        for (; index < line.end; ++index) {
            const Typesetter::Piece& piece = setter.pieces[index];
            addTextureToBatch(*piece.texture, piece.position.x + indent, piece.position.y, scale,
                              piece.color);
        }
    }
    return {widest, static_cast<double>(setter.lines.size() - 1) * lineAdvance + font.lineHeight() * scale};
}

void SpecialTextRenderer::addTextureToBatch(Texture& texture, double x, double y, double scale, Color color) {
    _batch->add(texture, x, y, scale, color);
}

void ShadowedSpecialTextRenderer::addTextureToBatch(Texture& texture, double x, double y, double scale,
                                                    Color color) {
    _batch->add(texture, x + offset.x, y + offset.y, scale, shadowColor, shadowAlpha);
    SpecialTextRenderer::addTextureToBatch(texture, x, y, scale, color);
}

} // namespace velmora
