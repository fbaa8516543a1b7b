// A warrior who leaps into the enemy's back line.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

// Gathers enemies into the cast by area, then damages and disables or throws back those gathered.
// The stun does so at once in front of the caster. The leap locks the caster, fixes a landing
// point and schedules the move and then the blow, which measures from where the caster stands by
// then.
struct PaladinWarriorStun : SkillScript {
    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        cast.enemyArea->inFrontMelee(cast, hero, cast.skill->area);
        cast.primeDamage();
        const int direction = hero.getVisualDirection();
        cast.sceneFx(hero.position() + ASSET_SCALE * 360 * hero.desc->scale * direction, Fx::FX1, &hero,
                     direction);
        cast.primeDisable({}, Fx::COMMON);
    }
};

/// Lands just short of the furthest enemy and throws back those around. An upgrade adds a second blow.
struct PaladinWarriorUlt : SkillScript {
    // Stays null without the upgrade, which doHit tests. The pointer is kept, so the description
    // must outlive this script.
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void startCast(SkillCast& cast) override {
        cast.sceneFx(cast.caster().position(), Fx::FX1, nullptr, cast.caster().getVisualDirection());
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        const double origin = hero.position();
        cast.enemyTeam->furthest(cast, origin);
        cast.block(hero.canMove, hero.canWalk, hero.skills->canCast, hero.canBeTargeted);
        if (!cast.getNextTargetOrStop())
            return;
        // Steps back 95 towards the caster's side: from 200 to a target at 800 she lands at 705,
        // and to one at -300 at -205. The spot is fixed now, even if the target walks on.
        const int side = cast.target->position() > origin ? 1 : -1;
        const double landing = cast.target->position() - side * 95;
        cast.deferredUninterruptedAction(0.5833333333333334,
                                         [&hero, landing] { doTranslocate(hero, landing); });
        // Must come after the move 0.1 earlier, since doHit centres its area on the caster's
        // position.
        cast.deferredUninterruptedAction(0.6833333333333333, {this, &PaladinWarriorUlt::doHit});
        cast.sceneFx(landing, Fx::FX2, &hero, side);
    }

    /// The leap lands at once, with no travel.
    static void doTranslocate(Hero& hero, double landing) { hero.body.setX(landing); }

    void doHit(SkillCast& cast) {
        const int direction = cast.caster().getCurrentDirection();
        const double centre = cast.caster().position() - direction * 10;
        const double area = cast.skill->area;
        cast.enemyArea->inTouchWithArea(cast, centre, area);
        cast.primeDamage();
        while (cast.getNextTargetOnce()) {
            Hero& victim = *cast.target;
            // The nearer the victim, the larger the second value: area 150, size 30 and distance
            // 60 give 120.
            cast.targetEffect(victim, "knockback", -1, -1,
                              {centre, area + victim.body.size - victim.distanceTo(centre), 0.15});
        }
        cast.fx(Fx::FX5);
        if (modifier)
            secondBlow(cast, direction);
        // Comes after the second blow, which still uses the cast.
        cast.stop();
    }

    void secondBlow(SkillCast& cast, int direction) {
        Hero& hero = cast.caster();
        cast.sceneFx(hero.position(), Fx::FX3, &hero, direction);
        cast.enemyArea->inFrontMelee(cast, hero, modifier->area, -10);
        cast.primeDamageProxy(*modifier);
        cast.primeDisableProxy(*modifier, {}, Fx::COMMON);
        cast.fx(Fx::FX4);
    }
};

} // namespace

void registerPaladinWarriorScripts(ScriptTable& table) {
    table.skill<PaladinWarriorStun>("PaladinWarriorStun");
    table.skill<PaladinWarriorUlt>("PaladinWarriorUlt");
}

} // namespace velmora::battle
