// A healer who hastens wounded allies and silences the middle of the enemy line.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

// Puts a lasting effect on each ally when the cast is set up; the effect itself then watches that
// ally's hp.
struct SunSupportPassive : SkillScript {
    // Without a tuned value the limit stays NaN, every comparison with it is false, and nobody is
    // hastened.
    double hpLeftLimit = NaN;

    void tuning(const Tuning& field) override { field("hpLeftLimit", hpLeftLimit); }

    void initCast(SkillCast& cast) override {
        cast.allyTeam->all(cast);
        // A value of 25 becomes a multiplier of 1.25. The effect reads the limit first and the
        // multiplier second.
        cast.applyEffect("SunSupportPassive", -1, -1, {hpLeftLimit, 1 + cast.primeValue() / 100});
    }
};

/// Hastens its bearer while its hp is below a share of the maximum.
struct EffectSunSupportPassive : EffectScript {
    double hpLeftLimit = effect.readParamNumber();
    double speedMultiplier = effect.readParamNumber();
    Effect* activeBuff = nullptr;

    explicit EffectSunSupportPassive(Effect& effect) : EffectScript(effect) {
        target().hooks.modifyHp.addFor(effect, {this, &EffectSunSupportPassive::onModifyHp});
    }

    void onModifyHp(int& change) {
        Hero& bearer = target();
        // Judges the hp as it will be after the change: with 1000 at most and a limit of 0.3, a
        // loss of 100 at 350 leaves 250, which is below 300 and counts as low.
        const bool isLow =
            skillInt(static_cast<double>(bearer.state->hp) + change) < bearer.getMaxHp() * hpLeftLimit;
        // The pointer makes sure that repeated hits while low add no second buff. It is cleared as
        // the buff is disposed of, so a later drop can start a new one.
        if (isLow && !activeBuff)
            activeBuff = cast.targetEffect(bearer, "AttackSpeed", -1, -1, {speedMultiplier}, Fx::FX2);
        else if (!isLow && activeBuff)
            std::exchange(activeBuff, nullptr)->dispose();
    }
};

struct SunSupportHealOne : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.allyTeam->minHpRelative(cast);
        if (!cast.getNextAllyOnceOrStop())
            return;
        Hero& ally = *cast.target;
        ally.heal(cast.primeValueInt(), cast);
        // A ray needs two ends, so none is drawn when she heals herself.
        if (&ally != cast.hero)
            cast.complexFx(makeFx<RayShaft>(cast.caster(), ally, cast), Fx::FX2);
        cast.complexFx(makeFx<RayHit>(ally, cast), Fx::FX3);
    }
};

/// Marks the enemies around their team's centre, and strikes them later wherever they have gone.
struct SunSupportAoe : SkillScript {
    double delay = NaN;

    void tuning(const Tuning& field) override { field("delay", delay); }

    void applyCast(SkillCast& cast) override {
        // The targets are chosen now, and the delayed action uses this same choice.
        cast.enemyArea->inArea(cast, cast.enemyTeam->getCenter(), cast.skill->area);
        cast.fx(Fx::FX4);
        cast.deferredUninterruptedAction(delay, [](SkillCast& cast) {
            cast.primeDamage();
            cast.primeDisable();
        });
    }
};

struct UltSunSupport : SkillScript {
    void startCast(SkillCast& cast) override { cast.fxOn(cast.caster(), Fx::FX3); }

    void applyCast(SkillCast& cast) override {
        cast.allyTeam->all(cast);
        // Worked out once before the loop, so every ally is healed by the same amount.
        const int healing = cast.primeValueInt();
        while (cast.getNextAllyOnceOrStop()) {
            cast.target->heal(healing, cast);
            cast.fxOn(*cast.target, Fx::FX1);
        }
        cast.sceneFx(cast.caster().position(), Fx::FX2, cast.hero, 0, 100);
    }
};

} // namespace

void registerSunSupportScripts(ScriptTable& table) {
    table.skill<SunSupportAoe>("SunSupportAoe");
    table.skill<SunSupportHealOne>("SunSupportHealOne");
    table.skill<SunSupportPassive>("SunSupportPassive");
    table.skill<UltSunSupport>("UltSunSupport");
    // The effect shares its name with the skill above, which applies it by that name.
    table.effect<EffectSunSupportPassive>("SunSupportPassive");
}

} // namespace velmora::battle
