/*
 * Plays a user's input into the current stage on the scheduler's time, and sets up the window,
 * font and stage that display tests use. Touches, keys and text are handed over in scheduler turns
 * that leave the clock alone, while `frames` and `wait` move it; the gestures alternate the two.
 * Drawing a picture opens the shared offscreen window first.
 */
#include "support/display/stage_fixture.h"

#include "base/scheduler.h"
#include "base/strings.h"
#include "display/bitmap.h"
#include "display/screen.h"
#include "display/stage.h"
#include "display/text/bitmap_font.h"
#include "display/texture.h"
#include "platform/window.h"
#include "support/paths.h"

#include <cmath>

namespace velmora::test {
namespace {

/// Lets an exception reach the test, where a real turn would only report it.
void inTurn(const std::function<void()>& code) {
    // Held outside the turn and thrown again only after `runTurn` has returned, so the turn itself
    // ends normally.
    std::exception_ptr error;
    Scheduler::instance().runTurn([&] {
        try {
            code();
        } catch (...) {
            error = std::current_exception();
        }
    });
    if (error)
        std::rethrow_exception(error);
}

struct FrameCounter : Object {
    int count = 0;
};

} // namespace

Window& offscreenWindow() {
    static Window window({.title = "Velmora", .offscreen = true});
    return window;
}

Ref<BitmapFont> makeBlockFont() {
    std::string xml = R"(<font><info face="block" size="20"/><common lineHeight="20" base="16"/><chars>)"
                      R"(<char id="32" xadvance="10"/>)";
    // `code` is an int, so the ids come out as numbers and characters such as `<` need no
    // escaping. The glyphs share one rectangle, which leaves two white pixels of the texture on
    // every side.
    for (int code = '!'; code <= '~'; ++code)
        xml += concat("<char id='", code, "' x='2' y='2' width='8' height='16' xoffset='1' xadvance='10'/>");
    xml += R"(</chars><kernings><kerning first="65" second="86" amount="-2"/></kernings></font>)";
    return make<BitmapFont>(Texture::fromColor(12, 20, 0xFFFFFFFF), xml);
}

Stage& StageDriver::stage() {
    if (!Stage::current())
        throw std::logic_error("There is no stage");
    return *Stage::current();
}

Point StageDriver::centerOf(const DisplayObject* object) {
    return object->getBounds(nullptr).center();
}

void StageDriver::frames(int count) {
    Scheduler& scheduler = Scheduler::instance();
    // Counts the frames that the scheduler signals and advances a millisecond at a time, so time
    // stops at the wanted frame instead of running past it.
    FrameCounter frames;
    scheduler.signal_frame.add(&frames, [&frames] { ++frames.count; });
    while (frames.count < count)
        scheduler.advance(1);
    // The listener refers to a local counter, so it must go before this returns.
    scheduler.signal_frame.removeAll(&frames);
}

void StageDriver::wait(double seconds) {
    Scheduler::instance().advance(std::llround(seconds * 1000));
}

void StageDriver::touch(TouchPhase phase, Point position, int id) {
    inTurn([&] { stage().injectTouch(id, phase, position); });
}

void StageDriver::wheel(Point position, double notchesUp) {
    inTurn([&] { stage().injectWheel(position, notchesUp); });
}

bool StageDriver::pressKey(KeyEvent key) {
    // Copied before the key-down is dispatched, so a listener that consumes the press does not
    // mark the release as consumed too.
    KeyEvent up = key;
    inTurn([&] { stage().signal_keyDown.dispatch(key); });
    inTurn([&] { stage().signal_keyUp.dispatch(up); });
    return key.consumed || up.consumed;
}

void StageDriver::typeText(const std::string& text) {
    inTurn([&] { stage().signal_textInput.dispatch(text); });
}

void StageDriver::tap(Point position) {
    // The frame between press and release lets code that works by frames see the finger down.
    press(position);
    frames();
    release(position);
    frames();
}

void StageDriver::doubleClick(Point position) {
    tap(position);
    inTurn([&] { stage().signal_doubleClick.dispatch(position); });
    frames();
}

void StageDriver::slide(Point from, Point to, double seconds) {
    press(from);
    // At 60 frames a second, 0.15 s would make 9 steps. There is at least one, so that even a
    // slide of no duration reaches its end.
    const int steps = std::max(1, int(std::lround(seconds * Scheduler::FRAME_RATE)));
    for (int step = 1; step <= steps; ++step) {
        frames();
        // Worked out from the start each time, not added up, so rounding does not build up and the
        // last step lands on `to`.
        moveTo(from + (to - from) * (double(step) / steps));
    }
}

void StageDriver::swipe(Point from, Point to, double seconds) {
    slide(from, to, seconds);
    // No time passes after the last move, so the release still has the slide's speed behind it.
    release(to);
}

void StageDriver::drag(Point from, Point to, double seconds) {
    slide(from, to, seconds);
    wait(0.3);
    release(to);
}

Ref<Bitmap> StageDriver::picture() {
    // The context must exist before anything is drawn. No frame is run here, so the signal is sent
    // by hand to let listeners update what they show.
    offscreenWindow();
    stage().signal_beforeRender.dispatch();
    return drawStageToBitmap(stage());
}

std::string StageDriver::savePicture(const std::string& name) {
    const std::string path = concat(screensDir(), "/", name, ".png");
    picture()->savePng(path);
    return path;
}

StageTest::StageTest() : _stage(make<Stage>()) {
    _stage->setViewport(Stage::DESIGN_WIDTH, Stage::DESIGN_HEIGHT);
}

StageTest::~StageTest() {
    // Ends the stage explicitly, so that this does not depend on whether something else still
    // holds a reference to it.
    _stage->dispose();
}

} // namespace velmora::test
