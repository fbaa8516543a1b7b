// A poisoner who grows harder to hit the longer she is left alone.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// Lobs a flask at the middle of the enemy team.
struct UltPoisoner : SkillScript {
    static constexpr double FLIGHT_TIME = 0.7;

    void applyCast(SkillCast& cast) override {
        // The middle is taken once and captured by value, so the flask does not follow enemies who
        // move during the flight.
        const double centre = cast.enemyTeam->getCenter();
        const ViewPosition chest = cast.caster().anchors().chest;
        cast.complexFx(makeFx<ArcFx>(chest, ViewPosition{centre, 0, chest.z}, FLIGHT_TIME * 500), Fx::BULLET,
                       {}, FLIGHT_TIME);
        cast.deferredUninterruptedAction(FLIGHT_TIME, [centre](SkillCast& cast) {
            cast.sceneFx(centre, Fx::FX1, nullptr, cast.caster().getVisualDirection());
        });
        // Gathers its targets only now, 0.2 after the flask lands, so whoever stands in the area
        // at this moment is poisoned.
        cast.deferredUninterruptedAction(0.9, [centre](SkillCast& cast) {
            cast.enemyArea->inArea(cast, centre, cast.skill->area);
            cast.primeDot(Fx::COMMON);
        });
        // The two steps above are scheduled as uninterrupted, which lets them run although the
        // cast stops here.
        if (sinceVersion(126))
            cast.stop();
    }
};

// Poison and disable sit in the callback, so they come with the shot's hit and not with the cast.
struct PoisonerPoison : SkillScript {
    void applyCast(SkillCast& cast) override {
        shootClosest(cast, [](SkillCast& cast) {
            cast.primeDot();
            cast.primeDisable();
        });
    }
};

/// Sends a snake at the enemy with the least hp.
struct PoisonerSnake : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->minHp(cast);
        if (!cast.getNextTargetOrStop())
            return;
        ProjectileFactory& launcher = cast.projectile();
        launcher.fxTransform = ProjectileMovementIdent::NO_ROTATION;
        // The target is chosen at launch and stays the same, even if another enemy falls lower in
        // hp meanwhile.
        launcher.singleTarget(*cast.target, [](SkillCast& cast, ProjectileEntity& snake) {
            cast.primeDamage();
            cast.primeDisable();
            snake.dispose();
        });
    }
};

struct PoisonerPassive : SkillScript {
    double minApplyTime = NaN;
    double fullApplyTime = NaN;

    void tuning(const Tuning& field) override {
        field("minApplyTime", minApplyTime);
        field("fullApplyTime", fullApplyTime);
    }

    void initCast(SkillCast& cast) override {
        // The order must match the order in which EffectPoisonerPassive reads its parameters.
        cast.selfEffect("PoisonerPassive",
                        {minApplyTime, fullApplyTime, cast.primeValue(), cast.secondaryValue()});
    }
};

/// A chance to evade that grows with the time since the last hit or hostile effect.
struct EffectPoisonerPassive : EffectScript {
    // Fields are initialised in order of declaration, and each read takes the next parameter, so
    // moving one of these lines would swap the values.
    double minApplyTime = effect.readParamNumber();
    double fullApplyTime = effect.readParamNumber();
    double minDodgePercent = effect.readParamNumber();
    double fullDodgePercent = effect.readParamNumber();
    // Starts at the effect's creation, so she cannot evade until minApplyTime has passed.
    double refreshTime = effect.now();

    explicit EffectPoisonerPassive(Effect& owner) : EffectScript(owner) {
        effect.hooks.applyDamage = {this, &EffectPoisonerPassive::onDamage};
        effect.hooks.applyEffect = [this](Effect& incoming) {
            // Effects from her own team leave the quiet time running.
            if (!effect.sameTeam(incoming.skillCast->hero))
                refreshTime = effect.now();
        };
    }

    // A hit that deals nothing neither rolls nor resets the time. An evaded hit does not reset it
    // either, so her chance keeps growing until one gets through.
    void onDamage(DamageValue& damage) {
        if (damage.resultValue <= 0)
            return;
        if (rollEvasion()) {
            damage.resultValue = 0;
            damage.missed = true;
        } else {
            refreshTime = effect.now();
        }
    }

    bool rollEvasion() const {
        const double quiet = effect.now() - refreshTime;
        if (quiet < minApplyTime)
            return false;
        // Rises in a straight line and stays level after fullApplyTime. With times 2 and 6 and
        // chances 10 and 50, a quiet time of 4 gives 10 + 40 * 2 / 4 = 30 percent.
        const double gain = (fullDodgePercent - minDodgePercent) *
                            (std::min(quiet, fullApplyTime) - minApplyTime) / (fullApplyTime - minApplyTime);
        return randomInt(1, 100) <= skillInt(minDodgePercent + gain);
    }
};

} // namespace

void registerPoisonerScripts(ScriptTable& table) {
    table.skill<PoisonerPassive>("PoisonerPassive");
    table.skill<PoisonerPoison>("PoisonerPoison");
    table.skill<PoisonerSnake>("PoisonerSnake");
    table.skill<UltPoisoner>("UltPoisoner");
    // Shares its name with the skill above, which looks the effect up by it in selfEffect.
    table.effect<EffectPoisonerPassive>("PoisonerPassive");
}

} // namespace velmora::battle
