// The skills of the fire titans.

#include "battle/scripts/titans/titan_moves.h"

namespace velmora::battle {
namespace {

// Each struct scripts one fire titan skill, and the function at the end binds the scripts to the
// names that skill data uses. The melee auto attack takes its timing and damage from TitanSlam and
// supplies just the reach and the effect shown. The other scripts select targets on the cast in
// applyCast and then deal damage or apply effects to that selection. The flame ray also holds its
// caster still and repeats its damage until its sequence stops the cast. Version checks keep the
// older rules for battles below the given version.
struct TitanFireAutoAttack : TitanSlam {
    void initCast(SkillCast& cast) override {
        if (sinceVersion(122))
            cast.skill->area = 100;
    }

    void showSlam(const SkillCast& cast) override {
        cast.sceneFx(cast.caster().position(), Fx::FX1, cast.hero, cast.caster().getVisualDirection());
    }
};

struct TitanFireMeleeUlt : SkillScript {
    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        // Since version 122 this reaches everyone in front, up to 100 beyond the auto attack
        // radius; a unit without an auto attack has radius 0 and so reaches 100. Earlier versions
        // select the nearest enemy.
        if (sinceVersion(122))
            cast.enemyArea->inFrontMelee(cast, hero, autoAttackRadius(hero) + 100);
        else
            cast.enemyTeam->nearest(cast, hero.position());
        if (cast.getNextTarget()) {
            cast.primeDamage();
            cast.primeDisable();
            scene().shakeScreen(5, 30, 0.5);
        }
    }
};

/// A shot that cracks the ground where it hits.
struct TitanProjectile : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->nearest(cast, cast.caster().position());
        cast.projectile().closest([](SkillCast& cast, ProjectileEntity& shot) {
            cast.primeDamage();
            if (sinceVersion(97))
                smashGround(cast, shot.position(), cast.skill->area);
            // Disposed last, because the smash above still reads the shot's position.
            shot.dispose();
        });
    }
};

struct TitanFireSpecialUlt : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.allyTeam->all(cast);
        cast.effect("buff", {HeroStats::buff("physicalAttack", cast.primeValue())}, Fx::FX1);
        if (sinceVersion(97))
            smashGround(cast, cast.caster().position(), 200);
    }
};

struct TitanFireUltraSkill : UndisturbedSkill {
    void applyCast(SkillCast& cast) override {
        cast.allyTeam->all(cast);
        // The prime value is a percentage on top of normal speed: 100 gives (100 + 100) / 100 = 2.
        const double factor = (cast.primeValue() + 100) / 100;
        while (cast.getNextTargetOnceOrStop())
            if (Effect* haste =
                    cast.targetEffect(*cast.target, "AttackSpeed", cast.skill->duration, -1, {factor}))
                haste->keepHeroDirection = true;
    }
};

/// A ray of flame that burns the nearest enemy four times a second.
struct TitanFireUltraUlt : SkillScript {
    void startCast(SkillCast& cast) override {
        standAndCast(cast);
        const Hero& hero = cast.caster();
        if (const Hero* enemy = cast.enemyTeam->getNearest(hero)) {
            const double scale = ASSET_SCALE * hero.desc->scale;
            // The x offset is multiplied by the facing, so the muzzle stays ahead of a titan that
            // looks left. Negative y points up.
            const ViewPosition muzzle{97 * scale * hero.getVisualDirection(), -355 * scale};
            hero.viewProxy->setWeaponRotation(angle(hero, hero.anchors().ground + muzzle, *enemy), 0.8, 1,
                                              0.8);
        }
    }

    void applyCast(SkillCast& cast) override {
        // A duration of 5 gives 20 steps of 0.249, or 4.98 in all, so the ray stops just inside
        // its duration.
        cast.deferredSequence(0.249, cast.skill->duration * 4, {this, &TitanFireUltraUlt::tick},
                              [](SkillCast& cast) { cast.stop(); });
        // The first burn is immediate and also selects the target that the two effects below
        // follow.
        tick(cast);
        cast.complexFx(whileBurning(cast, placeRay), Fx::FX1, {}, 9999);
        cast.complexFx(whileBurning(cast, placeFlames), Fx::FX2, {}, 9999);
    }

    void tick(SkillCast& cast) {
        const Hero& hero = cast.caster();
        Hero* enemy = cast.enemyTeam->getNearest(hero);
        cast.select(enemy);
        // A quarter for each tick, so four ticks add up to one full prime damage.
        cast.primeDamageMultiply(0.25);
        scene().shakeScreen(1, 7.5, 0.25);
        if (enemy)
            hero.viewProxy->setWeaponRotation(angle(hero, hero.anchors().marker, *enemy), 0.2, 1, 0);
    }

    static double angle(const Hero& hero, ViewPosition from, const Hero& enemy) {
        const ViewPosition chest = enemy.anchors().chest;
        // Multiplying by the facing mirrors x, so an enemy straight ahead gives angle 0 on either
        // side.
        return std::atan2(chest.y - from.y, hero.getVisualDirection() * (chest.x - from.x));
    }

    using Placer = void (*)(ViewTransform&, const Hero& caster, const Hero& enemy);

    static IViewTransformProviderBehavior& whileBurning(const SkillCast& cast, Placer place) {
        // Without a target the effect keeps its last place. It ends when the cast is no longer
        // active, well before its nominal 9999.
        return frameFx([&cast, place](ViewTransform& m, const ViewTransformProvider&) {
            if (cast.target)
                place(m, cast.caster(), *cast.target);
            return cast.active;
        });
    }

    static void placeRay(ViewTransform& m, const Hero& caster, const Hero& enemy) {
        const ViewPosition marker = caster.anchors().marker, chest = enemy.anchors().chest;
        m.moveTo(ViewPosition::interpolate(marker, chest, 0.5));
        m.rayTo(chest.x, chest.y, 150);
        m.tz = std::max(marker.z, chest.z) + caster.body.size + 1;
    }

    static void placeFlames(ViewTransform& m, const Hero&, const Hero& enemy) {
        m.moveTo(enemy.anchors().chest + ViewPosition{0, 0, enemy.body.size * 0.5 + 1});
    }
};

} // namespace

void registerFireTitanScripts(ScriptTable& table) {
    table.skill<TitanFireAutoAttack>("TitanFireAutoAttack");
    table.skill<TitanFireMeleeUlt>("TitanFireMeleeUlt");
    table.skill<TitanFireSpecialUlt>("TitanFireSpecialUlt");
    table.skill<TitanFireUltraSkill>("TitanFireUltraSkill");
    table.skill<TitanFireUltraUlt>("TitanFireUltraUlt");
    // Both names share one script; they differ just in their skill data.
    table.skill<TitanProjectile>("TitanFireRangeUlt");
    table.skill<TitanProjectile>("TitanProjectile");
}

} // namespace velmora::battle
