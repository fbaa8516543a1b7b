#pragma once

#include "display/color.h"
#include "display/sprite.h"

#include <cstdint>
#include <utility>

namespace velmora {

class TouchProcessor;

/// What the last drawn frame cost.
struct RenderStats {
    int drawCalls = 0;
    int quads = 0;
    std::size_t textureBytes = 0;
};

/// The root of the display list. It runs on the scheduler's frames and needs no window: `Screen` feeds it
/// input and draws it.
class Stage : public Sprite {
public:
    static constexpr int DESIGN_WIDTH = 1136;
    static constexpr int DESIGN_HEIGHT = 640;

    /// The viewport changed. By then the stage size is the design size, stretched to the viewport's shape.
    Signal<> signal_resize;
    /// After the frame's animations and `signal_enterFrame`, before drawing: the time for layout.
    Signal<> signal_beforeRender;
    /// Every listener is called; skip an event that is already consumed.
    Signal<KeyEvent&> signal_keyDown;
    Signal<KeyEvent&> signal_keyUp;
    /// Each touch as it comes in, in stage coordinates, before any object sees it or can stop it.
    Signal<const PointerInput&> signal_touchInput;
    /// Typed text, in UTF-8.
    Signal<const std::string&> signal_textInput;
    /// Where the second click of a double click went, in stage coordinates. It is no touch: what the first
    /// click pressed is not pressed again.
    Signal<Point> signal_doubleClick;

    /// The stage that was made last; null when there is none.
    static Stage* current();

    Stage();
    ~Stage() override;
    void dispose() override;

    /// In design units; 0 until the viewport is set.
    int stageWidth() const { return _stageWidth; }
    int stageHeight() const { return _stageHeight; }
    void setStageSize(int width, int height);
    /// In window pixels.
    int viewportWidth() const { return _viewportWidth; }
    int viewportHeight() const { return _viewportHeight; }
    void setViewport(int width, int height);
    /// From design units to window pixels.
    Matrix viewportMatrix() const;

    Color color() const { return _color; }
    void setColor(Color color) { _color = color; }
    /// A wish, which the screen carries out.
    /// Asks the screen to drop everything it holds on the GPU, as a lost context would, for developers.
    void loseContext() { _contextLost = true; }
    /// From `loseContext` until the screen has made its new context.
    bool contextLost() const { return _contextLost; }
    bool takeContextLoss() { return std::exchange(_contextLost, false); }
    /// The screen has made a new context after a loss.
    Signal<> signal_contextCreated;
    bool fullScreen() const { return _fullScreen; }
    void setFullScreen(bool fullScreen) { _fullScreen = fullScreen; }
    const RenderStats& renderStats() const { return _renderStats; }
    void setRenderStats(const RenderStats& stats) { _renderStats = stats; }

    /// Delivers a touch at once, as if it came from the screen. The position is in stage coordinates.
    void injectTouch(int id, TouchPhase phase, Point position);
    void injectWheel(Point position, double deltaY, double deltaX = 0);
    /// Quicker than a player sees what has come on show and aims at it.
    static constexpr int UNSEEN_MS = 250;
    /// Presses from the screen are not taken for that long from now, and from the next frame that the screen
    /// shows (or as long as they already were): what has just come on show was not yet there to be aimed at,
    /// and on a slow machine its frame may come well after it was made. Touches injected here are always
    /// taken.
    void holdPresses(int milliseconds = UNSEEN_MS);
    bool holdsPresses() const;
    /// The screen has shown a frame: a hold asked for before it runs from now.
    void framePresented();
    /// Where the mouse or a finger was last.
    Point pointerPosition() const { return _pointerPosition; }
    /// The mouse left the window.
    void endHover();
    /// Gives a running touch to an ancestor of its target; those below the ancestor see it cancelled.
    void captureTouch(int id, DisplayObject* captor);
    void cancelTouches();
    /// Whether the mouse is over something that asks for the hand cursor.
    bool wantsHandCursor() const;

    /// One frame: the animation clock, `signal_enterFrame`, `signal_beforeRender`, then the hover.
    void advanceTime(double seconds);

protected:
    void construct() override;
    /// The stage itself is hit where nothing else is.
    DisplayObject* hitTestContent(Point point) override;

private:
    void dispatchEnterFrame(double seconds);
    static void collectFrameListeners(DisplayObject& object, std::vector<DisplayObject*>& listeners);

    std::unique_ptr<TouchProcessor> _touches;
    std::vector<DisplayObject*> _frameListeners;
    RenderStats _renderStats;
    Point _pointerPosition;
    int64_t _pressesHeldUntil = 0;
    /// What a hold asked for since the last frame shown still needs from the next one.
    int _holdAfterFrameMs = 0;
    int _stageWidth = 0, _stageHeight = 0;
    int _viewportWidth = 0, _viewportHeight = 0;
    Color _color = COLOR_BLACK;
    bool _fullScreen = false;
    bool _contextLost = false;
};

} // namespace velmora
