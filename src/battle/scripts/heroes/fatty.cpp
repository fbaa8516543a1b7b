// A stout tank against magic: a shield over his whole side, a lingering shot, and a second wind.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

// Three scripts for one hero, joined to the game by the registration function at the end. The
// ultimate puts an effect on the caster's team, and that effect drains a pool as magic damage
// arrives. The passive watches the damage its bearer takes and, on a lethal hit, applies a second
// effect that holds him still and heals him on removal. The skills and their effects meet only
// through identifier strings and the parameter list, so both sides must agree on them.
constexpr const char* SHIELD_IDENT = "FattyUlt";
constexpr const char* PAUSE_IDENT = "FattyRessurectionProgress";
constexpr double PAUSE_DURATION = 0.8333333333333334;
constexpr double SHIELD_Y = 130;

/// One shield over the caster's team that soaks up magic damage; an upgrade heals the caster by a share.
struct FattyUlt : SkillScript {
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void applyCast(SkillCast& cast) override {
        Team& team = *cast.caster().team;
        // A shield still standing is cancelled first, so a recast replaces it instead of adding a
        // second pool.
        if (Effect* present = team.effects.getEffect(SHIELD_IDENT))
            present->cancel();
        if (TeamEffect* shield = cast.applyTeamEffect(team, SHIELD_IDENT, cast.skill->duration,
                                                      {cast.primeValueInt(), modifier}))
            showShield(cast, *shield, team.direction);
        if (sinceVersion(126))
            cast.stop();
    }

    static void showShield(const SkillCast& cast, const TeamEffect& shield, int direction);
};

struct EffectFattyUlt : EffectScript {
    // Parameters are read in member order, which must match the list built in applyCast: pool size
    // first, then the modifier, which is null without the upgrade.
    AbsorbPool pool{effect.readParamInt()};
    BattleSkillDescription* modifier = effect.readParamOr<BattleSkillDescription*>(nullptr);

    explicit EffectFattyUlt(Effect& effect) : EffectScript(effect) {
        effect.hooks.applyDamage = {this, &EffectFattyUlt::absorb};
    }

    std::optional<double> getVisibleProgress() const override { return pool.progress(); }

    void absorb(DamageValue& damage) {
        if (damage.type != DamageType::MAGIC)
            return;
        // Taken before the pool is drained below, since both the end of the shield and the heal
        // depend on it. With 300 left, a hit of 500 absorbs 300 and ends the shield; a hit of 200
        // absorbs 200 and leaves it up.
        const int absorbed = std::min(pool.hp, damage.resultValue);
        if (absorbed == pool.hp)
            effect.dispose();
        if (modifier) {
            Hero& caster = cast.caster();
            // The modifier's value is a percentage: at 20, absorbing 300 heals 60.
            caster.heal(cast.skillPrimeValue(*modifier) / 100 * absorbed, cast);
            cast.fxOn(caster, Fx::FX1, modifier);
        }
        pool.absorb(damage);
    }
};

// Defined down here because reading the pool needs the complete EffectFattyUlt type.
void FattyUlt::showShield(const SkillCast& cast, const TeamEffect& shield, int direction) {
    auto& front = makeFx<TeamBarrierFx>(shield, direction, SHIELD_Y);
    const auto* script = shield.script<EffectFattyUlt>();
    // Asks the pool anew on each call, so the barrier follows the damage absorbed.
    front.progress = [script] { return script->pool.progress(); };
    cast.complexFx(front, Fx::FX1, {}, 99999);
    cast.complexFx(front.back(), Fx::FX2, {}, 99999);
}

/// Damage over time on the enemy with the most magic power.
struct FattyProjectileDot : SkillScript {
    // Strictly greater, so the strongest sorts first and equal heroes stay unordered, as a sort
    // comparison requires.
    static bool compareMaxMP(Hero& a, Hero& b) {
        return a.updatedStats().magicPower > b.updatedStats().magicPower;
    }

    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->fit(cast, compareMaxMP, 1);
        if (cast.getNextTargetOnceOrStop())
            shootAt(cast, *cast.target, [](SkillCast& cast) { cast.primeDot(Fx::FX3); });
    }
};

/// Turns every lethal magic or lingering hit into a short pause, which ends with a heal.
struct EffectFattyPassive : EffectScript {
    explicit EffectFattyPassive(Effect& effect) : EffectScript(effect) {
        effect.hooks.takeDamage = {this, &EffectFattyPassive::spare};
    }

    void spare(DamageValue& damage) {
        Hero& hero = target();
        const int hp = hero.state->hp;
        // A hit equal to the remaining health counts as lethal.
        if (damage.resultValue < hp || (damage.type != DamageType::MAGIC && damage.type != DamageType::DOT))
            return;
        // During a pause the hit is voided without starting another one.
        if (hero.getEffect(PAUSE_IDENT)) {
            damage.resultValue = 0;
            return;
        }
        // Leaves exactly one health: at 500, a hit of 800 becomes 499.
        damage.resultValue = hp - 1;
        cast.targetEffect(hero, PAUSE_IDENT, PAUSE_DURATION, -1, {}, Fx::NONE);
        hero.setAnimation(skillByTier(cast.skill->tier));
        cast.fxOn(hero, Fx::FX2);
    }
};

struct EffectFattyRessurectionProgress : EffectScript {
    explicit EffectFattyRessurectionProgress(Effect& effect) : EffectScript(effect) {
        Hero& hero = target();
        effect.block(hero.skills->canCast, hero.canBeTargeted, hero.canMove, hero.canWalk);
        hero.adjustToTarget();
        // Voids damage of every type, unlike the passive, which reacts only to magic and lingering
        // hits.
        effect.hooks.takeDamage = [](DamageValue& damage) { damage.resultValue = 0; };
        effect.hooks.removed = [this](Hero& bearer) { bearer.heal(cast.primeValue(), cast); };
    }
};

} // namespace

void registerFattyScripts(ScriptTable& table) {
    table.skill<FattyProjectileDot>("FattyProjectileDot");
    table.skill<FattyUlt>("FattyUlt");
    table.effect<EffectFattyPassive>("FattyPassive");
    // Must be the same identifier that the passive applies and looks up.
    table.effect<EffectFattyRessurectionProgress>(PAUSE_IDENT);
    table.effect<EffectFattyUlt>(SHIELD_IDENT);
}

} // namespace velmora::battle
