// The ice deer, who leaves enemies wet ("WaterMark") for the thunder deer to strike.

#include "battle/scripts/common/common.h"
#include "battle/scripts/heroes/target_cycle.h"

namespace velmora::battle {
namespace {

// The mark is given by the curse and by the melting ice. It is registered with the plain
// EffectScript, so its presence is all that it tells.
constexpr const char* WATER_MARK = "WaterMark";
constexpr const char* ICE_ZONE = "DeerOfIceDamageWhenMoveInArea";

/// A second after the cast, soaks the middle of the enemy team and lowers its magic resistance.
struct DeerOfIceCurse : SkillScript {
    void applyCast(SkillCast& cast) override {
        const Hero& hero = cast.caster();
        const double center = cast.enemyTeam->getCenter();
        // The centre is captured by value. The curse falls on the spot measured at the cast, but
        // on those who stand there a second later.
        cast.deferredUninterruptedAction(1, [center](SkillCast& cast) { curse(cast, center); });
        const ViewPosition cloud{center, -250 * ASSET_SCALE * hero.desc->scale};
        showFxAt(ViewTransform::at(cloud, hero.getVisualDirection()), cast.skill, Fx::FX1);
    }

    static void curse(SkillCast& cast, double center) {
        const double duration = cast.skill->duration, amount = cast.primeValue();
        cast.enemyArea->inArea(cast, center, cast.skill->area);
        while (cast.getNextTargetOnceOrStop()) {
            Hero& enemy = *cast.target;
            // The debuff can fail to take hold and is then null. The mark is tied to it: an enemy
            // who escapes the debuff is not made wet either, and both are given the same duration.
            if (Effect* debuff = cast.targetEffect(enemy, "MagicResistDebuff", duration, cast.getHitrate(),
                                                   {amount}, Fx::FX2)) {
                debuff->keepHeroDirection = true;
                enemy.updateEffectDuration(cast, WATER_MARK, duration, -1, {}, Fx::COMMON);
            }
        }
    }
};

struct EffectMagicResistDebuff : EffectScript {
    double magicResistDebuff = effect.readParamNumber();

    explicit EffectMagicResistDebuff(Effect& owner) : EffectScript(owner) {
        // Taken off whenever the stats are worked out, so the end of the effect needs no refund.
        // Nothing here stops at zero: a debuff of 30 on a resistance of 20 gives -10.
        effect.hooks.updateHeroStats = [this](HeroStats& stats) { stats.magicResist -= magicResistDebuff; };
        effect.hooks.removed = [this](Hero& hero) {
            const ViewTransform offset = ViewTransform::at({0, 0, 10}, hero.getVisualDirection());
            cast.complexFx(makeFx<OnHeroTransform>(hero, offset, false), Fx::FX3);
        };
    }
};

// Declared ahead because the two types need each other: the sheet lists the effects, and the
// effect calls the sheet's clamp.
class EffectDeerOfIceDamageWhenMoveInArea;

/// One sheet of ice.
struct DeerOfIceIceGroundData {
    double center;
    double r;
    std::vector<EffectDeerOfIceDamageWhenMoveInArea*> effects;

    // Expects from <= to. Otherwise r would be negative and the bounds in clamp would be reversed,
    // which std::clamp does not allow. From 300 to 850 the centre is 575 and r is 275.
    DeerOfIceIceGroundData(double from, double to) : center((to + from) * 0.5), r((to - from) * 0.5) {}

    // Moves a point beside the ice to its nearest edge, so that steps outside add no distance and
    // a crossing counts just for its part on the ice. On a sheet from 300 to 850, a walk from 200
    // to 400 is measured from 300 to 400.
    double clamp(double x) const { return std::clamp(x, center - r, center + r); }
};

/// Hurts its bearer for each stretch that it moves over the ice; before version 153, anywhere.
class EffectDeerOfIceDamageWhenMoveInArea : public EffectScript {
    using Self = EffectDeerOfIceDamageWhenMoveInArea;

public:
    explicit EffectDeerOfIceDamageWhenMoveInArea(Effect& owner) : EffectScript(owner) {
        Hero& hero = target();
        hero.body.onMove.add({this, &Self::onMove});
        hero.canBeTargeted.onDisable.add({this, &Self::onTargetabilityChanged});
        hero.canBeTargeted.onEnable.add({this, &Self::onTargetabilityChanged});
        effect.hooks.removed = {this, &Self::onRemoved};
    }

    void applyDamageByDistanceTraveled() {
        // The clamp applies from version 152 here, but from 153 for the starting position and for
        // changes of targetability. Merging the two thresholds would alter how battles of version
        // 152 are measured.
        saveDistanceTraveled(sinceVersion(152));
        const ViewPosition from = _lastGround, to = target().anchors().ground;
        const double full = _distanceTraveled = std::min(_distanceTraveled, MAX_DISTANCE);
        // Turns distance into hits and keeps the rest for the next call. A distance of 100 leaves
        // 70, 40 and then 10: three hits, with the cracks spread along the way by the shares 0.7,
        // 0.4 and 0.1. Exactly 30 gives no hit yet. The cap allows at most 999 hits in one call,
        // and full cannot be zero inside the loop.
        while (_distanceTraveled > DAMAGE_DISTANCE) {
            _distanceTraveled -= DAMAGE_DISTANCE;
            cast.primeDamageCurrent(target());
            const ViewPosition crack = ViewPosition::interpolate(to, from, _distanceTraveled / full);
            showFxAt(ViewTransform::at(crack + ViewPosition{0, 0, -15}), cast.skill, Fx::FX4);
        }
        _lastGround = to;
    }

private:
    static constexpr double DAMAGE_DISTANCE = 30;
    /// Far beyond the field; a wild push must not be paid off for ever.
    static constexpr double MAX_DISTANCE = 30'000;

    double position(bool onIceOnly) const {
        return onIceOnly ? _data.clamp(target().position()) : target().position();
    }

    void saveDistanceTraveled(bool onIceOnly) {
        const double now = position(onIceOnly);
        // Movement counts only while the bearer can be targeted. The last position is updated
        // either way, so a stretch covered while untargetable is dropped and not charged later.
        if (target().canBeTargeted.isEnabled())
            _distanceTraveled += std::abs(now - _lastPosition);
        _lastPosition = now;
    }

    // Closes the running stretch when the state flips, so that it is not judged together with the
    // movement that follows.
    void onTargetabilityChanged() { saveDistanceTraveled(sinceVersion(153)); }

    // Deferred by zero time, so the measuring happens after the code that moved the hero has
    // finished. Several moves at one instant do no harm: the first call takes the whole distance
    // and the others find none.
    void onMove() { effect.deferredActionIfNotDisposed(0, {this, &Self::applyDamageByDistanceTraveled}); }

    void onRemoved(Hero& hero) {
        // Settles what is still open, since a measurement booked by onMove is dropped once the
        // effect is disposed.
        applyDamageByDistanceTraveled();
        // These pairs must mirror the ones added in the constructor.
        hero.body.onMove.remove({this, &Self::onMove});
        hero.canBeTargeted.onDisable.remove({this, &Self::onTargetabilityChanged});
        hero.canBeTargeted.onEnable.remove({this, &Self::onTargetabilityChanged});
    }

    // The order of these fields matters: _lastPosition is initialised through position(), which
    // may read _data, so _data has to come first.
    const DeerOfIceIceGroundData& _data = *effect.readParam<DeerOfIceIceGroundData*>();
    ViewPosition _lastGround = target().anchors().ground;
    double _lastPosition = position(sinceVersion(153));
    double _distanceTraveled = 0;
};

/// Lays ice in front of the hero; whoever stands on it when it melts is left wet.
struct DeerOfIceIceGround : SkillScript {
    static constexpr int LENGTH = 550;
    static constexpr double TICK = 0.5;

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        const int direction = hero.getCurrentDirection();
        const double nearEnd = hero.position() + direction * 100, farEnd = nearEnd + LENGTH * direction;
        // The ends are sorted because a hero who faces left has the far end at the smaller
        // position. At 1000 and facing left, they are 900 and 350, and the sheet runs from 350 to
        // 900.
        const double from = std::min(nearEnd, farEnd);
        // The sheet lives in the cast's behavior, and its address goes to the timers and to the
        // effects below. Nothing may replace that behavior while they are in use.
        auto& ice = cast.behavior.emplace<DeerOfIceIceGroundData>(from, std::max(nearEnd, farEnd));
        cast.deferredUninterruptedAction(cast.skill->duration, [&ice](SkillCast& cast) {
            cast.enemyArea->inArea(cast, ice.center, ice.r);
            cast.updateEffectDuration(WATER_MARK, 4, {}, Fx::COMMON);
        });
        start(cast, ice);
        showShards(cast, from);
    }

    static void start(SkillCast& cast, DeerOfIceIceGroundData& ice) {
        const double duration = cast.skill->duration;
        // Every enemy is chosen, not just those on the ice, because one who walks onto it later
        // must be measured too.
        cast.enemyTeam->all(cast);
        while (cast.getNextTargetOnce()) {
            Effect& zone = EffectFactory::normal(cast, ICE_ZONE, {&ice}, sinceVersion(152));
            // An enemy on whom the effect does not take hold is left out of the list, and so is
            // one whose effect runs another script.
            if (!cast.target->applyEffect(zone, duration, -1, Fx::NONE))
                continue;
            if (auto* script = zone.script<EffectDeerOfIceDamageWhenMoveInArea>())
                ice.effects.push_back(script);
        }
        // An effect that was removed early is still measured here.
        cast.deferredUninterruptedSequence(TICK, duration / TICK, [&ice] {
            for (auto* zone : ice.effects)
                zone->applyDamageByDistanceTraveled();
        });
    }

    static void showShards(const SkillCast& cast, double from) {
        // Steps of the golden ratio spread the shards evenly over the depth of the field.
        constexpr double PHASE_STEP = 0.6180339887498949;
        constexpr Fx SHAPES[] = {Fx::FX1, Fx::FX2, Fx::FX3};
        double phase = 0.5, life = cast.skill->duration;
        // Offsets 0 to 540 give 28 shards. They are laid from the left end whichever way the hero
        // faces, and as life grows by 0.02 each time, the ice also vanishes from left to right,
        // the last shard 0.54 seconds after the first.
        for (int offset = 0; offset <= LENGTH; offset += 20) {
            const double size = randomBetween(0.7, 1.4),
                         depth = 250 * (phase - 0.5 + randomBetween(-0.1, 0.1));
            const ViewTransform m{size, 0, 0, size, from + offset, depth, depth};
            const Fx shape = SHAPES[skillInt(randomUnit() * 3)];
            cast.complexFx(makeFx<CustomTransformWithEndingFx>(m, shape, life), shape, {}, life + 0.3);
            life += 0.02;
            phase = std::fmod(phase + PHASE_STEP, 1);
        }
    }
};

/// Strikes the nearest enemies in turn, each time with those who stand around them.
struct DeerOfIceUlt : SkillScript {
    struct DeerOfIceUltData : TargetCycle {
        int targetsLeft;

        explicit DeerOfIceUltData(const SkillCast& cast)
            : TargetCycle(cast.targets, 0), targetsLeft(cast.skill->hits) {}
    };

    double attackDelay = 0.6;

    void tuning(const Tuning& field) override { field("attackDelay", attackDelay); }

    void startCast(SkillCast& cast) override {
        cast.block(cast.caster().canWalk);
        cast.caster().adjustToTarget();
    }

    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->nearestSome(cast, cast.skill->hits);
        cast.behavior.emplace<DeerOfIceUltData>(cast);
        tryAttack(cast);
        // The cast ends long before the strikes do. With five hits at 0.6 seconds apart, the last
        // lands at 4 * 0.6 + 0.1 = 2.5 seconds, which is why the strikes use the uninterrupted
        // timers.
        cast.deferredAction(0.5, {&cast, &SkillCast::stop});
    }

    void tryAttack(SkillCast& cast) {
        auto& data = cast.behavior.get<DeerOfIceUltData>();
        if (!data.next())
            return;
        cast.complexFx(makeFx<ZLockedOnHeroFx>(*data.currentTarget, 0, 0, 0), Fx::FX1);
        // The place is noted now and struck 0.1 seconds later, so the blow falls where the target
        // stood, even if it has moved on.
        cast.deferredUninterruptedAction(0.1, [spot = data.currentTarget->position()](SkillCast& cast) {
            cast.enemyArea->inArea(cast, spot, cast.skill->area);
            cast.primeDamage();
        });
        if (--data.targetsLeft > 0)
            cast.deferredUninterruptedAction(attackDelay, {this, &DeerOfIceUlt::tryAttack});
    }
};

struct DeerOfIceSave : SkillScript {
    int damageHpPercentToTrigger = 0;

    void tuning(const Tuning& field) override { field("damageHpPercentToTrigger", damageHpPercentToTrigger); }

    void initCast(SkillCast& cast) override {
        cast.selfEffect("DeerOfIceSave", {damageHpPercentToTrigger}, Fx::NONE);
    }
};

/// The shell judges a hit after the defences, and before them in old battles.
Callback<DamageValue&>& shellHook(Effect& effect) {
    // The trigger and the shell both take their hook from here, which keeps them at the same stage
    // of a hit.
    return sinceVersion(126) ? effect.hooks.takeDamage : effect.hooks.applyDamage;
}

/// Answers a heavy hit with a shell of ice, or renews the shell.
struct EffectDeerOfIceSave : EffectScript {
    double hpPercent = effect.readParamNumber() / 100;

    explicit EffectDeerOfIceSave(Effect& owner) : EffectScript(owner) {
        shellHook(effect) = {this, &EffectDeerOfIceSave::onDamage};
    }

    void onDamage(DamageValue& damage) {
        Hero& hero = target();
        // The hit must exceed the limit: with 1000 health at most and 20 percent, 200 does nothing
        // and 201 brings the shell. Written as a negation, the test also turns away a NaN.
        if (!(damage.resultValue > hero.getMaxHp() * hpPercent))
            return;
        const double multiplier = 1 - cast.primeValue() / 100;
        const Effect* shell = hero.updateEffectDuration(cast, "DeerOfIceResist", cast.skill->duration, -1,
                                                        {multiplier}, Fx::NONE);
        if (!shell)
            cast.fxOn(hero, Fx::FX1);
        // A new shell has missed its turn at this hit.
        if (sinceVersion(127) ? shell != nullptr : !sinceVersion(126))
            damage.resultValue = skillInt(damage.resultValue * multiplier);
    }
};

/// The shell: its bearer is frozen in one pose. Parameter: the factor on the damage that it takes.
struct EffectDeerOfIceResist : EffectScript {
    double multiplier = effect.readParamNumber();
    Animation pose = cast.skill ? skillByTier(cast.skill->tier) : Animation::DEFAULT;

    explicit EffectDeerOfIceResist(Effect& owner) : EffectScript(owner) {
        Hero& hero = target();
        effect.block(hero.canUseSkills, hero.canWalk, hero.canDodge);
        // The hero turns to its target before canMove is blocked as well.
        hero.adjustToTarget();
        effect.block(hero.canMove);
        shellHook(effect) = [this](DamageValue& damage) {
            damage.resultValue = skillInt(damage.resultValue * multiplier);
        };
        effect.hooks.removed = [this](Hero& hero) {
            if (!hero.isDead())
                hero.viewProxy->setAnimation(pose, "_END");
        };
        // The pose must be set before the hook below exists, since that hook turns any later
        // animation of a living hero into DEFAULT. A dead hero's animations pass unchanged.
        hero.setAnimation(pose);
        hero.hooks.setAnimation.addFor(effect, [&hero](Animation& animation) {
            if (!hero.isDead())
                animation = Animation::DEFAULT;
        });
    }
};

} // namespace

void registerDeerOfIceScripts(ScriptTable& table) {
    table.skill<DeerOfIceCurse>("DeerOfIceCurse");
    table.skill<DeerOfIceIceGround>("DeerOfIceIceGround");
    table.skill<DeerOfIceSave>("DeerOfIceSave");
    table.skill<DeerOfIceUlt>("DeerOfIceUlt");
    table.effect<EffectDeerOfIceDamageWhenMoveInArea>(ICE_ZONE);
    table.effect<EffectDeerOfIceResist>("DeerOfIceResist");
    table.effect<EffectDeerOfIceSave>("DeerOfIceSave");
    table.effect<EffectMagicResistDebuff>("MagicResistDebuff");
    table.effect<EffectScript>(WATER_MARK);
}

} // namespace velmora::battle
