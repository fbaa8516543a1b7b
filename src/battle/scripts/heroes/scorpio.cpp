// A tank who draws all attacks, and digs in to heal when badly hurt.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// Empties while the unit is underground, and fills again as the burrow recharges.
struct EffectScorpioBorrowingProgress : EffectScript {
    using EffectScript::EffectScript;

    // Both stamps start far in the past, with the cooldown's the later one, so before the first
    // cast the bar counts as recharging and is full: at time 0 with a cooldown of 10 it is 9999 /
    // 10, clamped to 1.
    double castStartTime = -99999;
    double cooldownStartTime = -9999;

    // The later stamp picks the phase. With a duration of 4 and a cooldown of 20, a cast at 10
    // shows 1 - 1 / 4 = 0.75 at 11. Once the cooldown is stamped at 14, the bar shows 5 / 20 =
    // 0.25 at 19.
    std::optional<double> getVisibleProgress() const override {
        const double progress = cooldownStartTime > castStartTime
                                    ? (effect.now() - cooldownStartTime) / cast.skill->cooldown
                                    : 1 - (effect.now() - castStartTime) / cast.skill->duration;
        return MathUtil::clamp(progress, 0, 1);
    }
};

/// Cast by itself when the unit's hp falls to a limit. An upgrade makes it burst out with a stun.
struct ScorpioBorrowing : SkillScript {
    static constexpr double EMERGING_TIME = 0.4166666666666667;

    // A fraction of the maximum hp, not a percentage; it stays 0 until the conditions are set up.
    double healthLimit = 0;
    Disabler* cooldownHasPassed = nullptr;
    SignalNotifier<> signalHealthThreshold{"healthThreshold"};
    // Null unless `modify` has been called, so it serves both as the upgrade's data and as the
    // test for having the upgrade. Only the address is kept, so the description must outlive its
    // uses here.
    BattleSkillDescription* modifier = nullptr;
    EffectScorpioBorrowingProgress* progressEffect = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void initSkillConditions(Skill& skill, Hero& hero) override {
        // When the conditions are set up again, the earlier disabler goes first, so a block left
        // on it does not hold back the new one.
        if (cooldownHasPassed)
            cooldownHasPassed->dispose();
        if (sinceVersion(122))
            skill.desc->cooldownInitial = 1;
        // The data gives a percentage: 30 becomes 0.3, which for a hero with 2000 maximum hp is a
        // limit of 600. The skill's data must carry a secondary value.
        healthLimit = hero.getSkillValue(*skill.desc, *skill.desc->secondary) / 100;
        cooldownHasPassed = &Context::make<Disabler>("cooldown");
        skill.addCondition(hero.canUseSkills);
        skill.addCondition(*cooldownHasPassed);
        skill.addCondition([this, &hero] { return conditionHealthThreshold(hero); }, signalHealthThreshold,
                           "healthThreshold");
        // The hook sees the change before it reaches the hp, so the signal is put off by a zero
        // delay, until the condition can read the new hp. It fires only on crossing the limit:
        // with 1000 maximum hp and a limit of 0.3, a change of -100 at 350 hp fires, while a
        // further -50 at 250 does not. The change itself is left as it is.
        hero.hooks.modifyHp.add([this, &hero](int& change) {
            if (!conditionHealthThreshold(hero) && isLow(hero, change))
                hero.engine->scheduler.deferredAction(0, [this] { signalHealthThreshold.fire(); });
        });
    }

    // The change is signed, negative for a loss. Hp exactly at the limit already counts as low.
    bool isLow(Hero& hero, double change) const {
        return hero.state->hp + change <= hero.getMaxHp() * healthLimit;
    }

    /// The hp has fallen to the limit.
    bool conditionHealthThreshold(Hero& hero) const { return isLow(hero, 0); }

    void initCast(SkillCast& cast) override {
        // The effect only draws the bar. If it is not there, the pointer stays null and the skill
        // works without it, which is why each use tests it.
        const Effect* progress = cast.selfEffect("ScorpioBorrowingProgress");
        progressEffect = progress ? progress->script<EffectScorpioBorrowingProgress>() : nullptr;
    }

    void startCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        cast.block(hero.canBeTargeted, hero.skills->canCast, hero.canWalk);
        hero.adjustToTarget();
        hero.setVelocity(0);
        cast.block(hero.canMove);
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        const double duration = cast.skill->duration;
        cast.block(hero.skills->canCastManual, hero.showEffects);
        // The second parameter is the number of half-second steps in the duration: 4 seconds give
        // 8.
        cast.targetEffect(hero, "HealOverTime", sinceVersion(122) ? -1 : duration, -1,
                          {cast.primeValue(), duration / 0.5, 0.5}, Fx::NONE);
        cast.targetEffect(hero, "ImmuneEffects", duration, -1, {}, Fx::NONE);
        // The block starts with the cast and covers the stay underground too: a duration of 4 and
        // a cooldown of 20 free the skill after 24 seconds. The action must be an uninterrupted
        // one, because `end` stops this cast long before it is due.
        cooldownHasPassed->block(this);
        cast.deferredUninterruptedAction(duration + cast.skill->cooldown,
                                         {this, &ScorpioBorrowing::endCooldown});
        // The way out starts early enough to finish with the duration: for 4 seconds, at about
        // 3.58. The duration has to be longer than `EMERGING_TIME`.
        cast.deferredAction(duration - EMERGING_TIME, {this, &ScorpioBorrowing::endAnimation});
        cast.deferredAction(duration, {this, &ScorpioBorrowing::end});
        if (progressEffect)
            progressEffect->castStartTime = cast.now();
    }

    // The key must be the same `this` that `applyCast` blocked with.
    void endCooldown() { cooldownHasPassed->unblock(this); }

    /// The unit bursts out of the ground, and with the upgrade stuns and throws back whoever stands near.
    void endAnimation(SkillCast& cast) {
        Hero& hero = cast.caster();
        hero.viewProxy->setAnimation(skillByTier(cast.skill->tier), modifier ? "_END_FAST" : "_END");
        if (!modifier)
            return;
        // The targets picked here serve both the stun and the loop that throws them back.
        cast.enemyArea->inAreaAround(cast, &hero, modifier->area);
        cast.applyEffect("stun", modifier->duration, cast.getSkillHitrate(*modifier), {}, Fx::COMMON);
        cast.complexFx(makeFx<StaticMapFxFront>(hero, 0), Fx::FX1, {}, INFINITY_TIME, 20, modifier);
        while (cast.getNextTargetOnce()) {
            Hero& victim = *cast.target;
            // Half the distance from the caster, plus 0.7 of the area in the direction it faces.
            // With the caster at 100 facing 1 and an area of 100, a victim at 140 gets 20 + 70 =
            // 90, and one behind at 60 gets -20 + 70 = 50, so it is thrown forward as well.
            const double push = (victim.position() - hero.position()) * 0.5 +
                                hero.getCurrentDirection() * modifier->area * 0.7;
            cast.targetEffect(victim, "knockback", 0.35, -1, {victim.position() - push, std::abs(push), 0.35},
                              Fx::NONE);
            cast.fxOn(victim, Fx::FX2, modifier);
        }
    }

    // The cast is stopped first, since its own block on casting would stand in the way of the
    // green skill below. The cooldown stamp set here turns the bar from emptying to filling, and
    // it is full when `endCooldown` runs.
    void end(SkillCast& cast) {
        cast.stop();
        if (progressEffect)
            progressEffect->cooldownStartTime = cast.now();
        SkillSet& skills = *cast.caster().skills;
        if (Skill* green = skills.getSkillByTier(BattleSkillDescription::TIER_GREEN); green && modifier) {
            green->nextCastTime = 0;
            skills.castAvailable(*green);
        }
    }
};

/// Hardens the caster and forces every enemy to attack it.
struct ScorpioUlt : SkillScript {
    void startCast(SkillCast& cast) override {
        cast.block(cast.caster().skills->canCast, cast.caster().skills->canCastManual);
    }

    void applyCast(SkillCast& cast) override {
        const double duration = cast.skill->duration;
        cast.targetEffect(cast.caster(), "ScorpioUlt", duration, -1, {cast.primeValueInt()}, Fx::FX1);
        cast.enemyTeam->all(cast);
        cast.applyEffect("TargetLock", duration, -1, {cast.hero}, Fx::FX3);
        // The animation delay has already passed by now, so the cast lasts 1.5 seconds from its
        // start: a delay of 0.6 leaves 0.9. Both effects have their own duration and do not depend
        // on this.
        cast.deferredAction(1.5 - cast.skill->animationDelay, [](SkillCast& cast) { cast.stop(); });
    }
};

struct EffectScorpioUlt : EffectScript {
    int percent = effect.readParamInt();

    explicit EffectScorpioUlt(Effect& effect) : EffectScript(effect) {
        effect.keepHeroDirection = true;
        effect.hooks.updateHeroProcessedStats = [this](HeroStats& stats) {
            // The bonus is a share of the stats handed to the hook: armour 300 at 50 percent
            // becomes 450.
            stats.armor += stats.armor * percent / 100;
            stats.magicResist += stats.magicResist * percent / 100;
        };
    }
};

/// Its bearer may target only one hero while that one is available. Parameter: that `Hero*`.
struct EffectTargetLock : EffectScript {
    // Bound before the constructor's body runs, so the parameter must be a valid hero in every
    // version, even below 119 where the effect changes nothing.
    Hero& locked = *effect.readParam<Hero*>();

    explicit EffectTargetLock(Effect& effect) : EffectScript(effect) {
        if (!sinceVersion(119))
            return;
        target().targetSelector->prioritizeTarget(locked);
        // Undoes the priority set above; the two calls must name the same hero.
        effect.hooks.removed = [this](Hero& bearer) { bearer.targetSelector->deprioritizeTarget(locked); };
    }
};

} // namespace

void registerScorpioScripts(ScriptTable& table) {
    table.skill<ScorpioBorrowing>("ScorpioBorrowing");
    table.skill<ScorpioUlt>("ScorpioUlt");
    table.effect<EffectScorpioBorrowingProgress>("ScorpioBorrowingProgress");
    table.effect<EffectScorpioUlt>("ScorpioUlt");
    table.effect<EffectTargetLock>("TargetLock");
}

} // namespace velmora::battle
