/*
 * Runs the root of the display tree. On each scheduler frame it advances the animations, tells the
 * enter-frame listeners, lets layout run and then refreshes the hover. Touches are announced by
 * signal_touchInput before the touch processor gets them, while the wheel bubbles up from whatever
 * is hit. A hold on presses is only recorded here: injectTouch does not check it, so whoever feeds
 * input has to ask holdsPresses.
 */
#include "display/stage.h"

#include "base/global.h"
#include "base/scheduler.h"
#include "display/touch_processor.h"
#include "display/tween.h"
#include "platform/application.h"

#include <algorithm>

namespace velmora {
namespace {

/// After a stall, animations jump ahead by no more than this.
constexpr double LONGEST_FRAME_SECONDS = 1;

// Weak, so that being current does not keep a stage alive.
struct CurrentStage {
    WeakRef<Stage> stage;
};

} // namespace

Stage* Stage::current() {
    return global<CurrentStage>().stage.get();
}

Stage::Stage() : _touches(std::make_unique<TouchProcessor>(*this)) {
    _stage = this;
}

Stage::~Stage() {
    forgetStage();
}

void Stage::construct() {
    global<CurrentStage>().stage = this;
    Scheduler::instance().signal_frame.add(this, &Stage::advanceTime);
    Application::instance().signal_deactivate.add(this, &Stage::cancelTouches);
}

void Stage::dispose() {
    Scheduler::instance().signal_frame.remove(this, &Stage::advanceTime);
    // Children leave the stage before they are disposed; Sprite::dispose alone would dispose them
    // in place.
    removeChildren(true);
    Sprite::dispose();
}

void Stage::setStageSize(int width, int height) {
    _stageWidth = width;
    _stageHeight = height;
}

void Stage::setViewport(int width, int height) {
    // A zero size would divide by zero below, and an unchanged one needs no new layout.
    if (width <= 0 || height <= 0 || (width == _viewportWidth && height == _viewportHeight))
        return;
    _viewportWidth = width;
    _viewportHeight = height;
    // One side keeps its design size and the other grows, in whole units rounded down. A viewport
    // of 1920 x 1080 gives a stage of 1137 x 640, and 1024 x 768 gives 1136 x 852.
    setStageSize(std::max(DESIGN_WIDTH, DESIGN_HEIGHT * width / height),
                 std::max(DESIGN_HEIGHT, DESIGN_WIDTH * height / width));
    signal_resize.dispatch();
}

Matrix Stage::viewportMatrix() const {
    if (_stageWidth <= 0 || _stageHeight <= 0)
        return {};
    // Each axis has its own scale, as the rounding makes them differ slightly: for 1920 x 1080
    // about 1.6887 across and 1.6875 down.
    return Matrix::scaling(double(_viewportWidth) / _stageWidth, double(_viewportHeight) / _stageHeight);
}

void Stage::injectTouch(int id, TouchPhase phase, Point position) {
    _pointerPosition = position;
    signal_touchInput.dispatch({id, phase, position.x, position.y});
    _touches->inject(id, phase, position);
}

void Stage::injectWheel(Point position, double deltaY, double deltaX) {
    WheelEvent event;
    event.position = position;
    event.deltaX = deltaX;
    event.deltaY = deltaY;
    if (DisplayObject* target = hitTest(position))
        target->bubble(event);
}

void Stage::holdPresses(int milliseconds) {
    // The later end wins, so a short hold never cuts a longer one. Held for 250 ms at 1000,
    // presses wait until 1250; if the next frame is shown at 1400, framePresented moves that to
    // 1650.
    _pressesHeldUntil = std::max(_pressesHeldUntil, Scheduler::instance().now() + milliseconds);
    _holdAfterFrameMs = std::max(_holdAfterFrameMs, milliseconds);
}

void Stage::framePresented() {
    // Taken once, so that later frames do not prolong the hold.
    if (const int milliseconds = std::exchange(_holdAfterFrameMs, 0); milliseconds > 0)
        _pressesHeldUntil = std::max(_pressesHeldUntil, Scheduler::instance().now() + milliseconds);
}

bool Stage::holdsPresses() const {
    return Scheduler::instance().now() < _pressesHeldUntil;
}

void Stage::endHover() {
    _touches->endHover();
}

void Stage::captureTouch(int id, DisplayObject* captor) {
    _touches->capture(id, captor);
}

void Stage::cancelTouches() {
    _touches->cancelAll();
}

bool Stage::wantsHandCursor() const {
    for (const DisplayObject* object = _touches->mouseTarget(); object; object = object->parent())
        if (object->useHandCursor())
            return true;
    return false;
}

void Stage::advanceTime(double seconds) {
    seconds = std::min(seconds, LONGEST_FRAME_SECONDS);
    // Shielded apart: an animation that throws on every frame must not keep the error window from its layout.
    Scheduler& scheduler = Scheduler::instance();
    scheduler.runTurn([seconds] { animationClock().advanceTime(seconds); });
    scheduler.runTurn([this, seconds] { dispatchEnterFrame(seconds); });
    scheduler.runTurn([this] { signal_beforeRender.dispatch(); });
    // Last, because animations and layout may have moved other objects under a mouse that stands
    // still.
    _touches->refreshHover();
}

void Stage::dispatchEnterFrame(double seconds) {
    // Collected before any listener runs, so that listeners may change the tree; what they add
    // waits for the next frame.
    _frameListeners.clear();
    collectFrameListeners(*this, _frameListeners);
    for (DisplayObject* object : _frameListeners)
        if (object->stage())
            object->signal_enterFrame.dispatch(seconds);
}

void Stage::collectFrameListeners(DisplayObject& object, std::vector<DisplayObject*>& listeners) {
    // A count of zero skips the whole branch, so large still parts of the tree cost nothing per
    // frame.
    if (object._frameListenersWithin == 0)
        return;
    if (object._listensToFrames && !object.signal_enterFrame.isEmpty())
        listeners.push_back(&object);
    if (const Sprite* sprite = object.asSprite())
        for (const auto& child : sprite->children())
            collectFrameListeners(*child, listeners);
}

DisplayObject* Stage::hitTestContent(Point point) {
    if (!Rect{0, 0, double(_stageWidth), double(_stageHeight)}.contains(point))
        return nullptr;
    DisplayObject* hit = Sprite::hitTestContent(point);
    return hit ? hit : this;
}

} // namespace velmora
