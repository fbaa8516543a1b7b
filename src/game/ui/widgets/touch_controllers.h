#pragma once

#include "display/display_object.h"

namespace velmora {

enum class ButtonState { Up, Down, Hover, Disabled };

/// What a `TouchButtonController` drives.
class IButtonView {
public:
    virtual ~IButtonView() = default;

    /// Called once for each change; `newTouch` is set for as long as a press lasts.
    virtual void setupState(ButtonState state, bool newTouch) = 0;
    virtual void click() = 0;
};

// A controller holds its zone and its view weakly. Keep it in a member, or attach it to the zone.

/// Turns the touches on a display object into the states and the click of a button.
class TouchButtonController : public Object {
public:
    TouchButtonController(DisplayObject* hitZone, WeakRef<IButtonView> view);
    void dispose() override;

    /// The new zone takes over the old one's touchable flag.
    void setHitZone(DisplayObject* zone);
    bool isEnabled() const { return _isEnabled; }
    void setEnabled(bool enabled);
    ButtonState currentState() const { return _currentState; }

private:
    void setCurrentState(ButtonState state);
    void onTouch(TouchEvent& event);
    void follow(const Touch& touch);
    void resetTouchState();

    WeakRef<DisplayObject> _zone;
    WeakRef<IButtonView> _view;
    ButtonState _currentState = ButtonState::Up;
    int _touchId = -1;
    bool _isEnabled = true;
};

/// Knows whether the mouse rests over a display object.
class TouchHoverContoller : public Object {
public:
    Signal<> signal_hoverChanger;

    explicit TouchHoverContoller(DisplayObject* hitZone);
    void dispose() override;

    bool hover() const { return _hover; }
    bool isEnabled() const { return _isEnabled; }
    void setEnabled(bool enabled);

private:
    void setHover(bool hover);
    void onTouch(TouchEvent& event);

    WeakRef<DisplayObject> _zone;
    bool _hover = false;
    bool _isEnabled = true;
};

/// Reports taps on a display object, and nothing else.
class TouchClickController : public Object {
public:
    Signal<> onClick;

    explicit TouchClickController(DisplayObject* object);
    /// A controller that lives as long as the object does: `attachTo(*tile).onClick.add(this, &X::on)`.
    static TouchClickController& attachTo(DisplayObject& object);
    void dispose() override;

private:
    void onTouch(TouchEvent& event);

    WeakRef<DisplayObject> _object;
    int _touchId = -1;
};

} // namespace velmora
