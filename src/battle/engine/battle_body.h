#pragma once

#include "battle/core/scheduler.h"
#include "battle/engine/movement.h"

#include <cmath>
#include <string>

namespace velmora::battle {

class BattleEngine;

/// Something that stands or moves on the battle line: a unit, a projectile, or a script's own object.
///
/// Its body moves only once it has been added to the engine's `movement`.
class BattleBody : public BattleEntity {
public:
    BattleBody(BattleEngine& engine, double size);

    double position() const { return body.x(); }
    double distanceTo(double x) const { return std::abs(body.x() - x); }

    /// These two tell nobody; `body.setX` also tells the ranges and the view.
    double setPosition(double x) {
        body.placeQuietly(x);
        return x;
    }
    double setPositionInBoundaries(double x);

    void setVelocity(double value);
    /// Stands still instead if the move would cross a border of the field within the duration.
    void setVelocityInBoundaries(double value, double possibleDuration);
    virtual void stopMovement() { setVelocity(0); }
    /// Heads for the position, by default at the present speed, and calls back on arrival without stopping.
    void moveTill(double target, const Callback<>& onPositionReached = {}, double velocity = 0);

    virtual bool isAvailable() const { return true; }
    /// The facing that the rules use, 1 or -1. It is remembered, so a view must not ask.
    virtual int getCurrentDirection();
    virtual int getVisualDirection() const { return 0; }
    virtual double getVisualPosition() const;

    void dispose() override;
    virtual std::string toString() const;

    BattleEngine* engine;
    MovingBody body;
    bool isHero = false;
    int lastDirection = 0;
};

} // namespace velmora::battle
