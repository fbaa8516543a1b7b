// A healer who makes an ally invulnerable, and fights on for a while after her own death.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

constexpr double HEAL_INTERVAL = 0.5;

struct UltPaladin : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.allyTeam->minHpRelative(cast);
        cast.effect("PaladinShield", {cast.primeValue(), cast.skill->duration / HEAL_INTERVAL}, Fx::FX1);
        if (sinceVersion(126))
            cast.stop();
    }
};

/// Stops all damage and heals in steps. Parameters: the total heal, and the steps.
struct EffectPaladinShield : EffectScript {
    int heal = effect.readParamInt();
    int ticksTotal = effect.readParamInt();

    explicit EffectPaladinShield(Effect& effect) : EffectScript(effect) {
        effect.hooks.applyDamage = [](DamageValue& damage) {
            damage.resultValue = 0;
            damage.immune = damage.immune || sinceVersion(97);
        };
        inPortions(effect, {heal, ticksTotal}, HEAL_INTERVAL,
                   [this](int portion) { target().heal(portion, cast); });
    }
};

struct PaladinHeal : SkillScript {
    void applyCast(SkillCast& cast) override {
        if (Hero* ally = weakestAllyOrStop(cast)) {
            ally->heal(cast.primeValueInt(), cast);
            cast.fxOn(*ally, Fx::FX1);
        }
    }
};

/// Heals the caster, then every ally that it passes, and hurts every enemy.
struct PaladinWave : SkillScript {
    void applyCast(SkillCast& cast) override {
        mend(cast, cast.caster());
        ProjectileFactory& launcher = cast.projectile();
        launcher.targetBothTeams = true;
        launcher.straight([](SkillCast& cast, ProjectileEntity&) {
            cast.target->team == cast.caster().team ? mend(cast, *cast.target) : cast.primeDamage();
        });
    }

    static void mend(SkillCast& cast, Hero& ally) {
        ally.heal(cast.secondaryValue(), cast);
        cast.fxOn(ally, Fx::FX1);
    }
};

/// Turns the unit's death into some seconds as a spirit, which its team already counts as dead.
struct PaladinPassive : SkillScript {
    static constexpr double TRANSFORM_TIME = 1.56;

    /// Null once the spirit has been used.
    SkillCast* skillCast = nullptr;

    void initCast(SkillCast& cast) override {
        cast.caster().hooks.die.add({this, &PaladinPassive::onDie});
        skillCast = &cast;
    }

    void onDie(bool& dies) {
        if (!skillCast)
            return;
        SkillCast& cast = *std::exchange(skillCast, nullptr);
        Hero& hero = cast.caster();
        dies = false;
        hero.claimDead();
        Effect* spirit = cast.targetEffect(hero, "PaladinSpirit", cast.primeValue(), -1, {}, Fx::NONE);
        if (!spirit) {
            depart(hero);
            return;
        }
        spirit->deferredAction(cast.skill->animationDelay, [&cast] { addVisualEffect(cast); });
        spirit->deferredAction(TRANSFORM_TIME, [&hero, spirit] { transformCompleted(hero, *spirit); });
        hero.canUseSkills.block(spirit);
        hero.setAnimation(skillByTier(cast.skill->tier));
    }

    static void addVisualEffect(SkillCast& cast) { cast.selfEffect("Visual"); }

    /// The spirit has taken shape and may use its skills.
    static void transformCompleted(Hero& hero, Effect& spirit) { hero.canUseSkills.unblock(&spirit); }

    static void depart(Hero& hero) {
        hero.disable();
        hero.animateDeath();
        hero.remove();
    }
};

struct EffectPaladinSpirit : EffectScript {
    explicit EffectPaladinSpirit(Effect& effect) : EffectScript(effect) {
        Hero& hero = target();
        effect.block(hero.canBeTargeted, hero.canBeTargetedByAliases);
        hero.hooks.increaseEnergy.add([](EnergyModifyValue& gain) { gain.value = 0; });
        effect.onRemove.add([&hero] { PaladinPassive::depart(hero); });
    }
};

} // namespace

void registerPaladinScripts(ScriptTable& table) {
    table.skill<PaladinHeal>("PaladinHeal");
    table.skill<PaladinPassive>("PaladinPassive");
    table.skill<PaladinWave>("PaladinWave");
    table.skill<UltPaladin>("UltPaladin");
    table.effect<EffectPaladinShield>("PaladinShield");
    table.effect<EffectPaladinSpirit>("PaladinSpirit");
}

} // namespace velmora::battle
