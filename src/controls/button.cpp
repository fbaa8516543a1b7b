/*
 * Shows an icon and a label in a row and turns the end of a touch into a call of onReleased, which
 * a subclass has to supply. Changes invalidate the button, and draw later arranges the children
 * and reports the measured size. Check answers a release inside by flipping its state, and
 * showState passes that state's icon and text format back through the button.
 */
#include "controls/button.h"

#include "controls/layout_group.h"
#include "controls/scoped_flag.h"

namespace velmora {

void Button::construct() {
    Control::construct();
    // createLabel is virtual, so it is called here: a base constructor would not reach a
    // subclass's override.
    _label = createLabel();
    addChild(_label);
    setUseHandCursor(true);
    signal_touch.add(this, &Button::onTouch);
}

void Button::setIcon(Ref<DisplayObject> icon) {
    removeChild(_icon.get());
    _icon = std::move(icon);
    // Taking the label's index puts the icon just before it among the children. A null icon leaves
    // the label alone.
    if (_icon)
        addChildAt(_icon, getChildIndex(_label.get()));
    invalidate(Invalid::Styles);
}

void Button::draw(Invalid) {
    // Children that change size while they are arranged report to onChildLayoutChanged, which
    // would otherwise invalidate the button in the middle of its own draw.
    const ScopedFlag arranging(_isArranging);
    const LayoutBounds bounds = limits();
    _label->setMaxWidth(bounds.width.room() - _content.padding.left - _content.padding.right);

    const ContentSize content = arrangeChildren(*this, _content, bounds);
    setMeasuredSize(bounds.width.resolve(content.width), bounds.height.resolve(content.height));
}

DisplayObject* Button::hitTestContent(Point point) {
    return localBounds().contains(point) ? this : nullptr;
}

void Button::onChildLayoutChanged() {
    if (!_isArranging)
        invalidate(Invalid::Layout);
}

Ref<Label> Button::createLabel() {
    return make<Label>();
}

void Button::onTouch(TouchEvent& event) {
    if (const Touch* touch = event.getTouch(this, TouchPhase::Ended); touch && isEnabled())
        onReleased(isTouchOver(*touch, *this));
}

void Check::setSelected(bool selected) {
    // An unchanged value sends no signal. A change made from code sends one just as a tap does.
    if (std::exchange(_isSelected, selected) == selected)
        return;
    showState();
    signal_change.dispatch();
}

void Check::setIcons(Ref<DisplayObject> normal, Ref<DisplayObject> selected) {
    _normal.icon = std::move(normal);
    _selected.icon = std::move(selected);
    showState();
}

void Check::setLabelFormats(TextFormat normal, TextFormat selected) {
    _normal.format = std::move(normal);
    _selected.format = std::move(selected);
    showState();
}

void Check::onReleased(bool inside) {
    if (inside)
        setSelected(!_isSelected);
}

void Check::showState() {
    const Look& look = _isSelected ? _selected : _normal;
    setIcon(look.icon);
    labelControl().setTextFormat(look.format);
}

} // namespace velmora
