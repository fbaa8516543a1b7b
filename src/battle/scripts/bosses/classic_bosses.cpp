// The boar, the demon, the fire golem, the forest boss, the ork, the sea boss, the spider and the undead
// boss.

#include "battle/scripts/bosses/boss_moves.h"

namespace velmora::battle {
namespace {

/// The skill that also sets its boss in place when the battle starts.
struct StanceSkill : SkillScript {
    /// How far towards the enemy the boss stands.
    double positionOffset;

    explicit StanceSkill(double offset = -20) : positionOffset(offset) {}
    // A subclass with fields of its own must call this from its override, as BossBoarRun does, or
    // its positionOffset can no longer be tuned.
    void tuning(const Tuning& field) override { field("positionOffset", positionOffset); }

    static void showGround(const SkillCast& cast) {
        cast.complexFx(makeFx<StaticMapFx>(cast.caster(), 0), Fx::FX2, {}, 999);
    }

    // The offset has no effect by itself; it reaches the battle as a parameter of a trait, here
    // EpicBoss. A subclass that does not call this method has to hand positionOffset to a trait in
    // its own initCast.
    void standImmuneToMagic(SkillCast& cast, double size, const Idents& immunities) const {
        cast.caster().body.setSize(size);
        applyTrait(cast, "ImmuneToEffect", {immunities});
        applyTrait(cast, "ControlReduce", {0.5});
        applyTrait(cast, "EpicBoss", {positionOffset});
        applyTrait(cast, "ImmuneMagic");
    }
};

/// A shot through the whole enemy line that vanishes when the cast stops.
void shootWhileCasting(SkillCast& cast, const CastStep& onHit) {
    ProjectileEntity& shot = shootThrough(cast, onHit);
    // The handler keeps a reference, not a copy, so the shot has to exist until the cast stops.
    cast.addOnStop([&shot] { shot.dispose(); });
}

/// Shows the first fx on every available target, then stops the cast.
void flashOnTargets(SkillCast& cast) {
    // Targets must be selected beforehand. The call that finds none left stops the cast, so
    // whatever needs a running cast has to come before this loop.
    while (cast.getNextTargetOnceOrStop())
        cast.fxOn(*cast.target, Fx::FX1);
}

struct BossEffectsImmune : SkillScript {
    inline static const Idents RESTRICTED_EFFECTS{"knockback", "levitation", "ultGlutton", "Charm", "MCharm"};

    void initCast(SkillCast& cast) override { applyTrait(cast, "ImmuneToEffect", {RESTRICTED_EFFECTS}); }
};

struct BossBoarAttack : SkillScript {
    double fxOffset = 177;

    void tuning(const Tuning& field) override { field("fxOffset", fxOffset); }

    void applyCast(SkillCast& cast) override {
        selectInMeleeReach(cast);
        cast.primeDamage();
        showSwing(cast, fxOffset);
        scene().shakeScreen(4, 18, 0.3);
    }
};

/// Charges off the field to the left, back across it, and walks in again from the right.
struct BossBoarRun : StanceSkill {
    // Distance per second. At 350 the boar covers 1225 in the 3.5 seconds of its way out and 1750
    // in the 5 seconds of its way back.
    double velocity = 350;

    void tuning(const Tuning& field) override {
        StanceSkill::tuning(field);
        field("velocity", velocity);
    }

    void initCast(SkillCast& cast) override {
        cast.caster().body.setSize(50);
        applyTrait(cast, "ImmuneToEffect",
                   {captureEffects({"stun", "freeze", "silence", "blind", "StoneCage"})});
        applyTrait(cast, "EpicBoss", {positionOffset});
        cast.selfEffect("PhysImmune", {}, Fx::FX2);
        showGround(cast);
    }

    void applyCast(SkillCast& cast) override {
        Hero& boar = cast.caster();
        // The camera lets the boar go while it runs off the field, and frames it again once it stands.
        scene().setHeroCameraTracking(boar, false);
        // Tied to the stop and not to the 10 second mark, so that the camera takes the boar back
        // even when the cast ends early.
        cast.addOnStop([&boar] { scene().setHeroCameraTracking(boar, true); });
        // These blocks last until the cast stops, so the boar can neither act nor be targeted
        // during the whole run.
        cast.block(boar.canMove, boar.canWalk, boar.canBeTargeted, boar.skills->canCast);
        boar.setVelocity(-velocity);

        // The range is kept in the cast's behavior, where runBack finds it again by its type. It
        // is centred on the boar's body and calls onHit for the hero that has just entered it.
        auto& tusks = cast.behavior.emplace<ImpactRange>(cast.timeline, boar.body, 200);
        tusks.onOccupied.add([&cast, &tusks] { onHit(cast, *tusks.occupator->hero); });
        boar.enemyTeam->addRange(tusks);
        // Without this the range would stay with the enemy team after the run and go on striking
        // heroes through a cast that is over.
        cast.addOnStop([&tusks] { tusks.dispose(); });

        cast.deferredAction(3.5, {this, &BossBoarRun::runBack});
        cast.deferredAction(8.5, {this, &BossBoarRun::teleportBack});
        // The closing animation starts 11/30 of a second early, at about 9.63 seconds, while the
        // boar is still walking.
        cast.deferredAction(10 - 11.0 / 30, [](SkillCast& cast) { animateStop(cast); });
        cast.deferredAction(10, [](SkillCast& cast) { stop(cast); });
    }

    static void animateStop(SkillCast& cast) { playSkillAnimation(cast, "_END"); }

    static void stop(SkillCast& cast) {
        cast.caster().setVelocity(0);
        cast.stop();
    }

    void runBack(SkillCast& cast) {
        Hero& boar = cast.caster();
        auto& tusks = cast.behavior.get<ImpactRange>();
        boar.setCurrentDirection(1);
        // Taking the range out and adding it again lets it meet its occupants afresh, so an enemy
        // still inside it at the turn can be struck on the way back too.
        boar.enemyTeam->removeRange(tusks);
        boar.enemyTeam->addRange(tusks);
        boar.setVelocity(velocity);
    }

    void teleportBack(SkillCast& cast) {
        Hero& boar = cast.caster();
        boar.setCurrentDirection(-1);
        // The boar walks for 1.5 seconds between this step and the stop at 10 seconds, so it is
        // placed that much further out. At velocity 350 this is 525, and with an offset of -20 it
        // halts 80 to the right of the right team's start.
        boar.setPosition(positionOffset + cast.engine->config.rightTeamStartPosition + 100 + velocity * 1.5);
        boar.setVelocity(-velocity);
    }

    static void onHit(SkillCast& cast, Hero& victim) {
        // The prime calls and effects below work on the cast's current target, so the victim has
        // to be selected first.
        cast.select(&victim);
        cast.primeDamage();
        cast.primeDisable({}, Fx::COMMON);
        // The source lies 100 away on the side the push comes from. For a victim at 300 and side
        // -1 it is at 200, which drives the victim to the right.
        const double source = victim.position() + 100 * pushSide(cast, victim.position());
        cast.applyEffect("knockback", 2.0 / 3, -1, {source, 100, 2.0 / 3}, Fx::FX1);
        if (sinceVersion(152))
            cast.applyEffect("levitation", 2.0 / 3, -1, {0.35}, Fx::NONE);
    }

    /// The side that a push comes from, so that the victims stay about where their team started.
    static int pushSide(const SkillCast& cast, double x) {
        // The bounds belong to the victims' team, the one opposite the caster's. They allow 200
        // towards the middle and 320 behind the start. With the right team starting at 1000, a
        // victim at 750 is pushed from the left, back towards its place, and one at 1350 from the
        // right.
        const BattleConfig& config = cast.engine->config;
        const bool onLeft = cast.caster().team->direction > 0;
        if (x < (onLeft ? config.rightTeamStartPosition - 200 : config.leftTeamStartPosition - 320))
            return -1;
        if (x > (onLeft ? config.rightTeamStartPosition + 320 : config.leftTeamStartPosition + 200))
            return 1;
        // Only a victim between the two bounds draws a random number; either side will do for it.
        return randomInt(0, 1) == 0 ? -1 : 1;
    }
};

struct BossDemonSkill : StanceSkill {
    BossDemonSkill() : StanceSkill(-80) {}

    void initCast(SkillCast& cast) override {
        applyTrait(cast, "Boss", {positionOffset});
        showGround(cast);
    }

    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->all(cast);
        // Uninterrupted, because flashOnTargets stops the cast at once and the damage is due only
        // 0.3 seconds later.
        cast.deferredUninterruptedAction(0.3, {&cast, &SkillCast::primeDamage});
        flashOnTargets(cast);
    }
};

struct BossFiregolemMelee : SkillScript {
    void applyCast(SkillCast& cast) override {
        selectInMeleeReach(cast);
        scene().shakeScreen(4, 24, 0.4);
        cast.primeDamage();
    }
};

/// Drops three meteors on random enemies; each hits three times.
struct BossFiregolemSkill : StanceSkill {
    void initCast(SkillCast& cast) override {
        standImmuneToMagic(cast, 100, captureEffects({"stun", "StoneCage"}));
    }

    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->all(cast);
        cast.shuffleTargets();
        // The list lives in the cast's behavior because the sequence below still refers to it
        // after this method has returned.
        auto& falls = cast.behavior.emplace<std::vector<Hero*>>();
        // Each pick is the next of the shuffled targets, and with fewer than three enemies there
        // are fewer meteors.
        while (falls.size() < 3 && cast.getNextTarget())
            falls.push_back(cast.target);
        // The sequence has exactly as many steps as there are picked heroes, and each step removes
        // one, so onNextFall does not meet an empty list.
        cast.deferredUninterruptedSequence(0.2, static_cast<double>(falls.size()),
                                           [&falls](SkillCast& cast) { onNextFall(cast, falls); });
    }

    /// The falls come in the reverse order of the picking.
    static void onNextFall(SkillCast& cast, std::vector<Hero*>& falls) {
        startFall(cast, *falls.back());
        falls.pop_back();
    }

    static void startFall(SkillCast& cast, Hero& victim) {
        cast.sceneFx(victim.position(), Fx::FX1, &victim, cast.caster().getVisualDirection());
        // Delays count from the start of this meteor, and meteors overlap: one that starts 0.2
        // seconds after another first hits at 0.56 on the other's clock, between its hits at 0.36
        // and 0.61. That is why each hit selects its own victim again.
        for (const double delay : {0.36, 0.61, 0.86}) {
            cast.deferredAction(delay, [&victim](SkillCast& cast) {
                cast.select(&victim);
                cast.primeDamage();
            });
        }
    }
};

struct BossFiregolemStrike : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyArea->nearest(cast, cast.caster().position());
        if (!cast.getNextTarget())
            return;
        Hero& victim = *cast.target;
        cast.primeDamage();
        cast.primeDisable({}, Fx::COMMON);
        // A null result means that the levitation did not take hold, and then the second fx is
        // left out.
        const bool lifted = cast.applyEffect("levitation", 0.65, -1, {0.25}, Fx::NONE) != nullptr;
        cast.sceneFx(victim.position(), Fx::FX1, &victim);
        if (lifted)
            cast.fxOn(victim, Fx::FX2);
    }
};

struct BossForestSkill : StanceSkill {
    BossForestSkill() : StanceSkill(-70) {}

    void initCast(SkillCast& cast) override { applyTrait(cast, "Boss", {positionOffset}); }

    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->all(cast);
        // The damage has to come before flashOnTargets, which uses up the targets and ends the
        // cast.
        cast.primeDamage();
        flashOnTargets(cast);
    }
};

struct BossOrkSkill : StanceSkill {
    BossOrkSkill() : StanceSkill(-120) {}

    void initCast(SkillCast& cast) override { cast.selfEffect("Boss", {positionOffset}, Fx::BULLET); }

    void startCast(SkillCast& cast) override {
        cast.fxOn(cast.caster(), Fx::FX1);
        // In battles of versions below 131 the ork pays 1000 energy as the skill starts; from 131
        // on this script takes none.
        if (!sinceVersion(131))
            cast.caster().decreaseEnergy(1000, &cast);
    }

    void applyCast(SkillCast& cast) override { shootThrough(cast, {&cast, &SkillCast::primeDamage}); }
};

struct BossSeaAttack : SkillScript {
    int evenCounter = 1;

    void tuning(const Tuning& field) override { field("evenCounter", evenCounter); }

    void initCast(SkillCast& cast) override {
        // The hook holds this script by pointer and changes the animation in place, before it is
        // shown.
        cast.caster().hooks.setAnimation.add([this](Animation& animation) { onSetAnimation(animation); });
    }

    /// Every other attack is shown as the first skill.
    void onSetAnimation(Animation& animation) {
        if (animation != Animation::ATTACK)
            return;
        // Flips between 1 and 0. From the initial 1 the first attack gives 0 and is shown as
        // SKILL1, the second gives 1 and stays ATTACK. Other animations return earlier and do not
        // advance it.
        evenCounter = skillInt(1.0 - evenCounter);
        if (evenCounter == 0)
            animation = Animation::SKILL1;
    }

    void applyCast(SkillCast& cast) override {
        shootWhileCasting(cast, [](SkillCast& cast) {
            cast.primeDamage();
            // The extra effect is optional: a skill whose description names none deals only its
            // damage.
            if (!cast.skill->effect.empty())
                cast.applyEffect(cast.skill->effect, cast.skill->duration, cast.caster().desc->level, {},
                                 Fx::FX1);
        });
    }
};

struct BossSeaUlt : StanceSkill {
    void initCast(SkillCast& cast) override {
        cast.caster().body.setSize(60);
        applyTrait(cast, "BossControlReduce", {positionOffset, 0.2});
    }

    void applyCast(SkillCast& cast) override {
        shootWhileCasting(cast, [](SkillCast& cast) {
            cast.primeDamage();
            cast.primeDisable();
        });
    }
};

/// A thread from the spider to its victim's feet, for as long as the cast lasts.
struct BossSpiderStream : RayFx {
    using RayFx::RayFx;

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        const ViewPosition from = _source.anchors().marker;
        const ViewPosition to = _target.anchors().ground;
        _m.moveTo({from.x, from.y, (from.x + from.z) * 0.5 + _source.body.size + _target.body.size});
        _m.rayTo(to.x, to.y, provider.assetBounds.width * ASSET_SCALE, -1);
        // Null once the cast is no longer active, which ends the thread. The pointer leads to a
        // member that the next call overwrites.
        return _cast.active ? &_m : nullptr;
    }
};

struct BossSpiderAttack : SkillScript {
    void applyCast(SkillCast& cast) override {
        const Hero* victim = randomEnemyOrStop(cast);
        if (!victim)
            return;
        // A ray needs two ends, so none is drawn when the victim is the cast's own hero.
        if (victim != cast.hero)
            cast.complexFx(makeFx<BossSpiderStream>(cast.caster(), *victim, cast), Fx::FX2);
        // Nothing is selected again here, so the damage falls on the target chosen when the cast
        // was applied.
        cast.deferredUninterruptedAction(0.4, [](SkillCast& cast) {
            cast.primeDamage();
            cast.primeDisable();
        });
    }
};

/// Spits venom at a random enemy.
struct BossSpiderSkill : StanceSkill {
    // Used as the bullet's flight time, as its fx duration and as the delay of the hit. They must
    // stay equal for the venom to take effect as it lands.
    static constexpr double FLIGHT = 0.7;

    void initCast(SkillCast& cast) override {
        standImmuneToMagic(cast, 50, captureEffects());
        showGround(cast);
    }

    void applyCast(SkillCast& cast) override {
        Hero* victim = randomEnemyOrStop(cast);
        if (!victim)
            return;
        auto& venom = makeFx<BallisticBullet>(FLIGHT, 200, cast.caster(), *victim, cast.skill);
        cast.complexFx(venom, Fx::BULLET, {}, FLIGHT);
        // The victim is remembered by pointer and its position read on landing, so the splash
        // appears where it stands then, not where it stood at launch.
        cast.deferredUninterruptedAction(FLIGHT, [victim](SkillCast& cast) {
            cast.sceneFx(victim->position(), Fx::FX3, nullptr, cast.caster().getVisualDirection());
            cast.select(victim);
            cast.primeDot(Fx::FX4);
            cast.primeDisable({}, Fx::FX1);
        });
    }
};

/// Lays eggs around the spider, which hatch into biting children.
struct BossSpiderSpawn : SkillScript {
    void applyCast(SkillCast& cast) override {
        SpawnPoints::begin(cast, {this, &BossSpiderSpawn::startSpawn});
    }

    void startSpawn(SkillCast& cast) {
        // Both ends of randomInt are included, so an egg lies up to 70 to either side of the
        // spider, and its y between -110 and 110.
        const double x = cast.caster().position() + randomInt(0, 140) - 70;
        const double y = randomInt(0, 220) - 110;
        SpawnPoints::announce(cast, {x, y});
        // Every egg has the same delay, so eggs hatch in the order they were laid and the oldest
        // point in the queue is the right one. A delay that varied would pair children with the
        // wrong eggs.
        cast.deferredUninterruptedAction(1.5, {this, &BossSpiderSpawn::doSpawn});
    }

    void doSpawn(SkillCast& cast) {
        const auto [x, y] = SpawnPoints::take(cast);
        HeroSpawn child(cast.caster(), "_child");
        HeroStats& stats = child.desc->stats;
        // Clearing comes first, so that the child has no stats besides those set below.
        stats.nullify();
        stats.mainStat = MainStat::strength;
        stats.hp = minionHp(cast);
        stats.physicalAttack = minionAttack(cast);
        stats.intelligence = stats.agility = stats.strength = 1;
        // From version 129 on, a child hatches inside the field borders. Only its own x is
        // clamped; the egg was already shown at the announced point.
        child.x = sinceVersion(129) ? clampToField(cast.caster(), x) : x;
        child.y = y;
        child.assetPrefix = "child_";
        child.speed *= 0.75;
        // The range comes out between -104 and -85, drawn anew for each child, so that children of
        // one brood attack from slightly different distances.
        addMinionAttack(*child.desc, "SpiderChildMelee", randomInt(1, 20) + 20 - 125, 80);
        child.spawn();
    }
};

struct BossUndeadSkill : StanceSkill {
    void initCast(SkillCast& cast) override {
        cast.caster().body.setSize(60);
        applyTrait(cast, "Boss", {positionOffset});
    }

    void applyCast(SkillCast& cast) override { shootWhileCasting(cast, {&cast, &SkillCast::primeDamage}); }
};

} // namespace

// The strings are the names by which skills refer to their scripts, so a class may be renamed
// freely but its string may not.
void registerClassicBossScripts(ScriptTable& table) {
    table.skill<BossBoarAttack>("BossBoarAttack");
    table.skill<BossBoarRun>("BossBoarRun");
    table.skill<BossDemonSkill>("BossDemonSkill");
    table.skill<BossEffectsImmune>("BossEffectsImmune");
    table.skill<BossFiregolemMelee>("BossFiregolemMelee");
    table.skill<BossFiregolemSkill>("BossFiregolemSkill");
    table.skill<BossFiregolemStrike>("BossFiregolemStrike");
    table.skill<BossForestSkill>("BossForestSkill");
    table.skill<BossOrkSkill>("BossOrkSkill");
    table.skill<BossSeaAttack>("BossSeaAttack");
    table.skill<BossSeaUlt>("BossSeaUlt");
    table.skill<BossSpiderAttack>("BossSpiderAttack");
    table.skill<BossSpiderSkill>("BossSpiderSkill");
    table.skill<BossSpiderSpawn>("BossSpiderSpawn");
    table.skill<BossUndeadSkill>("BossUndeadSkill");
}

} // namespace velmora::battle
