#include "features/debug/ui/global_keyboard.h"

#include "base/strings.h"
#include "controls/label.h"
#include "display/image.h"
#include "display/stage.h"
#include "game/config/game_context.h"
#include "platform/input.h"

#include <cmath>

namespace velmora {

namespace {

// One thin line flush with the corner, under the buttons that stand there (the town's heroes, the battle's
// speed, a tour's OK), which a panel of three lines covered.
constexpr double WIDTH = 260;
constexpr double HEIGHT = 12;
constexpr double MARGIN = 2;
/// How often the figures change.
constexpr double PERIOD = 0.5;

} // namespace

StatsOverlay::StatsOverlay() {
    setName("stats_overlay");
    // It only shows figures, and what it stands next to must still take taps.
    setTouchable(false);
    add<Quad>(WIDTH, HEIGHT, Color(0x101418))->setAlpha(0.8);
    _text = make<Label>();
    _text->setTextFormat({.size = 10, .color = 0x9FFFA0});
    _text->setX(MARGIN);
    _text->setY(-1);
    addChild(_text);
    signal_enterFrame.add(this, &StatsOverlay::onFrame);
}

void StatsOverlay::place(const Stage& stage) {
    setX(stage.stageWidth() - WIDTH);
    setY(stage.stageHeight() - HEIGHT);
}

void StatsOverlay::onFrame(double seconds) {
    _elapsed += seconds;
    ++_frames;
    if (_elapsed < PERIOD || !stage())
        return;
    const RenderStats& drawn = stage()->renderStats();
    _text->setText(concat(std::lround(_frames / _elapsed), " fps, ", std::lround(1000 * _elapsed / _frames),
                          " ms, ", drawn.drawCalls, " draws, ", drawn.quads, " quads, ",
                          drawn.textureBytes / (1024 * 1024), " MB of textures"));
    _elapsed = 0;
    _frames = 0;
}

void GlobalKeyboardController::init(Stage& stage) {
    _stage = &stage;
    _stage->signal_keyDown.add(this, &GlobalKeyboardController::onKeyDown);
    _overlay = make<StatsOverlay>();
    _stage->addChild(_overlay);
    _overlay->place(stage);
    _stage->signal_resize.add(this, [this] { _overlay->place(*_stage); });
    _overlay->setVisible(GameContext::instance().consoleEnabled);
}

void GlobalKeyboardController::dispose() {
    if (_overlay)
        _overlay->dispose();
    Object::dispose();
}

void GlobalKeyboardController::onKeyDown(KeyEvent& event) {
    if (event.consumed)
        return;
    if (event.key == Key::Backquote && event.control) {
        toggleOverlay();
        event.consume();
    } else if (event.key == keyOf('F') && event.control) {
        _stage->setFullScreen(true);
    } else if (event.key == Key::Backquote && !GameContext::instance().consoleEnabled) {
        toggleOverlay();
    }
}

void GlobalKeyboardController::toggleOverlay() {
    _overlay->setVisible(!_overlay->visible());
}

} // namespace velmora
