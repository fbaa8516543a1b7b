/*
 * Shows a value as the place of a thumb on a track and turns one finger's touches back into
 * values. The touch handler follows that finger by its id: a press grabs the thumb or moves by a
 * page, later moves drag it, and a release ends the interaction. Range changes made by code
 * dispatch none of the bar's signals.
 */
#include "controls/scroll_bar.h"

#include <algorithm>

namespace velmora {
namespace {

/// Bars are drawn thinner than a finger.
constexpr double TOUCH_MARGIN = 10;

} // namespace

void ScrollBar::construct() {
    Control::construct();
    signal_touch.add(this, &ScrollBar::onTouch);
}

void ScrollBar::setSkins(Ref<DisplayObject> track, Ref<DisplayObject> thumb) {
    removeChildren(true);
    _track = std::move(track);
    _thumb = std::move(thumb);
    addChild(_track);
    addChild(_thumb);
    validateTree(*_track);
    validateTree(*_thumb);
    // Read before draw() first stretches the thumb, since this length is the floor in
    // thumbLength().
    _minThumbLength = along({_thumb->width(), _thumb->height()});
    invalidate(Invalid::Styles);
}

void ScrollBar::setRange(double value, double maximum, double page) {
    change(_maximum, maximum, Invalid::Data);
    change(_page, page, Invalid::Data);
    // std::clamp needs a maximum of at least 0.
    change(_value, std::clamp(value, 0.0, maximum), Invalid::Data);
}

void ScrollBar::draw(Invalid) {
    if (!_track)
        return setMeasuredSize(0, 0);
    setMeasuredSize(std::max(_track->width(), _thumb->width()), std::max(_track->height(), _thumb->height()));
    placeSkin(*_track, 0, length());
    placeSkin(*_thumb, thumbStart(), thumbLength());
    _thumb->setVisible(_maximum > 0);
}

DisplayObject* ScrollBar::hitTestContent(Point point) {
    const bool vertical = _direction == Direction::Vertical;
    // Widened only across the bar, so a touch past either end still misses.
    const Rect zone = localBounds().inflated(vertical ? TOUCH_MARGIN : 0, vertical ? 0 : TOUCH_MARGIN);
    return isEnabled() && _maximum > 0 && zone.contains(point) ? this : nullptr;
}

void ScrollBar::onRemovedFromStage() {
    Control::onRemovedFromStage();
    release();
}

double ScrollBar::thumbLength() const {
    // A page of 225 in a maximum of 900 gives a bar 400 long a thumb of 100, if the skin is no
    // longer than that. At value 450, thumbStart() is then 300 * 450 / 900 = 150.
    const double share = _maximum > 0 ? _page / _maximum : 1;
    return std::min(length(), std::max(_minThumbLength, length() * share));
}

double ScrollBar::thumbStart() const {
    return _maximum > 0 ? (length() - thumbLength()) * _value / _maximum : 0;
}

void ScrollBar::placeSkin(DisplayObject& skin, double start, double length) const {
    if (_direction == Direction::Vertical) {
        skin.setHeight(length);
        skin.setPosition((actualWidth() - skin.width()) / 2, start);
    } else {
        skin.setWidth(length);
        skin.setPosition(start, (actualHeight() - skin.height()) / 2);
    }
}

void ScrollBar::onTouch(TouchEvent& event) {
    const Touch* touch =
        _touchId < 0 ? event.getTouch(this, TouchPhase::Began) : event.getTouch(this, {}, _touchId);
    if (!touch)
        return;
    const double at = along(touch->location(this));
    const double travel = length() - thumbLength();
    if (touch->phase == TouchPhase::Began) {
        _touchId = touch->id;
        press(at);
    } else if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Cancelled) {
        release();
    } else if (!std::isnan(_grip) && travel > 0) {
        // The reverse of thumbStart(), with the grip keeping the same spot of the thumb under the
        // finger.
        moveTo((at - _grip) / travel * _maximum);
    }
}

void ScrollBar::press(double at) {
    signal_beginInteraction.dispatch();
    _grip = at - thumbStart();
    // A press beside the thumb moves one page towards the finger; the unset grip makes the rest of
    // that touch move nothing.
    if (_grip < 0 || _grip > thumbLength()) {
        moveTo(_value + (_grip < 0 ? -_page : _page));
        _grip = UNSET;
    }
}

void ScrollBar::release() {
    // Swapping the id first keeps a release without a held finger silent.
    if (std::exchange(_touchId, -1) >= 0)
        signal_endInteraction.dispatch();
}

void ScrollBar::moveTo(double value) {
    const double before = _value;
    setRange(value, _maximum, _page);
    if (_value != before)
        signal_change.dispatch();
}

} // namespace velmora
