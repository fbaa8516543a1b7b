#pragma once

#include "battle/core/recycled.h"
#include "battle/core/signal.h"
#include "battle/core/timeline.h"

#include <cassert>
#include <cstddef>
#include <vector>

namespace velmora::battle {

class Hero;
class MovementManager;
class PrimeRange;

/// A stretch of the battle axis that moves at a constant velocity.
class MovingBody {
public:
    static constexpr double INVALID_POSITION = -1e100;

    explicit MovingBody(double size) : size(size) {}

    /// Exact even while the body is parked.
    double x() const {
        catchUp();
        return _x;
    }
    /// As `x`, for a body that a live range holds, which is never parked, or one just caught up: ranges
    /// read positions at every move.
    double heldX() const {
        assert(!_parkedIn || _nextStep == stepsSoFar());
        return _x;
    }
    double vx() const { return _vx; }
    /// Brings a parked body to where it is now.
    void catchUp() const {
        if (_parkedIn)
            takeMissedSteps();
    }

    /// Unlike the quiet setters, these tell the ranges that watch the body.
    void setX(double value);
    void setSize(double value);
    void placeQuietly(double value);
    void setVxQuietly(double value);

    /// Half the width.
    double size;
    /// The unit whose body this is, once it has been loaded; null for other bodies.
    Hero* hero = nullptr;
    SignalNotifier<MovingBody&> onMove{"MovingBody.onMove"};

private:
    friend class MovementManager;
    friend class RangeBase;

    /// Takes the steps of the manager's clock that a parked body has missed, one by one as they came.
    void takeMissedSteps() const;
    std::size_t stepsSoFar() const;
    /// A range reads the body until it lets go or is disposed; the body is not parked while any does.
    void hold();
    void release() { --_holds; }

    mutable double _x = 0;
    double _vx = 0;
    int _holds = 0;
    /// Set while the body is parked: the manager, and the first of its steps not yet taken.
    MovementManager* _parkedIn = nullptr;
    mutable std::size_t _nextStep = 0;
};

/// Moves the bodies just before each event, so that positions are exact whenever they are read.
///
/// A battle's spent projectiles fly on to the end, since a range or a script may still look at them. They
/// are parked: each moves only when it is looked at, by the steps it missed, and the step of an event
/// costs nothing for them.
class MovementManager : public IUpdateable {
public:
    void add(MovingBody& body);
    void remove(MovingBody& body);
    bool has(const MovingBody& body) const;
    /// Parks a body that moves once a step and that no range holds; others stay as they are.
    void park(MovingBody& body);

    void update(const Timeline& timeline) override;
    /// Where the body is by the timeline's clock; changes nothing.
    double getCurrentPosition(const MovingBody& body, const Timeline& timeline) const {
        return body.x() + body.vx() * (timeline.time - oldTime);
    }

    /// The time up to which positions are current.
    double oldTime = 0;

private:
    friend class MovingBody;

    void unpark(MovingBody& body);

    std::vector<MovingBody*> _objects;
    std::size_t _parked = 0;
    /// The time that each step since the first parking moved the bodies by.
    RecycledVector<double> _steps;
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
