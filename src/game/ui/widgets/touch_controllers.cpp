/*
 * Three controllers turn the raw touch events of a display object into button states, a hover flag
 * or taps. The button and the tap controller remember the id of the touch that began on the zone
 * and follow only that one until it ends or is cancelled, with -1 for none. All three listen for
 * touches and for removal from the stage, which clears what they were tracking, and their
 * `dispose` takes both listeners off again.
 */
#include "game/ui/widgets/touch_controllers.h"

#include "controls/control.h"

namespace velmora {
namespace {

void stopListening(DisplayObject* zone, const Object* listener) {
    // Zones are held weakly, so the zone may be gone by the time its controller is disposed.
    if (zone) {
        zone->signal_touch.removeAll(listener);
        zone->signal_removedFromStage.removeAll(listener);
    }
}

} // namespace

TouchButtonController::TouchButtonController(DisplayObject* hitZone, WeakRef<IButtonView> view)
    : _view(view) {
    setHitZone(hitZone);
}

void TouchButtonController::dispose() {
    stopListening(_zone, this);
}

void TouchButtonController::setHitZone(DisplayObject* zone) {
    if (zone == _zone)
        return;
    if (_zone) {
        stopListening(_zone, this);
        zone->setTouchable(_zone->touchable());
    }
    _zone = zone;
    zone->setUseHandCursor(true);
    zone->signal_touch.add(this, &TouchButtonController::onTouch);
    zone->signal_removedFromStage.add(this, &TouchButtonController::resetTouchState);
}

void TouchButtonController::setEnabled(bool enabled) {
    if (std::exchange(_isEnabled, enabled) == enabled)
        return;
    if (_zone)
        _zone->setTouchable(enabled);
    // Runs after the flag has changed, since the flag decides between Up and Disabled. It also
    // forgets a press in progress, whose release then no longer clicks.
    resetTouchState();
}

void TouchButtonController::setCurrentState(ButtonState state) {
    // The state is stored even when the view is gone. The view's second argument is read from
    // `_touchId`, so callers must set or clear the id before they come here.
    if (std::exchange(_currentState, state) != state && _view)
        _view->setupState(state, _touchId >= 0);
}

void TouchButtonController::onTouch(TouchEvent& event) {
    if (!_isEnabled)
        return;
    // While one touch is followed, a second finger on the zone changes nothing.
    if (_touchId >= 0) {
        if (const Touch* touch = event.getTouch(_zone, {}, _touchId))
            follow(*touch);
    } else if (const Touch* touch = event.getTouch(_zone, TouchPhase::Began)) {
        // Set before the state, so that the view hears of Down as part of a press.
        _touchId = touch->id;
        setCurrentState(ButtonState::Down);
    } else {
        setCurrentState(event.getTouch(_zone, TouchPhase::Hover) ? ButtonState::Hover : ButtonState::Up);
    }
}

void TouchButtonController::follow(const Touch& touch) {
    if (touch.phase == TouchPhase::Moved) {
        // Sliding off the zone shows Up without ending the press; sliding back shows Down again,
        // and a release there still clicks.
        setCurrentState(isTouchOver(touch, *_zone) ? ButtonState::Down : ButtonState::Up);
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
        // Forgotten first, so that a click that throws does not leave the button waiting for this touch.
        _touchId = -1;
        // A cancelled touch, or one that ends outside the zone, resets the button without a click.
        if (touch.phase == TouchPhase::Ended && isTouchOver(touch, *_zone) && _view)
            _view->click();
        // Follows the click, so a button that its own click has disabled ends up Disabled rather
        // than Up.
        resetTouchState();
    }
}

void TouchButtonController::resetTouchState() {
    _touchId = -1;
    setCurrentState(_isEnabled ? ButtonState::Up : ButtonState::Disabled);
}

TouchHoverContoller::TouchHoverContoller(DisplayObject* hitZone) : _zone(hitZone) {
    hitZone->setUseHandCursor(true);
    hitZone->signal_touch.add(this, &TouchHoverContoller::onTouch);
    // An object that leaves the stage counts as no longer hovered, and listeners are told if it
    // was.
    hitZone->signal_removedFromStage.add(this, [this] { setHover(false); });
}

void TouchHoverContoller::dispose() {
    stopListening(_zone, this);
}

void TouchHoverContoller::setEnabled(bool enabled) {
    if (std::exchange(_isEnabled, enabled) == enabled)
        return;
    if (_zone)
        _zone->setTouchable(enabled);
    setHover(false);
}

void TouchHoverContoller::setHover(bool hover) {
    if (std::exchange(_hover, hover) != hover)
        signal_hoverChanger.dispatch();
}

void TouchHoverContoller::onTouch(TouchEvent& event) {
    // An event in which a touch begins leaves the flag as it was, so pressing the mouse does not
    // by itself end the hover. Any other event without a hovering touch clears it.
    if (_isEnabled && !event.getTouch(_zone, TouchPhase::Began))
        setHover(event.getTouch(_zone, TouchPhase::Hover) != nullptr);
}

TouchClickController::TouchClickController(DisplayObject* object) : _object(object) {
    object->signal_touch.add(this, &TouchClickController::onTouch);
    object->signal_removedFromStage.add(this, [this] { _touchId = -1; });
}

TouchClickController& TouchClickController::attachTo(DisplayObject& object) {
    const auto controller = make<TouchClickController>(&object);
    // The object now holds the controller, which keeps the returned reference valid after the
    // local one is gone.
    object.attach(controller);
    return *controller;
}

void TouchClickController::dispose() {
    onClick.clear();
    stopListening(_object, this);
}

void TouchClickController::onTouch(TouchEvent& event) {
    if (_touchId < 0) {
        if (const Touch* touch = event.getTouch(_object, TouchPhase::Began))
            _touchId = touch->id;
    } else if (const Touch* touch = event.getTouch(_object, TouchPhase::Ended, _touchId)) {
        // Cleared before the listeners run, so the controller is ready for the next tap whatever
        // they do.
        _touchId = -1;
        if (isTouchOver(*touch, *_object))
            onClick.dispatch();
    } else if (event.getTouch(_object, TouchPhase::Cancelled, _touchId)) {
        _touchId = -1;
    }
}

} // namespace velmora
