#pragma once

#include "battle/view/proxies.h"

#include <vector>

namespace velmora {

/// Gives a body of the battle line its place across the field. The battle's context owns it.
class BattleBodyEntry : public battle::IBattleBodyProxy {
public:
    const battle::BattleBody& body;
    const battle::Team& team;

    /// Only figures make room for each other.
    const bool isFigure;

    BattleBodyEntry(const battle::BattleBody& body, const battle::Team& team, bool isFigure)
        : body(body), team(team), isFigure(isFigure) {}

    /// Where the body returns to when nothing pushes it. The first one also places it.
    void setYDefault(double y);
    double ySpeed() const { return _speed; }

    void setYTargetBody(const battle::BattleBody* target, double stiffness, double offset) override;
    void setYSpeed(double speed, double duration, double delay, double weight) override;
    void setYPosition(double y) override;
    void setYAllyCollisionIntensity(double intensity) override { _collisionIntensity = intensity; }
    void setMass(double mass) override { _mass = mass; }
    battle::ViewPosition getViewPosition() const override;

private:
    friend class BattleBodyStateSystem;

    bool takesRoom() const;

    double _y = 0;
    double _yDefault = 0;
    /// How far behind its place on the line the body is drawn.
    double _setback = 0;
    double _speed = 0;
    bool _placed = false;
    double _mass = 1;
    double _collisionIntensity = 1;

    const battle::BattleBody* _target = nullptr;
    double _targetStiffness = 0;
    double _targetOffset = 0;

    double _driftSpeed = 0;
    double _driftDelay = 0;
    double _driftTime = 0;
};

/// Moves bodies aside and back, so that allies who stand at one spot of the line do not hide each other.
class BattleBodyStateSystem {
public:
    battle::IBattleBodyProxy* addEntry(BattleBodyEntry& entry);
    /// Null for a body that is not shown.
    BattleBodyEntry* getBody(const battle::BattleBody& body) const;
    void advanceTime(double seconds);
    void clear() { _entries.clear(); }

private:
    void spreadAlongTheLine(double seconds);
    double wantedSpeed(const BattleBodyEntry& entry) const;
    double pushOfAllies(const BattleBodyEntry& entry) const;

    std::vector<BattleBodyEntry*> _entries;
};

} // namespace velmora
