// A hero who turns a mage's own gifts against it.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// Selects the enemy with the most of that stat, and gives it.
Hero* enemyWithMost(SkillCast& cast, double BattleStats::* stat) {
    // Compares updated stats, so buffs and debuffs count. The pointer to member lets one helper
    // serve both intelligence and magic power; without an enemy the result is null.
    cast.enemyTeam->fit(
        cast, [stat](Hero& a, Hero& b) { return a.updatedStats().*stat > b.updatedStats().*stat; }, 1);
    return cast.getNextTargetOnce() ? cast.target : nullptr;
}

/// Raises a rock and hurls it at the cleverest enemy, for a share of that enemy's intelligence.
struct AntimageUlt : SkillScript {
    void applyCast(SkillCast& cast) override {
        // The rock stays where the hero stood when he raised it, so the spot is captured by value
        // and not read again later.
        const double spot = cast.caster().position();
        cast.sceneFx(spot, Fx::FX1, cast.hero);
        cast.deferredUninterruptedAction(0.6666666666666666,
                                         [spot](SkillCast& cast) { showAim(cast, spot); });
        // The target is chosen anew here, so the rock may fly at another enemy than the one aimed
        // at if intelligence has changed in between.
        cast.deferredUninterruptedAction(0.8, [spot](SkillCast& cast) { emitProjectile(cast, spot); });
        // Both steps above are scheduled as uninterrupted, so ending the cast here leaves them to
        // run.
        if (sinceVersion(128))
            cast.stop();
    }

    static void showAim(SkillCast& cast, double spot) {
        const Hero* enemy = enemyWithMost(cast, &BattleStats::intelligence);
        if (!enemy)
            return;
        const Hero& hero = cast.caster();
        const ViewPosition from = hero.getProjectileSpawnPosition(&*cast.skill->projectile);
        const ViewPosition to = enemy->anchors().chest;
        // Shifts the spawn point back to the rock: with the spot at 300 and the hero now at 260 it
        // moves by +40.
        ViewTransform m = ViewTransform::at(from + ViewPosition{spot - hero.position()});
        m.rotate(std::atan2(to.y - from.y, hero.getVisualDirection() * (to.x - from.x)));
        showFxAt(m, cast.skill, Fx::FX2);
    }

    static void emitProjectile(SkillCast& cast, double spot) {
        Hero* enemy = enemyWithMost(cast, &BattleStats::intelligence);
        if (!enemy)
            return;
        ProjectileFactory& launcher = cast.projectile();
        launcher.position = spot;
        launcher.singleTarget(*enemy, [](SkillCast& cast, ProjectileEntity& rock) {
            Hero& victim = *cast.target;
            // Intelligence is read at the hit, not at the launch. A prime value of 150 against 200
            // intelligence gives 300 damage.
            victim.typeDamage(cast.primeValue() * victim.updatedStats().intelligence / 100, cast,
                              cast.primeType());
            rock.dispose();
        });
    }
};

struct AntimageBuff : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.allyTeam->all(cast);
        cast.effect("Buff", {HeroStats::buff("magicResist", cast.primeValue())}, Fx::FX1);
    }
};

struct AntimageDebuff : SkillScript {
    void startCast(SkillCast& cast) override {
        cast.deferredDisplayAction(0.4166666666666667,
                                   [](SkillCast& cast) { cast.fxOn(cast.caster(), Fx::FX1); });
    }

    void applyCast(SkillCast& cast) override {
        const Hero* enemy = enemyWithMost(cast, &BattleStats::magicPower);
        if (!enemy)
            return;
        // The result may be null, in which case there is nothing to listen to. The enemy is
        // captured because the cast's own target may have changed by the time the debuff ends.
        if (Effect* debuff =
                cast.effect("Buff", {HeroStats::buff("magicPower", -cast.primeValue())}, Fx::FX2))
            debuff->onRemove.add([&cast, enemy] { cast.fxOn(*enemy, Fx::FX3); });
    }
};

// Chosen once, when the skill is initialised: a single random enemy carries the effect.
struct AntimagePassive : SkillScript {
    void initCast(SkillCast& cast) override {
        if (randomEnemyOrStop(cast))
            cast.effect("AntimagePassive", {cast.primeValueInt()}, Fx::FX1);
    }
};

/// Lowers the level of the bearer's ultimate while the caster lives.
struct EffectAntimagePassive : EffectScript {
    double levelDelta = effect.readParamInt();

    explicit EffectAntimagePassive(Effect& owner) : EffectScript(owner) {
        // Touches only skills of the ultimate tier and never goes below level 1: level 90 with a
        // delta of 30 becomes 60, and level 20 becomes 1.
        effect.hooks.getSkillLevel = [this](BattleSkillDescription& skill, int& level) {
            if (skill.tier == BattleSkillDescription::TIER_ULTIMATE)
                level = std::max(skillInt(level - levelDelta), 1);
        };
        // The caster's death cancels the effect, and the removal hook below then shows the closing
        // fx on the bearer.
        cast.caster().onDie.add({&effect, &Effect::cancel});
        effect.hooks.removed = [this](Hero& bearer) { cast.fxOn(bearer, Fx::FX2); };
    }
};

} // namespace

// AntimagePassive appears twice on purpose: once as the skill, once as the effect which that skill
// applies by name.
void registerAntimageScripts(ScriptTable& table) {
    table.skill<AntimageBuff>("AntimageBuff");
    table.skill<AntimageDebuff>("AntimageDebuff");
    table.skill<AntimagePassive>("AntimagePassive");
    table.skill<AntimageUlt>("AntimageUlt");
    table.effect<EffectAntimagePassive>("AntimagePassive");
}

} // namespace velmora::battle
