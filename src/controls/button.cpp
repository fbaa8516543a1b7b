#include "controls/button.h"

#include "controls/layout_group.h"
#include "controls/scoped_flag.h"

#include <algorithm>

namespace velmora {

void Button::construct() {
    Control::construct();
    _label = createLabel();
    addChild(_label);
    setUseHandCursor(true);
    signal_touch.add(this, &Button::onTouch);
}

void Button::dispose() {
    signal_triggered.clear();
    Control::dispose();
}

void Button::setDefaultSkin(Ref<DisplayObject> skin) {
    removeChild(_skin.get());
    _skin = std::move(skin);
    _skinSize = _skin ? Point{_skin->width(), _skin->height()} : Point{};
    if (_skin)
        addChildAt(_skin, 0);
    invalidate(Invalid::Styles);
}

void Button::setIcon(Ref<DisplayObject> icon) {
    removeChild(_icon.get());
    _icon = std::move(icon);
    if (_icon)
        addChildAt(_icon, getChildIndex(_label.get()));
    invalidate(Invalid::Styles);
}

void Button::draw(Invalid) {
    const ScopedFlag arranging(_isArranging);
    LayoutBounds bounds = limits();
    bounds.width.min = std::max(bounds.width.min, _skinSize.x);
    bounds.height.min = std::max(bounds.height.min, _skinSize.y);
    _label->setMaxWidth(bounds.width.room() - _content.padding.left - _content.padding.right);

    const ContentSize content = arrangeChildren(*this, _content, bounds, _skin.get());
    setMeasuredSize(bounds.width.resolve(content.width), bounds.height.resolve(content.height));
    if (_skin)
        _skin->setSize(actualWidth(), actualHeight());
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

void Button::onReleased(bool inside) {
    if (inside)
        signal_triggered.dispatch();
}

void Button::onTouch(TouchEvent& event) {
    if (const Touch* touch = event.getTouch(this, TouchPhase::Ended); touch && isEnabled())
        onReleased(isTouchOver(*touch, *this));
}

void Check::setSelected(bool selected) {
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
    Button::onReleased(inside);
}

void Check::showState() {
    const Look& look = _isSelected ? _selected : _normal;
    setIcon(look.icon);
    labelControl().setTextFormat(look.format);
}

} // namespace velmora
