// A huntress with piercing shots and a blade that comes back.

#include "battle/scripts/common/common.h"
#include "battle/scripts/heroes/one_cast_ward.h"

namespace velmora::battle {
namespace {

/// With its upgrade the shot flies on and deals the upgrade's damage to those behind.
struct AutoAttackHuntress : SkillScript {
    // Null until the upgrade is handed in. A null value makes the shot an ordinary one that ends
    // at its first victim.
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void applyCast(SkillCast& cast) override {
        // The flag means that no enemy has been hit yet. It lives in the cast, not in the script,
        // so each cast begins with its own.
        cast.behavior.emplace<bool>(true);
        cast.projectile().closest({this, &AutoAttackHuntress::onHit});
    }

    void onHit(SkillCast& cast, ProjectileEntity& shot) {
        Hero& victim = *cast.target;
        // The exchange stands first so that the flag is cleared on the first hit whatever the
        // modifier is. The first victim takes the skill's own damage, later ones the modifier's.
        if (std::exchange(cast.behavior.get<bool>(), false) || !modifier)
            cast.primeDamage();
        else
            cast.primeDamageCurrentProxy(*modifier, victim);
        if (!modifier || !shot.hasTargetsBesides(victim))
            shot.dispose();
    }
};

struct AttackSpeedTeamBuffHuntress : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.allyTeam->all(cast);
        // The value is a percentage and the effect takes a factor: 25 becomes (25 + 100) / 100 =
        // 1.25.
        cast.effect("AttackSpeed", {(cast.primeValue() + 100) / 100});
    }
};

/// Cuts every enemy on the way out, past the furthest, and again on the way back.
struct UltHuntress : SkillScript {
    static constexpr double CATCH_RADIUS = 5;

    struct HuntressUltCast {
        ProjectileEntity& projectile;
        // Built from the projectile reference, so it must stay declared after it.
        ImpactRange catcher{projectile.timeline, projectile.body, CATCH_RADIUS};

        explicit HuntressUltCast(ProjectileEntity& blade) : projectile(blade) {
            catcher.addObject(blade.skillCast->caster().body);
            catcher.onOccupied.add({this, &HuntressUltCast::onCatch});
        }

        void onCatch() {
            projectile.skillCast->behavior.clear();
            projectile.skillCast->stop();
            catcher.dispose();
            projectile.dispose();
        }
    };

    double extraDistance = 80;

    void tuning(const Tuning& field) override { field("extraDistance", extraDistance); }

    void applyCast(SkillCast& cast) override {
        const double origin = cast.caster().position();
        cast.enemyTeam->furthest(cast, origin);
        if (!cast.getNextTargetOnceOrStop())
            return;
        const double furthest = cast.target->position();
        ProjectileEntity& blade = shootThrough(cast, [](SkillCast& cast) { cast.primeDamage(); });
        // The target's side decides the direction. With the default of 80, a caster at 100 and a
        // furthest enemy at 400 send the blade to 480; with the places swapped it flies to 20.
        flyTo(blade, furthest > origin ? furthest + extraDistance : furthest - extraDistance);
        // From version 126 the cast is stopped while the blade is still flying; the later steps
        // reach it through the blade's own pointer.
        if (sinceVersion(126))
            cast.stop();
    }

    static void flyTo(ProjectileEntity& blade, double position) {
        blade.moveTill(position, [&blade] { turn(blade); });
    }

    // Runs at the end of each leg. The way home aims at where the caster stands at that moment, so
    // if he has walked on by more than the catch radius, the blade turns again towards his new
    // place.
    static void turn(ProjectileEntity& blade) {
        SkillCast& cast = *blade.skillCast;
        const double home = cast.caster().position();
        if (blade.distanceTo(home) > CATCH_RADIUS) {
            cast.behavior.emplace<HuntressUltCast>(blade);
            // Without this the enemies cut on the way out would not count as new targets on the
            // way back.
            blade.resetTargets();
            flyTo(blade, home);
        } else if (auto* flight = cast.behavior.find<HuntressUltCast>()) {
            flight->onCatch();
        }
    }
};

/// A ward that physical damage passes by.
struct EffectHuntressShield : OneCastWard {
    explicit EffectHuntressShield(Effect& effect) : OneCastWard(effect) {
        effect.hooks.applyDamage = [this](DamageValue& damage) {
            // The type is tested first because blocks() rolls and can use the ward up. Damage of
            // another type must not reach it.
            if (damage.type == DamageType::MAGIC && blocks(*damage.source))
                damage.resultValue = 0;
        };
    }
};

} // namespace

void registerHuntressScripts(ScriptTable& table) {
    table.skill<AttackSpeedTeamBuffHuntress>("AttackSpeedTeamBuffHuntress");
    table.skill<AutoAttackHuntress>("AutoAttackHuntress");
    table.skill<UltHuntress>("UltHuntress");
    table.effect<EffectHuntressShield>("HuntressShield");
}

} // namespace velmora::battle
