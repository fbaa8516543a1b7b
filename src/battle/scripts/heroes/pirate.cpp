// A gunner whose shots pierce, and bite deeper while she keeps to one target.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

// Fires the gunner's shots and works out their damage when they land, in callbacks handed to the
// launcher or deferred on the cast. A streak on one target is kept in the auto attack script,
// while the piercing flag is kept in the cast. The paced skills share a tuned delay and strike
// first without waiting for it.
struct PirateAutoAttackModifier : ValueSkillModifier {
    int maxStacks = 0;

    void tuning(const Tuning& field) override {
        ValueSkillModifier::tuning(field);
        field("maxStacks", maxStacks);
    }
};

struct PirateAutoAttack : SkillScript {
    BattleSkillDescription* modifier = nullptr;
    // Only compared, never dereferenced, so it serves merely to tell whether the target changed.
    const Hero* currentTarget = nullptr;
    int currentTargetStacks = 0;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void applyCast(SkillCast& cast) override {
        ProjectileFactory& launcher = cast.projectile();
        if (modifier)
            launcher.fxSkill = modifier;
        launcher.closest([this](SkillCast& cast, ProjectileEntity& shot) {
            cast.primeDamageAdd(modifier ? countHit(cast) : 0);
            shot.dispose();
        });
    }

    /// Gives the bonus of this hit.
    double countHit(SkillCast& cast) {
        // The first hit on a new target restarts the streak and earns nothing. With a prime value
        // of 100 and maxStacks 4, successive hits then add 25, 50, 75, 100 and 100 again.
        if (std::exchange(currentTarget, cast.target) != cast.target) {
            currentTargetStacks = 0;
            return 0;
        }
        const auto* upgrade = dynamic_cast<PirateAutoAttackModifier*>(modifier->behaviorProvider);
        // Also keeps the division below from meeting a zero maxStacks.
        if (!upgrade || upgrade->maxStacks <= 0)
            return 0;
        currentTargetStacks = std::min(currentTargetStacks + 1, upgrade->maxStacks);
        return cast.skillPrimeValue(*modifier) * currentTargetStacks / upgrade->maxStacks;
    }
};

struct PacedShots : SkillScript {
    // NaN until tuning supplies the pause between shots.
    double delay = NaN;

    void tuning(const Tuning& field) override { field("delay", delay); }
};

/// Hits every enemy in turn.
struct PirateBuckshot : PacedShots {
    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->all(cast);
        onHit(cast);
    }

    void onHit(SkillCast& cast) {
        if (!cast.getNextTargetOnceOrStop())
            return;
        cast.primeDamageCurrent(*cast.target);
        cast.fxOn(*cast.target, Fx::FX1);
        // Calls itself for the next enemy. With three enemies and a delay of 0.1, hits fall at 0,
        // 0.1 and 0.2, and the call at 0.3 finds none and stops the cast.
        cast.deferredAction(delay, {this, &PirateBuckshot::onHit});
    }
};

/// Passes through the first enemy and stops at the second.
struct PiratePiercingShoot : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.behavior.emplace<bool>(false);
        cast.projectile().straight([](SkillCast& cast, ProjectileEntity& shot) {
            cast.primeDamage();
            // The exchange yields the old flag: false at the first enemy, so the shot flies on,
            // and true at the second.
            if (std::exchange(cast.behavior.get<bool>(), true))
                shot.dispose();
        });
    }
};

/// A volley through the whole enemy line.
struct UltPirate : PacedShots {
    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        cast.block(hero.skills->canCast, hero.canWalk);
        hero.adjustToTarget();
        onShoot(cast);
        // One shot has already gone, so 5 hits leave 4 to schedule. The cast stops when the
        // sequence ends.
        cast.deferredSequence(delay, cast.skill->hits - 1.0, {this, &UltPirate::onShoot},
                              [](SkillCast& cast) { cast.stop(); });
    }

    void onShoot(SkillCast& cast) {
        shootThrough(cast, [](SkillCast& cast) { cast.primeDamage(); });
        cast.fxOn(cast.caster(), Fx::FX1);
    }
};

} // namespace

void registerPirateScripts(ScriptTable& table) {
    table.skill<PirateAutoAttack>("PirateAutoAttack");
    table.skill<PirateAutoAttackModifier>("PirateAutoAttackModifier");
    table.skill<PirateBuckshot>("PirateBuckshot");
    table.skill<PiratePiercingShoot>("PiratePiercingShoot");
    table.skill<UltPirate>("UltPirate");
}

} // namespace velmora::battle
