// A phantom of the dunes who leaves copies of herself in the sand, and leaps back to shoot from afar.

#include "battle/scripts/common/common.h"

#include <deque>

namespace velmora::battle {
namespace {

// Runs a hero whose skills hang together through one effect, the form named here. The leap applies
// it when its cast stops, the auto attack looks for it to choose between blow and arrow, and the
// cloning skill uses it to pick the side for the copies and passes it on to them. State that must
// last from one step of a cast to the next is placed in the cast's behavior, so the step that
// creates it has to run before the deferred steps that read it. Clones carry an auto attack of the
// same script and an effect that drains their health.
constexpr const char* FORM = "SandPhantomUlt";
constexpr int CLONE_ID_OFFSET = 1000;

/// Strikes the nearest enemy, or throws an arrow at it while its owner wears the amplified form.
struct SandPhantomAutoAttack : SkillScript {
    // Belongs to one attack. The choice of ranged is made in startCast and kept, so gaining or
    // losing the form in mid-swing does not change the attack. The arrow is null until throwArrow
    // sets it.
    struct SandPhantomAutoAttackData {
        bool ranged;
        double position = 0;
        BallisticBullet* arrow = nullptr;
    };

    double velocity = 1500;
    double timefix = 0.1;
    int arrowHitArea = 15;

    void tuning(const Tuning& field) override {
        field("velocity", velocity);
        field("timefix", timefix);
        field("arrowHitArea", arrowHitArea);
    }

    void startCast(SkillCast& cast) override {
        const Hero& owner = cast.caster();
        const bool ranged = owner.getEffect(FORM) != nullptr;
        cast.behavior.emplace<SandPhantomAutoAttackData>(SandPhantomAutoAttackData{ranged});
        if (!ranged) {
            cast.complexFx(makeFx<OnHeroTransform>(owner).linkSkillCast(cast), Fx::FX1);
        } else if (const Hero* enemy = owner.enemyTeam->targetSelector.getNearest(owner)) {
            // Turned into the owner's own coordinates, since the weapon's rotation is worked out
            // from there.
            const ViewPosition chest = owner.globalToLocal(enemy->anchors().chest);
            owner.viewProxy->setWeaponRotation(ViewPosition::getRotation(*cast.skill->projectile, chest),
                                               0.06, 1, 0.16);
        }
    }

    void applyCast(SkillCast& cast) override {
        // Clones summoned without the attack modifier have no prime value, as addAttack clears it,
        // so their attack ends here.
        if (!cast.skill->prime)
            return;
        // Uses find, which may come back empty. An attack without a record is then treated as a
        // melee blow.
        auto* record = cast.behavior.find<SandPhantomAutoAttackData>();
        Hero* target = nearestEnemyOrStop(cast);
        if (!target)
            return;
        if (!record || !record->ranged) {
            cast.primeDamage();
            cast.fxOn(*target, Fx::FX2);
            return;
        }
        throwArrow(cast, *record, *target);
    }

private:
    void throwArrow(SkillCast& cast, SandPhantomAutoAttackData& record, Hero& target) {
        const Hero& owner = cast.caster();
        record.position = target.position();
        // The same time drives both the blow and the arrow's flight, so the damage falls as the
        // arrow arrives.
        const double time = flightTime(cast, record.position, velocity, timefix);
        // Holds the record by reference, which works because it lives in the cast's behavior and
        // not on this stack. The arrow is filled in just below, before the blow needs it.
        delayedBlow(cast, target, time,
                    [this, &record](SkillCast& cast, const Aim& aim) { onHit(cast, record, aim); });
        record.arrow = &makeFx<BallisticBullet>(time, 60, owner, target, cast.skill);
        cast.complexFx(*record.arrow, Fx::BULLET, {}, time);
        if (owner.enemyTeam->targetSelector.getNearest(owner))
            owner.viewProxy->setWeaponRotation(0, 0.25, 1, 0.25);
    }

    // The victim can be someone other than the hero aimed at, or nobody. The arrow's ending is
    // changed here because the outcome is unknown at launch.
    void onHit(SkillCast& cast, SandPhantomAutoAttackData& record, const Aim& aim) const {
        Hero* victim = victimOf(cast, aim, arrowHitArea);
        const int dealt = victim ? cast.primeDamageCurrent(*victim) : 0;
        // Only a hit on the hero aimed at shows the miss when nothing got through.
        if (!victim || (victim == aim.hero && dealt == 0))
            record.arrow->endFx = Fx::FX3;
    }
};

/// Keeps a clone alive on a share of its summoner's health, which runs out over the skill's duration.
/// Parameters: the health lost at each tick, the share.
struct EffectSandPhantomClone : EffectScript {
    // Makes 20 ticks a second. SandPhantomCloninig::spawn divides by that same 20 to get the loss
    // per tick, so the two must change together.
    static constexpr double TICK = 0.05;

    // Read in order of declaration, which has to follow the order of the values given in spawn.
    int hpDecrease = effect.readParamInt();
    int hpPercent = effect.readParamInt();
    StaticMapFx& fx = makeFx<StaticMapFx>(target(), 0);
    Hero& summoner = cast.caster();
    Team& enemies = *target().enemyTeam;

    explicit EffectSandPhantomClone(Effect& owner) : EffectScript(owner) {
        Hero& clone = target();
        summoner.onRemove.add({this, &EffectSandPhantomClone::dieWithSummoner});
        clone.hooks.modifyHp.add({this, &EffectSandPhantomClone::refuseHealing}, 1);
        clone.hooks.setAnimation.add({this, &EffectSandPhantomClone::endInsteadOfDying}, 1);
        if (!sinceVersion(143))
            effect.hooks.updateHeroProcessedStats = [this](HeroStats& stats) {
                stats.hp = skillInt(static_cast<double>(stats.hp) * hpPercent);
            };
        effect.hooks.removed = {this, &EffectSandPhantomClone::removed};
        // Only the first tick is set here. Each tick then schedules the next.
        effect.deferredAction(TICK, {this, &EffectSandPhantomClone::tick});
        effect.block(clone.canBeTargetedByAliases);
        // The long duration stands for no end of its own, and removed() ends the effect.
        cast.complexFx(fx, Fx::FX2, {}, 9999);
        // With no enemies left the clone dies too, by the same path as when its summoner goes.
        enemies.onEmpty.add({this, &EffectSandPhantomClone::dieWithSummoner});
        if (sinceVersion(143)) {
            clone.hooks.increaseEnergy.add({this, &EffectSandPhantomClone::refuseEnergy}, 1);
            clone.hooks.decreaseEnergy.add({this, &EffectSandPhantomClone::refuseEnergy}, 1);
        }
    }

    void tick() {
        // Scheduled before the health is taken, because that loss may be the one that ends the
        // clone.
        effect.deferredAction(TICK, {this, &EffectSandPhantomClone::tick});
        target().modifyHp(-hpDecrease);
    }

    // Lets losses through and turns gains into zero: -20 stays -20, while 300 becomes 0. The drain
    // in tick() passes for this reason.
    void refuseHealing(int& change) const { change = std::min(change, 0); }
    void refuseEnergy(EnergyModifyValue& change) const { change.value = 0; }

    // Other animations pass unchanged. For a death the unit is given the default one, and the view
    // plays the "_END" variant directly.
    void endInsteadOfDying(Animation& animation) const {
        if (animation == Animation::DIE) {
            animation = Animation::DEFAULT;
            target().viewProxy->setAnimation(Animation::DIE, "_END");
        }
    }

    // Serves both the summoner's removal and an empty enemy team. From version 143 it fires the
    // zero-health event itself. Before that it takes a loss far above what is left, such as
    // -300000 at 300 hp, which refuseHealing lets pass as it is negative.
    void dieWithSummoner() {
        Hero& clone = target();
        if (sinceVersion(143))
            clone.onHpZero.fire();
        else
            clone.modifyHp(skillInt(-clone.state->hp) * 1000.0);
    }

    void removed(Hero& clone) {
        fx.end();
        // The summoner and the enemy team can outlast this clone, so their listeners must go or
        // they would call into a script that has ended.
        summoner.onRemove.remove({this, &EffectSandPhantomClone::dieWithSummoner});
        enemies.onEmpty.remove({this, &EffectSandPhantomClone::dieWithSummoner});
        // The same version test as in the constructor, so that only hooks that were added are
        // taken away.
        if (sinceVersion(143)) {
            clone.hooks.increaseEnergy.remove({this, &EffectSandPhantomClone::refuseEnergy});
            clone.hooks.decreaseEnergy.remove({this, &EffectSandPhantomClone::refuseEnergy});
        }
    }
};

/// The amplified form: a flat physical attack bonus, a longer reach, and arrows. Parameter: the bonus.
struct EffectSandPhantomUlt : EffectScript {
    // Also read from outside: spawn copies it from the caster's running form into the clone's.
    double physicalAttackBuff = effect.readParamNumber();
    // The radius before the form lengthened it, needed to put it back in removed().
    double oldRange = 0;

    explicit EffectSandPhantomUlt(Effect& owner) : EffectScript(owner) {
        Hero& hero = target();
        hero.viewProxy->setAsset(
            {.hero = cast.skill->hero, .prefix = "amplified_", .doRemoveOnDeath = false});
        effect.hooks.updateHeroStats = [this](HeroStats& stats) {
            stats.physicalAttack += physicalAttackBuff;
        };
        if (PrimeRange* range = autoAttackRange(hero)) {
            oldRange = range->getRadius();
            // A radius of 100 becomes 350 plus the configured offset.
            range->setRadius(oldRange + 250 + hero.engine->config.skillRangeRangedOffset);
        }
        effect.hooks.removed = {this, &EffectSandPhantomUlt::removed};
    }

    // Null if the hero has no auto attack or the attack has no range, so callers test the result.
    static PrimeRange* autoAttackRange(const Hero& hero) {
        const Skill* attack = hero.skills->getAutoAttack();
        return attack ? attack->range : nullptr;
    }

    /// Back to the plain look, and a moment's pause before walking on, dead or alive.
    void removed(Hero& hero) {
        if (PrimeRange* range = autoAttackRange(hero))
            range->setRadius(oldRange);
        // A dead hero keeps the amplified look, which setAsset was told not to remove on death.
        if (!hero.isDead()) {
            hero.viewProxy->setAsset({.prefix = ""});
            hero.viewProxy->setAnimation(skillByTier(cast.skill->tier), "_END");
        }
        // The cast is the key of this block, and the unblock below must use the same one to lift
        // it.
        hero.canWalk.block(&cast);
        hero.adjustToTarget();
        // Uninterrupted because the cast may be over by now: the leap applies the form only as its
        // own cast stops.
        cast.deferredUninterruptedAction(1.5,
                                         [&hero](SkillCast& applying) { hero.canWalk.unblock(&applying); });
    }
};

/// Leaps back towards the rearmost ally, slides to a halt, and takes the amplified form.
struct SandPhantomUlt : SkillScript {
    // Carries the leap from startCast to the slide. The speed stays 0 if the hero could not move
    // at the start, and she then takes the form on the spot.
    struct SandPhantomUltData {
        double v = 0;
        double friction = 0;
        bool canMoveOnStart = false;
    };

    // The three times count from one common start, so applyCast subtracts jumpTime from the
    // others. By default the flight lasts 33/60 = 0.55.
    double jumpTime = 16.0 / 60;
    double landingTime = 49.0 / 60;
    double endTime = 2;
    int frictionTicks = 6;
    double frictionTickDuration = 0.04;

    void tuning(const Tuning& field) override {
        field("jumpTime", jumpTime);
        field("landingTime", landingTime);
        field("endTime", endTime);
        field("frictionTicks", frictionTicks);
        field("frictionTickDuration", frictionTickDuration);
    }

    void startCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        auto& leap = cast.behavior.emplace<SandPhantomUltData>();
        // Must be read before the block on canMove below, which would otherwise make it false in
        // each case.
        leap.canMoveOnStart = hero.canMove.isEnabled() && !hero.getEffect("Root");
        cast.block(hero.skills->canCast, hero.canWalk);
        hero.adjustToTarget();
        cast.block(hero.canMove);
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        auto& leap = cast.behavior.get<SandPhantomUltData>();
        const int direction = hero.team->direction;
        // Looks for the ally nearest to a point far behind the team, which is the rearmost one.
        Hero* anchor = cast.allyTeam->getNearestToPosition(skillInt(-2000 * direction), &hero);
        const double flight = landingTime - jumpTime;
        if (leap.canMoveOnStart) {
            // Aims 10 behind the anchor. With direction 1, a hero at 600 and an ally at 200 the
            // goal is 190, so she covers -410 in the flight. Without an ally she is her own
            // anchor, and the -10 is stretched to -130.
            const double goal = (anchor ? anchor : &hero)->position() - skillInt(direction * 10);
            leap.v = leapLength(goal - hero.position()) / flight;
        }
        cast.block(hero.canBeTargeted);
        hero.setVelocityInBoundaries(leap.v, flight);
        cast.deferredAction(flight, {this, &SandPhantomUlt::land});
        cast.deferredAction(endTime - jumpTime, {&cast, &SkillCast::stop});
        // The form is applied from here, so the scheduled stop above and an earlier one both lead
        // to it.
        cast.addOnStop({this, &SandPhantomUlt::stop});
    }

private:
    /// At most 500, and at least 130 unless it is nothing at all.
    static double leapLength(double dx) {
        // For example -900 gives -500, 40 gives 130, and 0 stays 0.
        dx = std::clamp(dx, -500.0, 500.0);
        if (dx > 0 && dx < 130)
            return 130;
        if (dx < 0 && dx > -130)
            return -130;
        return dx;
    }

    void land(SkillCast& cast) {
        auto& leap = cast.behavior.get<SandPhantomUltData>();
        // Without ticks to spread the slide over, the hero halts where it lands.
        if (frictionTicks < 1) {
            stopFriction(cast);
            return;
        }
        // Equal steps bring the speed to nothing: -600 over 6 ticks loses 100 each time, giving
        // -500 at once and 0 at the sixth.
        leap.friction = leap.v / frictionTicks;
        tickFriction(cast);
        // One tick has just run, hence one fewer here.
        cast.deferredSequence(frictionTickDuration, frictionTicks - 1, {this, &SandPhantomUlt::tickFriction},
                              {this, &SandPhantomUlt::stopFriction});
    }

    void tickFriction(SkillCast& cast) const {
        auto& leap = cast.behavior.get<SandPhantomUltData>();
        leap.v -= leap.friction;
        cast.caster().setVelocityInBoundaries(leap.v, frictionTickDuration);
    }

    // Sets a true zero, as repeated subtraction of fractions can leave a small remainder.
    void stopFriction(SkillCast& cast) const { cast.caster().setVelocity(0); }

    /// However the cast ends, the form comes, and the green skill is due at once.
    void stop(SkillCast& cast) const {
        Hero& hero = cast.caster();
        hero.updateEffectDuration(cast, FORM, cast.skill->duration, -1, {cast.primeValue()});
        if (Skill* next = hero.skills->getSkillByTier(BattleSkillDescription::TIER_GREEN)) {
            // Clears the waiting time first, so that castAvailable finds the skill due.
            next->nextCastTime = 0;
            hero.skills->castAvailable(*next);
        }
    }
};

/// Summons one, two or four short-lived copies of the caster beside her.
struct SandPhantomCloninig : SkillScript {
    // Planned places, with x and y in step. Each spawn takes one from the front of both.
    struct SandPhantomCloninigData {
        std::deque<double> x;
        std::deque<double> y;
    };

    // Without it the clones stand idle: addAttack gives them no prime value and spawn puts their
    // attack off.
    BattleSkillDescription* modifier = nullptr;
    BattleSkillDescription* chanceMultiplier = nullptr;

    /// A modifier with a secondary value sets the odds of more clones; any other gives them an attack.
    void modify(BattleSkillDescription& desc) override {
        (desc.secondary ? chanceMultiplier : modifier) = &desc;
    }

    void applyCast(SkillCast& cast) override {
        const int count = cloneCount(cast);
        Hero& caster = cast.caster();
        int d = caster.getCurrentDirection();
        // In the form the copies appear on her other side.
        if (caster.getEffect(FORM))
            d = -d;
        // Before version 143 the random part always went towards larger x. Facing -1 at 500 with a
        // spread of 30, the clone stands at 420 now and at 480 then.
        const int s = sinceVersion(143) ? d : 1;
        const double x = caster.position(), ground = caster.anchors().ground.y;
        auto& plan = cast.behavior.emplace<SandPhantomCloninigData>();
        if (count == 1) {
            const int spread = randomInt(0, 50);
            plan.x.push_back(x + skillInt(d * 50) + skillInt(s * spread));
            plan.y.push_back(ground - 50);
        } else {
            for (int k = 0; k < count; ++k) {
                const int spread = randomInt(0, 20);
                // The distances are 30, 50, 70 and 90 plus the spread, and the heights alternate
                // around the ground: -40, +40, -120, +120.
                plan.x.push_back(x + skillInt(d * skillInt(30 + 20 * k)) + skillInt(s * spread));
                plan.y.push_back(k % 2 == 0 ? ground - 40 * (k + 1) : ground + 40 * k);
            }
        }
        // As many spawns as planned places, at 0.2, 0.4 and so on, so the queues do not run dry.
        for (int k = 0; k < count; ++k)
            cast.deferredUninterruptedAction(0.2 * (k + 1), {this, &SandPhantomCloninig::doSpawn});
        cast.fxOn(caster, Fx::FX3);
    }

    void doSpawn(SkillCast& cast) {
        // From version 116 a caster who has died in the meantime leaves no further clones.
        if (sinceVersion(116) && cast.caster().isDead())
            return;
        auto& plan = cast.behavior.get<SandPhantomCloninigData>();
        double x = plan.x.front();
        const double y = plan.y.front();
        plan.x.pop_front();
        plan.y.pop_front();
        // Offsets from a caster near the edge can reach past the border, so the place is pulled
        // back inside.
        if (sinceVersion(129)) {
            const BattleConfig& config = cast.engine->config;
            x = std::clamp(x, config.leftBattleBorder, config.rightBattleBorder);
        }
        spawn(cast, x, y);
    }

    void spawn(SkillCast& cast, double x, double y) {
        Hero& caster = cast.caster();
        HeroSpawn clone(caster, "_child", CLONE_ID_OFFSET);
        clone.x = x;
        clone.y = y;
        clone.energyPerKill = 0;
        const double share = cast.secondaryValue() / 100;
        // A secondary value of 30 and a maximum of 10000 hp give the clone 3000.
        clone.hp = skillInt(share * skillInt(caster.getMaxHp()));
        // Has to come before the spawn, since the skill is added to the description the unit is
        // built from. The line on nextCastTime below relies on that attack being there.
        addAttack(clone, caster);
        Hero& unit = clone.spawn();
        if (!modifier)
            unit.skills->getAutoAttack()->nextCastTime = 99999;
        // Spreads the health over the duration: 3000 hp and 15 seconds make 10 per tick, gone
        // after 300 ticks if nothing else hurts the clone.
        cast.targetEffect(unit, "SandPhantomClone", -1, -1, {clone.hp / cast.skill->duration / 20, share});
        // A clone made during the form wears it too, so its own auto attack throws arrows.
        if (const Effect* form = caster.getEffect(FORM))
            cast.targetEffect(unit, FORM, -1, -1, {form->script<EffectSandPhantomUlt>()->physicalAttackBuff});
        cast.complexFx(makeFx<StaticMapFx>(unit, 0), Fx::FX4);
        cast.fxOn(unit, Fx::FX6);
    }

private:
    /// One, two or four: a single draw against the two chances of the modifier, in thousandths of a percent.
    int cloneCount(SkillCast& cast) const {
        if (!chanceMultiplier)
            return 1;
        // One draw is shared by both chances. With 30 percent for two and 10 for four, rolls up to
        // 10000 give four, up to 40000 two, and the rest one.
        const int roll = randomInt(1, 100000);
        const int two = skillInt(cast.skillPrimeValue(*chanceMultiplier) * 1000);
        const int four = skillInt(cast.skillSecondaryValue(*chanceMultiplier) * 1000);
        if (roll <= four)
            return 4;
        return roll <= four + two ? 2 : 1;
    }

    /// A copy of the caster's auto attack, a little longer in reach, that strikes only with the modifier.
    void addAttack(HeroSpawn& clone, Hero& caster) const {
        const BattleSkillDescription& own = *caster.skills->getAutoAttack()->desc;
        BattleSkillDescription& attack =
            clone.newSkill(makeScript<SandPhantomAutoAttack>(), "SandPhantomAutoAttack",
                           own.clone(clone.desc), BattleSkillDescription::TIER_AUTO_ATTACK);
        const int shortening = randomInt(1, 20);
        // The shortening is at most 20, so the reach is never below the caster's: 100 becomes 100
        // to 119.
        attack.range = skillInt(own.range - shortening) + 20;
        attack.params.emplace();
        attack.modifyRangeByTeamPosition = false;
        if (modifier) {
            // The clone strikes with the modifier's damage and not with the caster's own.
            attack.prime = modifier->prime;
            if (sinceVersion(111))
                attack.level = modifier->level;
        } else {
            // An empty prime value makes SandPhantomAutoAttack::applyCast return before it
            // strikes.
            attack.prime.reset();
        }
    }
};

} // namespace

void registerSandPhantomScripts(ScriptTable& table) {
    table.skill<SandPhantomAutoAttack>("SandPhantomAutoAttack");
    table.skill<SandPhantomCloninig>("SandPhantomCloninig");
    table.skill<SandPhantomUlt>("SandPhantomUlt");
    table.effect<EffectSandPhantomClone>("SandPhantomClone");
    // Registered through the constant that the lookups use, so the name cannot drift apart from
    // them. "SandPhantomClone" above is spelled out again in spawn and must be kept equal by hand.
    table.effect<EffectSandPhantomUlt>(FORM);
}

} // namespace velmora::battle
