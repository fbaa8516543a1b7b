#include "display/screen.h"

#include "display/bitmap.h"
#include "display/geometry.h"
#include "display/render/painter.h"
#include "display/render/renderer.h"
#include "display/stage.h"
#include "platform/window.h"

#include <cmath>

namespace velmora {

namespace {

RenderStats statsOf(const DrawList& list, const Renderer& renderer) {
    return {int(list.calls.size()), int(list.vertices.size() / 4), renderer.textureBytes()};
}

} // namespace

Screen::Screen(Window& window, Ref<Stage> stage)
    : _window(window),
      _stage(std::move(stage)),
      _painter(std::make_unique<Painter>()),
      _renderer(std::make_unique<Renderer>()) {}

Screen::~Screen() = default;

void Screen::construct() {
    _window.signal_resize.add(this, &Screen::onResize);
    _window.signal_pointer.add(this, &Screen::onPointer);
    _window.signal_doubleClick.add(this, [this](const PointerInput& input) {
        _stage->signal_doubleClick.dispatch(
            _stage->viewportMatrix().inverted().transform({input.x, input.y}));
    });
    _window.signal_pointerLeft.add(this, [this] { _stage->endHover(); });
    _window.signal_wheel.add(this, &Screen::onWheel);
    _window.signal_keyDown.add(this, [this](KeyEvent& event) { _stage->signal_keyDown.dispatch(event); });
    _window.signal_keyUp.add(this, [this](KeyEvent& event) { _stage->signal_keyUp.dispatch(event); });
    _window.signal_text.add(this,
                            [this](const std::string& text) { _stage->signal_textInput.dispatch(text); });
    _window.signal_paint.add(this, &Screen::onPaint);
    _fullScreen = _window.isFullScreen();
    _stage->setFullScreen(_fullScreen);
    onResize();
}

void Screen::onResize() {
    // The window manager may leave full screen by its own key: the stage learns of it, so that the next
    // request for full screen is seen as a change.
    if (const bool fullScreen = _window.isFullScreen(); fullScreen != _fullScreen) {
        _fullScreen = fullScreen;
        _stage->setFullScreen(fullScreen);
    }
    _stage->setViewport(_window.pixelWidth(), _window.pixelHeight());
}

void Screen::onPointer(const PointerInput& input) {
    const Point position = _stage->viewportMatrix().inverted().transform({input.x, input.y});
    // A held press leaves the mouse hovering, and the moves and the release of a press never begun go
    // unheard.
    if (input.phase == TouchPhase::Began && _stage->holdsPresses()) {
        if (input.id == MOUSE_TOUCH_ID)
            _stage->injectTouch(input.id, TouchPhase::Hover, position);
        return;
    }
    _stage->injectTouch(input.id, input.phase, position);
}

void Screen::onWheel(const WheelInput& input) {
    _stage->injectWheel(_stage->viewportMatrix().inverted().transform({input.x, input.y}), input.deltaY,
                        input.deltaX);
}

void Screen::onPaint() {
    if (std::exchange(_fullScreen, _stage->fullScreen()) != _stage->fullScreen())
        _window.setFullScreen(_fullScreen);
    _window.setHandCursor(_stage->wantsHandCursor());
    // A new device uploads every texture again, as after a real loss of the context.
    if (_stage->takeContextLoss()) {
        _renderer = std::make_unique<Renderer>();
        _stage->signal_contextCreated.dispatch();
    }

    const DrawList& list = _painter->paint(*_stage);
    // A frame of another size than the window's is one drawn before the stage learnt of a resize.
    const bool kept =
        _window.keepsPicture() && list.width == _window.pixelWidth() && list.height == _window.pixelHeight();
    // A frame that draws the same picture as the last one leaves the window as it stands.
    const std::vector<Rect> areas = _renderer->drawToWindow(list, _stage->color(), _window.takeLostPicture(),
                                                            kept ? WindowPicture::Kept : WindowPicture::Lost);
    _stage->setRenderStats(statsOf(list, *_renderer));
    if (areas.empty()) {
        _window.keepPicture();
    } else if (kept) {
        // The frame's rows run from the bottom of what was drawn, which is the list's size.
        std::vector<PixelArea> parts;
        for (const Rect& area : areas)
            parts.push_back(
                {int(area.x), list.height - int(area.bottom()), int(area.width), int(area.height)});
        _window.presentParts(parts);
    } else {
        _window.present();
    }
    _stage->framePresented();
}

Ref<Bitmap> drawStageToBitmap(Stage& stage) {
    Painter painter;
    Renderer renderer;
    const DrawList& list = painter.paint(stage);
    Ref<Bitmap> picture = renderer.drawToBitmap(list, stage.color());
    stage.setRenderStats(statsOf(list, renderer));
    return picture;
}

Ref<Bitmap> drawToBitmap(DisplayObject& object, double scale) {
    const Rect box = object.localBounds();
    const Matrix toPixels = Matrix::translation(-box.x, -box.y).scale(scale, scale);
    Painter painter;
    const DrawList& list = painter.paint(object, int(std::ceil(box.width * scale)),
                                         int(std::ceil(box.height * scale)), toPixels);
    return Renderer().drawToBitmap(list, std::nullopt);
}

} // namespace velmora
