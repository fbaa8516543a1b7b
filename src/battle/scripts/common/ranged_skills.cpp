// Skills that launch one projectile, and the ray.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

struct Projectile : SkillScript {
    void applyCast(SkillCast& cast) override {
        shootClosest(cast, [&cast] { cast.primeDamage(); });
    }
};

struct ProjectileDot : SkillScript {
    void applyCast(SkillCast& cast) override {
        shootClosest(cast, [&cast] { cast.primeDot(); });
    }
};

/// Deals the damage and applies the effect, whichever the skill has.
struct ProjectileEffect : SkillScript {
    void applyCast(SkillCast& cast) override {
        shootClosest(cast, [&cast] {
            if (cast.skill->prime) {
                cast.primeDamage();
            }
            cast.primeDisable();
        });
    }
};

struct ProjectileStun : SkillScript {
    void applyCast(SkillCast& cast) override {
        shootClosest(cast, [&cast] {
            cast.primeDamage();
            cast.primeDisable();
        });
    }
};

struct ProjectilePassingThrough : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.projectile().straight({this, &ProjectilePassingThrough::onHit});
    }

    void onHit(SkillCast& cast, ProjectileEntity& projectile) {
        // An enemy hit at the launch would otherwise be met a second time in flight.
        projectile.range.removeObject(cast.target->body);
        cast.primeDamage();
    }
};

/// Keeps the weapon pointed at the nearest enemy while it shoots.
struct ProjectileWithWeapon : Projectile {
    void startCast(SkillCast& cast) override { aimWeapon(cast); }

    void applyCast(SkillCast& cast) override {
        Projectile::applyCast(cast);
        aimWeapon(cast);
        if (sinceVersion(126)) {
            cast.stop();
        }
    }

    static void aimWeapon(const SkillCast& cast) {
        const Hero& hero = cast.caster();
        if (const Hero* target = hero.skills->enemyTeam->targetSelector.getNearest(hero)) {
            const ViewPosition chest = hero.globalToLocal(target->anchors().chest);
            hero.viewProxy->setWeaponRotation(ViewPosition::getRotation(*cast.skill->projectile, chest), 0, 0,
                                              0);
        }
    }
};

/// Strikes the nearest enemy without any travel time.
struct Ray : SkillScript {
    void applyCast(SkillCast& cast) override {
        if (const Hero* target = nearestEnemyOrStop(cast)) {
            cast.primeDamage();
            cast.complexFx(makeFx<RaySource>(cast.caster(), *target, cast), Fx::FX1);
            cast.complexFx(makeFx<RayShaft>(cast.caster(), *target, cast), Fx::FX2);
            cast.complexFx(makeFx<RayHit>(*target, cast), Fx::FX3);
        }
    }
};

} // namespace

void registerRangedSkills(ScriptTable& table) {
    table.skill<Projectile>("Projectile");
    table.skill<ProjectileDot>("ProjectileDot");
    table.skill<ProjectileEffect>("ProjectileEffect");
    table.skill<ProjectileStun>("ProjectileStun");
    table.skill<ProjectilePassingThrough>("ProjectilePassingThrough");
    table.skill<ProjectileWithWeapon>("ProjectileWithWeapon");
    table.skill<Ray>("Ray");
}

} // namespace velmora::battle
