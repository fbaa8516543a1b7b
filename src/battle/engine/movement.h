#pragma once

#include "battle/core/signal.h"
#include "battle/core/timeline.h"

#include <vector>

namespace velmora::battle {

class Hero;
class PrimeRange;

/// A stretch of the battle axis that moves at a constant velocity.
class MovingBody {
public:
    static constexpr double INVALID_POSITION = -1e100;

    explicit MovingBody(double size) : size(size) {}

    /// Unlike writing the fields, these tell the ranges that watch the body.
    void setX(double value);
    void setSize(double value);

    double x = 0;
    double vx = 0;
    /// Half the width.
    double size;
    /// The unit whose body this is, once it has been loaded; null for other bodies.
    Hero* hero = nullptr;
    SignalNotifier<MovingBody&> onMove{"MovingBody.onMove"};
};

/// Moves the bodies just before each event, so that positions are exact whenever they are read.
class MovementManager : public IUpdateable {
public:
    void add(MovingBody& body) { _objects.push_back(&body); }
    void remove(MovingBody& body);
    bool has(const MovingBody& body) const;

    void update(const Timeline& timeline) override;
    /// Where the body is by the timeline's clock; changes nothing.
    double getCurrentPosition(const MovingBody& body, const Timeline& timeline) const {
        return body.x + body.vx * (timeline.time - oldTime);
    }

    /// The time up to which positions are current.
    double oldTime = 0;

private:
    std::vector<MovingBody*> _objects;
};

/// Walks a hero towards the nearest candidate of a range until the range is occupied.
class HeroMovement {
public:
    explicit HeroMovement(Hero& hero);

    /// Does not plan the walk anew; call the hero's `adjustToTarget` for that.
    void setRange(PrimeRange* range);
    PrimeRange* getRange() const { return _range; }

    void adjustToTarget();
    int getVisualDirection(bool ignoreDirectionLock) const;
    MovingBody* getNearest() const;

private:
    void onOccupiedRange();

    Hero& _hero;
    PrimeRange* _range = nullptr;
};

/// The integer by which distances are compared everywhere: the square, rounded.
int squaredDistance(double a, double b);

/// Units this far apart, about 4096, no longer count as anybody's nearest.
inline constexpr int MAX_SQUARED_DISTANCE = 16777215;

} // namespace velmora::battle
