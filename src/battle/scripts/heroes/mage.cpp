// A mage of tornadoes, bursts and bombs.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// The tornado and the burst, which skill data names as an ordinary skill or as an ultimate.
struct MageSkills : SkillScript {
    /// A tornado that flies through the enemy line and strikes each enemy it meets.
    static void tornadoApplyCast(SkillCast& cast) { shootThrough(cast, &MageSkills::tornadoOnHit); }

    static void tornadoOnHit(SkillCast& cast) {
        cast.primeDamage();
        cast.primeDisable({}, Fx::FX2);
    }

    /// Blasts an area that begins at the nearest enemy and reaches back into its team.
    static void burstApplyCast(SkillCast& cast) {
        Hero& hero = cast.caster();
        double offset = 0;
        if (sinceVersion(126)) {
            cast.enemyTeam->nearest(cast, hero.position());
            offset = hero.getCurrentDirection() * (cast.skill->area - 1);
        } else {
            cast.enemyTeam->maxHp(cast);
        }
        if (!cast.getNextTargetOrStop())
            return;
        const double centre = cast.target->position() + offset;
        cast.enemyArea->inArea(cast, centre, cast.skill->area);
        cast.sceneFx(centre, Fx::FX1, nullptr, hero.getVisualDirection());
        cast.primeDamage();
    }
};

struct MageBurst : MageSkills {
    void applyCast(SkillCast& cast) override { burstApplyCast(cast); }
};

struct UltMageV63 : MageSkills {
    void applyCast(SkillCast& cast) override { burstApplyCast(cast); }
};

struct MageTornadoV63 : MageSkills {
    void applyCast(SkillCast& cast) override { tornadoApplyCast(cast); }
};

/// A tornado whose damage comes when its effect ends, however that happens.
struct UltMage : SkillScript {
    void applyCast(SkillCast& cast) override {
        shootThrough(cast, {this, &UltMage::onHit});
        scene().shakeScreen(0.5, 45, 1.5);
        if (sinceVersion(126))
            cast.stop();
    }

    void onHit(SkillCast& cast) {
        Hero& victim = *cast.target;
        if (!victim.isAvailable() || cast.skill->effect.empty())
            return;
        if (Effect* whirl = cast.primeDisableCurrent(victim, {}, Fx::FX2); whirl && !whirl->canceled)
            whirl->onRemove.add([&cast, &victim] { cast.primeDamageCurrent(victim); });
    }
};

/// Burns its target and explodes when the burning ends, unless it is cleansed.
struct MageBomb : SkillScript {
    void applyCast(SkillCast& cast) override {
        shootClosest(cast, [](SkillCast& cast) {
            if (Effect* burning = cast.primeDot())
                burning->onRemove.add([&cast, burning] { explode(cast, *burning); });
        });
    }

    static void explode(SkillCast& cast, const Effect& burning) {
        if (burning.canceled)
            return;
        cast.enemyArea->inArea(cast, burning.target->position(), cast.skill->area);
        cast.secondaryDamage();
        cast.fxOn(*burning.target, Fx::FX2);
    }
};

struct MagePassive : SkillScript {
    void applyCast(SkillCast& cast) override { cast.selfEffect("SpellVamp", {cast.primeValue() / 100}); }
};

/// Heals its bearer by a share of the magic damage that a hero deals, once `add` has tied it to that hero.
/// Nothing ties it: the server's battles have never healed by it, so it stays a mere mark.
struct EffectSpellVamp : EffectScript {
    /// The share of the damage that comes back as health.
    double spellVamp = effect.readParamNumber();

    using EffectScript::EffectScript;

    /// Heals the bearer whenever `dealer` deals damage that is not physical.
    void add(Hero& dealer) { dealer.hooks.dealDamage.add({this, &EffectSpellVamp::onDealDamage}, 1); }

    void onDealDamage(DamageValue& damage) {
        if (damage.type != DamageType::PHYSICAL)
            target().heal(damage.resultValue * spellVamp, cast);
    }
};

} // namespace

void registerMageScripts(ScriptTable& table) {
    table.skill<MageBomb>("MageBomb");
    table.skill<MageBurst>("MageBurst");
    table.skill<UltMageV63>("UltMageV63");
    table.skill<MagePassive>("MagePassive");
    table.skill<MageTornadoV63>("MageTornadoV63");
    table.skill<UltMage>("UltMage");
    table.effect<EffectSpellVamp>("SpellVamp");
}

} // namespace velmora::battle
