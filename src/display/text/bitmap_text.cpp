/*
 * Measures text with a bitmap font and draws it as a batch of quads. The font's lengths are
 * multiplied by the format's scale both in measure, which yields advances and kernings, and in
 * placeGlyphs, which turns the layout into quads, so the two must scale alike. Without a font,
 * glyph lookups give null and line metrics are zero, so nothing is placed.
 */
#include "display/image.h"
#include "display/text/bitmap_font.h"
#include "display/text/text_block.h"

#include <cmath>

namespace velmora {

double BitmapTextFormat::scale() const {
    // A NaN size stands for the font's own size. Size 24 with a font of size 16 gives 1.5.
    return font && !std::isnan(size) ? size / font->size() : 1;
}

BitmapText::BitmapText(BitmapTextFormat format, std::string text)
    : _format(std::move(format)), _glyphs(make<QuadBatch>()) {
    _glyphs->setSnapToPixels(true);
    setText(std::move(text));
}

void BitmapText::setFormat(BitmapTextFormat format) {
    _format = std::move(format);
    invalidate();
}

double BitmapText::lineHeight() const {
    return _format.font ? _format.font->lineHeight() * _format.scale() : 0;
}

double BitmapText::baseline() const {
    return _format.font ? _format.font->baseline() * _format.scale() : 0;
}

TextBlock::Measures BitmapText::measure(std::u32string_view characters) const {
    const double scale = _format.scale();
    // The spacing and kerning before a glyph that the font lacks, which is skipped, count for nothing.
    const auto kerningBefore = [&](std::size_t i) {
        const Glyph* glyph = glyphOf(characters[i]);
        if (!glyph)
            return 0.0;
        // Letter spacing is added unscaled, unlike kerning: spacing 2 and kerning -1 at scale 1.5
        // give 0.5. The index is at least 1 here, so a preceding character exists.
        return _format.letterSpacing + (_format.kerning ? glyph->kerningAfter(characters[i - 1]) * scale : 0);
    };
    Measures measures;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const Glyph* glyph = glyphOf(characters[i]);
        measures.advances.push_back(glyph ? glyph->xAdvance * scale : 0);
        // Entry i is the gap between characters i and i + 1, so the last one gets 0 and both lists
        // stay as long as the text.
        measures.kernings.push_back(i + 1 < characters.size() ? kerningBefore(i + 1) : 0);
    }
    return measures;
}

const Glyph* BitmapText::glyphOf(char32_t character) const {
    return _format.font ? _format.font->glyph(character) : nullptr;
}

void BitmapText::placeGlyphs() {
    const Layout& text = layout();
    const double scale = _format.scale();
    // Without this, the quads of the previous layout would stay in the batch.
    _glyphs->reset();
    double y = 0;
    for (const Line& line : text.lines) {
        for (std::size_t i = line.begin; i < line.end; ++i)
            if (const Glyph* glyph = glyphOf(text.characters[i]))
                _glyphs->add(*glyph->texture, line.x + text.offsets[i] + glyph->xOffset * scale,
                             y + glyph->yOffset * scale, scale, _format.color);
        // Lines without glyphs move the pen down too.
        y += lineHeight();
    }
}

void BitmapText::render(Painter& painter) {
    if (takePictureStale())
        placeGlyphs();
    _glyphs->render(painter);
}

} // namespace velmora
