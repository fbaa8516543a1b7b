// What can be done to a hero: changes of hp and energy, damage, and effects.

#include "base/numbers.h"
#include "battle/core/version.h"
#include "battle/data/hero_description.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/log/battle_log.h"
#include "battle/skills/effect.h"
#include "battle/skills/skill_cast.h"
#include "battle/view/proxies.h"

#include <algorithm>

namespace velmora::battle {

namespace {
constexpr int MAX_ENERGY = HeroStats::DEFAULT_MAX_ENERGY;
constexpr double MINISTUN_DURATION = 1;
} // namespace

// The log gets the change as asked, before the hook. Death is tested after the hook, because a
// listener may have altered it. A change of 0 goes to loseHp, which leaves hp alone but still
// tells the view.
int Hero::modifyHp(double delta) {
    BattleLog::heroHp(*this, state->hp, delta);
    const int change = hooks.modifyHp.call(toInt32(delta));
    if (isDead())
        return 0;
    return change > 0 ? gainHp(change) : loseHp(change);
}

int Hero::gainHp(int amount) {
    const int maxHp = getMaxHp();
    // Hp above a lowered maximum is not cut down; the hero just gains nothing. With 950 of 1000, a
    // heal of 80 gives 50.
    if (state->hp >= maxHp)
        return 0;
    const int gained = toInt32(std::min<double>(amount, static_cast<double>(maxHp) - state->hp));
    state->hp += gained;
    viewProxy->onTakeHeal(gained);
    viewProxy->onHpModify(gained);
    return gained;
}

int Hero::loseHp(int change) {
    if (state->hp <= 0)
        return 0;
    // Limits the loss to what is left: with 30 hp, a change of -50 becomes -30, and the energy
    // below is counted from those 30.
    change = std::max(change, -state->hp);
    state->hp += change;
    increaseEnergy(getEnergyByDamage(-change), nullptr);
    viewProxy->onHpModify(change);
    // Comes last, since the listener may remove the hero from the battle.
    if (state->hp == 0)
        onHpZero.fire();
    return change;
}

void Hero::heal(double value, SkillCast& source) {
    // From version 152 on, a heal at NO_HP ends before the heal hook and the statistics.
    if (Version::current() >= 152 && state->hp == HeroState::NO_HP)
        return;
    if (Version::current() >= 140) {
        value = toInt32(value);
        EffectHooks::hook_applyHeal(*this, source, value);
        value = toInt32(value);
    }
    // Statistics count the hp really gained, not the value asked for, and a cast without a hero
    // credits nobody.
    const double applied = modifyHp(value);
    state->statistics.healingReceived += applied;
    if (source.hero) {
        int& dealt = source.hero->state->statistics.healingDealt;
        dealt = toInt32(dealt + applied);
    }
}

int Hero::typeDamage(double damage, SkillCast& source, DamageType type, bool redirected) {
    if (source.hero == this)
        return 0;
    DamageValue value = DamageValue::create(damage, source, type, *this, redirected);
    return applyDamage(value);
}

int Hero::critDamage(double damage, SkillCast& source, DamageType type, bool redirected) {
    if (source.hero == this)
        return 0;
    DamageValue value = DamageValue::create(damage, source, type, *this, redirected);
    value.crited = true;
    return applyDamage(value);
}

// Unlike typeDamage and critDamage, this one and damageOverTime also land when the cast is the
// hero's own.
int Hero::silentDamage(double damage, SkillCast& source) {
    DamageValue value = DamageValue::create(damage, source, DamageType::SILENT, *this);
    return applyDamage(value);
}

int Hero::damageOverTime(double damage, SkillCast& source) {
    DamageValue value = DamageValue::create(damage, source, DamageType::DOT, *this);
    return applyDamage(value);
}

int Hero::applyDamage(DamageValue& damage) {
    const DamageManager::Nesting nesting(engine->damage);
    EffectHooks::hook_applyDamage(*this, damage);
    engine->damage.dealDamage(damage);

    // A hook may have redirected the damage.
    Hero& victim = *damage.currentTarget;
    // Only damage strictly above the share stuns: with a stunRate of 0.25 and 1000 maximum hp, 250
    // does not and 251 does. The maximum is that of the hero finally hit.
    if (damage.applied && damage.resultValue > victim.getMaxHp() * engine->config.stunRate) {
        victim.ministun(damage);
    }
    victim.viewProxy->onTakeDamage(damage);
    return damage.resultValue;
}

void Hero::beforeTakeDamage(DamageValue& damage) {
    EffectHooks::hook_takeDamage(*this, damage);
}

void Hero::ministun(const DamageValue& damage) {
    // A hitrate of -1 lands without a roll, so the stun draws no random number.
    applyEffect(EffectFactory::ministunEffect(damage), MINISTUN_DURATION, -1, EffectAnimationIdent::COMMON);
}

void Hero::increaseEnergy(double delta, SkillCast* source) {
    int gain = hooks.increaseEnergy.call({toInt32(delta), source}).value;
    BattleLog::heroEnergy(*this, state->energy, gain);
    if (gain <= 0 || fullEnergy())
        return;

    const double room = MAX_ENERGY - state->energy;
    const bool capped = gain > room;
    gain = hooks.energyChanged.call(capped ? toInt32(room) : gain);
    state->energy += gain;
    viewProxy->onEnergyModify(gain);
    // Below version 152 only a gain larger than the room fires the signal: with room for 80, a
    // gain of 100 does, while exactly 80 fills the bar silently. From 152 on the resulting energy
    // decides.
    if (Version::current() >= 152 ? fullEnergy() : capped)
        onEnergyFull.fire();
}

void Hero::decreaseEnergy(double delta, SkillCast* source) {
    const int loss = hooks.decreaseEnergy.call({toInt32(delta), source}).value;
    // Negated as a double, because the loss may still be the lowest int here, which has no
    // positive counterpart.
    BattleLog::heroEnergy(*this, state->energy, 0.0 - loss);
    if (loss <= 0 || state->energy <= 0)
        return;

    state->energy -= loss;
    viewProxy->onEnergyModify(-loss);
    if (state->energy <= 0)
        state->energy = 0;
}

void Hero::decreaseEnergyWithText(double delta, SkillCast* source) {
    const double before = state->energy;
    decreaseEnergy(delta, source);
    if (state->energy != before)
        viewProxy->energyBurned(toInt32(delta));
}

void Hero::defaultUltEnergyDecrease(SkillCast& source) {
    decreaseEnergy(Version::current() >= 131 ? hooks.burnUltEnergy.call(MAX_ENERGY) : MAX_ENERGY, &source);
}

void Hero::applyBonusEnergy(double value, SkillCast& source, bool showText) {
    if (Version::current() >= 149)
        EffectHooks::hook_applyBonusEnergy(*this, source, value);
    // Measured after the bonus hook, so the text shows what was really added: with room for 80, a
    // bonus of 100 shows 80.
    const double before = state->energy;
    increaseEnergy(value, &source);
    if (showText && state->energy != before)
        viewProxy->energyGenerated(toInt32(state->energy - before));
}

int Hero::getEnergyByDamage(double damage) {
    // Energy follows the share of maximum hp lost: 200 of 1000 with a multiplier of 0.5 gives a
    // tenth of full energy.
    return toInt32(engine->config.energyHurtMultiplyer * MAX_ENERGY * damage / getMaxHp());
}

bool Hero::rollHitrate(int hitrate) {
    if (hitrate < 0 || hitrate >= desc->level)
        return true;
    if (hitrate == 0)
        return false;
    // At level 60 a hitrate of 54 draws with the bounds 1 and 10. A roll of 4 lands from version
    // 143 on and misses below it.
    const int roll = engine->randomSource(1, toInt32(4.0 + desc->level - hitrate));
    return Version::current() >= 143 ? roll <= 4 : roll < 4;
}

Effect* Hero::applyEffect(Effect& effect, double duration, int hitrate, EffectAnimationIdent animation) {
    // The order matters: a hero that has left makes no roll, and a failed roll never reaches the
    // container.
    if (disposed || !rollHitrate(hitrate) || !effects.applyToHero(*this, effect, duration))
        return nullptr;
    BattleLog::heroEffect(*this, effect);
    if (animation != EffectAnimationIdent::NONE)
        Context::scene().addEffect(effect, *this, animation);
    return &effect;
}

Effect* Hero::updateEffectDuration(SkillCast& source, std::string_view ident, double duration, int hitrate,
                                   EffectParams params, EffectAnimationIdent animation) {
    // A present effect is renewed without a hitrate roll, whichever skill it came from, and the
    // new params and animation go unused.
    if (Effect* present = getEffect(ident)) {
        present->updateDuration(duration);
        return nullptr;
    }
    return applyEffect(EffectFactory::normal(source, ident, params), duration, hitrate, animation);
}

} // namespace velmora::battle
