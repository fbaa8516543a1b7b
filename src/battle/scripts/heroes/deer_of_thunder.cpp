// The thunder deer, whose lightning bites deeper into wet enemies.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

// Adds damage to lightning skills when their victim bears `WATER_MARK`, and lets an ultimate set
// that mark's duration while it drags the enemies to one point. The passive hands its description
// to other skills, and those built on `LightningSkill` keep it in `modifier`. Their damage then
// goes through `conducts` and `damageFactor`, which ask for both the modifier and the mark. The
// ultimate needs no modifier: it works out a point and a strength, and passes them as parameters
// to the crowd control effect, which moves its bearer tick by tick.
constexpr const char* WATER_MARK = "WaterMark";

struct DeerOfThunderPassive : SkillScript {
    void initCast(SkillCast& cast) override {
        for (int tier : {0, 2, 3})
            cast.caster().skills->modifySkill(tier, *cast.skill);
    }
};

/// A skill that the passive strengthens against wet enemies.
struct LightningSkill : SkillScript {
    // Null until `modify` is called. The description is not owned, so it must outlive this script.
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    // `modifier` may be dereferenced only after this has returned true, as `damageFactor` and the
    // strike do.
    bool conducts(const Hero& victim) const { return modifier && victim.getEffect(WATER_MARK); }

    double damageFactor(const SkillCast& cast, const Hero& victim) const {
        // The prime value is a percentage: 40 gives a factor of 1.4 on a wet victim, and a dry one
        // takes 1.
        return conducts(victim) ? 1 + cast.skillPrimeValue(*modifier) / 100 : 1;
    }
};

struct DeerOfThunderProjectile : LightningSkill {
    void applyCast(SkillCast& cast) override {
        // The factor is worked out inside the callback, so the mark counts as it is then, not as
        // it was when `applyCast` ran.
        shootClosest(cast,
                     [this](SkillCast& cast) { cast.primeDamageMultiply(damageFactor(cast, *cast.target)); });
    }
};

/// Jumps through all enemies, from the nearest to the furthest.
struct DeerOfThunderChainBolt : LightningSkill {
    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->nearestSome(cast, 1000);
        const CastStep jump{this, &DeerOfThunderChainBolt::nextHit};
        // The first jump is made at once, which is why the sequences below count one less than the
        // targets: four targets mean one hit now and three later.
        jump(cast);
        if (sinceVersion(145))
            cast.deferredUninterruptedSequence(0.1, cast.targetsCount() - 1, jump);
        else
            cast.deferredSequence(0.1, cast.targetsCount() - 1, jump);
        cast.block(cast.caster().canWalk);
        cast.caster().adjustToTarget();
        cast.deferredAction(0.6, {&cast, &SkillCast::stop});
    }

    void nextHit(SkillCast& cast) {
        // Must be read before the next target replaces it. When null, the arc starts at the
        // caster's marker.
        const Hero* previous = cast.target;
        if (!cast.getNextTargetOrStop())
            return;
        Hero& victim = *cast.target;
        cast.complexFx(linkFx(cast.caster(), previous, victim), Fx::FX1, {}, 0.7);
        cast.fxOn(victim, Fx::FX2);
        cast.primeDamageCurrentMultiply(victim, damageFactor(cast, victim));
    }

    /// One arc of the chain, which drifts as it fades; the first stays tied to the caster.
    static IViewTransformProviderBehavior& linkFx(const Hero& hero, const Hero* previous, const Hero& next) {
        // `previous` is captured by value because the parameter is gone by the time a frame is
        // drawn. The heroes themselves must outlive the picture.
        return frameFx([&hero, previous, &next](ViewTransform& m, const ViewTransformProvider& provider) {
            const double scale = hero.desc->scale,
                         drift = provider.getRelativeTime() * 60 * ASSET_SCALE * scale;
            const ViewPosition from =
                previous ? previous->anchors().chest + ViewPosition{0, drift} : hero.anchors().marker;
            const ViewPosition to = next.anchors().chest;
            m.moveTo({from.x, from.y, (from.z + to.z) * 0.5 + 10});
            m.rayTo(to.x, to.y + drift, provider.assetBounds.width * ASSET_SCALE - 40 * scale);
            return true;
        });
    }
};

/// Strikes one enemy, a wet one if there is any, on whom its effect also lasts longer.
struct DeerOfThunderStrike : LightningSkill {
    void applyCast(SkillCast& cast) override {
        chooseTarget(cast);
        if (!cast.getNextTargetOrStop())
            return;
        Hero& victim = *cast.target;
        cast.select(&victim);
        cast.fxOn(victim, Fx::FX1);

        // A local copy, so lengthening it for a wet victim leaves the skill's own duration alone.
        double duration = cast.skill->duration;
        if (!sinceVersion(116))
            disable(cast, duration);
        // Asked before the damage, so damage and duration rest on the same answer. With a
        // secondary value of 50, a duration of 4 becomes 6, which counts only since version 116,
        // where the effect follows the blow.
        const bool wet = conducts(victim);
        cast.primeDamageMultiply(damageFactor(cast, victim));
        if (wet)
            duration *= 1 + cast.skillSecondaryValue(*modifier) / 100;
        if (sinceVersion(116) && victim.isAvailable())
            disable(cast, duration);
    }

    // `withEffect` both selects the wet enemies and tells whether there are any; only without them
    // is a dry one taken.
    static void chooseTarget(SkillCast& cast) {
        if (cast.enemyTeam->withEffect(cast, WATER_MARK))
            sinceVersion(150) ? cast.selectNearestTarget() : cast.shuffleTargets(1);
        else if (sinceVersion(150))
            cast.enemyTeam->nearest(cast, cast.caster().position());
        else
            cast.enemyTeam->random(cast);
    }

    static void disable(SkillCast& cast, double duration) {
        if (!cast.skill->effect.empty())
            cast.applyEffect(cast.skill->effect, duration, cast.getHitrate(), {}, Fx::COMMON);
    }
};

/// A storm behind the enemy team, which soaks them all and drags them towards its eye.
struct DeerOfThunderUlt : SkillScript {
    static constexpr double AREA = 500;
    // Shared by the effect, its first parameter and the storm picture, so that pull and picture
    // end together.
    static constexpr double DURATION = 3;

    void applyCast(SkillCast& cast) override {
        const double eye = findEye(cast);
        // Only shows the area.
        if (!sinceVersion(119))
            cast.enemyArea->inArea(cast, eye, AREA);
        cast.enemyTeam->all(cast);
        // Walks a copy, so the loop holds even if the cast's targets change meanwhile.
        for (Hero* enemy : std::vector(cast.targets)) {
            // The order of these parameters must match the order in which the effect's fields read
            // them. The hitrate is spent on the intensity.
            cast.targetEffectEnvironmental(*enemy, "DeerOfThunderCrowdControl", DURATION, -1,
                                           {DURATION, eye, AREA, intensity(cast.getHitrate(), *enemy)},
                                           Fx::NONE);
        }
        cast.updateEffectDuration(WATER_MARK, cast.skill->duration, {}, Fx::COMMON);

        auto& storm = makeFx<StormFx>(ViewTransform::at({eye, 0, cast.caster().anchors().ground.z}));
        cast.complexFx(storm, Fx::FX1, {}, 9999);
        // Uninterrupted, because since version 129 the cast stops right below, long before the
        // storm is due to end.
        cast.deferredUninterruptedAction(DURATION, [&storm] { storm.end("FX_END"); });
        if (sinceVersion(129))
            cast.stop();
    }

    static double findEye(SkillCast& cast) {
        Hero& hero = cast.caster();
        const double center = cast.enemyTeam->getCenter(), distance = hero.distanceTo(center);
        // The eye lies 150 behind the team's centre, or further if the team is close: at a
        // distance of 100 the offset is 400, which puts the eye 500 from a hero who faces them.
        const double offset = distance < 350 ? 150 + (350 - distance) : 150;
        const double eye = center + hero.getCurrentDirection() * offset;
        const BattleConfig& config = cast.engine->config;
        // Keeps the eye within 400 of the outer side of either team's start position.
        return std::min(std::max(eye, config.leftTeamStartPosition - AREA * 0.8),
                        config.rightTeamStartPosition + AREA * 0.8);
    }

    /// An enemy above the skill's level is not rolled for; it is pulled more weakly.
    static double intensity(int hitrate, const Hero& enemy) {
        if (hitrate < 0 || hitrate >= enemy.desc->level)
            return 1;
        // At level 50 a hitrate of 47 gives 1 / (1 + 3) = 0.25, and a hitrate of 0 gives no pull
        // at all.
        return hitrate == 0 ? 0 : 1 / (1.0 + enemy.desc->level - hitrate);
    }

    /// Rages until it is told to end.
    struct StormFx : CustomTransformFx {
        using CustomTransformFx::CustomTransformFx;
        bool isOneShot() const override { return false; }
    };
};

/// Holds its bearer and pulls it towards a point, whenever it is near enough and can be moved.
struct EffectDeerOfThunderCrowdControl : EffectScript {
    // Both the interval of the ticks and the time step given to the movement, so the two must stay
    // equal. A duration of 3 makes 75 ticks.
    static constexpr double TICK = 0.04;

    double duration = effect.readParamNumber();
    double center = effect.readParamNumber();
    double area = effect.readParamNumber();
    double intensity = effect.readParamNumber();
    double accumulatedVelocity = 0;
    // Starts true for an unavailable target, so that the first tick sees a change and runs the
    // release branch.
    bool underControl = !target().isAvailable();

    explicit EffectDeerOfThunderCrowdControl(Effect& owner) : EffectScript(owner) {
        effect.hooks.removed = [this](Hero& hero) {
            if (underControl || !sinceVersion(145))
                hero.setVelocity(0);
            hero.adjustToTarget();
        };
        effect.deferredSequence(TICK, duration / TICK, {this, &EffectDeerOfThunderCrowdControl::onTick});
        onTick();
    }

    void onTick() {
        Hero& hero = target();
        const bool inside =
            hero.isAvailable() && hero.distanceTo(center) < area && hero.canBeMoved.isEnabled();
        // Blocks are set or lifted only when the state changes, while the pull itself runs on
        // every tick inside.
        if (inside != underControl)
            setUnderControl(inside);
        if (inside)
            pull(hero);
    }

    void setUnderControl(bool value) {
        Hero& hero = target();
        underControl = value;
        if (underControl) {
            // A bearer who comes back under control starts from rest, not with the speed it had
            // before.
            accumulatedVelocity = 0;
            effect.block(hero.canWalk, hero.canMove);
        } else {
            hero.canWalk.unblock(&effect);
            hero.canMove.unblock(&effect);
        }
        hero.adjustToTarget();
    }

    void pull(Hero& hero) {
        const double dx = center - hero.position();
        // The force is strongest near the centre: at full intensity 30 at the point itself, 15 at
        // 200 away and about 8.6 at 500.
        const double force = 200 / (200 + std::abs(dx)) * 30 * intensity;
        // The damping bounds the speed: under a steady force of 15 it approaches 15 / 0.05 = 300.
        // Past the centre the force changes sign and brakes the bearer.
        accumulatedVelocity = accumulatedVelocity * 0.95 + (dx < 0 ? -force : force);
        hero.setVelocityInBoundaries(accumulatedVelocity, TICK);
        if (IBattleBodyProxy* view = scene().getBodyProxy(hero))
            view->setYSpeed(0, 0.3, 0, 1);
    }
};

} // namespace

void registerDeerOfThunderScripts(ScriptTable& table) {
    table.skill<DeerOfThunderChainBolt>("DeerOfThunderChainBolt");
    table.skill<DeerOfThunderPassive>("DeerOfThunderPassive");
    table.skill<DeerOfThunderProjectile>("DeerOfThunderProjectile");
    table.skill<DeerOfThunderStrike>("DeerOfThunderStrike");
    table.skill<DeerOfThunderUlt>("DeerOfThunderUlt");
    // The name must equal the string that the ultimate passes to `targetEffectEnvironmental`.
    table.effect<EffectDeerOfThunderCrowdControl>("DeerOfThunderCrowdControl");
}

} // namespace velmora::battle
