/*
 * Turns the stage's viewport size and the device's safe-area insets into two areas in design
 * units, then sizes the stage to match. A resize, an invoke or an activation schedules `update`
 * after a short delay. `update` works in a fixed order, since the safe area is derived from
 * `_appArea` and `_appScale`, and dispatches `resize` last, when all values agree.
 */
#include "game/ui/screen_data.h"

#include "base/global.h"
#include "base/logger.h"
#include "base/numbers.h"
#include "base/scheduler.h"
#include "display/stage.h"
#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/device/device_data.h"
#include "platform/application.h"

namespace velmora {

namespace {

constexpr double DESIGN_RATIO = double{ScreenData::baseWidth} / ScreenData::baseHeight;
/// A device reports its new size and insets a moment after it says that they changed.
constexpr int UPDATE_DELAY_MS = 20;

std::array<double, 4> safeAreaInsets() {
    // Without a context the insets are zero, and the UI area then covers the whole surface.
    return core().context ? core().context->deviceData().getSafeArea() : std::array<double, 4>{};
}

} // namespace

void ScreenData::construct() {
    ensure(Stage::current(), "the screen's geometry needs a stage");
    Stage::current()->signal_resize.add(this, &ScreenData::scheduleUpdate);
    Application::instance().signal_invoke.add(this, &ScreenData::scheduleUpdate);
    Application::instance().signal_activate.add(this, &ScreenData::scheduleUpdate);
    update();
}

void ScreenData::scheduleUpdate() {
    Scheduler::instance().after(UPDATE_DELAY_MS, {this, &ScreenData::update});
}

void ScreenData::update() {
    Stage* stage = Stage::current();
    if (!stage || stage->viewportWidth() <= 0)
        return;
    _stageWidth = stage->viewportWidth();
    _stageHeight = stage->viewportHeight();

    // The design size always fits, and one side may grow beyond it: a 2400x1080 stage gives
    // 1422x640, a 1024x768 one gives 1136x852.
    _appArea.width = std::max(baseWidth, baseHeight * _stageWidth / _stageHeight);
    _appArea.height = std::max(baseHeight, baseWidth * _stageHeight / _stageWidth);
    _appArea.scale = static_cast<double>(_appArea.height) / baseHeight;
    _appScale = static_cast<double>(_appArea.height) / _stageHeight;

    const auto [left, right, top, bottom] = safeAreaInsets();
    _uiArea.width = toInt32(_appArea.width - (left + right) * _appScale);
    _uiArea.height = toInt32(_appArea.height - (top + bottom) * _appScale);
    const double width = _uiArea.width, height = _uiArea.height;
    // The side with less room decides: an area wider than 1136:640 is scaled by its height.
    _uiArea.scale = width / height > DESIGN_RATIO ? height / baseHeight : width / baseWidth;
    _uiArea.left = _uiArea.dx = toInt32(left * _appScale);
    _uiArea.top = _uiArea.dy = toInt32(top * _appScale);
    // Taken as remainders, so that margins and size add up exactly to the whole area despite
    // rounding.
    _uiArea.right = _appArea.width - _uiArea.width - _uiArea.dx;
    _uiArea.bottom = _appArea.height - _uiArea.height - _uiArea.dy;

    stage->setStageSize(_appArea.width, _appArea.height);
    resize.dispatch();
}

ScreenData& screenData() {
    return global<ScreenData>();
}

} // namespace velmora
