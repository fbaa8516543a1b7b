#pragma once

#include "base/object.h"
#include "display/geometry.h"
#include "platform/input.h"

#include <optional>
#include <vector>

namespace velmora {

class DisplayObject;

/// The base of what travels through the display list. Derive a struct with the data that it carries, listen
/// with `object->on<MyEvent>().add(this, &X::handler)` and send it with `bubble`.
struct DisplayEvent {
    /// Where the event started.
    DisplayObject* target = nullptr;
    /// Whose listeners are being called.
    DisplayObject* currentTarget = nullptr;
    bool stopped = false;

    /// The current object's other listeners still hear the event; further objects do not.
    void stopPropagation() { stopped = true; }
};

/// A finger or the mouse. From its beginning to its end it belongs to the object that it began on.
struct Touch {
    int id = MOUSE_TOUCH_ID;
    TouchPhase phase = TouchPhase::Hover;
    /// In stage coordinates.
    Point position;
    /// Seconds, on the scheduler's clock.
    double timestamp = 0;
    Ref<DisplayObject> target;

    Point location(const DisplayObject* space) const;
    /// Whether the target is that object or lies inside it.
    bool isTouching(const DisplayObject* object) const;
};

/// Bubbles from the target of a touch that changed. An object that the mouse has just left gets one in
/// which none of the touches is its own.
struct TouchEvent : DisplayEvent {
    /// Every current touch, wherever it is.
    std::vector<Touch> touches;

    /// The first touch on the object or inside it, with that phase and id if given; null when there is none.
    const Touch* getTouch(const DisplayObject* object, std::optional<TouchPhase> phase = {},
                          int id = -1) const;
};

/// Bubbles from the object under the mouse.
struct WheelEvent : DisplayEvent {
    Point position;
    /// Notches; positive is up or right.
    double deltaX = 0;
    double deltaY = 0;
};

} // namespace velmora
