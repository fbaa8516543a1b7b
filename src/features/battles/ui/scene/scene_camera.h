#pragma once

#include "base/signal.h"
#include "display/geometry.h"

#include <optional>

namespace velmora {

class HeroView;

/// Travels from wave to wave, and in between frames the figures that it tracks.
///
/// Its positions lie on the road through all waves; the figures' are counted from the current battle's.
class BattleSceneCameraController : public Object {
public:
    /// The point of the scene that zooming leaves in place.
    static constexpr Point CENTER{500, 50};

    Signal<> signal_travelComplete;
    bool doTrackHeroes = false;

    void addHeroToTracking(HeroView& view);
    void removeHeroFromTracking(const HeroView& view);

    void setCurrentBattlePosition(double position, double leftBorder, double rightBorder);
    /// Holds it still; a move begins only after that.
    void lockForDuration(double seconds) { _lockLeft = seconds; }
    void moveToPosition(double position, double seconds);
    /// Takes over the zoom from the tracking until the next move, and looks aside by `offset`.
    void zoomTo(double zoom, Point offset, double seconds);

    bool inMotion() const { return _moving; }
    double motionTimeLeft() const { return _moving ? _lockLeft + _moveLeft : 0; }
    double position() const { return _position + _offset.x; }
    double zoom() const { return _zoom; }
    Matrix cameraTransform() const;

    void advanceTime(double seconds);

private:
    struct Framing {
        double zoom;
        Point offset;
        double seconds;
    };

    void travel(double seconds);
    void track(double seconds);

    std::vector<Ref<HeroView>> _tracked;
    double _battlePosition = 0;
    double _leftBorder = 0;
    double _rightBorder = 0;
    double _position = 0;
    double _zoom = 1;
    Point _offset;
    std::optional<Framing> _framing;
    double _lockLeft = 0;
    double _moveFrom = 0;
    double _moveTo = 0;
    double _moveTime = 0;
    double _moveLeft = 0;
    bool _moving = false;
};

/// Works out how far a shake throws the scene.
class BattleScreenShakeController : public Object {
public:
    /// A weaker shake does not cut a stronger one short.
    void shake(double intensity, double hits = 1, double duration = 0);
    void advanceTime(double seconds);
    Point offset() const;

private:
    double strength() const { return _left > 0 ? _intensity * _left / _duration : 0; }

    double _intensity = 0;
    double _swings = 0;
    double _duration = 0;
    double _left = 0;
};

} // namespace velmora
