// The dwarven engineer, the turrets and the priest.

#include "battle/scripts/bosses/boss_moves.h"

namespace velmora::battle {
namespace {

/// Turns the turret's weapon, which pivots at that point of its picture, towards its nearest enemy.
void aimWeapon(const SkillCast& cast, const ViewPosition& pivot) {
    // With no enemy in sight the weapon keeps the rotation it has.
    const Hero& turret = cast.caster();
    if (const Hero* enemy = cast.enemyTeam->getNearest(turret)) {
        // The pivot is given in the turret's own coordinates, so the enemy's chest is converted to
        // them before the angle is taken. A global point would make the angle depend on where the
        // turret stands.
        const double rotation =
            ViewPosition::getRotation(pivot, turret.globalToLocal(enemy->anchors().chest));
        turret.viewProxy->setWeaponRotation(rotation, 0.3, 1, 0.3);
    }
}

void restWeapon(const SkillCast& cast) {
    if (cast.enemyTeam->getNearest(cast.caster()))
        cast.caster().viewProxy->setWeaponRotation(0, 0.25, 1, 0.25);
}

// Turns the weapon when the cast starts and shoots when it applies. The skill's projectile is
// dereferenced unchecked as the pivot, so a skill that uses this script must have one.
struct DwarvenTurretProjectile : SkillScript {
    void startCast(SkillCast& cast) override { aimWeapon(cast, *cast.skill->projectile); }

    void applyCast(SkillCast& cast) override {
        // The damage is handed over as a callback instead of being dealt here, while the weapon is
        // turned back at once.
        shootClosest(cast, {&cast, &SkillCast::primeDamage});
        restWeapon(cast);
    }
};

/// The ray of the turrets that the engineer sets down.
struct DwarvenTurretSphereProjectile : SkillScript {
    void initCast(SkillCast& cast) override {
        cast.caster().body.setSize(20);
        // The hook gets the animation by reference, so writing NONE replaces the hurt animation,
        // and other animations pass unchanged.
        cast.caster().hooks.setAnimation.add([](Animation& animation) {
            if (animation == Animation::HURT)
                animation = Animation::NONE;
        });
        cast.selfEffect("Visual", {}, Fx::FX4);
    }

    void startCast(SkillCast& cast) override { aimWeapon(cast, {0, -200}); }

    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->nearest(cast, cast.caster().position());
        // Without a target there is neither ray nor damage, and `cast.target` below must not be
        // read.
        if (!cast.getNextTarget())
            return;
        // The hit is built from a position, not from the target, so it stays where the chest was
        // at this moment.
        const ViewPosition chest = cast.target->anchors().chest + ViewPosition{0, 0, 1};
        cast.complexFx(makeFx<RayShaft>(cast.caster(), *cast.target, cast), Fx::FX2);
        cast.complexFx(makeFx<CustomTransformFx>(ViewTransform::at(chest)), Fx::FX3);
        cast.primeDamage();
        restWeapon(cast);
    }
};

/// The engineer rides in, dismounts where it first stops, and sets down turrets.
struct DwarvenTurretSpawn : SkillScript {
    // Kept because `wear` and `onHeroMove` get no cast of their own. It must be set before either
    // of them runs.
    SkillCast* initedSkillCast = nullptr;
    // Lets the dismount happen once, even if `onMove` fires again at zero speed before the
    // listener is gone.
    bool heroPosed = false;

    void initCast(SkillCast& cast) override {
        initedSkillCast = &cast;
        wear("ALT_");
        cast.caster().body.onMove.add({this, &DwarvenTurretSpawn::onHeroMove});
    }

    void wear(std::string prefix) const {
        const Hero& engineer = initedSkillCast->caster();
        engineer.viewProxy->setAsset({.hero = engineer.desc, .prefix = std::move(prefix)});
    }

    void onHeroMove() {
        Hero& engineer = initedSkillCast->caster();
        // While the engineer moves, the left side is true and the flag stays untouched. The first
        // call at zero speed sets it, gets the old false back and goes on.
        if (engineer.body.vx() != 0 || std::exchange(heroPosed, true))
            return;
        // The cast itself is named as the one who blocks, and the unblocking 1.25 s later names
        // the cast again. The same four flags must appear in both places, or the engineer stays
        // partly blocked.
        for (Disabler* flag :
             {&engineer.canWalk, &engineer.canMove, &engineer.canUseSkills, &engineer.skills->canCast})
            flag->block(initedSkillCast);
        engineer.adjustToTarget();
        engineer.viewProxy->setAnimation(Animation::IDLE, "_END");
        engineer.body.onMove.remove({this, &DwarvenTurretSpawn::onHeroMove});
        initedSkillCast->deferredAction(1.25,
                                        {this, &DwarvenTurretSpawn::unblockHeroAndSetDefaultAnimations});
    }

    void unblockHeroAndSetDefaultAnimations(SkillCast& cast) {
        Hero& engineer = cast.caster();
        wear("");
        // Walking is released before the engineer is adjusted to its target. Moving and casting
        // follow only afterwards.
        engineer.canWalk.unblock(&cast);
        engineer.adjustToTarget();
        for (Disabler* flag : {&engineer.canMove, &engineer.canUseSkills, &engineer.skills->canCast})
            flag->unblock(&cast);
    }

    void applyCast(SkillCast& cast) override {
        SpawnPoints::begin(cast, {this, &DwarvenTurretSpawn::startSpawn});
    }

    void startSpawn(SkillCast& cast) {
        const IBattleBodyProxy* view = scene().getBodyProxy(cast.caster());
        // Without a view the height falls back to 0. It matters for the picture alone, since
        // `spawn` passes y on to nothing but the view.
        SpawnPoints::announce(cast, {cast.caster().position(), view ? view->getViewPosition().y : 0});
        // The place is taken when the turret appears, about 0.93 s after the announcement, and its
        // x is clamped to the field before the turret is made.
        cast.deferredUninterruptedAction(14.0 / 15, [](SkillCast& cast) {
            const auto [x, y] = SpawnPoints::take(cast);
            slideBack(spawn(cast, clampToField(cast.caster(), x), y));
        });
    }

    /// Half the engineer's attributes, with hp and attack set so that they come out at the skill's shares.
    static HeroStats turretStats(const SkillCast& cast) {
        // Processing adds to hp and attack what the attributes yield, so that part is subtracted
        // beforehand. If the skill's share is 1000 hp and the halved attributes yield 300, the
        // turret is given 700 and ends at 1000. With a share of 250 it would be given -50.
        const HeroStats& engineer = cast.caster().updatedStats();
        HeroStats stats;
        stats.mainStat = cast.caster().desc->stats.mainStat;
        stats.intelligence = engineer.intelligence / 2;
        stats.agility = engineer.agility / 2;
        stats.strength = engineer.strength / 2;
        // Processed as a copy, because `stats` must stay raw: the attributes would otherwise count
        // twice in the turret.
        HeroStats derived = stats;
        derived.processHeroStats();
        stats.hp = skillInt(static_cast<double>(minionHp(cast)) - derived.hp);
        stats.physicalAttack = minionAttack(cast) - derived.physicalAttack;
        return stats;
    }

    static BattleHeroDescription& describeTurret(const SkillCast& cast) {
        // Runs for each turret, so a turret gets the engineer's stats of that moment and a range
        // of its own.
        BattleHeroDescription& desc = cast.caster().desc->createSpawn("_child");
        desc.battleOrder = 0;
        desc.skin = 0;
        desc.scale = 0;
        desc.stats = turretStats(cast);
        // A roll of 1 gives a range of 76, a roll of 200 gives 275.
        const int range = randomInt(1, 200) + 200 - 125;
        // The name must match the one in `registerDwarvenTurretScripts`. The attack borrows the
        // projectile of the skill that spawns the turret.
        addMinionAttack(desc, "DwarvenTurretSphereProjectile", range, 200).projectile =
            cast.skill->projectile;
        return desc;
    }

    /// Unlike a `HeroSpawn`, the turret joins its team before it is put in place. Replays rely on it.
    static Hero& spawn(const SkillCast& cast, double x, double y) {
        // The order matters: the data is loaded before the scene gets the hero, and the view is
        // dressed and placed only after hero and body have been added.
        auto& turret = Context::make<Hero>(*cast.caster().team, *cast.engine);
        turret.loadData(describeTurret(cast));
        turret.speed.setValue(skillInt(cast.engine->config.defaultHeroSpeed * 0.75));
        scene().addHero(turret);
        scene().addBody(turret, *turret.team);
        turret.viewProxy->setAsset({.hero = turret.desc, .prefix = "child_"}, true);
        turret.viewProxy->setYPosition(y);
        turret.setPosition(x);
        // Fired by hand, so that listeners learn of the position that was just set.
        turret.body.onMove.fire(turret.body);
        turret.skills->applyInitialBehavior();
        turret.onStartListener();
        return turret;
    }

    static void slideBack(Hero& turret) {
        // The array is captured by value below, since the callback runs after this function has
        // returned. The turret is captured by reference and is also the key of the blocks.
        const std::array flags{&turret.skills->canCast, &turret.canBeTargeted, &turret.canMove,
                               &turret.canWalk};
        for (Disabler* flag : flags)
            flag->block(&turret);
        turret.adjustToTarget();
        // The direction is read after the turret has been adjusted to its target. Facing 1 at 500,
        // it ends at 420 with a velocity of -80 / 0.5 = -160, so it slides backwards for half a
        // second.
        const double end = turret.position() - 80 * turret.getCurrentDirection();
        const auto onMovementStop = [&turret, flags] {
            turret.setVelocity(0);
            for (Disabler* flag : flags)
                flag->unblock(&turret);
            turret.adjustToTarget();
        };
        turret.moveTill(end, onMovementStop, (end - turret.position()) / 0.5);
    }
};

/// Channels a healing ray into the most wounded ally.
struct DwarvenPriestHeal : SkillScript {
    double delay = 0.6;
    // The cast that the death listeners may stop. `applyCast` sets it anew, and the first death
    // clears it.
    SkillCast* skillCast = nullptr;

    void tuning(const Tuning& field) override { field("delay", delay); }

    void applyCast(SkillCast& cast) override {
        skillCast = &cast;
        Hero* ally = weakestAllyOrStop(cast);
        if (!ally)
            return;
        Hero& priest = cast.caster();
        // Ray and heals share one length: 5 hits at a delay of 0.6 make 3 seconds.
        showRay(cast, *ally, cast.skill->hits * delay);
        cast.deferredSequence(delay, cast.skill->hits, {this, &DwarvenPriestHeal::onShoot},
                              [](SkillCast& cast) { onStop(cast); });
        // Added only once an ally is found, so a cast without one plays no end animation.
        cast.addOnStop([&priest] { animateStop(priest); });
        cast.block(priest.skills->canCast, priest.canWalk);
        priest.adjustToTarget();
        // The listener stays, so the death of anybody healed earlier ends a later heal too.
        ally->hooks.die.add([this] {
            // The pointer is cleared before the stop. An ally healed several times carries several
            // listeners, and only the first of them finds a cast to stop.
            if (SkillCast* current = std::exchange(skillCast, nullptr))
                current->stop();
        });
    }

    static void onStop(SkillCast& cast) { cast.stop(); }
    /// However the cast stops.
    static void animateStop(const Hero& priest) { priest.viewProxy->setAnimation(Animation::ULT, "_END"); }

    void onShoot(SkillCast& cast) {
        // Checked anew for each heal, because the ally may have become unavailable since the last
        // one.
        if (cast.target->availableToAllies())
            cast.target->heal(cast.primeValueInt(), cast);
        else
            cast.stop();
    }

    static void showRay(const SkillCast& cast, const Hero& ally, double duration) {
        auto& shaft = makeFx<RayShaft>(cast.caster(), ally, cast);
        shaft.setLengthDelta(35);
        cast.complexFx(shaft, Fx::FX1, {}, duration, 100);
        cast.complexFx(makeFx<RayHit>(ally, cast), Fx::FX2, {}, duration);
    }
};

} // namespace

void registerDwarvenTurretScripts(ScriptTable& table) {
    table.skill<DwarvenPriestHeal>("DwarvenPriestHeal");
    table.skill<DwarvenTurretProjectile>("DwarvenTurretProjectile");
    table.skill<DwarvenTurretSpawn>("DwarvenTurretSpawn");
    table.skill<DwarvenTurretSphereProjectile>("DwarvenTurretSphereProjectile");
}

} // namespace velmora::battle
