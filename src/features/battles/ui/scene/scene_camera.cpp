#include "features/battles/ui/scene/scene_camera.h"

#include "base/numbers.h"
#include "features/battles/ui/scene/hero_view.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

constexpr double FRAMED_WIDTH = 1120;
/// Left free beside the outermost figures.
constexpr double MARGIN = 110;
constexpr double WIDEST_ZOOM = 0.86;
constexpr double CLOSEST_ZOOM = 1.25;
constexpr double TRACKING_LAG = 0.9;

/// The share of the way that is covered in a step, by something that lags this many seconds.
double approach(double seconds, double lag) {
    return lag > 0 ? 1 - std::exp(-seconds / lag) : 1;
}

} // namespace

void BattleSceneCameraController::addHeroToTracking(HeroView& view) {
    removeHeroFromTracking(view);
    _tracked.emplace_back(&view);
}

void BattleSceneCameraController::removeHeroFromTracking(const HeroView& view) {
    std::erase_if(_tracked, [&](const Ref<HeroView>& each) { return each.get() == &view; });
}

void BattleSceneCameraController::setCurrentBattlePosition(double position, double leftBorder,
                                                           double rightBorder) {
    _battlePosition = position;
    _leftBorder = leftBorder;
    _rightBorder = rightBorder;
}

void BattleSceneCameraController::moveToPosition(double position, double seconds) {
    _moveFrom = _position;
    _moveTo = position;
    _moveTime = _moveLeft = seconds;
    _moving = true;
    _framing.reset();
}

void BattleSceneCameraController::zoomTo(double zoom, Point offset, double seconds) {
    _framing = {zoom, offset, seconds};
}

Matrix BattleSceneCameraController::cameraTransform() const {
    return Matrix::translation(_battlePosition - position() - CENTER.x, -_offset.y - CENTER.y)
        .scale(_zoom, _zoom)
        .translate(CENTER.x, CENTER.y);
}

void BattleSceneCameraController::advanceTime(double seconds) {
    if (_framing) {
        const double share = approach(seconds, _framing->seconds / 3);
        _zoom = std::lerp(_zoom, _framing->zoom, share);
        _offset = _offset + (_framing->offset - _offset) * share;
    }
    // Taken off exactly: a rest worked out as the step less what is free could be left at a few units of
    // the last digit, which a step as long as a slow machine's frame never takes away, so that the camera
    // waited for it, and the battle for the camera, for good.
    const double locked = std::min(seconds, _lockLeft);
    _lockLeft -= locked;
    const double free = seconds - locked;
    if (_lockLeft > 0)
        return;
    if (_moving)
        travel(free);
    else if (doTrackHeroes && !_framing)
        track(free);
}

void BattleSceneCameraController::travel(double seconds) {
    _moveLeft = std::max(0.0, _moveLeft - seconds);
    const double share = _moveLeft > 0 ? 1 - _moveLeft / _moveTime : 1;
    _position = std::lerp(_moveFrom, _moveTo, share * share * (3 - 2 * share));
    if (!_framing) {
        const double settled = approach(seconds, _moveTime / 5);
        _zoom = std::lerp(_zoom, 1.0, settled);
        _offset = _offset * (1 - settled);
    }
    if (_moveLeft == 0) {
        _moving = false;
        signal_travelComplete.dispatch();
    }
}

void BattleSceneCameraController::track(double seconds) {
    if (_tracked.empty())
        return;
    double left = _rightBorder, right = _leftBorder;
    for (const Ref<HeroView>& view : _tracked) {
        const double x = MathUtil::clamp(view->position.x, _leftBorder - MARGIN, _rightBorder + MARGIN);
        left = std::min(left, x - MARGIN * view->position.scale);
        right = std::max(right, x + MARGIN * view->position.scale);
    }
    const double share = approach(seconds, TRACKING_LAG);
    _position = std::lerp(_position, _battlePosition + (left + right) / 2 - CENTER.x, share);
    _zoom = std::lerp(_zoom, std::clamp(FRAMED_WIDTH / (right - left), WIDEST_ZOOM, CLOSEST_ZOOM), share);
}

void BattleScreenShakeController::shake(double intensity, double hits, double duration) {
    constexpr double SHORTEST = 0.3;
    // Any quicker, and a swing would fall between two frames.
    constexpr double MOST_A_SECOND = 12;
    if (intensity < strength())
        return;
    _intensity = intensity;
    _duration = _left = std::max(duration, SHORTEST);
    _swings = std::clamp(hits, 2.0, _duration * MOST_A_SECOND);
}

void BattleScreenShakeController::advanceTime(double seconds) {
    _left = std::max(0.0, _left - seconds);
}

Point BattleScreenShakeController::offset() const {
    if (_left == 0)
        return {};
    const double phase = (1 - _left / _duration) * _swings * 2 * PI;
    return Point{0.6 * std::sin(phase * 0.7), std::sin(phase)} * strength();
}

} // namespace velmora
