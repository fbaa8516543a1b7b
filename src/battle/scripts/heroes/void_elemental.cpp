// An elemental whose rays feed its energy.

#include "battle/scripts/common/common.h"

#include <deque>

namespace velmora::battle {
namespace {

struct AutoAttackVoidElemental : SkillScript {
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        if (modifier) {
            hero.applyBonusEnergy(cast.skillPrimeValue(*modifier), cast, true);
            cast.fxOn(hero, Fx::FX1, modifier);
        }
        if (const Hero* victim = nearestEnemyOrStop(cast)) {
            cast.primeDamage();
            cast.complexFx(makeFx<RayShaft>(hero, *victim, cast), Fx::FX2);
            cast.complexFx(makeFx<RayHit>(*victim, cast), Fx::FX3);
        }
    }
};

/// Strikes the three sturdiest enemies in turn. The cast ends before its last strikes land, and drops their
/// damage unless a recycled step saves it; the server's battles depend on that.
struct UltVoidElemental : SkillScript {
    /// Those who were struck and are not yet hurt.
    using UltVoidElementalData = std::deque<Hero*>;

    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->maxHp(cast, 3);
        if (!cast.hasTargets()) {
            cast.stop();
            return;
        }
        cast.behavior.emplace<UltVoidElementalData>();
        cast.deferredUninterruptedSequence(0.3, cast.skill->hits, {this, &UltVoidElemental::strike},
                                           [](SkillCast& cast) { cast.stop(); });
        while (cast.getNextTargetOnce())
            cast.fxOn(*cast.target, Fx::FX1);
    }

    void strike(SkillCast& cast) {
        if (!cast.getNextTargetOrStop())
            return;
        // A queue, so a strike that an interruption dropped hands its victim on to the next.
        auto* struck = &cast.behavior.get<UltVoidElementalData>();
        struck->push_back(cast.target);
        cast.deferredAction(0.41, [struck](SkillCast& cast) {
            Hero& victim = *struck->front();
            struck->pop_front();
            cast.primeDamageCurrent(victim);
        });
        cast.fxOn(*cast.target, Fx::FX2);
    }
};

} // namespace

void registerVoidElementalScripts(ScriptTable& table) {
    table.skill<AutoAttackVoidElemental>("AutoAttackVoidElemental");
    table.skill<UltVoidElemental>("UltVoidElemental");
}

} // namespace velmora::battle
