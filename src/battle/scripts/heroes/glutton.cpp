// A glutton who swallows his foes whole, spits magma, and hardens as he is hurt.

#include "battle/scripts/common/common.h"

#include <string>

namespace velmora::battle {
namespace {

constexpr double HOLD_TIME = 0.85;
constexpr double SWALLOW_TIME = 0.2;
constexpr double SPIT_AHEAD = 120;
constexpr double SPIT_BEFORE_END = 0.283;

/// Swallows the nearest enemy; an upgrade lets him heal by a share of what he digests.
struct UltGlutton : SkillScript {
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void applyCast(SkillCast& cast) override {
        if (!nearestEnemyOrStop(cast))
            return;
        const BattleSkillDescription& skill = *cast.skill;
        const int perTick = skillInt(cast.primeValue() / skill.hits);
        const double share = modifier ? cast.skillPrimeValue(*modifier) / 100 : 0;
        const double delay = skill.duration / (skill.hits + 1) + 0.001;
        cast.applyEffect("UltGlutton", skill.duration, -1, {delay, perTick, share});

        Hero& glutton = cast.caster();
        cast.block(glutton.canWalk);
        if (sinceVersion(92))
            glutton.adjustToTarget();
        cast.deferredAction(HOLD_TIME, [](SkillCast& cast) { cast.stop(); });
    }
};

/// Holds the swallowed enemy inside the glutton, hurts it at even steps and spits it out before the end.
struct EffectUltGlutton : EffectScript {
    double delay = effect.readParamNumber();
    int hpPerTick = effect.readParamInt();
    double regenPerDamage = effect.readParamNumber();
    bool extracted = false;
    Hero& glutton = cast.caster();
    Hero& swallowed = target();

    explicit EffectUltGlutton(Effect& effect) : EffectScript(effect) {
        effect.hooks.removed = {this, &EffectUltGlutton::extract};
        effect.deferredAction(delay, {this, &EffectUltGlutton::tick});

        effect.block(swallowed.canBeTargeted, swallowed.canWalk);
        swallowed.adjustToTarget();
        effect.block(swallowed.canMove, swallowed.canUseSkills, glutton.skills->canCast);
        effect.listen(glutton.onDie, {&effect, &Effect::cancel});
        effect.block(swallowed.showEffects);
        effect.deferredAction(SWALLOW_TIME, {this, &EffectUltGlutton::takeInside});
        // Past times are refused, so a short swallow only lets go when it ends.
        effect.deferredAction(effect.getDurationLeft() - SPIT_BEFORE_END, {this, &EffectUltGlutton::extract});
    }

    void takeInside() {
        swallowed.setPosition(glutton.position() + 1);
        swallowed.hooks.getVisualPosition.add({this, &EffectUltGlutton::drawInside});
    }

    void drawInside(double& x) {
        if (!effect.disposed)
            x = glutton.getVisualPosition();
    }

    void tick() {
        const int dealt = swallowed.damageOverTime(hpPerTick, cast);
        glutton.heal(dealt * regenPerDamage, cast);
        if (!swallowed.isDead())
            effect.deferredAction(delay, {this, &EffectUltGlutton::tick});
    }

    void extract() {
        if (std::exchange(extracted, true))
            return;
        swallowed.hooks.getVisualPosition.remove({this, &EffectUltGlutton::drawInside});
        // Makes the ranges drop the enemy and take it up again where it lands.
        swallowed.canBeTargeted.block(this);
        swallowed.setPosition(glutton.position() + skillInt(glutton.getCurrentDirection() * SPIT_AHEAD));
        swallowed.body.onMove.fire(swallowed.body);
        swallowed.canBeTargeted.unblock(this);
        cast.fxOn(swallowed, Fx::FX2);
    }
};

/// A lob of magma at a random enemy, which lands even if the glutton is stopped meanwhile.
struct GluttonMagmaBlast : SkillScript {
    double timefix = 0.3;

    void tuning(const Tuning& field) override { field("timefix", timefix); }

    void applyCast(SkillCast& cast) override {
        Hero* enemy = randomEnemyOrStop(cast);
        if (!enemy)
            return;
        const double time = flightTime(cast, enemy->position(), cast.skill->projectile->speed, timefix);
        delayedBlow(cast, *enemy, time, [](SkillCast& cast, const Aim& aim) {
            cast.select(aim.hero);
            cast.primeDamage();
            cast.primeDisable();
        });
        cast.complexFx(makeFx<BallisticBullet>(time, 50, cast.caster(), *enemy, cast.skill), Fx::BULLET, {},
                       time);
    }
};

struct GluttonShield : SkillScript {
    double armorPerHpPercent = NaN;

    void tuning(const Tuning& field) override { field("armorPerHpPercent", armorPerHpPercent); }
    void initCast(SkillCast& cast) override { cast.selfEffect("GluttonShield", {armorPerHpPercent}); }
};

/// More armor the more health is lost, up to the parameter at none left; the look hardens in five steps.
struct EffectGluttonShield : EffectScript {
    double armorPerHpPercent = effect.readParamNumber();
    int maxHp = cast.caster().getMaxHp();
    Hero& hero = target();
    int animationState = 0;

    explicit EffectGluttonShield(Effect& effect) : EffectScript(effect) {
        effect.hooks.updateHeroStats = {this, &EffectGluttonShield::harden};
        hero.hooks.modifyHp.add([this](const int&) { hero.invalidateStats(); });
    }

    void harden(HeroStats& stats) {
        // A unit without health has nothing to lose.
        const double missing = maxHp > 0 ? 1 - static_cast<double>(cast.caster().state->hp) / maxHp : 0;
        stats.armor += armorPerHpPercent * std::clamp(missing, 0.0, 1.0);
        const int state = skillInt(missing * 5 + 1);
        if (state != animationState) {
            animationState = state;
            effect.viewProxy->switchAsset("FX" + std::to_string(state));
        }
    }
};

} // namespace

void registerGluttonScripts(ScriptTable& table) {
    table.skill<GluttonMagmaBlast>("GluttonMagmaBlast");
    table.skill<GluttonShield>("GluttonShield");
    table.skill<UltGlutton>("UltGlutton");
    table.effect<EffectGluttonShield>("GluttonShield");
    table.effect<EffectUltGlutton>("UltGlutton");
}

} // namespace velmora::battle
