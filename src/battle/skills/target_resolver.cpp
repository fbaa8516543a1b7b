/*
 * Works out which heroes one hero may target and passes the bodies of those heroes to its ranges.
 * Locks, team changes and changes of availability all end in `resetActive`, `addActive` or
 * `removeActive`, which keep the ranges and `_active` in step and then let the owner adjust.
 * `_hasExplicitTargetsAvailable` tells which of two modes holds: only locked heroes, or the whole
 * target team. Apart from `canTarget`, the public operations on ranges and locks need
 * `setTargetTeam` to have run first, since they read the target team.
 */
#include "battle/skills/target_resolver.h"

#include "battle/engine/hero.h"
#include "battle/engine/range.h"
#include "battle/engine/team.h"
#include "battle/log/battle_log.h"

#include <algorithm>

namespace velmora::battle {

namespace {

template <class List, class T>
bool holds(const List& list, const T& item) {
    return std::ranges::find(list, &item) != list.end();
}

// Removes a single entry, so a hero that is locked twice stays locked once. `std::next` is needed
// because the base of a reverse iterator points one place past its element.
void eraseLast(std::vector<Hero*>& list, const Hero& hero) {
    const auto last = std::find(list.rbegin(), list.rend(), &hero);
    if (last != list.rend())
        list.erase(std::next(last).base());
}

bool isOpenTo(const Hero& attacker, const Hero& hero) {
    return &hero != &attacker && hero.isAvailable() && hero.canBeTargetedExplicitly.isEnabled();
}

std::string ownerName(const MovingBody& body) {
    return body.hero ? body.hero->toString() : "null";
}

} // namespace

bool TargetSelectResolver::mayTarget(const Hero& attacker, const Hero& hero) {
    return attacker.targetSelector ? attacker.targetSelector->canTarget(hero) : isOpenTo(attacker, hero);
}

// A hero that is open to attack passes if there are no locks, if it is locked itself, or if no
// locked hero of the target team can be targeted at the moment.
bool TargetSelectResolver::canTarget(const Hero& hero) const {
    return isOpenTo(_self, hero) &&
           (_explicitTargets.empty() || holds(_explicitTargets, hero) || !anyLockInForce());
}

// Looser than `canTarget`: it ignores `canBeTargetedExplicitly`, so a range may hold a body that
// cannot be picked as an explicit target.
bool TargetSelectResolver::isTargetable(const Hero& hero) const {
    return &hero != &_self && hero.isAvailable();
}

bool TargetSelectResolver::anyLockInForce() const {
    return std::ranges::any_of(_currentTeamExplicitTargets,
                               [this](const Hero* hero) { return isTargetable(*hero); });
}

RecycledVector<MovingBody*> TargetSelectResolver::targetableBodies(const std::vector<Hero*>& heroes) const {
    RecycledVector<MovingBody*> bodies;
    for (Hero* hero : heroes) {
        if (isTargetable(*hero))
            bodies.push_back(&hero->body);
    }
    return bodies;
}

// Leaves the old team before joining the new one, so only one team reports to this resolver. Locks
// on heroes of other teams stay in `_explicitTargets` and take effect if their team becomes the
// target.
void TargetSelectResolver::setTargetTeam(Team& team) {
    if (_targetTeam)
        _targetTeam->removeTargetSelector(*this);
    _targetTeam = &team;
    team.addTargetSelector(*this);

    _currentTeamExplicitTargets = team.heroes;
    std::erase_if(_currentTeamExplicitTargets,
                  [this](const Hero* hero) { return !holds(_explicitTargets, *hero); });
    _hasExplicitTargetsAvailable = anyLockInForce();
    resetActive(targetableBodies(_hasExplicitTargetsAvailable ? _currentTeamExplicitTargets : team.heroes));
}

// The new range gets the bodies that the current mode allows. `_active` needs no change, as only
// the set of ranges grew.
void TargetSelectResolver::addRange(RangeBase& range) {
    _ranges.push_back(&range);
    const auto& heroes = _hasExplicitTargetsAvailable ? _currentTeamExplicitTargets : _targetTeam->heroes;
    for (MovingBody* body : targetableBodies(heroes))
        range.addObject(*body);
}

void TargetSelectResolver::prioritizeTarget(Hero& hero) {
    // Read before the new lock is entered, as the hero would otherwise look locked already.
    const bool wasLocked = holds(_explicitTargets, hero);
    _explicitTargets.push_back(&hero);
    if (!holds(_targetTeam->heroes, hero))
        return;
    _currentTeamExplicitTargets.push_back(&hero);
    // A repeated lock changes no body, and a lock on a hero that cannot be targeted waits for
    // `heroIsAvailable`.
    if (wasLocked || !isTargetable(hero))
        return;

    // The first lock in force narrows the ranges to that one body; later ones add to it.
    if (_hasExplicitTargetsAvailable) {
        addActive(hero.body);
    } else {
        resetActive({&hero.body});
        _hasExplicitTargetsAvailable = true;
    }
}

void TargetSelectResolver::deprioritizeTarget(Hero& hero) {
    eraseLast(_explicitTargets, hero);
    if (!holds(_targetTeam->heroes, hero))
        return;
    eraseLast(_currentTeamExplicitTargets, hero);
    // Only the release of the hero's last lock changes anything for the ranges.
    if (isTargetable(hero) && !holds(_explicitTargets, hero) && _hasExplicitTargetsAvailable) {
        releaseLockedBody(hero);
    }
}

void TargetSelectResolver::releaseLockedBody(Hero& hero) {
    // Computed anew first: if another locked hero can still be targeted, just this body goes,
    // otherwise the whole team opens up.
    _hasExplicitTargetsAvailable = anyLockInForce();
    if (_hasExplicitTargetsAvailable) {
        removeActive(hero.body);
    } else {
        resetActive(targetableBodies(_targetTeam->heroes));
    }
}

void TargetSelectResolver::heroIsNotAvailable(Hero& hero) {
    if (&hero == &_self)
        return;
    if (holds(_currentTeamExplicitTargets, hero)) {
        releaseLockedBody(hero);
    } else if (!_hasExplicitTargetsAvailable) {
        // An unlocked hero is in the ranges only while no lock is in force, so otherwise there is
        // nothing to remove.
        removeActive(hero.body);
    }
}

void TargetSelectResolver::heroIsAvailable(Hero& hero) {
    if (&hero == &_self)
        return;
    const bool locked = holds(_currentTeamExplicitTargets, hero);
    // Equal means that the hero fits the current mode and simply joins. A locked hero that returns
    // while no lock was in force narrows everything to itself, and an unlocked one that returns
    // during a lock is ignored.
    if (locked == _hasExplicitTargetsAvailable) {
        addActive(hero.body);
    } else if (locked) {
        _hasExplicitTargetsAvailable = true;
        resetActive({&hero.body});
    }
}

void TargetSelectResolver::resetActive(RecycledVector<MovingBody*> bodies) {
    // The ranges read `bodies` before it is moved into `_active`, and the owner adjusts only once
    // both agree.
    for (std::size_t i = _ranges.size(); i-- > 0;)
        _ranges[i]->setTargets(bodies);
    _active = std::move(bodies);
    _self.adjustToTarget();
}

void TargetSelectResolver::addActive(MovingBody& body) {
    // Each body is entered at most once; a second attempt is logged and changes nothing.
    if (holds(_active, body)) {
        logInconsistency("add", body);
        return;
    }
    for (std::size_t i = _ranges.size(); i-- > 0;)
        _ranges[i]->addObject(body);
    _active.push_back(&body);
    _self.adjustToTarget();
}

void TargetSelectResolver::removeActive(MovingBody& body) {
    if (!holds(_active, body)) {
        logInconsistency("remove", body);
        return;
    }
    for (std::size_t i = _ranges.size(); i-- > 0;)
        _ranges[i]->removeObject(body);
    std::erase(_active, &body);
    _self.adjustToTarget();
}

// The text is put together only when logging is on. It lists the active owners from last to first,
// divided by commas.
void TargetSelectResolver::logInconsistency(const char* change, const MovingBody& body) const {
    if (!BattleLog::doLog())
        return;
    std::string text =
        std::string("inconsistent ") + change + " " + ownerName(body) + " in " + _self.toString() + " from ";
    for (auto held = _active.rbegin(); held != _active.rend(); ++held) {
        text += (held == _active.rbegin() ? "" : ",") + ownerName(**held);
    }
    BattleLog::logString(text);
}

} // namespace velmora::battle
