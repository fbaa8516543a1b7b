#pragma once

#include "battle/core/recycled.h"

#include <vector>

namespace velmora::battle {

class Hero;
class MovingBody;
class RangeBase;
class Team;

/// Knows whom one hero may target, and keeps that hero's skill ranges supplied with their bodies.
///
/// While a hero that the owner is locked on can be targeted, nobody else can.
class TargetSelectResolver {
public:
    explicit TargetSelectResolver(Hero& self) : _self(self) {}

    /// `canTarget` for any attacker, including those of old battles that have no resolver.
    static bool mayTarget(const Hero& attacker, const Hero& hero);
    bool canTarget(const Hero& hero) const;

    /// Keeps the locks.
    void setTargetTeam(Team& team);
    Team* targetTeam() const { return _targetTeam; }
    void addRange(RangeBase& range);

    /// Sets and releases one lock; locks on the same hero add up.
    void prioritizeTarget(Hero& hero);
    void deprioritizeTarget(Hero& hero);
    const std::vector<Hero*>& explicitTargets() const { return _explicitTargets; }

    /// The target team reports its changes through these.
    void heroIsAvailable(Hero& hero);
    void heroIsNotAvailable(Hero& hero);

private:
    bool isTargetable(const Hero& hero) const;
    bool anyLockInForce() const;
    RecycledVector<MovingBody*> targetableBodies(const std::vector<Hero*>& heroes) const;
    /// A locked-on hero stopped counting: narrows the active bodies, or opens them to the whole team.
    void releaseLockedBody(Hero& hero);

    void resetActive(RecycledVector<MovingBody*> bodies);
    void addActive(MovingBody& body);
    void removeActive(MovingBody& body);
    void logInconsistency(const char* change, const MovingBody& body) const;

    Hero& _self;
    Team* _targetTeam = nullptr;
    std::vector<RangeBase*> _ranges;
    /// The bodies last handed to the ranges. Such lists are made whenever a range joins, by the thousand in
    /// a battle, so they take recycled room.
    RecycledVector<MovingBody*> _active;
    /// One entry per lock: all of them, and those on the target team.
    std::vector<Hero*> _explicitTargets;
    std::vector<Hero*> _currentTeamExplicitTargets;
    bool _hasExplicitTargetsAvailable = false;
};

} // namespace velmora::battle
