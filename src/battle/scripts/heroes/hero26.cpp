// A brawler who charges at whoever stands out of reach, and grows sturdier after every punch.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

constexpr double EMPOWER_DELAY = 0.66;

void playEnd(const SkillCast& cast) {
    cast.caster().viewProxy->setAnimation(skillByTier(cast.skill->tier), "_END");
}

/// Punches an enemy in touch, or charges untargetable until one is met or the border is reached.
/// An upgrade follows every punch with a swell of health.
struct Hero26Punch : SkillScript {
    double speed = 600;
    BattleSkillDescription* modifier = nullptr;

    void tuning(const Tuning& field) override { field("speed", speed); }
    void modify(BattleSkillDescription& description) override { modifier = &description; }

    void startCast(SkillCast& cast) override { cast.block(cast.caster().skills->canCast); }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        // Read before the block below, which would otherwise switch off the very flags that it
        // tests.
        const bool mayCharge = hero.canMove.isEnabled() && (sinceVersion(134) || hero.canWalk.isEnabled());
        cast.block(hero.canBeTargeted, hero.canWalk, hero.canMove);

        const double reach = 90 + cast.engine->config.heroSize;
        const TeamTargetSelector* enemies = sinceVersion(154) ? cast.enemyTeam : cast.enemyArea;
        // The tiny margin keeps an enemy standing exactly at the reach from being lost to
        // rounding.
        enemies->inTouchWithFront(cast, hero, reach + 1e-7);
        if (cast.getNextTargetOnce())
            onHit(cast, cast.target);
        else if (mayCharge)
            charge(cast, reach);
        else
            afterPunch(cast);
    }

private:
    void charge(SkillCast& cast, double reach) {
        Hero& hero = cast.caster();
        const BattleConfig& config = cast.engine->config;
        const int direction = hero.getCurrentDirection();
        hero.setVelocity(direction * speed);
        // The way is measured towards the border ahead, so it is positive in both directions. From
        // 200 to a right border at 800 with speed 600, the timeout comes after 1 s.
        const double way = direction > 0 ? config.rightBattleBorder - hero.position()
                                         : hero.position() - config.leftBattleBorder;
        cast.deferredAction(way / speed, {this, &Hero26Punch::handler_timeoutStop});

        // The range is the cast's, not the cast's steps: a stopped charge still lands on whoever it meets.
        auto& fist = cast.behavior.emplace<ImpactRange>(cast.timeline, hero.body, reach);
        hero.enemyTeam->addRange(fist);
        fist.onOccupied.add([this, &cast, &fist] {
            onRangeHit(cast, fist);
            fist.dispose();
        });
    }

    void onRangeHit(SkillCast& cast, const ImpactRange& fist) {
        // An empty behavior means that the border ended the charge first.
        if (!cast.behavior)
            return;
        onHit(cast, fist.occupator ? fist.occupator->hero : nullptr);
        cast.caster().setVelocity(0);
        cast.behavior.clear();
    }

    void handler_timeoutStop(SkillCast& cast) {
        // An empty behavior means that the fist has met somebody; clearing it below in turn shuts
        // out a later contact.
        if (!cast.behavior)
            return;
        cast.behavior.clear();
        cast.caster().setVelocity(0);
        playEnd(cast);
        // A charge that met nobody still earns the upgrade, and without the EMPOWER_DELAY that
        // follows a punch.
        if (modifier)
            startEmpower(cast);
        else if (sinceVersion(102))
            cast.stop();
    }

    void onHit(SkillCast& cast, Hero* victim) {
        cast.select(victim);
        if (cast.getNextTargetOnceOrStop()) {
            cast.primeDamage();
            cast.primeDisable({cast.caster().position()});
        }
        afterPunch(cast);
    }

    /// Whether the punch hit or missed.
    void afterPunch(SkillCast& cast) {
        // With an upgrade the cast must stay alive until endEmpower, so it is not stopped here.
        if (modifier)
            cast.deferredAction(EMPOWER_DELAY, {this, &Hero26Punch::startEmpower});
        else
            cast.stop();
        // Uses the punch's own tier, as cast.skill is swapped only later, in startEmpower.
        playEnd(cast);
    }

    void startEmpower(SkillCast& cast) {
        // From here on the cast acts as the upgrade's skill. Both delays below count from this
        // moment, so after a punch the buff comes at 0.66 + 0.6 = 1.26 s and the stop at 1.76 s.
        cast.skill = modifier;
        cast.caster().setAnimation(skillByTier(modifier->tier));
        cast.deferredAction(0.6, {this, &Hero26Punch::doEmpower});
        cast.deferredAction(1.1, &Hero26Punch::endEmpower);
    }

    static void endEmpower(SkillCast& cast) { cast.stop(); }

    void doEmpower(SkillCast& cast) {
        Hero& hero = cast.caster();
        // Replaces the punched enemy as the target, so that the effect lands on the hero.
        cast.select(&hero);
        const int percent = skillInt(cast.skillPrimeValue(*modifier));
        // Dividing by 100.0 keeps the fraction that whole numbers would lose: 25 percent of 2000
        // max hp gives 500. The effect reads its parameters in the order passed below, the amount
        // and then the heal flag.
        const int amount = skillInt(percent / 100.0 * hero.getMaxHp());
        cast.effect("Hero26HPBuff", {amount, true}, Fx::FX1);
    }
};

struct Hero26Ult : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->all(cast);
        cast.primeDamage();
        cast.primeDisable();
        if (sinceVersion(126))
            cast.stop();
    }
};

/// Raises the bearer's max hp, healing by as much if asked. Parameters: the increase, and whether to heal.
struct EffectHero26HPBuff : EffectScript {
    int hpIncrease = 0;

    explicit EffectHero26HPBuff(Effect& effect) : EffectScript(effect) {
        // Captures this and not a copy, so the stats use the value that hpIncrease has when they
        // are computed.
        effect.hooks.updateHeroProcessedStats = [this](HeroStats& stats) { stats.hp += hpIncrease; };
        target().invalidateStats();
        hpIncrease = effect.readParamInt();
        if (effect.readParamNumber() != 0)
            target().heal(hpIncrease, cast);
        effect.hooks.removed = [](Hero& bearer) {
            // Takes away only what exceeds the maximum: 2300 hp against a maximum of 2000 loses
            // 300, while 1800 stays as it is. A dead bearer is left alone.
            const int excess = bearer.state->hp - bearer.getMaxHp();
            if (!bearer.isDead() && excess > 0)
                bearer.modifyHp(-excess);
        };
    }
};

} // namespace

void registerHero26Scripts(ScriptTable& table) {
    table.skill<Hero26Punch>("Hero26Punch");
    table.skill<Hero26Ult>("Hero26Ult");
    table.effect<EffectHero26HPBuff>("Hero26HPBuff");
}

} // namespace velmora::battle
