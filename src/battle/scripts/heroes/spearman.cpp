// A spearman who hastens an ally and throws through the whole enemy line.

#include "battle/scripts/common/common.h"
#include "battle/scripts/heroes/one_cast_ward.h"

namespace velmora::battle {
namespace {

struct SpearmanAllyLinkSpeedBoost : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.allyTeam->minHpExcludes(cast, cast.hero);
        if (!cast.getNextTargetOrStop())
            return;
        if (const Effect* link = cast.effect("SpearmanAllyLinkSpeedBoost", {cast.primeValue(), cast.hero}))
            cast.complexFx(makeFx<LinkEffectFx>(*link, cast.caster(), *cast.target), Fx::FX1, {}, 10000);
    }
};

/// Speeds up the casting of its bearer and of another hero, while that one lives.
struct EffectSpearmanAllyLinkSpeedBoost : EffectScript {
    double boostRate = effect.readParamNumber();
    Hero& linker = *effect.readParam<Hero*>();

    explicit EffectSpearmanAllyLinkSpeedBoost(Effect& effect) : EffectScript(effect) {
        target().effects.removeEffectDuplicate(effect);
        target().skills->castSpeed.flatMultiply(boostRate, &effect);
        linker.skills->castSpeed.flatMultiply(boostRate, &effect);
        effect.listen(linker.onDie, {&effect, &Effect::dispose});
    }
};

/// A ward against effects alone.
struct EffectSpearmanShield : OneCastWard {
    explicit EffectSpearmanShield(Effect& effect) : OneCastWard(effect) {
        target().effects.removeEffectDuplicate(effect);
    }
};

/// Each further enemy that the spear meets takes a changed share of the damage.
struct UltSpearman : SkillScript {
    double damageMultiplierPerHit = NaN;

    void tuning(const Tuning& field) override { field("damageMultiplierPerHit", damageMultiplierPerHit); }

    void applyCast(SkillCast& cast) override {
        // Below version 154 those who are struck during the launch itself take nothing.
        double& factor = cast.behavior.emplace<double>(sinceVersion(154) ? 1 : NaN);
        shootThrough(cast, [this, &factor](SkillCast& cast) {
            cast.primeDamageMultiply(factor);
            factor *= damageMultiplierPerHit;
        });
        if (!sinceVersion(154))
            factor = 1;
        cast.stop();
    }
};

} // namespace

void registerSpearmanScripts(ScriptTable& table) {
    table.skill<SpearmanAllyLinkSpeedBoost>("SpearmanAllyLinkSpeedBoost");
    table.skill<UltSpearman>("UltSpearman");
    table.effect<EffectSpearmanAllyLinkSpeedBoost>("SpearmanAllyLinkSpeedBoost");
    table.effect<EffectSpearmanShield>("SpearmanShield");
}

} // namespace velmora::battle
