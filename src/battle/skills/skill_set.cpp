/*
 * Decides when a unit casts its skills and carries each cast through to its effect. The set waits
 * on the timeline for its next decision; `onTime` picks a skill, `castSkill` starts it, and
 * actions deferred on the current `SkillCast` later burn energy, set the cooldown and apply the
 * behavior. Planning rests on the `nextCastTime` of the skills in `active`, so code that changes
 * those times also has to plan the decision again. `isInCast` and `currentlyCasting` keep casts
 * from overlapping or nesting. `init` has to run before any cast, because it makes the first
 * `SkillCast`. Many steps depend on `Version::current()`, which decides their order and timing.
 */
#include "battle/skills/skill_set.h"

#include "battle/core/exception.h"
#include "battle/core/version.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/range.h"
#include "battle/engine/team.h"
#include "battle/log/battle_log.h"
#include "battle/skills/script.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_cast.h"
#include "battle/skills/target_resolver.h"
#include "battle/view/proxies.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle {

namespace {

constexpr double START_OFFSET_UNIT = 0.6;
constexpr double FIRST_AUTO_ATTACK_DELAY = 0.5;
constexpr double RETRY_DELAY = 0.3;
/// Far more than a wave has time for. Each cast is kept, so the timeline's own limit would come too late.
constexpr int MAX_CASTS = 10000;
/// A unit casts a few times at one instant at most. A loop that recasts without the clock moving keeps
/// every object that it makes in the timeline's near list, which each event then searches, so it must be
/// caught long before `MAX_CASTS`.
constexpr int MAX_CASTS_AT_ONE_INSTANT = 1000;
/// The clock may step back this little between two events of one instant.
constexpr double INSTANT = 1e-9;
constexpr double AFTER_ANIMATION = GlobalCooldownWatcher::cooldownAfterAnimation;

// Runs from the last skill to the first, so side effects happen in the reverse of the order in
// which `init` made the skills.
template <class Function>
void forEachBackwards(const std::vector<Skill*>& skills, Function function) {
    std::for_each(skills.rbegin(), skills.rend(), [&](Skill* skill) { function(*skill); });
}

template <class Test>
Skill* findLast(const std::vector<Skill*>& skills, Test test) {
    const auto found =
        std::find_if(skills.rbegin(), skills.rend(), [&](Skill* skill) { return test(*skill); });
    return found == skills.rend() ? nullptr : *found;
}

// An auto attack gets a fixed delay whatever its cooldown. Other skills use `cooldownInitial` if
// it is positive and otherwise wait a whole cooldown: with a cooldown of 8 and no initial value,
// the first cast falls due at 8 plus the unit's offset.
double firstCastDelay(const BattleSkillDescription& desc) {
    if (desc.tier == BattleSkillDescription::TIER_AUTO_ATTACK)
        return FIRST_AUTO_ATTACK_DELAY;
    return desc.cooldownInitial > 0 ? desc.cooldownInitial : desc.cooldown;
}

} // namespace

SkillSet::SkillSet(Hero& hero)
    : hero(&hero),
      allyTeam(hero.team),
      enemyTeam(hero.enemyTeam),
      _timeline(hero.timeline),
      _config(hero.engine->config) {
    // This only registers the set; its first decision time is planned at the end of `init`.
    _timeline.add(*this);
}

void SkillSet::init(const std::vector<BattleSkillDescription*>& descriptions) {
    // A cast without a skill, so that `replaceCast` always has something to interrupt and
    // replicate, even for the unit's first real cast.
    skillCast = &SkillCast::create(nullptr, *hero);
    const double offset = getInitialCooldownOffset();
    skills.reserve(descriptions.size());
    active.reserve(descriptions.size());
    for (BattleSkillDescription* desc : descriptions) {
        // If several descriptions allow a manual cast, each becomes an `UltSkill`, but `ult` keeps
        // the last one.
        if (desc->manualCastAvailable)
            ult = &Context::make<UltSkill>(*this, *desc);
        Skill& skill = desc->manualCastAvailable ? *ult : Context::make<Skill>(*this, *desc);
        skill.initCastConditions();
        skills.push_back(&skill);
        // A skill without a cooldown stays out of `active`, so `onTime` never picks it by waiting
        // time and no common cooldown holds it.
        if (desc->cooldown > 0) {
            skill.nextCastTime = firstCastDelay(*desc) + offset;
            active.push_back(&skill);
        }
    }
    castSpeed.onChange.add({this, &SkillSet::onCastSpeedChanged});
    allyTeam->onAutoFightEnabled.add({this, &SkillSet::manualCast});
    // Comes last because it reads the `nextCastTime` of every active skill. With no active skill
    // the result is infinity.
    _timeline.update(*this, findNextSkillTime());
}

// Units of direction 1 start at 0, 1.2, 2.4 and so on by their index; units of direction -1 get
// half a step more and start at 0.6, 1.8, 3.0. The two teams therefore interleave.
double SkillSet::getInitialCooldownOffset() const {
    return (2 * hero->getIndexInTeam() + (1 - allyTeam->direction) * 0.5) * START_OFFSET_UNIT;
}

void SkillSet::applyInitialBehavior() {
    if (Version::current() < 143) {
        forEachBackwards(skills, [](Skill& skill) { skill.applyInitialBehavior(); });
        return;
    }
    // Two separate passes: every skill has its range before the first `runInitCast`, so an init
    // cast can rely on the ranges of the other skills too.
    forEachBackwards(skills, [this](Skill& skill) {
        const double radius = getSkillRange(skill.desc->range, _config);
        if (radius > 0)
            skill.setRange(radius);
    });
    forEachBackwards(skills, [](Skill& skill) { skill.runInitCast(); });
}

void SkillSet::dispose() {
    time = INFINITY_TIME;
    _timeline.remove(*this);
    forEachBackwards(skills, [](Skill& skill) { skill.dispose(); });
}

Skill* SkillSet::getSkillByTier(int tier) const {
    return findLast(skills, [&](const Skill& skill) { return skill.desc->tier == tier; });
}

Skill* SkillSet::getSkillByBehavior(std::string_view behavior) const {
    return findLast(skills, [&](const Skill& skill) { return skill.desc->behavior == behavior; });
}

// Makes nothing: it only looks for a range that a skill holds already. The radius has to be
// exactly equal, without tolerance, and null means that no skill has such a range yet.
PrimeRange* SkillSet::createSkillRange(double radius) const {
    for (const Skill* skill : skills) {
        if (skill->range && skill->range->getRadius() == radius)
            return skill->range;
    }
    return nullptr;
}

void SkillSet::modifySkill(int tier, BattleSkillDescription& modifier) const {
    if (const Skill* skill = getSkillByTier(tier))
        scriptOf(*skill->desc).modify(modifier);
}

double SkillSet::findNextSkillTime() const {
    double next = INFINITY_TIME;
    for (const Skill* skill : active) {
        // Strictly later than now. A skill that is due but cannot be cast would otherwise keep
        // planning a decision for the present moment; such a skill gets its next chance from
        // `castAvailable` or from another skill's decision.
        if (skill->nextCastTime > now())
            next = std::min(next, skill->nextCastTime);
    }
    return next;
}

// Goes through the engine's cooldown watcher rather than straight to the timeline, since the
// watcher also takes the animation delay into account.
void SkillSet::replan(double animationDelay) {
    hero->engine->cooldownWatcher.update(*this, findNextSkillTime(), animationDelay);
}

// Among the skills that are due and castable, takes the one with the smallest `previousCastTime`.
// The walk goes backwards and the comparison is strict, so a tie goes to the later skill: with
// times 3, 1, 1 the third is chosen. `knownCastable` is spared a second `canBeCasted` call, and
// null means that every candidate is asked.
Skill* SkillSet::findLongestWaiting(const std::vector<Skill*>& candidates, const Skill* knownCastable) const {
    Skill* best = nullptr;
    forEachBackwards(candidates, [&](Skill& skill) {
        const double bestTime = best ? best->previousCastTime : INFINITY_TIME;
        if (skill.nextCastTime <= now() && skill.previousCastTime < bestTime &&
            (&skill == knownCastable || skill.canBeCasted())) {
            best = &skill;
        }
    });
    return best;
}

// Plans again even when there was nothing to cast; otherwise the set would have no next decision
// time.
void SkillSet::castAndReplan(Skill* skill) {
    if (skill)
        castSkill(*skill);
    replan(skill ? skill->desc->animationDelay : 0);
}

void SkillSet::onTime(Timeline& /*timeline*/) {
    // A ready ultimate goes first, however long the other skills have waited.
    castAndReplan(ult && ult->canBeCasted() ? ult : findLongestWaiting(active, nullptr));
}

// From 128 on, a call during a cast is dropped, because the end of that cast leads to a new
// decision anyway.
void SkillSet::castAvailable(Skill& toggled) {
    if (!toggled.canBeCasted() || (Version::current() >= 128 && isInCast))
        return;
    // A script's `applyCast` is running, and `castSkill` would throw if it were entered now, so
    // the decision is put off by a short delay.
    if (currentlyCasting) {
        _timeline.update(*this, now() + RETRY_DELAY);
    } else if (Version::current() >= 126) {
        // Only plans a decision for this instant. The cast then starts from the timeline and not
        // in the middle of the code that made the skill castable.
        _timeline.update(*this, now());
    } else {
        // Here the cast starts inside the caller, and the choice runs over `skills`, so skills
        // without a cooldown can be picked as well.
        castAndReplan(findLongestWaiting(skills, &toggled));
    }
}

// An index outside the list is ignored. Whether the skill can be cast is left to `castSkill`,
// which checks it.
void SkillSet::implicitlyCastAnySkill(int index) {
    if (index >= 0 && index < std::ssize(skills))
        castSkill(*skills[index]);
}

void SkillSet::stopCurrentSkillCast() const {
    skillCast->stop();
}

// A block on `canCastManual`, such as the one `startUltimate` sets, hides every manual skill,
// whatever its own state.
Skill* SkillSet::findManualSkill() const {
    if (!canCastManual.isEnabled())
        return nullptr;
    return findLast(skills, [](const Skill& skill) {
        return skill.desc->manualCastAvailable && skill.canBeCastedManual();
    });
}

// Also the handler for auto fight being switched on: an ultimate that is ready by then is cast at
// once.
void SkillSet::manualCast() {
    if (Skill* skill = findManualSkill())
        castSkill(*skill);
}

// Starts a cast: checks the limits, stops the hero, checks the skill again, sets the common
// cooldown, replaces the old cast and hands over to `startUltimate` or `startRegularSkill`. The
// behavior itself mostly follows later, in `skillCastApplyBehavior`.
void SkillSet::castSkill(Skill& skill) {
    if (currentlyCasting)
        throw Exception(ExceptionType::LogicalError, "error in invocation order");
    // A cast within `INSTANT` of the previous one raises the count; any other starts again at 1.
    // The counting comes before the castability check, so attempts that come to nothing count too,
    // and a loop of those is also caught.
    _castsAtInstant = std::abs(now() - _castInstant) <= INSTANT ? _castsAtInstant + 1 : 1;
    _castInstant = now();
    if (++_castCount > MAX_CASTS || _castsAtInstant > MAX_CASTS_AT_ONE_INSTANT) {
        throw Exception(ExceptionType::LogicalError, "infinite loop in battles: " + hero->toString() +
                                                         " keeps casting " + skill.desc->behavior);
    }
    const BattleSkillDescription& desc = *skill.desc;
    const bool isUltimate = desc.manualCastAvailable;
    const bool hasApplyStep = scriptOf(desc).has.applyCast;
    const int version = Version::current();

    hero->canWalk.block(this);
    hero->adjustToTarget();
    // Asked after the hero was stopped and adjusted, as that can change the answer. The way out
    // has to lift the walk block again, or the hero would stay rooted, and it leaves `isInCast`
    // and the cooldowns untouched.
    if (!(isUltimate ? skill.canBeCastedManual() : skill.canBeCasted())) {
        BattleLog::logString("cast interrupted by stoppage");
        hero->canWalk.unblock(this);
        replan(0);
        return;
    }

    isInCast = true;
    startGlobalCooldown(skill);
    // For this one behavior in these versions, `canCast` stays blocked from here to the end of the
    // method, so that replacing the old cast and running the scripts cannot set off another cast.
    const bool excludesOtherCasts = version >= 117 && version <= 125 && desc.behavior == "TitanEarthMeleeUlt";
    if (excludesOtherCasts)
        canCast.block(this);

    SkillCast& cast = replaceCast(skill);
    bool settled = false;
    if (isUltimate) {
        settled = startUltimate(cast, desc);
    } else {
        startRegularSkill(cast, skill);
    }

    // From 126 on, cost and cooldown are actions of the cast itself, unless an immediate ultimate
    // has settled both. With an animation delay of 1, the energy burns at 0.5 and the cooldown is
    // set at 0.1, or at 0 before version 128.
    if (version >= 126 && !settled) {
        if (isUltimate && hasApplyStep && cast.active) {
            cast.deferredAction(desc.animationDelay * 0.5, {this, &SkillSet::skillCastBurnEnergy});
        }
        cast.deferredAction(version >= 128 ? desc.animationDelay * 0.1 : 0,
                            {this, &SkillSet::skillCastSetCooldown});
    }

    // The script or a hook may have ended the cast during its start; no animation is shown then.
    if (cast.active && isUltimate)
        hero->viewProxy->ultAnimation(cast);
    if (cast.active && !isUltimate)
        hero->setAnimation(skillByTier(desc.tier));
    // Without an apply step `skillCastApplyBehavior` never runs, so the energy that it would grant
    // is given here.
    if (!hasApplyStep)
        hero->increaseEnergy(_config.energyPerAttack, &cast);
    if (excludesOtherCasts)
        canCast.unblock(this);
}

// Holds all active skills for a while after a cast starts. With a default cooldown of 1, a cast
// speed of 2 and an animation delay of 0.8, the hold is 0.5, but 0.9 from version 133 on, where it
// always outlasts the animation by at least 0.1.
void SkillSet::startGlobalCooldown(Skill& skill) {
    const BattleSkillDescription& desc = *skill.desc;
    const int version = Version::current();
    double globalCooldown = _config.defaultCastCooldown / castSpeed.value();
    if (version == 132)
        globalCooldown = std::min(globalCooldown, desc.animationDelay);
    if (version >= 133)
        globalCooldown = std::max(globalCooldown, desc.animationDelay + 0.1);
    addCommonCooldown(now() + globalCooldown);

    const double ownCooldown = desc.cooldown / castSpeed.value();
    // Follows the common cooldown because it overwrites the value set there, and only with a
    // longer one. From 126 on, `skillCastSetCooldown` or `skillCastHalfAnimation` does this
    // instead.
    if (version < 126 && desc.cooldown > 0 && ownCooldown > globalCooldown) {
        skill.nextCastTime = now() + ownCooldown;
    }
}

// `castSkill` has already locked the hero for the new cast. The unlock callback therefore has to
// come off the old cast before it is interrupted, or the interruption would undo that lock.
SkillCast& SkillSet::replaceCast(Skill& skill) {
    // Older versions let the old cast's stop unlock the hero for the new cast as well.
    if (Version::current() >= 126)
        skillCast->removeOnStop({this, &SkillSet::unlockHero});
    skillCast->interrupt();
    skillCast = &skillCast->replicate();
    skillCast->reset(skill, *this);
    return *skillCast;
}

// Starts the script, runs the hook, then either applies the behavior at this instant or defers it
// by the animation delay. The result matters only from 126 on, since `castSkill` does not schedule
// cost and cooldown for older versions.
bool SkillSet::startUltimate(SkillCast& cast, const BattleSkillDescription& desc) {
    SkillScript& script = scriptOf(desc);
    script.startCast(cast);
    hero->hooks.castSkill.run(cast);
    // Asked after both the script and the hook, since either may have ended the cast. With nothing
    // left to apply, no later step would unlock the hero.
    if (!script.has.applyCast || !cast.active) {
        unlockHero();
        return false;
    }

    const bool isModern = Version::current() >= 126;
    const bool immediate = allyTeam->immediateUltimates;
    if (immediate) {
        if (isModern) {
            skillCastHalfAnimation(cast);
        } else {
            skillCastBurnEnergy(cast);
        }
        cast.add({this, &SkillSet::skillCastApplyBehavior}, now());
        animationEndTime = now() + AFTER_ANIMATION;
        if (hero->engine->doNotInterruptTimeAdvancement) {
            BattleLog::heroUltImmediate(*hero);
        } else {
            BattleLog::heroUltImmediateInterrupting(*hero);
            _timeline.interruptTimeAdvancement();
        }
    } else {
        // Keeps the player from starting another ultimate during this animation; the block is held
        // in the name of the cast, not of the set.
        canCastManual.block(&cast);
        if (!isModern)
            cast.deferredAction(desc.animationDelay * 0.5, {this, &SkillSet::skillCastBurnEnergy});
        cast.deferredAction(desc.animationDelay, {this, &SkillSet::skillCastApplyBehavior});
        // Cast at 10 with a delay of 1.2, the behavior applies at 11.2 and the animation ends
        // `AFTER_ANIMATION` later.
        animationEndTime = now() + desc.animationDelay + AFTER_ANIMATION;
        BattleLog::heroUlt(*hero);
    }
    // A cast that is stopped before its behavior applies still has to free the hero.
    cast.addOnStop({this, &SkillSet::unlockHero});
    return immediate;
}

void SkillSet::startRegularSkill(SkillCast& cast, Skill& skill) {
    SkillScript& script = scriptOf(*skill.desc);
    const double animationDelay = skill.desc->animationDelay;
    // `findLongestWaiting` orders by this time, so the skill moves behind those that have waited
    // longer.
    skill.previousCastTime = now();
    script.startCast(cast);
    if (script.has.applyCast && cast.active) {
        cast.deferredAction(animationDelay, {this, &SkillSet::skillCastApplyBehavior});
        cast.addOnStop({this, &SkillSet::unlockHero});
    } else {
        unlockHero();
    }
    animationEndTime = now() + animationDelay + AFTER_ANIMATION;
    // For a regular skill the hook runs after the behavior is scheduled; `startUltimate` runs it
    // before.
    hero->hooks.castSkill.run(cast);
}

void SkillSet::skillCastBurnEnergy(SkillCast& cast) {
    hero->defaultUltEnergyDecrease(cast);
    // Older versions tell the hook afterwards and ignore its answer.
    if (Version::current() < 131)
        hero->hooks.burnUltEnergy.call(HeroStats::DEFAULT_MAX_ENERGY);
}

void SkillSet::skillCastSetCooldown(SkillCast& cast) {
    Skill& skill = *cast.unitSkill;
    const BattleSkillDescription& desc = *skill.desc;
    const bool runsLate = Version::current() >= 128;
    // From 128 on, this runs a tenth of the animation late, so that tenth is taken off. Cast at 20
    // with a cooldown of 10, an animation delay of 1 and a cast speed of 1, it runs at 20.1, adds
    // 9.9 and makes the skill due at 30.
    const double cooldown = runsLate ? desc.cooldown - desc.animationDelay * 0.1 : desc.cooldown;
    // A cooldown no longer than the default one is left to the common cooldown, which already
    // holds the skill.
    if (desc.cooldown > 0 && cooldown > _config.defaultCastCooldown) {
        skill.nextCastTime = now() + cooldown / castSpeed.value();
        replan(runsLate ? desc.animationDelay * 0.9 : desc.animationDelay);
    }
}

// Settles an immediate ultimate in one go: burns the energy and sets the cooldown as if half the
// animation had passed. At time 50, with a cooldown of 20, a delay of 2 and a cast speed of 1, the
// skill is due at 69.
void SkillSet::skillCastHalfAnimation(SkillCast& cast) {
    Skill& skill = *cast.unitSkill;
    const BattleSkillDescription& desc = *skill.desc;
    skillCastBurnEnergy(cast);
    if (desc.cooldown > 0 && desc.cooldown > _config.defaultCastCooldown) {
        skill.nextCastTime = now() + desc.cooldown / castSpeed.value() - desc.animationDelay * 0.5;
        replan(desc.animationDelay * 0.5);
    }
}

void SkillSet::skillCastApplyBehavior(SkillCast& cast) {
    if (currentlyCasting)
        throw Exception(ExceptionType::LogicalError, "SkillSet.applyBehavior double call");
    // While this is set, `castSkill` throws and `castAvailable` only plans a retry, so a script
    // cannot start a second cast of this unit from within its own.
    currentlyCasting = true;
    BattleLog::heroSkillCast(*hero, cast);
    scriptOf(*cast.skill).applyCast(cast);
    currentlyCasting = false;
    // Has to precede the energy gain and the check of the ultimate: from 128 on, `castAvailable`
    // ignores a skill that becomes ready while `isInCast` is still set.
    unlockHero();

    // The behavior may have cost the unit its own life; from 143 on, it then gains no energy.
    if (Version::current() >= 143 && hero->isDead())
        return;
    hero->increaseEnergy(_config.energyPerAttack, &cast);
    if (ult)
        ult->checkConditions();
}

void SkillSet::unlockHero() {
    isInCast = false;
    hero->canWalk.unblock(this);
}

// Stretches or shrinks the time that remains, not the whole cooldown. At 10, with a skill due at
// 16 and the speed going from 1 to 2, 6 remaining becomes 3 and the skill is due at 13.
void SkillSet::onCastSpeedChanged() {
    const double speed = castSpeed.value();
    // A speed of zero would divide by zero and an infinite one would make everything due now, so
    // the planned times stay as they are.
    if (speed == 0 || speed == std::numeric_limits<double>::infinity())
        return;
    const auto rescale = [&](double planned) {
        return Timeline::roundTime(now() + (planned - now()) / speed * castSpeed.previousValue());
    };
    for (Skill* skill : active)
        skill->nextCastTime = rescale(skill->nextCastTime);
    // The decision time scales by the same factor, so it still meets the skill it was planned for.
    _timeline.update(*this, rescale(time));
}

void SkillSet::changeTargetTeam(Team& team) {
    // A target selector supplies the ranges by itself. Without one, each range is moved by hand
    // from the old team to the new, which is why `enemyTeam` may change only after the loop.
    if (hero->targetSelector) {
        hero->targetSelector->setTargetTeam(team);
    } else {
        forEachBackwards(skills, [&](const Skill& skill) {
            if (!skill.range)
                return;
            enemyTeam->removeRange(*skill.range);
            team.addRange(*skill.range);
        });
    }
    enemyTeam = &team;
}

void SkillSet::tweakCooldowns(double delta) {
    for (Skill* skill : active)
        skill->nextCastTime += delta;
    // Only a decision that still lies ahead moves; one that is due now stays where it is.
    if (time > now())
        _timeline.update(*this, time + delta);
}

// Can only postpone: with a limit of 10, a skill due at 9 moves to 10 and one due at 12 stays.
void SkillSet::addCommonCooldown(double until) {
    for (Skill* skill : active)
        skill->nextCastTime = std::max(skill->nextCastTime, until);
}

} // namespace velmora::battle
