// A duellist who slips physical blows, and burns her whole energy bar in a faster, deadlier form.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

constexpr const char* FORM_IDENT = "Hero25Ult";

/// Strikes the nearest enemy; with an upgrade every few strikes also lay the upgrade's effect.
struct Hero25AutoAttack : SkillScript {
    int counter = 0;
    BattleSkillDescription* modifier = nullptr;

    void tuning(const Tuning& field) override { field("counter", counter); }
    void modify(BattleSkillDescription& description) override { modifier = &description; }

    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->nearest(cast, cast.caster().position());
        if (!cast.getNextTargetOrStop())
            return;
        cast.primeDamage();
        if (!modifier || ++counter < modifier->hits)
            return;
        counter = 0;
        cast.skill = modifier;
        cast.primeDisable();
        cast.fxOn(*cast.target, Fx::HIT);
    }
};

/// Waits for a full bar but spends none of it: the form it gives burns the bar instead.
struct Hero25Ult : SkillScript {
    void initSkillConditions(Skill& skill, Hero& hero) override {
        skill.addCondition(hero.canUseSkills);
        skill.addCondition(hero.canUseMagic);
        skill.addFullEnergyCondition();
        if (sinceVersion(131)) {
            hero.hooks.burnUltEnergy.add([](int& amount) { amount = 0; });
        } else {
            hero.hooks.decreaseEnergy.add([](EnergyModifyValue& loss) {
                if (loss.value == 1000)
                    loss.value = 0;
            });
        }
    }

    void startCast(SkillCast& cast) override {
        if (Version::current() != 103)
            cast.block(cast.caster().skills->canCastManual);
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        cast.selfEffect(FORM_IDENT, {cast.primeValue(), cast.secondaryValue()}, Fx::FX2);
        hero.increaseEnergy(1000, &cast);
        cast.fxOn(hero, Fx::FX1);
        if (sinceVersion(126))
            cast.stop();
    }
};

/// The amplified form: more physical crits and a faster hand, until the energy is gone.
/// Parameters: the crit chance, and the cast speed bonus in percent.
struct EffectHero25Ult : EffectScript {
    static constexpr double BURN_PER_TICK = 5;
    static constexpr double TICK_DELAY = 0.04;

    int physicalCritChance = 0;
    double speedBoost = 1;

    explicit EffectHero25Ult(Effect& effect) : EffectScript(effect) {
        effect.hooks.removed = {this, &EffectHero25Ult::onRemoved};
        effect.hooks.updateHeroStats = [this](HeroStats& stats) {
            stats.physicalCritChance += physicalCritChance;
        };
        physicalCritChance = effect.readParamInt();
        speedBoost = (effect.readParamInt() + 100) / 100.0;

        Hero& bearer = target();
        bearer.decreaseEnergy(BURN_PER_TICK, &cast);
        effect.block(bearer.skills->canCastManual);
        bearer.skills->castSpeed.flatMultiply(speedBoost, &effect);
        bearer.viewProxy->setAsset({.hero = cast.skill ? cast.skill->hero : nullptr, .prefix = "amplified_"});
        effect.deferredAction(TICK_DELAY, {this, &EffectHero25Ult::onTick});
    }

    void onTick() {
        Hero& bearer = target();
        bearer.decreaseEnergy(BURN_PER_TICK, &cast);
        if (bearer.state->energy > 0)
            effect.deferredAction(TICK_DELAY, {this, &EffectHero25Ult::onTick});
        else
            effect.dispose();
    }

    void onRemoved(Hero& bearer) {
        cast.stop();
        if (bearer.isDead())
            return;
        cast.fxOn(bearer, Fx::FX1);
        bearer.viewProxy->setAsset({.prefix = ""});
    }
};

/// Turns a physical blow into a miss when the attacker fails a roll against the level of the skill that laid
/// it.
struct EffectHero25Dodge : EffectScript {
    explicit EffectHero25Dodge(Effect& effect) : EffectScript(effect) {
        effect.hooks.applyDamage = [this](DamageValue& damage) {
            if (damage.resultValue > 0 && damage.type == DamageType::PHYSICAL &&
                target().canDodge.isEnabled() && dodges(damage)) {
                damage.resultValue = 0;
                damage.missed = true;
            }
        };
    }

    bool dodges(const DamageValue& damage) const {
        // A blow of the field itself has nobody to roll for it, and lands.
        Hero* attacker = damage.source->hero;
        return attacker && attacker->rollHitrate(cast.getSkillLevel());
    }
};

} // namespace

void registerHero25Scripts(ScriptTable& table) {
    table.skill<Hero25AutoAttack>("Hero25AutoAttack");
    table.skill<Hero25Ult>("Hero25Ult");
    table.effect<EffectHero25Ult>(FORM_IDENT);
    table.effect<EffectHero25Dodge>("Hero25Dodge");
}

} // namespace velmora::battle
