#pragma once

#include <cstdint>

namespace velmora {

/// A key, by meaning. Letters and digits are their upper-case ASCII code: `keyOf('V')`.
enum class Key {
    Unknown = 0,
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    /// Escape on a keyboard.
    Back = 27,
    Space = 32,
    Backquote = 96,
    Delete = 127,
    Left = 256,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

constexpr Key keyOf(char upperCaseLetterOrDigit) {
    return static_cast<Key>(upperCaseLetterOrDigit);
}

/// A key going down or up. A listener that handles it consumes it, and later listeners leave it alone.
struct KeyEvent {
    Key key = Key::Unknown;
    bool shift = false;
    bool control = false;
    bool consumed = false;

    void consume() { consumed = true; }
};

enum class TouchPhase {
    /// A mouse resting or moving with no button down.
    Hover,
    Began,
    Moved,
    /// A finger that is down and did not change, while another did.
    Stationary,
    Ended,
    /// The touch was taken away, by a drag or by the system: let go without acting on it.
    Cancelled,
};

/// The touch id of the mouse; fingers count from 1.
inline constexpr int MOUSE_TOUCH_ID = 0;

/// One change of the mouse or of a finger, in window pixels.
struct PointerInput {
    int id = MOUSE_TOUCH_ID;
    TouchPhase phase = TouchPhase::Hover;
    double x = 0;
    double y = 0;
};

/// A turn of the wheel in notches (positive is up or right), with the mouse position in window pixels.
struct WheelInput {
    double x = 0;
    double y = 0;
    double deltaX = 0;
    double deltaY = 0;
};

} // namespace velmora
