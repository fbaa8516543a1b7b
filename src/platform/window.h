#pragma once

#include "base/signal.h"
#include "platform/input.h"

#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace velmora {

/// There is no screen or no OpenGL ES 3; the message tells the user what is missing.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A window's size in the desktop's points.
struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};

/// What the window manager draws around a window (its title bar and edges), in the desktop's points.
struct WindowFrame {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const WindowFrame&) const = default;
};

/// The size at which a window asked for at `wanted` opens on a display whose usable area is `usable` (none
/// when unknown), in a frame of the window manager's: no larger than that area, frame and all, on either
/// side, so that its edges, and the buttons along them, stay on the screen.
WindowSize fitToDisplay(WindowSize wanted, WindowSize usable, WindowFrame frame = {});
/// The size at which the window opens: fitted as above, or, on a display where a whole multiple of `wanted`
/// takes no more than three quarters of the usable area, frame and all, the largest such multiple, so that
/// its words are as large to the eye as on a smaller screen, and its pictures fall on whole pixels.
WindowSize openingSize(WindowSize wanted, WindowSize usable, WindowFrame frame = {});

struct WindowOptions {
    std::string title;
    int width = 1136;
    int height = 640;
    /// Needs no screen: gives only an OpenGL context, for pictures drawn into memory.
    bool offscreen = false;
};

/// A rectangle of the window's pixels, whose rows count from the bottom, as OpenGL's do.
struct PixelArea {
    int x, y, width, height;
};

/// The one window, its OpenGL ES 3 context and the input that arrives in it.
class Window {
public:
    Signal<> signal_resize;
    Signal<const PointerInput&> signal_pointer;
    /// The second click of a double click, which is no press of its own (`signal_pointer` leaves it out).
    Signal<const PointerInput&> signal_doubleClick;
    Signal<> signal_pointerLeft;
    Signal<const WheelInput&> signal_wheel;
    Signal<KeyEvent&> signal_keyDown;
    Signal<KeyEvent&> signal_keyUp;
    /// Typed text, in UTF-8.
    Signal<const std::string&> signal_text;
    /// The event loop has run a frame and wants it drawn.
    Signal<> signal_paint;

    /// Throws WindowError.
    explicit Window(const WindowOptions& options);
    ~Window();

    /// Whether the process has a window that somebody can see.
    static bool isOnScreen();

    int pixelWidth() const;
    int pixelHeight() const;

    /// Whether the window fills its display in full screen; the system's flag alone may be stale.
    bool isFullScreen() const;
    void setFullScreen(bool fullScreen);
    void setHandCursor(bool hand);

    /// Waits up to the given time for input, then dispatches all that has arrived, here and on Application.
    void pumpEvents(int waitMilliseconds);
    /// Shows what was drawn.
    void present();
    /// Whether what is drawn into the window stays there, however many frames it shows, and can be shown a
    /// part at a time: a frame is then drawn into the window itself, only where it changed, and shown by
    /// `presentParts`. Otherwise each frame is presented whole, and the picture is lost at each, as it is for
    /// the frames of a window resized since its last `present`.
    bool keepsPicture() const;
    /// Shows these parts of what was drawn into a window that keeps its picture, as far as they lie in it: a
    /// frame drawn before the window learnt of its new size may reach past it.
    void presentParts(std::span<const PixelArea> parts);
    /// Counts a frame that drew nothing new: the window shows it already.
    void keepPicture();
    /// True once after the system may have lost the window's pixels (when it was opened, uncovered, restored
    /// or resized): a frame must then be presented even if it draws nothing new.
    bool takeLostPicture();

private:
    bool coversItsDisplay() const;

    struct Native;
    std::unique_ptr<Native> _native;
};

} // namespace velmora
