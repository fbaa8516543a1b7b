// A judge who strikes all enemies at once and turns an attack on himself into healing.

#include "battle/scripts/common/common.h"
#include "battle/scripts/heroes/one_cast_ward.h"

namespace velmora::battle {
namespace {

struct JudgeDodge : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.caster().effects.removeEffectsFromTeam(*cast.caster().enemyTeam);
        cast.selfEffect("JudgeDodge", {cast.primeValueInt()});
    }
};

/// A ward against damage of any type, which heals by what it stops, up to a budget.
struct EffectJudgeDodge : OneCastWard {
    int maxHpToRegen = effect.readParamInt();

    explicit EffectJudgeDodge(Effect& effect) : OneCastWard(effect) {
        effect.hooks.applyDamage = {this, &EffectJudgeDodge::dodge};
        cast.fxOn(cast.caster(), Fx::FX2);
    }

    void onBlock() override { cast.fxOn(cast.caster(), Fx::FX2); }

    void dodge(DamageValue& damage) {
        if (!blocks(*damage.source))
            return;
        const int healing = std::min(maxHpToRegen, damage.resultValue);
        maxHpToRegen = skillInt(static_cast<double>(maxHpToRegen) - healing);
        target().heal(healing, cast);
        damage.resultValue = 0;
    }
};

struct UltJudge : SkillScript {
    double ticksDelay = NaN;

    void tuning(const Tuning& field) override { field("ticksDelay", ticksDelay); }

    void applyCast(SkillCast& cast) override {
        scene().shakeScreen(2, 36, 0.6);
        cast.enemyTeam->all(cast);
        cast.applyEffect("UltJudge", -1, -1, {cast.skill->hits, ticksDelay});
        if (sinceVersion(126))
            cast.stop();
    }
};

/// Strikes its bearer at a fixed interval, at least once.
struct EffectUltJudge : EffectScript {
    int ticksCount = std::max(effect.readParamInt(), 1);
    double ticksDelay = effect.readParamNumber();

    explicit EffectUltJudge(Effect& effect) : EffectScript(effect) { planStrike(); }

    void planStrike() { effect.deferredAction(ticksDelay, {this, &EffectUltJudge::strike}); }

    void strike() {
        cast.primeDamageCurrent(target());
        if (--ticksCount > 0)
            planStrike();
        else
            effect.dispose();
    }
};

/// Lowers the magic resistance of every enemy for the whole battle.
struct JudgePassive : SkillScript {
    void initCast(SkillCast& cast) override {
        const HeroStats debuff = HeroStats::buff("magicResist", -cast.primeValue());
        cast.enemyTeam->all(cast);
        cast.applyEffect("Buff", -1, -1, {debuff});
    }
};

struct JudgeShield : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.allyTeam->minHpRelative(cast);
        cast.effect("Shield", {cast.primeValue(), cast.primeType()});
    }
};

} // namespace

void registerJudgeScripts(ScriptTable& table) {
    table.skill<JudgeDodge>("JudgeDodge");
    table.skill<JudgePassive>("JudgePassive");
    table.skill<JudgeShield>("JudgeShield");
    table.skill<UltJudge>("UltJudge");
    table.effect<EffectJudgeDodge>("JudgeDodge");
    table.effect<EffectUltJudge>("UltJudge");
}

} // namespace velmora::battle
