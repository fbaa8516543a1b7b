/*
 * Fits plates and backgrounds to content whose size changes. Binding a node records the drawn
 * measures and subscribes to the content's resize signal; from then on each resize recomputes the
 * plate and the container, whose new size the surrounding layout can use. Setters validate at once
 * where callers may read the size straight afterwards.
 */
#include "game/ui/widgets/auto_size.h"

namespace velmora {

AutoSizeLabel::AutoSizeLabel(bool limitWidth)
    : GuiClipNestedContainer(make<LayoutGroup>()), _limitWidth(limitWidth) {}

void AutoSizeLabel::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    if (!bg)
        return;
    // The margins come from the drawn state: with a plate from 0 to 200 and a text at 20 that is
    // 150 wide, left is 20 and right is 200 - 20 - 150 = 30. A text 100 wide then gives a plate of
    // 150.
    const Rect plate = bg->graphics()->bounds();
    _padding = {.top = tf->y() - plate.y,
                .right = plate.right() - tf->x() - tf->assetWidth(),
                .bottom = plate.bottom() - tf->y() - tf->assetHeight(),
                .left = tf->x() - plate.x};
    container()->setSize(plate.right(), plate.bottom());
    if (_limitWidth) {
        tf->setMaxWidth(tf->assetWidth());
        tf->setWordWrap(true);
    }
    tf->signal_resize.add(this, &AutoSizeLabel::onTextResize);
}

void AutoSizeLabel::setText(std::string text) {
    if (text == _text)
        return;
    _text = text;
    tf->setText(std::move(text));
    // Measures now, so that the resize handler has fitted the plate before the caller goes on.
    tf->validate();
}

void AutoSizeLabel::onTextResize() {
    Scale9Image& plate = *bg->graphics();
    plate.setWidth(_padding.left + tf->width() + _padding.right);
    // Moves the plate by the distance between its wanted and its present left edge, since `x` need
    // not be that edge. With a text at 30, a margin of 10 and an edge at 25, `x` changes by 20 -
    // 25 = -5.
    plate.setX(plate.x() + tf->x() - _padding.left - plate.bounds().x);
    container()->setWidth(tf->x() + tf->width() + _padding.right);
    if (_limitWidth) {
        plate.setHeight(_padding.top + tf->height() + _padding.bottom);
        container()->setHeight(tf->y() + tf->height() + _padding.bottom);
    }
}

ClipLabeled::ClipLabeled() = default;

void ClipLabeled::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    guiClipLabel->signal_resize.add(this, [this] { announceResize(*graphics()); });
}

void ClipLabeled::setLabel(std::string text) {
    guiClipLabel->setText(std::move(text));
    guiClipLabel->validate();
}

void ClipLabeled::setIconVisible(bool visible) {
    static constexpr double INDENT_WITHOUT_ICON = 3;
    guiClip->graphics()->setVisible(visible);
    // The text moves up to where the icon was, leaving a small indent: with the default gap it
    // starts at 6 without the icon, and at 23 beside an icon 20 wide.
    guiClipLabel->setX(gap + (visible ? guiClip->graphics()->width() : INDENT_WITHOUT_ICON));
    announceResize(*graphics());
}

AutoSizePanel::AutoSizePanel() : GuiClipNestedContainer(make<LayoutGroup>()) {}

void AutoSizePanel::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    if (!bg)
        return;
    const Matrix& matrix = node.state.matrix;
    // The placed scale is turned into a size for the background, so the content itself is not
    // stretched. An axis scaled by exactly 1 follows the content; any other scale fixes it.
    container()->setScale(1);
    _width = bg->graphics()->width() * matrix.a;
    _height = bg->graphics()->height() * matrix.d;
    _horizontalAutoSize = matrix.a == 1;
    _verticalAutoSize = matrix.d == 1;
    _content->signal_resize.add(this, &AutoSizePanel::fit);
    container()->addChild(_content);
    fit();
}

void AutoSizePanel::setWidth(double width) {
    // Writing the width already stored returns here, and so leaves an axis that follows its
    // content following.
    if (std::exchange(_width, width) == width)
        return;
    _horizontalAutoSize = false;
    _content->setWidth(width);
    fit();
}

void AutoSizePanel::setHeight(double height) {
    if (std::exchange(_height, height) == height)
        return;
    _verticalAutoSize = false;
    _content->setHeight(height);
    fit();
}

void AutoSizePanel::fit() {
    _content->validate();
    const double width = _horizontalAutoSize ? _content->width() : _width;
    const double height = _verticalAutoSize ? _content->height() : _height;
    container()->setSize(width, height);
    if (bg)
        bg->graphics()->setSize(width, height);
}

} // namespace velmora
