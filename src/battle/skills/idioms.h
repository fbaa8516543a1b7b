#pragma once

#include "base/numbers.h"
#include "battle/engine/projectile.h"
#include "battle/skills/skill_cast.h"

#include <utility>
#include <vector>

// The moves that many scripts share.

namespace velmora::battle {

struct DamageValue;

/// Every integer that a script derives from a skill's values: cut towards zero, 0 for no number.
inline int skillInt(double value) {
    return toInt32(value);
}

/// A draw from the battle's seeded source, both ends included. Never put two in one expression.
int randomInt(int min, int max);

/// Mixes the list with one draw for each place but the last.
template <class T>
void shuffle(std::vector<T>& list) {
    const int last = static_cast<int>(list.size()) - 1;
    for (int i = 0; i < last; ++i)
        std::swap(list[i], list[randomInt(i, last)]);
}

// One target or stop: selects it and steps to it, or stops the cast and gives null.

Hero* nearestEnemyOrStop(SkillCast& cast);
Hero* furthestEnemyOrStop(SkillCast& cast);
Hero* randomEnemyOrStop(SkillCast& cast);
/// By relative health; the caster counts.
Hero* weakestAllyOrStop(SkillCast& cast);

// The delayed blow: a missile that is only a picture, and a hit that is only a timer.

/// Whom a blow was aimed at, and where they stood then.
struct Aim {
    Hero* hero;
    double position;
};

/// How long a missile takes from the caster to the position.
double flightTime(const SkillCast& cast, double position, double velocity, double timefix = 0);
/// Aims at the hero where it stands and calls back after the delay, even if the cast has stopped.
void delayedBlow(SkillCast& cast, Hero& target, double delay, const Callback<SkillCast&, const Aim&>& onLand);
/// Who takes a blow: the hero aimed at if it is still closer than `tolerance` to the spot, dead or
/// alive; else the enemy nearest to the spot, which is selected, if that one is; else nobody.
Hero* victimOf(SkillCast& cast, const Aim& aim, double tolerance);

// The three kinds of shot. `onHit` runs with the hit hero as the cast's only target.

/// At the nearest enemy; ends at its first hit.
ProjectileEntity& shootClosest(SkillCast& cast, const CastStep& onHit);
/// At this hero alone.
ProjectileEntity& shootAt(SkillCast& cast, Hero& target, const CastStep& onHit);
/// Through every enemy in its way.
ProjectileEntity& shootThrough(SkillCast& cast, const CastStep& onHit);

// Holding a unit. For other flags or another order use `cast.block(...)` and `effect.block(...)`.

/// Until the cast stops: blocks `canCast`, `canWalk` and `canMove`, then stands the caster still.
void holdCaster(SkillCast& cast);
/// Until the effect ends: blocks `canWalk`, lets the bearer come to a stop, then blocks `canMove`.
void holdBearer(Effect& effect);

/// The hit points of a shield.
class AbsorbPool {
public:
    explicit AbsorbPool(int hp = 0) : hp(hp), maxHp(hp) {}

    /// Takes what it can of the damage's result and gives that amount.
    int absorb(DamageValue& damage);
    bool isEmpty() const { return hp <= 0; }
    double progress() const { return maxHp > 0 ? static_cast<double>(hp) / maxHp : 0; }

    int hp;
    int maxHp;
};

/// Splits a total into whole portions that add up to it, the larger ones first.
class ValueOverTime {
public:
    ValueOverTime(int total, int count) : _total(total), _count(count), _left(count) {}

    bool hasNext() const { return _left > 0; }
    /// 0 once all portions are out.
    int next();

private:
    int _total;
    int _count;
    int _left;
};

/// Hands out one portion now and one after each interval, and ends the effect one interval after the last.
void inPortions(Effect& effect, ValueOverTime portions, double interval,
                const Callback<const int&>& onPortion);

} // namespace velmora::battle
