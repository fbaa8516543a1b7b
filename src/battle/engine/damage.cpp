/*
 * Resolves a damage value step by step into a loss of hp. `dealDamage` rolls for a miss or dodge
 * if the damage is physical and has an attacker, reduces the value by defences and elements,
 * multiplies a critical hit, calls the target's `beforeTakeDamage` and hands what is left to
 * `apply`. The steps rewrite `resultValue` as a whole number, so their order affects the result.
 * The rolls share the engine's one random source, so adding or dropping one can shift those that
 * follow.
 */
#include "battle/engine/damage.h"

#include "base/numbers.h"
#include "battle/core/exception.h"
#include "battle/core/version.h"
#include "battle/data/hero_description.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/team.h"
#include "battle/log/battle_log.h"
#include "battle/skills/skill_cast.h"

#include <algorithm>

namespace velmora::battle {

namespace {

/// The defence that halves a damage.
constexpr double HALVING_ARMOR = 3000;
constexpr double HALVING_ELEMENT_ARMOR = 300000;
constexpr int MAX_NESTING = 200;

// A defence of 9000 against a halving value of 3000 divides by 1 + 3, so 1000 becomes 250. A
// negative defence counts as 0, so penetration beyond the armor adds no damage.
void reduce(DamageValue& damage, double defence, double halving) {
    damage.resultValue = toInt32(damage.resultValue / (1 + std::max(defence, 0.0) / halving));
}

/// Element stats lose their power against a unit of a higher level.
double levelFactor(int ownLevel, int opponentLevel) {
    // A unit of level 50 facing one of level 60 has a lead of 10 against it and keeps 10 / 20,
    // half of its element stat. An equal or lower opponent leaves the stat whole.
    const double lead = static_cast<double>(opponentLevel) - ownLevel;
    return lead > 0 ? 10 / (10 + lead) : 1;
}

void applyElementArmor(DamageValue& damage, std::string_view attackElement, int attackLevel) {
    const Hero& target = *damage.currentTarget;
    const ElementStats& element = *target.desc->element;
    // Defenders have it against every element, attackers only against the one they counter.
    if (target.team->direction == -1 ||
        ElementStats::stringIsCounterToString(element.element, attackElement)) {
        reduce(damage, element.elementArmor * levelFactor(target.desc->level, attackLevel),
               HALVING_ELEMENT_ARMOR);
    }
}

void applyElements(DamageValue& damage, double physicalAttack) {
    const BattleHeroDescription& attacker = *damage.source->hero->desc;
    const BattleHeroDescription& target = *damage.currentTarget->desc;
    if (!attacker.element || !target.element)
        return;

    if (attacker.element->isCounterTo(*target.element)) {
        // The bonus scales the damage as if the physical attack were that much higher. With 300
        // damage, an attack of 1000 and a bonus of 500, the result is 450.
        const double bonus = attacker.element->elementAttack * levelFactor(attacker.level, target.level);
        damage.resultValue = toInt32(damage.resultValue / physicalAttack * (physicalAttack + bonus) + 0.5);
    }
    applyElementArmor(damage, attacker.element->element, attacker.level);
}

// With no attacker there is no penetration, no critical roll and no element bonus. The element and
// level come from the damage itself, as there is no hero to read them from.
void mitigateWithoutAttacker(DamageValue& damage, const HeroStats& target) {
    if (damage.type == DamageType::PHYSICAL)
        reduce(damage, target.armor, HALVING_ARMOR);
    if (damage.type == DamageType::MAGIC)
        reduce(damage, target.magicResist, HALVING_ARMOR);
    if (!damage.element.empty() && damage.currentTarget->desc->element) {
        applyElementArmor(damage, damage.element, damage.hitLevel);
    }
}

} // namespace

DamageValue DamageValue::create(double damage, SkillCast& source, DamageType type, Hero& target,
                                bool redirected) {
    DamageValue value;
    value.type = type;
    value.sourceValue = value.resultValue = toInt32(damage);
    value.source = &source;
    value.currentTarget = &target;
    value.redirected = redirected;
    value.critMultiplier = target.engine->config.critMultiplier;
    return value;
}

double DamageValue::getSourcePosition() const {
    return source && source->hero ? source->hero->body.x() : 0;
}

DamageManager::Nesting::Nesting(DamageManager& manager) : _manager(manager) {
    // Throws before the count is raised. The destructor does not run for a guard whose constructor
    // threw, so the count stays balanced.
    if (manager._depth == MAX_NESTING) {
        throw Exception(ExceptionType::LogicalError, "damage is passed back and forth without end");
    }
    ++manager._depth;
}

void DamageManager::dealDamage(DamageValue& damage) {
    if (damage.currentTarget->isDead() || damage.sourceValue <= 0 || damage.resultValue <= 0)
        return;

    Hero* attacker = damage.source->hero;
    const HeroStats* attackerStats = attacker ? &attacker->updatedStats() : nullptr;
    const HeroStats& targetStats = damage.currentTarget->updatedStats();

    if (attackerStats && damage.type == DamageType::PHYSICAL)
        rollHit(damage, *attackerStats, targetStats);
    if (damage.missed || damage.dodged) {
        BattleLog::damageEvent(damage);
        damage.resultValue = 0;
        return;
    }

    if (attackerStats) {
        mitigate(damage, *attackerStats, targetStats);
    } else {
        mitigateWithoutAttacker(damage, targetStats);
    }
    if (damage.crited)
        damage.resultValue = toInt32(damage.resultValue * _engine.config.critMultiplier);

    damage.currentTarget->beforeTakeDamage(damage);
    // Checked again because `beforeTakeDamage` receives the damage by reference and may have
    // changed it.
    if (damage.missed || damage.dodged || damage.resultValue <= 0) {
        BattleLog::damageEvent(damage);
    } else {
        apply(damage, attackerStats);
    }
}

int DamageManager::roll(int sides) {
    return _engine.context.lastRandomRoll = _engine.randomSource(1, sides);
}

bool DamageManager::rollContest(double chance, double against) {
    // A chance of 300 against 100 gives 400 sides and succeeds on rolls 1 to 300, which is 75%.
    // When the sum is 0 or less, it fails without drawing a random number.
    const int sides = toInt32(chance + against);
    return sides > 0 && chance >= roll(sides);
}

void DamageManager::rollHit(DamageValue& damage, const HeroStats& attacker, const HeroStats& target) {
    // An accuracy of -20 misses on rolls 81 to 100. A positive one cannot miss but still draws a
    // number, while 0 draws none.
    if (attacker.accuracy != 0)
        damage.missed = 100 + attacker.accuracy < roll(100);
    if (damage.currentTarget->canDodge.isEnabled()) {
        damage.dodged = rollContest(target.dodge, attacker.antidodge);
        damage.dodgeRoll = _engine.context.lastRandomRoll;
    }
}

void DamageManager::mitigate(DamageValue& damage, const HeroStats& attacker, const HeroStats& target) {
    if (damage.type == DamageType::PHYSICAL) {
        // Damage already marked as critical stays so and skips the roll. The multiplier follows in
        // `dealDamage`, after the defences and elements.
        if (!damage.crited)
            damage.crited = rollContest(attacker.physicalCritChance, target.anticrit);
        damage.critRoll = _engine.context.lastRandomRoll;
        reduce(damage, target.armor - attacker.armorPenetration, HALVING_ARMOR);
    } else if (damage.type == DamageType::MAGIC) {
        reduce(damage, target.magicResist - attacker.magicPenetration, HALVING_ARMOR);
    }
    applyElements(damage, attacker.physicalAttack);
}

void DamageManager::apply(DamageValue& damage, const HeroStats* attackerStats) {
    Hero* attacker = damage.source->hero;
    if (attacker)
        attacker->hooks.dealDamage.run(damage);
    damage.applied = true;
    BattleLog::damage(damage);

    Hero& target = *damage.currentTarget;
    target.modifyHp(0.0 - damage.resultValue);
    // Lifesteal is a percentage of the final damage: 200 damage at 15 heals 30. From version 104
    // on, damage to oneself does not heal.
    if (attacker && attackerStats && attackerStats->lifesteal > 0 &&
        (attacker != &target || Version::current() < 104)) {
        attacker->heal(damage.resultValue * attackerStats->lifesteal / 100, *damage.source);
    }
    if (target.isDead()) {
        if (attacker)
            attacker->increaseEnergy(target.energyPerKill, damage.source);
        BattleLog::heroDead(target);
    }
}

} // namespace velmora::battle
