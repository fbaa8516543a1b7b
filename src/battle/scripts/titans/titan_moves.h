#pragma once

#include "battle/scripts/common/common.h"

// What the titans of several elements share.

namespace velmora::battle {

/// Shows the ground cracking, in the direction that the caster faces.
inline void smashGround(const SkillCast& cast, double x, double radius) {
    scene().displayEvent(SmashGroundEvent{x, radius, cast.caster().getVisualDirection()});
}

/// Until the cast stops the caster neither walks nor casts.
inline void standAndCast(SkillCast& cast) {
    Hero& hero = cast.caster();
    cast.block(hero.canWalk);
    hero.adjustToTarget();
    cast.block(hero.skills->canCast);
}

/// A skill that, since version 122, lets no other be cast until it is over.
struct UndisturbedSkill : SkillScript {
    void startCast(SkillCast& cast) override {
        if (sinceVersion(122))
            cast.block(cast.caster().skills->canCast);
    }
};

/// A heavy shot whose recoil cracks the ground.
inline void shootWithRecoil(SkillCast& cast) {
    cast.enemyTeam->nearest(cast, cast.caster().position());
    shootClosest(cast, [](SkillCast& cast) { cast.primeDamage(); });
    smashGround(cast, cast.caster().position(), 120);
}

/// The radius of the unit's auto attack; 0 for a unit without one.
inline double autoAttackRadius(const Hero& hero) {
    const Skill* attack = hero.skills->getAutoAttack();
    return attack && attack->range ? attack->range->getRadius() : 0;
}

/// A melee titan's auto attack: it shoves away whoever stands too close, then slams the ground.
class TitanSlam : public SkillScript {
public:
    void startCast(SkillCast& cast) override {
        cast.block(cast.caster().canWalk);
        blockCasting(cast);
        cast.caster().adjustToTarget();
        if (cast.skill->animationDelay > 0.1)
            cast.deferredAction(cast.skill->animationDelay - 0.1, {this, &TitanSlam::knockEnemiesBack});
    }

    void applyCast(SkillCast& cast) override {
        const double reach = autoAttackRadius(cast.caster()) + cast.skill->area;
        cast.enemyArea->inFrontMelee(cast, cast.caster(), reach);
        showSlam(cast);
        cast.deferredAction(0.8, [](SkillCast& cast) { cast.stop(); });
        cast.primeDamage();
        for (const auto& [delay, share] : {std::pair(0.0, 0.2), {0.03, 0.3}, {0.06, 0.4}, {0.09, 0.5}}) {
            cast.deferredUninterruptedAction(
                delay, [first = delay == 0, radius = reach * share](SkillCast& cast) {
                    const Hero& hero = cast.caster();
                    if (first)
                        scene().shakeScreen(2, 30, 0.5);
                    if (sinceVersion(97))
                        smashGround(cast, hero.position() + hero.getVisualDirection() * radius, radius);
                });
        }
    }

protected:
    virtual void blockCasting(SkillCast&) {}
    virtual void showSlam(const SkillCast& cast) = 0;

private:
    // Each enemy's push is applied to all of them; the first to land is the one that moves a unit.
    void knockEnemiesBack(SkillCast& cast) {
        const double origin = cast.caster().position();
        cast.enemyArea->inTouchWithFront(cast, cast.caster(), 80);
        while (cast.getNextTargetOnce()) {
            const double push = 80 + cast.target->body.size - cast.target->distanceTo(origin);
            cast.applyEffect("knockback", sinceVersion(159) ? -1 : 0.1, -1, {origin, push, 0.3});
        }
    }
};

} // namespace velmora::battle
