/*
 * Gives labels the format, size and place of a clip's text field, and lowers their font size until
 * the text fits. setNode keeps the clip and its font size. The fitting methods start from that
 * kept size, not from the one last drawn, so a short text after a long one grows back; drawAtSize
 * applies what they find without changing the kept size.
 */
#include "game/ui/text/clip_label.h"

#include "base/strings.h"
#include "clip/display/clip_display_node.h"
#include "clip/gui/gui_clip_utils.h"
#include "game/ui/theme/label_style.h"

namespace velmora {

ClipLabel::ClipLabel(bool autoSize, bool useBmTextRendererAnyway)
    : GameLabel(useBmTextRendererAnyway), _autoSize(autoSize) {
    setDrawing({.shadow = true});
}

void ClipLabel::setNode(const Node& node) {
    const ClipTextField* field = node.clip->textField();
    if (!field) {
        GuiClipUtils::reportMismatch(
            concat(typeName(), " has no TextFieldData for the asset with clip ", node.clip->className));
        return;
    }
    _clip = node.clip;
    _fontSize = toInt32(field->fontHeight);
    setTextFormat(LabelStyle::fromClipTextField(*field));
    setWordWrap(field->multiline);
    if (!_autoSize)
        takeFieldSize();
    updatePosition(node);
}

void ClipLabel::updatePosition(const Node& node) {
    placeOnTextField(*this, node);
}

double ClipLabel::assetWidth() const {
    return _clip ? _clip->bounds.width - 2 * TEXT_FIELD_GUTTER : 0;
}

double ClipLabel::assetHeight() const {
    return _clip ? _clip->bounds.height - 2 * TEXT_FIELD_GUTTER : 0;
}

void ClipLabel::setAutoSize(bool autoSize) {
    if (std::exchange(_autoSize, autoSize) == autoSize)
        return;
    if (autoSize)
        return setSize(UNSET, UNSET);
    // It stops following its text at the size that it has now, so that a layout around it stays as it is.
    validate();
    setSize(actualWidth(), actualHeight());
}

void ClipLabel::setFontSize(int size) {
    if (std::exchange(_fontSize, size) == size)
        return;
    drawAtSize(size);
    // The sample word makes the height that of one line whatever the label holds, even an empty
    // text.
    setHeight(measureText("SIZE", size).y);
}

void ClipLabel::resetSize() {
    if (_clip)
        drawAtSize(_clip->textField()->fontHeight);
}

void ClipLabel::adjustSizeToFitWidth(double width) {
    const Fit fit = shrinkToFit(width, 1);
    // A left-aligned text starts at the same place at any width, so its label may close around it;
    // other alignments need the full width to place the text in.
    setWidth(textFormat().align == TextAlign::Left ? UNSET : fit.width);
    drawAtSize(fit.size);
}

void ClipLabel::fitWidthNoSmallerThan(int smallest, double width) {
    // With a smallest size of 14, a text that still measures 120 at 14 in a width of 100 is cut.
    const Fit fit = shrinkToFit(width, smallest);
    // Held to the width, a line still too long is cut and ends in "...", as any label's.
    const bool cut = measureText(rendererText(), fit.size).x > fit.width;
    setWidth(cut || (!_autoSize && textFormat().align != TextAlign::Left) ? fit.width : UNSET);
    drawAtSize(fit.size);
}

void ClipLabel::fitHeightNoSmallerThan(int smallest) {
    int size = _fontSize;
    drawAtSize(size);
    // Where lines wrap depends on the font size, so each size is drawn and measured in turn;
    // drawAtSize validates, which keeps textSize current.
    while (size > smallest && textSize().y > assetHeight())
        drawAtSize(--size);
}

ClipLabel::Fit ClipLabel::shrinkToFit(double width, int smallest) {
    validate();
    // An earlier fit leaves a left-aligned label only as wide as its text, so the field is asked again.
    if (std::isnan(width))
        width = std::isnan(explicitWidth()) && !_autoSize && _clip ? textFieldWidth(*_clip) : actualWidth();

    const std::string shown = rendererText();
    int size = _fontSize;
    // From 20 with a smallest of 14, a text that first fits at 17 gives 17, and one that does not
    // fit gives 14. A label's own size already at or below the smallest is kept.
    while (size > smallest && measureText(shown, size).x > width)
        --size;
    return {width, size};
}

void ClipLabel::takeFieldSize() {
    setWidth(textFieldWidth(*_clip));
    if (!_clip->textField()->multiline)
        setHeight(_clip->bounds.height - TEXT_FIELD_GUTTER);
}

void ClipLabel::drawAtSize(double size) {
    TextFormat format = textFormat();
    format.size = size;
    setTextFormat(std::move(format));
    validate();
}

void GuiClipLabel::setNode(const Node& node) {
    _label->setSize(node.clip->bounds.width, node.clip->bounds.height);
    GuiClipObject::setNode(node);
}

double textFieldWidth(const Clip& clip) {
    const bool centred = clip.textField()->align == ClipTextField::ALIGN_CENTER;
    // A field 100 wide gives 96 when centred, which keeps the middle of the text on the middle of
    // the field, and 98 otherwise.
    return clip.bounds.width - (centred ? 2 : 1) * TEXT_FIELD_GUTTER;
}

void placeOnTextField(DisplayObject& view, const Node& node) {
    ClipDisplayNode::applyState(view, node.state);
    // The offset is added to the view's position, so the state has to be applied first. Bounds
    // that start at (10, 5) add (12, 7).
    view.setPosition(view.position() + node.clip->bounds.topLeft() +
                     Point{TEXT_FIELD_GUTTER, TEXT_FIELD_GUTTER});
}

} // namespace velmora
