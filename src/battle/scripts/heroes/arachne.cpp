// A spider who drops on the weak and webs up the rest.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// Leaps out of reach and strikes the enemy with the least hp.
struct ArachneJump : SkillScript {
    void startCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        cast.block(hero.canBeTargeted, hero.skills->canCast);
        if (sinceVersion(97))
            cast.block(hero.skills->canCastManual);
        cast.block(hero.canWalk);
        if (!sinceVersion(104))
            hero.adjustToTarget();
        cast.block(hero.canMove);
        if (sinceVersion(104))
            hero.setVelocity(0);
        cast.deferredUninterruptedAction(2.42, {&cast, &SkillCast::stop});
    }

    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->minHp(cast);
        if (!cast.getNextTargetOrStop())
            return;
        cast.deferredAction(0.45, {&cast, &SkillCast::primeDamage});
        cast.fx(Fx::FX1);
    }
};

/// A ball of web that bursts over everybody around the first enemy it meets.
struct UltArachne : SkillScript {
    void startCast(SkillCast& cast) override {
        cast.deferredDisplayAction(cast.skill->animationDelay - 0.31666666666666665, [](SkillCast& cast) {
            const Hero& hero = cast.caster();
            const auto& projectile = cast.skill->projectile;
            const ViewPosition spawn = hero.getProjectileSpawnPosition(projectile ? &*projectile : nullptr);
            showFxAt(ViewTransform::at(spawn, hero.getVisualDirection()), cast.skill, Fx::FX2);
        });
    }

    void applyCast(SkillCast& cast) override {
        cast.projectile().straight({this, &UltArachne::onHit});
        if (sinceVersion(126))
            cast.stop();
    }

    void onHit(SkillCast& cast, ProjectileEntity& web) {
        scene().shakeScreen(5, 15, 0.25);
        if (cast.enemyArea->inArea(cast, web.position(), cast.skill->area)) {
            cast.primeDisable();
            cast.primeDamage();
        }
        web.dispose();
    }
};

} // namespace

void registerArachneScripts(ScriptTable& table) {
    table.skill<ArachneJump>("ArachneJump");
    table.skill<UltArachne>("UltArachne");
}

} // namespace velmora::battle
