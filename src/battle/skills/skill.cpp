/*
 * Decides whether a skill may be cast now. Each condition is stored together with a subscription
 * to a signal that fires when it may have come true; the signal leads to checkConditions, which
 * tells the skill set, and canBeCasted tests the whole list. A range is one more such condition,
 * added when setRange first creates it. Several steps depend on the battle's rules version, so
 * older battles keep their own behaviour.
 */
#include "battle/skills/skill.h"

#include "battle/core/exception.h"
#include "battle/core/version.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/range.h"
#include "battle/engine/team.h"
#include "battle/skills/script.h"
#include "battle/skills/skill_cast.h"
#include "battle/skills/skill_set.h"
#include "battle/skills/target_resolver.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle {

namespace {
constexpr const char* RANGE_CONDITION = "rangeOccupied";
/// A skill mostly waits for its unit's actions, its skills and a target in range; a few wait for more.
constexpr std::size_t FIRST_CONDITIONS = 4;
} // namespace

SkillScript& scriptOf(const BattleSkillDescription& skill) {
    if (!skill.behaviorProvider) {
        throw Exception(ExceptionType::ArgumentError,
                        "the skill \"" + skill.behavior + "\" has no script bound");
    }
    return *skill.behaviorProvider;
}

double getSkillRange(int range, const BattleConfig& config) {
    return range == 0 ? 0 : range + config.skillRangeOffset;
}

Hero& Skill::hero() const {
    return *skillSet->hero;
}

void Skill::initCastConditions() {
    SkillScript& script = scriptOf(*desc);
    // Without applyCast there is nothing to cast, so such a skill gets no conditions and no
    // subscriptions here.
    if (!script.has.applyCast)
        return;

    Disabler& canCast = skillSet->canCast;
    // Added even when the script sets its own conditions, which replace only the ones further
    // down.
    addFlag(canCast, "canDoActions");
    if (script.has.initSkillConditions) {
        script.initSkillConditions(*this, hero());
        return;
    }
    addCondition(hero().canUseSkills);
    if (isAffectedBySilence())
        addCondition(hero().canUseMagic);
}

bool Skill::holds(const SkillCondition& condition) const {
    switch (condition.check) {
    case Check::flag: return condition.flag->isEnabled();
    case Check::range: return range->isOccupied();
    case Check::fullEnergy: return hero().fullEnergy();
    case Check::test: break;
    }
    // Reached only by Check::test, the one kind that carries a callable.
    return condition.test();
}

void Skill::addCondition(std::function<bool()> test, SignalBase& signal, std::string_view name) {
    appendCondition({Check::test, nullptr, std::move(test), name}, signal);
}

void Skill::addCondition(Disabler& flag) {
    addFlag(flag, flag.name);
}

void Skill::addFlag(Disabler& flag, std::string_view name) {
    appendCondition({Check::flag, &flag, {}, name}, flag.onEnable);
}

void Skill::appendCondition(SkillCondition condition, SignalBase& signal) {
    if (_conditions.capacity() == 0)
        _conditions.reserve(FIRST_CONDITIONS);
    _conditions.push_back(std::move(condition));
    signal.add({this, &Skill::checkConditions});
}

void Skill::addFullEnergyCondition() {
    appendCondition({Check::fullEnergy, nullptr, {}, "fullEnergy"}, hero().onEnergyFull);
}

// Tests the newest condition first and stops at the first that fails. An empty list holds, so a
// skill without conditions passes until it is disposed.
bool Skill::conditionsHold() const {
    return !_disposed && std::all_of(_conditions.rbegin(), _conditions.rend(),
                                     [this](const SkillCondition& condition) { return holds(condition); });
}

void Skill::checkConditions() {
    // From version 126 on, the skill set is told at every signal, even if other conditions still
    // fail; below that, only once all of them hold.
    if (Version::current() >= 126 || conditionsHold())
        skillSet->castAvailable(*this);
}

bool Skill::canBeCasted() const {
    return !skillSet->isInCast && conditionsHold();
}

bool Skill::isAffectedBySilence() const {
    // Only a physical prime action escapes silence, and not if its base is MP. A skill with no
    // prime action is affected.
    return !desc->prime || desc->prime->type != DamageType::PHYSICAL || desc->prime->base == Action::Base::MP;
}

void Skill::setRange(double radius) {
    if (std::isnan(radius)) {
        if (range)
            removeRange();
        return;
    }
    // Units further back reach further, so that a team does not pile up on one spot.
    if (desc->modifyRangeByTeamPosition) {
        // With a radius of 200 and an interval of 40, index 0 gets 150 and index 2 gets 150 + 20 =
        // 170. Callers must pass the unmodified radius, because feeding back the range's own would
        // scale it again.
        radius = radius * 0.75 + hero().getIndexInTeam() * hero().engine->config.inTeamHeroInterval * 0.25;
    }
    if (!range) {
        createRange(radius);
    } else if (range->getRadius() != radius) {
        range->setRadius(radius);
    }
}

void Skill::createRange(double radius) {
    if (Version::current() >= 112)
        range = skillSet->createSkillRange(radius);
    // Below version 112, or when the skill set supplies none, the skill makes its own range and
    // registers it with the hero's target selector, or with the enemy team if there is no
    // selector.
    if (!range) {
        range = &Context::make<PrimeRange>(hero().timeline, hero().body, radius);
        if (hero().targetSelector) {
            hero().targetSelector->addRange(*range);
        } else {
            hero().enemyTeam->addRange(*range);
        }
    }
    appendCondition({Check::range, nullptr, {}, RANGE_CONDITION}, range->onOccupied);
}

void Skill::removeRange() {
    range->dispose();
    const auto condition = std::ranges::find(_conditions, RANGE_CONDITION, &SkillCondition::name);
    if (condition == _conditions.end())
        return;
    // Filling the gap with the last condition changes the order of testing but not the outcome,
    // since all must hold.
    std::swap(*condition, _conditions.back());
    _conditions.pop_back();
}

bool Skill::movementNeeded() const {
    return range && !range->isOccupied();
}

void Skill::applyInitialBehavior() {
    const double radius = getSkillRange(desc->range, hero().engine->config);
    // The second test matters for negative data: a range of -20 with an offset of 50 still gives a
    // radius of 30.
    if (desc->range > 0 || radius > 0)
        setRange(radius);
    runInitCast();
}

void Skill::runInitCast() {
    SkillScript& script = scriptOf(*desc);
    if (script.has.initCast)
        script.initCast(SkillCast::create(this, hero()));
}

void Skill::dispose() {
    // From here on conditionsHold is false, whatever the single conditions say.
    _disposed = true;
    const Callback<> listener{this, &Skill::checkConditions};
    skillSet->canCast.onEnable.remove(listener);
    hero().onEnergyFull.remove(listener);
    hero().canUseSkills.onEnable.remove(listener);
    if (range)
        range->dispose();
}

std::string Skill::conditionsString() const {
    if (_disposed)
        return "none";
    std::string text;
    // Same order as conditionsHold, so the first "-" is the condition that stopped the cast, as in
    // "rangeOccupied+ canDoActions- ".
    for (auto condition = _conditions.rbegin(); condition != _conditions.rend(); ++condition) {
        text += condition->name;
        text += holds(*condition) ? "+ " : "- ";
    }
    return text;
}

void UltSkill::initCastConditions() {
    Skill::initCastConditions();
    // A script with its own conditions must add full energy itself if it wants it, through
    // addFullEnergyCondition.
    if (!scriptOf(*desc).has.initSkillConditions)
        addFullEnergyCondition();
}

bool UltSkill::canBeCasted() const {
    // The automatic cast needs everything the manual one does, and also waits for the current cast
    // to end.
    return skillSet->allyTeam->autoFight && skillSet->canCastManual.isEnabled() && !skillSet->isInCast &&
           canBeCastedManual();
}

bool UltSkill::canBeCastedManual() const {
    // A passive in the ultimate's slot would never spend its energy.
    return scriptOf(*desc).has.applyCast && conditionsHold();
}

} // namespace velmora::battle
