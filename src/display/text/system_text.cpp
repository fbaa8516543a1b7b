#include "base/strings.h"
#include "display/bitmap.h"
#include "display/render/painter.h"
#include "display/text/symbol_bounds.h"
#include "display/text/system_font.h"
#include "display/text/text_block.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

namespace velmora {
namespace {

/// Glyphs land on whole pixels of the picture, so it is drawn larger than shown to space them evenly.
constexpr double OVERSAMPLING = 2;
/// The picture is drawn again when the scale passes one of these steps, not on every frame of a zoom.
constexpr double DENSITY_STEP = 0.125;

struct ColoredText {
    std::u32string characters;
    /// One for each character.
    std::vector<Color> colors;
};

/// Moves past `prefix` if the text starts with it.
bool skip(std::u32string_view& text, std::u32string_view prefix) {
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

char32_t takeCharacter(std::u32string_view& text) {
    constexpr std::pair<std::u32string_view, char32_t> ENTITIES[] = {
        {U"&lt;", '<'}, {U"&gt;", '>'}, {U"&amp;", '&'}, {U"&quot;", '"'}};
    for (const auto& [entity, character] : ENTITIES)
        if (skip(text, entity))
            return character;
    const char32_t character = text.front();
    text.remove_prefix(1);
    return character;
}

Color colorOfTag(std::u32string_view tag, Color current) {
    const std::size_t hash = tag.find('#');
    if (hash == tag.npos)
        return current;
    return Color(std::strtoul(encodeUtf8(tag.substr(hash + 1, 6)).c_str(), nullptr, 16));
}

ColoredText parseColorTags(std::u32string_view rest, Color base) {
    ColoredText text;
    std::vector<Color> open{base};
    while (!rest.empty()) {
        if (const std::size_t end = rest.starts_with(U"<font ") ? rest.find('>') : rest.npos;
            end != rest.npos) {
            open.push_back(colorOfTag(rest.substr(0, end), open.back()));
            rest.remove_prefix(end + 1);
        } else if (skip(rest, U"</font>")) {
            if (open.size() > 1)
                open.pop_back();
        } else {
            text.characters += takeCharacter(rest);
            text.colors.push_back(open.back());
        }
    }
    return text;
}

/// No character below it belongs to the symbol before it.
constexpr char32_t FIRST_COMBINING = 0x0300;

/// Whether each character continues the symbol before it, as a symbol of several glyphs does; empty for a
/// text of Latin letters alone, which has none.
std::vector<bool> symbolContinuations(std::u32string_view marked) {
    if (std::ranges::all_of(marked, [](char32_t character) { return character < FIRST_COMBINING; }))
        return {};
    std::u32string text(marked);
    for (char32_t& character : text)
        character &= ~SystemFont::AS_PICTURE;
    std::vector<bool> continues(text.size(), true);
    for (const int bound : symbolBounds(text))
        if (std::size_t(bound) < text.size())
            continues[std::size_t(bound)] = false;
    return continues;
}

/// Whether each character is the first of those that a glyph draws.
std::vector<bool> glyphStarts(const std::vector<SystemFont::Glyph>& glyphs, std::size_t size) {
    std::vector<bool> starts(size);
    for (const SystemFont::Glyph& glyph : glyphs)
        starts[glyph.cluster] = true;
    return starts;
}

/// A glyph that draws several symbols, as a font's "ffi" or the Arabic lam-alef does, shares its advance
/// among them, so that a caret stands between its letters wherever the line places them; none of them starts
/// a line.
void shareLigatures(const std::vector<SystemFont::Glyph>& glyphs, std::vector<double>& advances,
                    std::vector<bool>& continuesSymbol) {
    const std::size_t size = advances.size();
    const std::vector<bool> startsGlyph = glyphStarts(glyphs, size);
    const auto startsSymbol = [&](std::size_t i) { return continuesSymbol.empty() || !continuesSymbol[i]; };
    for (std::size_t begin = 0, end = 0; begin < size; begin = end) {
        std::size_t symbols = 1;
        for (end = begin + 1; end < size && !startsGlyph[end]; ++end)
            symbols += startsSymbol(end);
        if (symbols == 1)
            continue;
        if (continuesSymbol.empty())
            continuesSymbol.resize(size);
        advances[begin] /= double(symbols);
        for (std::size_t i = begin + 1; i < end; ++i) {
            if (startsSymbol(i))
                advances[i] = advances[begin];
            continuesSymbol[i] = true;
        }
    }
}

SystemFont& fontOf(const SystemTextFormat& format) {
    return SystemFont::get(format.bold, format.italic);
}

} // namespace

SystemText::SystemText(const SystemTextFormat& format, std::string text) : _format(format) {
    setText(std::move(text));
}

double SystemText::lineHeight() const {
    return std::round(fontOf(_format).lineHeight() * _format.size) + _format.leading;
}

double SystemText::baseline() const {
    return std::round(fontOf(_format).ascent() * _format.size);
}

std::u32string SystemText::characters() const {
    std::u32string characters =
        _colorTags ? parseColorTags(decodeUtf8(text()), _format.color).characters : decodeUtf8(text());
    SystemFont::markPictures(characters);
    return characters;
}

TextBlock::Measures SystemText::measure(std::u32string_view characters) const {
    const SystemFont::ShapedText& text = shaped(characters);
    // A glyph's advance is its first character's.
    Measures measures{.advances = std::vector<double>(characters.size()),
                      .levels = text.levels,
                      .continuesSymbol = symbolContinuations(characters)};
    for (const SystemFont::Glyph& glyph : text.glyphs)
        measures.advances[glyph.cluster] += glyph.advance * _format.size;
    shareLigatures(text.glyphs, measures.advances, measures.continuesSymbol);
    return measures;
}

const SystemFont::ShapedText& SystemText::shaped(std::u32string_view characters) const {
    SystemFont* font = &fontOf(_format);
    if (characters != _shapedCharacters || font != _shapedFont) {
        _shaped = font->shape(characters);
        _shapedCharacters = characters;
        _shapedFont = font;
    }
    return _shaped;
}

void SystemText::rasterize(double density) {
    const Layout& laidOut = layout();
    const std::vector<Color> colors =
        _colorTags ? parseColorTags(decodeUtf8(text()), _format.color).colors : std::vector<Color>();

    // Accents and slanted letters reach outside their line.
    const double margin = std::ceil(_format.size / 4);
    const double left = std::floor(std::ranges::min(laidOut.lines, {}, &Line::x).x);
    const Rect box = Rect{left, 0, laidOut.size.x + 1, laidOut.size.y}.inflated(margin, margin);
    const double scale = std::min(density * OVERSAMPLING, MAX_PICTURE_SIDE / std::max(box.width, box.height));
    const int size = std::max(1, int(std::lround(_format.size * scale)));

    auto bitmap = make<Bitmap>(int(std::ceil(box.width * scale)), int(std::ceil(box.height * scale)));
    const std::vector<Line>& lines = laidOut.lines;
    const std::vector<SystemFont::Glyph>& glyphs = shaped(laidOut.characters).glyphs;
    const std::vector<bool> startsGlyph = glyphStarts(glyphs, laidOut.characters.size());
    // The glyphs of a character stand together and start at the left of the characters that they draw, which
    // for a ligature written from the right is its last letter; those of a character that no line shows, a
    // space where the text wrapped, are not drawn.
    double pen = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const SystemFont::Glyph& glyph = glyphs[i];
        const std::size_t character = glyph.cluster;
        const auto line = std::ranges::upper_bound(lines, character, {}, &Line::begin) - 1;
        if (character >= line->end)
            continue;
        if (i == 0 || glyphs[i - 1].cluster != glyph.cluster) {
            std::size_t end = character + 1;
            while (end < line->end && !startsGlyph[end])
                ++end;
            pen = line->x + std::ranges::min(std::span(laidOut.offsets).subspan(character, end - character));
        }
        const double y = baseline() + double(line - lines.begin()) * lineHeight();
        if (laidOut.characters[character] > U' ')
            fontOf(_format).draw(
                *bitmap, glyph,
                (Point{pen + glyph.x * _format.size, y - glyph.y * _format.size} - box.topLeft()) * scale,
                size, character < colors.size() ? colors[character] : _format.color);
        pen += glyph.advance * _format.size;
    }
    _picture = Texture::fromBitmap(bitmap, scale);
    _pictureOrigin = box.topLeft();
    _density = density;
}

void SystemText::render(Painter& painter) {
    const double density = std::round(painter.pixelsPerUnit() / DENSITY_STEP) * DENSITY_STEP;
    if (!(density > 0) || localBounds().isEmpty())
        return;
    if (takePictureStale() || density != _density)
        rasterize(density);
    const Painter::Scope scope(painter);
    painter.snapToPixels();
    painter.drawPlaced(*_picture, Matrix::translation(_pictureOrigin.x, _pictureOrigin.y), COLOR_WHITE, 1,
                       Smoothing::Bilinear);
}

} // namespace velmora
