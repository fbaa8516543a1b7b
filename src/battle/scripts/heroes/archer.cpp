// An archer whose arrows fly in high arcs, and can be walked away from.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// A skill whose arrow is only a picture and a timer.
struct BallisticSkill : SkillScript {
    // Has no usable default, so the tuning must supply it.
    double velocity = NaN;
    double timefix = 0.3;

    void tuning(const Tuning& field) override {
        field("velocity", velocity);
        field("timefix", timefix);
    }

    /// The arrow leaves from the spawn point of the skill `bow`.
    void shoot(SkillCast& cast, const Aim& aim, const BattleSkillDescription* bow,
               const CastStep& onLand) const {
        // The damage step and the picture share this time, so the arrow is seen to land when it
        // hurts.
        const double time = flightTime(cast, aim.position, velocity, timefix);
        cast.deferredUninterruptedAction(time, onLand);
        cast.complexFx(makeFx<BallisticBullet>(time, 125, cast.caster(), *aim.hero, bow), Fx::BULLET, {},
                       time);
    }

    // Keeps the position as a plain number next to the hero, so later movement doesn't shift the
    // aim.
    static Aim aimAt(Hero& hero) { return {&hero, hero.position()}; }
};

/// An arrow at the nearest enemy; a modifier sends a shadow arrow at the second nearest.
struct ArcherProjectile : BallisticSkill {
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void startCast(SkillCast& cast) override {
        if (modifier)
            cast.fxOn(cast.caster(), Fx::FX1, modifier);
    }

    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->nearestSome(cast, 2);
        if (!cast.getNextTargetOnceOrStop())
            return;
        cast.incrementCreatedObjects();
        // Both aims are taken before anything flies and are captured by value, since the cast's
        // target moves on in the meantime.
        const Aim aim = aimAt(*cast.target);
        cast.getNextTarget();
        const Aim shadow = aimAt(*cast.target);

        shoot(cast, aim, cast.skill, [aim](SkillCast& cast) {
            if (Hero* victim = victimOrStop(cast, aim))
                cast.primeDamageCurrent(*victim);
        });
        // The shadow arrow leaves later but still flies at the position recorded with the first
        // shot.
        if (modifier)
            cast.deferredAction(0.22, [this, shadow](SkillCast& cast) { shootShadow(cast, shadow); });
    }

    // Flies with the modifier's projectile and deals a percentage of the prime damage: a modifier
    // value of 40 multiplies it by 0.4.
    void shootShadow(SkillCast& cast, const Aim& aim) {
        shoot(cast, aim, modifier, [this, aim](SkillCast& cast) {
            if (Hero* victim = victimOrStop(cast, aim))
                cast.primeDamageCurrentMultiply(*victim, cast.skillPrimeValue(*modifier) / 100);
        });
    }

    /// `victimOf`, but the cast stops when no enemy is left at all.
    static Hero* victimOrStop(SkillCast& cast, const Aim& aim) {
        const auto isClose = [&](const Hero& hero) {
            return hero.distanceTo(aim.position) < cast.skill->area;
        };
        // The enemy aimed at has precedence, even when another stands closer to the spot. With an
        // area of 50 and the spot at 300, a target now at 360 has escaped, and a neighbour at 320
        // is hit instead.
        if (isClose(*aim.hero))
            return aim.hero;
        cast.enemyTeam->nearest(cast, aim.position);
        return cast.getNextTargetOnceOrStop() && isClose(*cast.target) ? cast.target : nullptr;
    }
};

// Deals no damage of its own: the shot at the closest enemy only disables.
struct ArcherConvertProjectile : SkillScript {
    void applyCast(SkillCast& cast) override {
        shootClosest(cast, [](SkillCast& cast) { cast.primeDisable({}, Fx::COMMON); });
    }
};

/// One heavy arrow, which hits everybody around the spot where the nearest enemy stood.
struct UltArcher : BallisticSkill {
    void applyCast(SkillCast& cast) override {
        Hero* enemy = nearestEnemyOrStop(cast);
        if (!enemy)
            return;
        cast.incrementCreatedObjects();
        const Aim aim = aimAt(*enemy);
        shoot(cast, aim, cast.skill, [aim](SkillCast& cast) {
            scene().shakeScreen(4, 15, 0.25);
            // The area lies around the recorded spot, not around the hero who was aimed at, so he
            // can walk out of it too.
            cast.enemyArea->inArea(cast, aim.position, cast.skill->area);
            cast.primeDamage();
            cast.primeDisable({}, Fx::COMMON);
            cast.sceneFx(aim.position, Fx::FX1, aim.hero, cast.caster().getVisualDirection());
        });
    }
};

/// Leaps backwards out of reach and shoots the two furthest enemies.
struct UltArcherJump : SkillScript {
    static constexpr double TICK = 0.04;
    static constexpr double RECOIL = 75;

    // The speed of the recoil and its change per tick. Kept in the cast's behavior because the
    // recoil steps refer to it after recoil() has returned.
    struct UltArcherJumpData {
        double v = 0;
        double dv = 0;
    };

    // Seconds into the animation; the skill is applied at `jumpTime`.
    double jumpTime = 0.4166666666666667;
    double firstShootOffset = 0.7666666666666667;
    double secondShootOffset = 1.1;
    double landTime = 1.5;
    double stopTime = 1.5833333333333333;

    void tuning(const Tuning& field) override {
        field("jumpTime", jumpTime);
        field("firstShootOffset", firstShootOffset);
        field("secondShootOffset", secondShootOffset);
        field("landTime", landTime);
        field("stopTime", stopTime);
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        // Planned before the check for enemies, so the cast still ends when there is nobody to
        // shoot. With the defaults that is 1.5833 - 0.4167 = about 1.17 seconds from now.
        cast.deferredAction(stopTime - jumpTime, {this, &UltArcherJump::onStop});
        if (!cast.enemyTeam->getNearest(hero))
            return;
        cast.block(hero.canWalk, hero.skills->canCast, hero.canMove, hero.canBeTargeted);
        cast.behavior.emplace<UltArcherJumpData>();
        for (double time : {0.43333333333333335, 1.3166666666666667})
            cast.deferredDisplayAction(time - jumpTime, {this, &UltArcherJump::showDustFx});
        cast.enemyTeam->furthestSome(cast, hero, 2);
        // The offsets count from the start of the animation, but this code runs at jumpTime, hence
        // the subtraction: the shots come about 0.35 and 0.68 seconds from now.
        for (double time : {firstShootOffset, secondShootOffset})
            cast.deferredAction(time - jumpTime, {this, &UltArcherJump::onShoot});
        cast.deferredAction(landTime - jumpTime, {this, &UltArcherJump::onLand});
    }

    void onShoot(SkillCast& cast) {
        // The hero is thrown back by each shot, even by a second one that finds no target because
        // only one enemy was selected.
        recoil(cast);
        if (!cast.getNextTarget())
            return;
        Hero& victim = *cast.target;
        cast.primeDamageCurrent(victim);
        cast.primeDisableCurrent(victim, {}, Fx::COMMON);
        showShot(cast, victim);
    }

    void recoil(SkillCast& cast) const {
        Hero& hero = cast.caster();
        auto& leap = cast.behavior.get<UltArcherJumpData>();
        // The recoil has to fade out before the second shot, with 0.1 seconds to spare: 0.2333 /
        // 0.04 = 5.83, cut to 5 ticks.
        const double ticks = skillInt((secondShootOffset - firstShootOffset - 0.1) / TICK);
        // The speed points away from the facing and shrinks evenly. Facing right with 5 ticks, dv
        // is 75 / 6 / 7 * 2 / 0.04 = about 89.3 and v starts at -535.7; each step adds dv before
        // moving, so the first moves at -446.4 and the fifth at -89.3.
        leap.dv = hero.getCurrentDirection() * RECOIL / (ticks + 1) / (ticks + 2) * 2 / TICK;
        leap.v = -leap.dv * (ticks + 1);
        // The empty last step is an event, and recorded input counts events.
        cast.deferredSequence(
            TICK, ticks, [&hero, &leap] { hero.setVelocityInBoundaries(leap.v += leap.dv, TICK); }, [] {});
    }

    // Targeting and movement come back on landing, while walking and casting stay blocked under
    // the cast for the rest of the animation.
    void onLand(SkillCast& cast) {
        Hero& hero = cast.caster();
        hero.canBeTargeted.unblock(&cast);
        hero.canMove.unblock(&cast);
        // Clears whatever speed the last recoil step has left.
        if (sinceVersion(115))
            hero.setVelocity(0);
        hero.adjustToTarget();
    }

    void onStop(SkillCast& cast) {
        cast.stop();
        cast.caster().adjustToTarget();
    }

    void showDustFx(SkillCast& cast) { cast.complexFx(makeFx<StaticMapFxFront>(cast.caster(), 0), Fx::FX4); }

    static void showShot(const SkillCast& cast, const Hero& victim) {
        const ViewPosition from = cast.caster().anchors().marker, to = victim.anchors().chest;

        ViewTransform muzzle = ViewTransform::at(from + ViewPosition{0, 0, 20});
        muzzle.directTo(to.x, to.y);
        showFxAt(muzzle, cast.skill, Fx::FX3);

        // The shaft is drawn at the greater of the archer's depth and the mean depth, plus 50:
        // depths 10 and 50 give 30 + 50 = 80, and 50 and 10 give 50 + 50 = 100.
        ViewTransform shaft = ViewTransform::at({from.x, from.y, std::max(from.z, (from.z + to.z) / 2) + 50});
        shaft.rayTo(to.x, to.y, 925 * ASSET_SCALE * victim.desc->scale);
        showFxAt(shaft, cast.skill, Fx::FX2);

        ViewTransform hit = ViewTransform::at(to + ViewPosition{0, 0, 20});
        // Turned by the vector of flight, because the transform already sits on the chest and
        // couldn't be directed at it.
        hit.directByVector(to.x - from.x, to.y - from.y);
        showFxAt(hit, cast.skill, Fx::FX1);
    }
};

} // namespace

// BallisticSkill is only a base for two of these skills and so has no entry of its own.
void registerArcherScripts(ScriptTable& table) {
    table.skill<ArcherConvertProjectile>("ArcherConvertProjectile");
    table.skill<ArcherProjectile>("ArcherProjectile");
    table.skill<UltArcher>("UltArcher");
    table.skill<UltArcherJump>("UltArcherJump");
}

} // namespace velmora::battle
