/*
 * Shared building blocks for skill scripts. The target pickers make a choice on a team's selector
 * and then step the cast to it, so the result is also left in the cast's target. Blows and shots
 * wrap the caller's callback and run it later, which is why callbacks and aims are captured by
 * value. The last part does whole-number bookkeeping for shields and for amounts paid out over
 * time.
 */
#include "battle/skills/idioms.h"

#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/skills/effect.h"
#include "battle/skills/skill_set.h"
#include "battle/skills/target_selector.h"

#include <algorithm>

namespace velmora::battle {

namespace {

Hero* targetOrStop(SkillCast& cast) {
    return cast.getNextTargetOrStop() ? cast.target : nullptr;
}

HitHandler endingAtFirstHit(const CastStep& onHit) {
    return [onHit](SkillCast& cast, ProjectileEntity& projectile) {
        onHit(cast);
        projectile.dispose();
    };
}

// Reschedules itself by address, so it has to outlive the call that starts it; inPortions
// therefore makes it in the battle's context and not on the stack.
struct PortionTicker {
    Effect& effect;
    ValueOverTime portions;
    double interval;
    Callback<const int&> onPortion;

    void tick() {
        // Tested before paying, so the tick after the last portion only ends the effect. With a
        // count of 0 the very first tick does.
        if (!portions.hasNext()) {
            effect.dispose();
            return;
        }
        onPortion(portions.next());
        effect.deferredActionIfNotDisposed(interval, {this, &PortionTicker::tick});
    }
};

} // namespace

// C++ leaves the order of operands and arguments open, so two draws in one expression could swap
// their results between builds.
int randomInt(int min, int max) {
    return Context::engine().randomSource(min, max);
}

Hero* nearestEnemyOrStop(SkillCast& cast) {
    cast.enemyTeam->nearest(cast, cast.caster().position());
    return targetOrStop(cast);
}

Hero* furthestEnemyOrStop(SkillCast& cast) {
    cast.enemyTeam->furthest(cast, cast.caster().position());
    return targetOrStop(cast);
}

Hero* randomEnemyOrStop(SkillCast& cast) {
    cast.enemyTeam->random(cast);
    return targetOrStop(cast);
}

Hero* weakestAllyOrStop(SkillCast& cast) {
    cast.allyTeam->minHpRelative(cast);
    return cast.getNextAllyOnceOrStop() ? cast.target : nullptr;
}

// A distance of 300 at velocity 600 with a timefix of 0.1 gives 0.6.
double flightTime(const SkillCast& cast, double position, double velocity, double timefix) {
    return cast.caster().distanceTo(position) / velocity + timefix;
}

void delayedBlow(SkillCast& cast, Hero& target, double delay,
                 const Callback<SkillCast&, const Aim&>& onLand) {
    // The position is recorded now, so that victimOf can tell on landing how far the hero has
    // moved.
    const Aim aim{&target, target.position()};
    cast.deferredUninterruptedAction(delay, [aim, onLand](SkillCast& self) { onLand(self, aim); });
}

Hero* victimOf(SkillCast& cast, const Aim& aim, double tolerance) {
    // Strictly closer: aimed at 400 with tolerance 50, a hero now at 450 is missed and the enemy
    // nearest to 400 is tried. That step can change the cast's target even when the result is
    // null.
    if (aim.hero->distanceTo(aim.position) < tolerance)
        return aim.hero;
    cast.enemyTeam->nearest(cast, aim.position);
    return cast.getNextTargetOnce() && cast.target->distanceTo(aim.position) < tolerance ? cast.target
                                                                                         : nullptr;
}

ProjectileEntity& shootClosest(SkillCast& cast, const CastStep& onHit) {
    return cast.projectile().closest(endingAtFirstHit(onHit));
}

ProjectileEntity& shootAt(SkillCast& cast, Hero& target, const CastStep& onHit) {
    return cast.projectile().singleTarget(target, endingAtFirstHit(onHit));
}

ProjectileEntity& shootThrough(SkillCast& cast, const CastStep& onHit) {
    return cast.projectile().straight([onHit](SkillCast& self, ProjectileEntity&) { onHit(self); });
}

void holdCaster(SkillCast& cast) {
    Hero& hero = cast.caster();
    cast.block(hero.skills->canCast, hero.canWalk, hero.canMove);
    hero.setVelocity(0);
}

void holdBearer(Effect& effect) {
    Hero& hero = *effect.target;
    effect.block(hero.canWalk);
    hero.adjustToTarget();
    effect.block(hero.canMove);
}

// With 30 hp against a result of 50, it absorbs 30, leaves 20 damage and 0 hp. The subtractions
// run in double, so they cannot overflow an int.
int AbsorbPool::absorb(DamageValue& damage) {
    const int absorbed = std::min(hp, damage.resultValue);
    damage.resultValue = toInt32(static_cast<double>(damage.resultValue) - absorbed);
    hp = toInt32(static_cast<double>(hp) - absorbed);
    return absorbed;
}

int ValueOverTime::next() {
    if (!hasNext())
        return 0;
    --_left;
    const int remainder = _total % _count;
    // Counts from 1, as _left is already lowered. A total of 11 in 4 portions has base 2 and
    // remainder 3, giving 3, 3, 3, 2; a total of -11 gives -3, -3, -3, -2.
    const int handedOut = _count - _left;
    return _total / _count + (handedOut <= std::abs(remainder) ? (remainder > 0 ? 1 : -1) : 0);
}

void inPortions(Effect& effect, ValueOverTime portions, double interval,
                const Callback<const int&>& onPortion) {
    Context::make<PortionTicker>(PortionTicker{effect, portions, interval, onPortion}).tick();
}

} // namespace velmora::battle
