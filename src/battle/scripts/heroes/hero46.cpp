// A healer who blows bubbles at her foes, plants a totem that heals her side, and blesses every ally.

#include "base/numbers.h"
#include "battle/scripts/common/common.h"
#include "battle/skills/hero_spawn.h"

#include <cmath>
#include <deque>
#include <numbers>

namespace velmora::battle {
namespace {

/// The bubbles that one attack leaves in its wake, and when they burst.
struct Hero46BubbleTrailData {
    // `initialDirection` must stay declared before `xInitial`, which uses it. The first bubble is
    // due at the very point where the shot appears.
    Hero46BubbleTrailData(Hero& hero, double xSpawn)
        : initialDirection(hero.getCurrentDirection()),
          xInitial(hero.position() + xSpawn * initialDirection),
          xBubbleSpawn(xInitial) {}

    void setProjectile(ProjectileEntity& flying) {
        projectile = &flying;
        yInitial = flying.viewProxy->getViewPosition().y;
    }

    int initialDirection;
    double xInitial;
    // Where the next bubble is due; it moves on by half of `fxOffset` after each one.
    double xBubbleSpawn;
    double yInitial = 0;
    double xCurrent = 0;
    double yCurrent = 0;
    // Null before the shot is set and again after a hit, which is how `onTick` knows to stop.
    ProjectileEntity* projectile = nullptr;
    // In order of flight: the front is nearest the hero, the back nearest the target.
    std::deque<CustomTransformFx*> bubbles;
    bool isHit = false;
    double preExplodeTick = 0.25;
    double explodeTick = 0.2;
};

/// A bubble shot; with an upgrade, the farther it flew the more the caster heals afterwards.
struct Hero46AutoAttack : SkillScript {
    double fxOffset = 50;
    double _tick = 0.1;
    BattleSkillDescription* _modifier = nullptr;

    void tuning(const Tuning& field) override {
        field("fxOffset", fxOffset);
        field("_tick", _tick);
    }
    void modify(BattleSkillDescription& description) override { _modifier = &description; }

    void applyCast(SkillCast& cast) override {
        ProjectileFactory& factory = cast.projectile();
        // The trail lives in the cast, where the later callbacks find it until `explodeTrail`
        // clears it.
        auto& trail = cast.behavior.emplace<Hero46BubbleTrailData>(cast.caster(), factory.spawnOffset);
        ProjectileEntity& projectile = factory.closest({this, &Hero46AutoAttack::onHit});
        if (projectile.disposed)
            return;
        trail.setProjectile(projectile);
        // Runs whether the shot hit or flew out, so the bubbles burst in both cases. The delay
        // also lets `onHit` finish setting `isHit` before the first bubble goes.
        projectile.onRemove.add([this, &cast, &trail] {
            cast.deferredDisplayActionUninterrupted(trail.preExplodeTick,
                                                    {this, &Hero46AutoAttack::explodeTrail});
        });
        cast.deferredDisplayActionUninterrupted(_tick, {this, &Hero46AutoAttack::onTick});
    }

private:
    void onHit(SkillCast& cast, ProjectileEntity& projectile) {
        auto& trail = cast.behavior.get<Hero46BubbleTrailData>();
        // One tick of healing for each `fxOffset` flown: 200 at 50 gives 4. Measured before the
        // shot is disposed.
        int ticks = skillInt(std::abs(projectile.position() - trail.xInitial) / fxOffset);
        cast.primeDamage();
        projectile.dispose();
        trail.projectile = nullptr;
        trail.isHit = true;
        if ((sinceVersion(155) && ticks == 0) || !_modifier)
            return;

        const double perTick = cast.skillPrimeValue(*_modifier);
        const double cap = cast.skillSecondaryValue(*_modifier);
        // Lowers the ticks, not the healing of each. With 25 a tick, a cap of 100 and 6 ticks, 150
        // is too much and 4 ticks remain.
        if (perTick * ticks > cap)
            ticks = skillInt(cap / perTick);
        const double duration = _modifier->duration - trail.preExplodeTick;
        // Speeds up the bursts so that a long trail is gone when the healing ends: 10 bubbles in
        // 1.75 seconds burst every 0.175 instead of 0.2. The check also avoids dividing by zero.
        if (!trail.bubbles.empty())
            trail.explodeTick =
                std::min(duration / static_cast<double>(trail.bubbles.size()), trail.explodeTick);

        // The numbers are captured by value because this runs after `onHit` has returned.
        cast.deferredUninterruptedAction(trail.preExplodeTick, [perTick, ticks, duration](SkillCast& cast) {
            Hero& hero = cast.caster();
            Effect* heal = cast.targetEffect(hero, "HealOverTime", duration, -1,
                                             {perTick * ticks, ticks, duration / ticks}, Fx::FX4);
            if (!heal)
                return;
            cast.deferredDisplayAction(duration - 0.25, [heal](SkillCast& cast) {
                if (!(cast.target && cast.target->isDead()))
                    heal->viewProxy->switchAsset("FX4_END");
            });
        });
    }

    void onTick(SkillCast& cast) {
        auto* trail = cast.behavior.find<Hero46BubbleTrailData>();
        // A shot that has hit, or flown its whole range, leaves no more bubbles.
        if (!trail || !trail->projectile || trail->projectile->disposed)
            return;
        const ViewPosition at = trail->projectile->viewProxy->getViewPosition();
        trail->xCurrent = at.x;
        trail->yCurrent = at.y;
        // One tick may owe several bubbles. With an offset of 50 and 120 flown, they appear at 0,
        // 25, 50, 75 and 100; the one at 125 waits. An offset of zero would never advance, hence
        // the first condition.
        while (fxOffset > 0 && std::abs(trail->xBubbleSpawn - trail->xInitial) <
                                   std::abs(trail->xCurrent - trail->xInitial)) {
            // Places the bubble on the straight line between the start and the shot. The loop's
            // strict comparison keeps the divisor from being zero.
            const double share =
                (trail->xBubbleSpawn - trail->xInitial) / (trail->xCurrent - trail->xInitial);
            spawnBubbleAt(cast, *trail, trail->xBubbleSpawn,
                          trail->yInitial + (trail->yCurrent - trail->yInitial) * share);
            trail->xBubbleSpawn += fxOffset / 2 * trail->initialDirection;
        }
        cast.deferredDisplayActionUninterrupted(_tick, {this, &Hero46AutoAttack::onTick});
    }

    static void spawnBubbleAt(SkillCast& cast, Hero46BubbleTrailData& trail, double x, double y) {
        const double scale = 0.6;
        const ViewTransform m{.a = scale * trail.initialDirection,
                              .d = scale,
                              .tx = x + randomUnit() * 5 - 2.5,
                              .ty = y + randomUnit() * 10 - 5,
                              .tz = 999};
        // Reads the trail's spawn point, so the caller must advance it only afterwards. The sine
        // gives neighbouring bubbles different speeds, between -20 and 20, and the trail a wavy
        // look.
        const double dx = trail.xBubbleSpawn - trail.xInitial;
        auto& bubble = makeFx<CustomTransformWithSpeedFx>(m, 0, std::sin(dx / (6 * std::numbers::pi)) * 20,
                                                          cast.now() + 2);
        trail.bubbles.push_back(&bubble);
        cast.complexFx(bubble, Fx::FX1, {}, 9999);
    }

    // Bursts one bubble a call and schedules itself until none are left, then clears the trail
    // from the cast.
    void explodeTrail(SkillCast& cast) {
        auto* trail = cast.behavior.find<Hero46BubbleTrailData>();
        if (!trail || trail->bubbles.empty())
            return;
        // A healing trail bursts from the target back to the hero, a plain one the other way.
        if (_modifier && trail->isHit) {
            trail->bubbles.back()->end("FX3");
            trail->bubbles.pop_back();
        } else {
            trail->bubbles.front()->end("FX2");
            trail->bubbles.pop_front();
        }
        if (trail->bubbles.empty())
            cast.behavior.clear();
        else
            cast.deferredDisplayActionUninterrupted(trail->explodeTick,
                                                    {this, &Hero46AutoAttack::explodeTrail});
    }
};

/// Plants a totem in front of the hero; a second one must wait until the first is gone.
struct Hero46Totem : SkillScript {
    int _spawnDx = 110;
    BattleSkillDescription* _modifier = nullptr;
    Disabler* _disabler = nullptr;

    void tuning(const Tuning& field) override { field("_spawnDx", _spawnDx); }
    void modify(BattleSkillDescription& description) override { _modifier = &description; }

    void initSkillConditions(Skill& skill, Hero& hero) override {
        // Conditions may be set up again, so the old blocker is disposed before a new one takes
        // its place.
        if (_disabler)
            _disabler->dispose();
        _disabler = &Context::make<Disabler>("turtleTotemPlaced");
        skill.addCondition(*_disabler);
        skill.addCondition(hero.canUseSkills);
        skill.addCondition(hero.canUseMagic);
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        HeroSpawn spawn(hero, "_totem", 1000);
        spawn.x = hero.position() + hero.getCurrentDirection() * _spawnDx;
        spawn.hp = 1;
        spawn.assetPrefix = "TOTEM_";
        // Armour and magic defence would grow from agility and intelligence; the totem has neither.
        HeroStats& stats = spawn.desc->stats;
        // Leaves minus the agility: armour 30 with agility 50 becomes -50, which the bonus from
        // agility then brings back to zero. The magic defence works the same way.
        stats.armor -= stats.armor + stats.agility;
        stats.magicResist -= stats.magicResist + stats.intelligence;
        spawn.clearSkills();
        Hero& totem = spawn.spawn();
        totem.body.setSize(1);
        // The extra 1.15 is the effect's `SET_UP_TIME`, so the skill's duration counts from the
        // first pulse. Change both together. The parameters are read in this order.
        cast.targetEffect(totem, "GrandmaTotemHeal", cast.skill->duration + 1.15, -1, {_modifier, _disabler});
    }
};

/// Drives a totem: every second it heals all of its master's allies, and with an upgrade the weakest once
/// more. Parameters: the upgrade's description or null, and the totem skill's `Disabler`.
class EffectGrandmaTotemHeal : public EffectScript {
public:
    static constexpr double SET_UP_TIME = 1.15;

    explicit EffectGrandmaTotemHeal(Effect& effect) : EffectScript(effect) {
        auto* modifier = effect.readParam<BattleSkillDescription*>();
        auto* disabler = effect.readParam<Disabler*>();
        // One pulse a second after the set-up: a skill duration of 8 gives 9.15 - 1.15 = 8.
        const int pulses = skillInt(effect.getDurationLeft() - SET_UP_TIME);
        _primary = ValueOverTime(skillInt(cast.primeValue()), pulses);
        if (modifier)
            _secondary.emplace(skillInt(cast.skillPrimeValue(*modifier)), pulses);
        disabler->blockByEffect(effect);

        // The totem falls when its master is removed, the enemy team is empty or this effect ends.
        // `killTotem` checks for death first, so several of these may happen.
        effect.listen(_master.onRemove, {this, &EffectGrandmaTotemHeal::killTotem});
        effect.listen(_master.enemyTeam->onEmpty, {this, &EffectGrandmaTotemHeal::killTotem});
        effect.hooks.removed = [this](Hero&) { killTotem(); };

        Hero& totem = target();
        for (Disabler* flag : {&totem.canBeTargetedByAliases, &totem.canBeTargetedExplicitly, &totem.canMove,
                               &totem.canWalk, &totem.canBeMoved})
            flag->block(&effect);
        totem.setVelocity(0);
        totem.speed.multiply(0);

        totem.setAnimation(Animation::RUN);
        auto& look =
            makeFx<OnHeroFx>(totem, ViewTransform{.tz = 25}).disposeWithEffect(effect).setEndFx("FX_END");
        cast.complexFx(look, Fx::FX4, {}, 9999);
        effect.deferredAction(SET_UP_TIME, {this, &EffectGrandmaTotemHeal::pulse});

        const double duration = effect.getDurationLeft() - SET_UP_TIME;
        cast.targetEffect(totem, "TimeProgressDecrease", duration, -1, {}, Fx::COMMON);
        cast.targetEffect(totem, "NoHpBar", -1, -1, {}, Fx::NONE);
        cast.targetEffect(totem, "ImmuneEffects", -1, -1, {}, Fx::NONE);
    }

private:
    void pulse() {
        Hero& totem = *_totem;
        if (totem.isDead())
            return;
        totem.setAnimation(Animation::ATTACK);
        cast.sceneFx(totem.position(), Fx::FX3, &totem, totem.getVisualDirection(), -999);
        cast.deferredUninterruptedAction(0.3, {this, &EffectGrandmaTotemHeal::heal});
        // Scheduled on the effect, so the pulses end with it.
        effect.deferredAction(1, {this, &EffectGrandmaTotemHeal::pulse});
    }

    void heal(SkillCast& cast) {
        // Checked again, as the totem may have died in the 0.3 seconds since the pulse.
        if (_totem->isDead())
            return;
        cast.allyTeam->all(cast);
        // Taken once per pulse, outside the loop, so every ally gets the same portion and the
        // number of allies does not use up the supply.
        const int portion = _primary.next();
        for (Hero* ally : std::vector(cast.targets))
            if (!ally->isDead())
                ally->heal(portion, cast);
        if (!_secondary)
            return;
        // Replaces the cast's targets and comes after the general healing, so the weakest is
        // chosen by the health that allies have now.
        cast.allyTeam->minHpRelative(cast);
        const int extra = _secondary->next();
        if (cast.hasTargets())
            cast.targets.front()->heal(extra, cast);
    }

    void killTotem() {
        // Goes through the signal for health reaching zero, so that the totem dies as any hero
        // would.
        if (!_totem->isDead())
            _totem->onHpZero.fire();
    }

    Hero& _master = cast.caster();
    Hero* _totem = &target();
    // An empty start value; the constructor sets the real one once the number of pulses is known.
    ValueOverTime _primary{0, 0};
    std::optional<ValueOverTime> _secondary;
};

struct Hero46Ult : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.allyTeam->all(cast);
        // A skill that names no effect just ends. With one, it goes to all allies gathered above.
        if (!cast.skill->effect.empty())
            cast.effect(cast.skill->effect);
        cast.stop();
    }
};

} // namespace

// `GrandmaTotemHeal` must match the name that `Hero46Totem` applies.
void registerHero46Scripts(ScriptTable& table) {
    table.skill<Hero46AutoAttack>("Hero46AutoAttack");
    table.skill<Hero46Totem>("Hero46Totem");
    table.skill<Hero46Ult>("Hero46Ult");
    table.effect<EffectGrandmaTotemHeal>("GrandmaTotemHeal");
}

} // namespace velmora::battle
