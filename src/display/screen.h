#pragma once

#include "base/object.h"
#include "platform/input.h"

#include <memory>

namespace velmora {

class Bitmap;
class DisplayObject;
class Painter;
class Renderer;
class Stage;
class Window;

/// Shows a stage in a window and feeds it the window's input. The window must outlive it.
class Screen : public Object {
public:
    Screen(Window& window, Ref<Stage> stage);
    ~Screen() override;

protected:
    /// Sets the stage's viewport, so that it has a size before its first frame.
    void construct() override;

private:
    void onResize();
    void onPointer(const PointerInput& input);
    void onWheel(const WheelInput& input);
    void onPaint();

    Window& _window;
    Ref<Stage> _stage;
    std::unique_ptr<Painter> _painter;
    std::unique_ptr<Renderer> _renderer;
    bool _fullScreen = false;
};

// These draw into memory and need the OpenGL context of a Window, which may be an offscreen one.

/// The stage as the window shows it, at the viewport's size.
Ref<Bitmap> drawStageToBitmap(Stage& stage);
/// The object's local bounds on a transparent ground, at `scale` pixels a unit.
Ref<Bitmap> drawToBitmap(DisplayObject& object, double scale = 1);

} // namespace velmora
