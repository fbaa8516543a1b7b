/*
 * Draws a label's text through a renderer that is made on first use, either for a bitmap font or
 * for the system font. Label::draw passes the text, the format and the width limits to layOut and
 * takes the returned size as its measured size. Dropping the renderer is enough to switch kinds,
 * since the next draw makes one that suits the format of that moment.
 */
#include "controls/label.h"

#include "display/text/bitmap_font.h"
#include "display/text/text_block.h"

namespace velmora {
namespace {

constexpr double SHADOW_OFFSET = 2;
constexpr double SHADOW_ALPHA = 0.5;

Point fill(TextBlock& block, const std::string& text, const TextBox& box) {
    block.setText(text);
    block.setWordWrap(box.wordWrap);
    block.setMaxWidth(box.width.room());
    // Only a fixed width gives the lines a box to align in; a maximum alone just limits them.
    block.setBoxWidth(std::isnan(box.width.fixed) ? TextBlock::UNLIMITED : box.width.fixed);
    block.setTruncationText("...");
    return block.textSize();
}

} // namespace

BitmapTextFormat TextFormat::bitmapFormat() const {
    return {.font = font, .size = size, .color = color, .align = align};
}

SystemTextFormat TextFormat::systemFormat() const {
    SystemTextFormat format{.color = color, .align = align, .bold = bold};
    // An unset size must not overwrite the default that SystemTextFormat brings along.
    if (!std::isnan(size))
        format.size = size;
    return format;
}

BitmapFontTextRenderer::BitmapFontTextRenderer(bool shadow) {
    if (shadow) {
        // Added before the text, so that it is drawn beneath it.
        _shadow = add<BitmapText>();
        _shadow->setY(SHADOW_OFFSET);
        _shadow->setAlpha(SHADOW_ALPHA);
    }
    _text = add<BitmapText>();
}

Point BitmapFontTextRenderer::layOut(const std::string& text, const TextFormat& format, const TextBox& box) {
    BitmapTextFormat look = format.bitmapFormat();
    _text->setFormat(look);
    if (_shadow) {
        look.color = COLOR_BLACK;
        _shadow->setFormat(look);
        // The shadow gets the same text and box, so its lines break where those of the text do.
        // Its offset is not part of the returned size.
        fill(*_shadow, text, box);
    }
    return fill(*_text, text, box);
}

double BitmapFontTextRenderer::baseline() const {
    return _text->baseline();
}

bool BitmapFontTextRenderer::isTruncated() const {
    return _text->isTruncated();
}

SystemTextRenderer::SystemTextRenderer(bool colorTags) {
    _text = add<SystemText>();
    _text->setColorTags(colorTags);
}

Point SystemTextRenderer::layOut(const std::string& text, const TextFormat& format, const TextBox& box) {
    _text->setFormat(format.systemFormat());
    return fill(*_text, text, box);
}

double SystemTextRenderer::baseline() const {
    return _text->baseline();
}

bool SystemTextRenderer::isTruncated() const {
    return _text->isTruncated();
}

void Label::setTextFormat(TextFormat format) {
    // The negations compare only whether a font is present. Going from one bitmap font to another
    // keeps the renderer; going from a font to none replaces it.
    if (!format.font != !_format.font)
        resetTextRenderer();
    _format = std::move(format);
    invalidate(Invalid::Styles);
}

void Label::draw(Invalid) {
    // Kept apart from the label's size: with a fixed width of 100 and a widest line of 80,
    // textSize has 80 while the label is 100 wide.
    _textSize = renderer().layOut(rendererText(), _format, {limits().width, _wordWrap});
    setMeasuredSize(_textSize.x, _textSize.y);
}

DisplayObject* Label::hitTestContent(Point point) {
    return localBounds().contains(point) ? this : nullptr;
}

Ref<TextRenderer> Label::createTextRenderer() {
    if (_format.font)
        return make<BitmapFontTextRenderer>();
    return make<SystemTextRenderer>();
}

void Label::resetTextRenderer() {
    removeChild(std::exchange(_renderer, nullptr).get(), true);
    invalidate(Invalid::Styles);
}

Point Label::measureText(const std::string& text, double fontSize) {
    TextFormat format = _format;
    format.size = fontSize;
    // Measuring borrows the renderer that is on show and overwrites its text and format, so the
    // label has to be drawn again.
    invalidate(Invalid::Styles);
    return renderer().layOut(text, format, {});
}

TextRenderer& Label::renderer() {
    if (!_renderer) {
        _renderer = createTextRenderer();
        // Index 0 keeps the text below any other children of the label.
        addChildAt(_renderer, 0);
    }
    return *_renderer;
}

} // namespace velmora
