#pragma once

#include "base/object.h"
#include "display/geometry.h"
#include "platform/input.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
class Bitmap;
class BitmapFont;
class DisplayObject;
class Stage;
class Window;
} // namespace velmora

namespace velmora::test {

/// The process's one OpenGL context, opened at first need.
Window& offscreenWindow();

/// Every printable ASCII character as a white block, 8 by 16 with an advance of 10 (the space is empty).
/// Size and line height are 20, the baseline is 16, and "AV" is kerned by -2.
Ref<BitmapFont> makeBlockFont();

/// Plays the player's part on the current stage, on virtual time. Positions are stage coordinates.
class StageDriver {
public:
    /// The touch id of everything but `hover` and `wheel`.
    static constexpr int FINGER = 1;

    static Stage& stage();
    static Point centerOf(const DisplayObject* object);

    /// Runs that many frames, with the timers that come due.
    static void frames(int count = 1);
    static void wait(double seconds);

    // Each of these runs as a turn, as real input does, but no time passes.
    static void press(Point position) { touch(TouchPhase::Began, position); }
    static void moveTo(Point position) { touch(TouchPhase::Moved, position); }
    static void release(Point position) { touch(TouchPhase::Ended, position); }
    static void hover(Point position) { touch(TouchPhase::Hover, position, MOUSE_TOUCH_ID); }
    static void touch(TouchPhase phase, Point position, int id = FINGER);
    static void wheel(Point position, double notchesUp);
    /// Down and up; returns whether a listener consumed it.
    static bool pressKey(KeyEvent key);
    static bool pressKey(Key key) { return pressKey(KeyEvent{key}); }
    static void typeText(const std::string& text);

    /// Press, a frame, release, a frame.
    static void tap(Point position);
    static void tap(const DisplayObject* object) { tap(centerOf(object)); }
    /// A tap, and the second click that the window reports apart from the touches.
    static void doubleClick(Point position);
    /// Moves evenly, a step a frame, and lets go at speed.
    static void swipe(Point from, Point to, double seconds = 0.15);
    /// As `swipe`, but comes to rest before letting go.
    static void drag(Point from, Point to, double seconds = 0.3);

    /// Draws the stage as it stands.
    static Ref<Bitmap> picture();
    /// Writes the picture to `<name>.png` among the build's screens, and returns the path.
    static std::string savePicture(const std::string& name);

private:
    static void slide(Point from, Point to, double seconds);
};

/// A test with an empty stage of the design size. Only taking a picture needs OpenGL.
class StageTest : public testing::Test, protected StageDriver {
protected:
    StageTest();
    ~StageTest() override;

private:
    Ref<Stage> _stage;
};

} // namespace velmora::test
