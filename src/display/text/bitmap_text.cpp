#include "display/image.h"
#include "display/text/bitmap_font.h"
#include "display/text/text_block.h"

#include <cmath>

namespace velmora {

double BitmapTextFormat::scale() const {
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

double BitmapText::advanceOf(char32_t character) const {
    const Glyph* glyph = glyphOf(character);
    return glyph ? glyph->xAdvance * _format.scale() : 0;
}

double BitmapText::kerningOf(char32_t previous, char32_t character) const {
    const Glyph* glyph = glyphOf(character);
    if (!glyph)
        return 0;
    return _format.letterSpacing + (_format.kerning ? glyph->kerningAfter(previous) * _format.scale() : 0);
}

const Glyph* BitmapText::glyphOf(char32_t character) const {
    return _format.font ? _format.font->glyph(character) : nullptr;
}

void BitmapText::placeGlyphs() {
    const Layout& text = layout();
    const double scale = _format.scale();
    _glyphs->reset();
    double y = 0;
    for (const Line& line : text.lines) {
        for (std::size_t i = line.begin; i < line.end; ++i)
            if (const Glyph* glyph = glyphOf(text.characters[i]))
                _glyphs->add(*glyph->texture, line.x + text.offsets[i] + glyph->xOffset * scale,
                             y + glyph->yOffset * scale, scale, _format.color);
        y += lineHeight();
    }
}

void BitmapText::render(Painter& painter) {
    if (takePictureStale())
        placeGlyphs();
    _glyphs->render(painter);
}

} // namespace velmora
