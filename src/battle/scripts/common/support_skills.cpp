// Skills that act on the caster or its own team, most of them once, as the battle starts.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

// Turns casts into effects on the caster or on a team. Passive and campaign scripts act in
// initCast, while the others wait for applyCast. Where a script does not use selfEffect, it first
// selects its targets on the cast and then applies the effect to that selection, so the order of
// these calls matters.
struct PassiveSelfBuff : SkillScript {
    std::string statName = "hp";

    void tuning(const Tuning& field) override { field("statName", statName); }

    void initCast(SkillCast& cast) override {
        cast.selfEffect("buff", {HeroStats::buff(statName, cast.primeValue())});
    }
};

struct PassiveAllyTeamBuff : SkillScript {
    std::string statName = "hp";
    std::string effectIdent = "buff";

    void tuning(const Tuning& field) override {
        field("statName", statName);
        field("effectIdent", effectIdent);
    }

    void initCast(SkillCast& cast) override {
        cast.allyTeam->all(cast);
        // The ident can be tuned, but the parameter is a HeroStats regardless, so a replacement
        // effect has to accept one.
        cast.applyEffect(effectIdent, -1, -1, {HeroStats::buff(statName, cast.primeValue())}, Fx::NONE);
    }
};

struct PassiveSelfEffect : SkillScript {
    void initCast(SkillCast& cast) override { cast.selfEffect(cast.skill->effect); }
};

struct AllyTeamEffect : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.allyTeam->all(cast);
        cast.effect(cast.skill->effect);
    }
};

struct SelfEffect : SkillScript {
    void applyCast(SkillCast& cast) override {
        // Without this selection the effect would not be directed at the caster.
        cast.select(cast.hero);
        cast.effect(cast.skill->effect);
    }
};

/// Renews the skill's effect on the caster instead of stacking another.
struct SelfEffectUpdate : SkillScript {
    void startCast(SkillCast& cast) override {
        if (sinceVersion(122)) {
            cast.block(cast.caster().skills->canCast);
        }
    }

    void applyCast(SkillCast& cast) override {
        if (sinceVersion(122)) {
            // Goes straight to the caster and needs no selection, unlike the older path below.
            // Both paths must stay for battles of older versions to play out the same.
            cast.caster().updateEffectDuration(cast, cast.skill->effect, cast.skill->duration);
            cast.stop();
        } else {
            cast.select(cast.hero);
            cast.updateEffectDuration(cast.skill->effect, cast.skill->duration);
        }
    }
};

/// Gives the unit the skill's effect, with the skill's values as its parameters.
struct PveEffectWithParams : SkillScript {
    void initCast(SkillCast& cast) override {
        EffectParams params;
        // A secondary value alone still puts the prime value in front, so that the secondary is
        // always the second parameter. Prime only gives one parameter, and neither gives an empty
        // list.
        if (cast.skill->prime || cast.skill->secondary) {
            params.append(cast.primeValue());
        }
        if (cast.skill->secondary) {
            params.append(cast.secondaryValue());
        }
        cast.selfEffect(cast.skill->effect, params, Fx::COMMON);
    }
};

/// Toughens an enemy of the campaign: the prime value is a share of its hp, the secondary of its attacks.
struct PveModifier : SkillScript {
    void initCast(SkillCast& cast) override {
        const HeroStats& stats = cast.caster().updatedStats();
        HeroStats bonus;
        // The bonus is worked out from the stats before the buff below is applied, so it does not
        // feed on itself. A prime value of 0.5 on 1000 hp yields 500 extra.
        bonus.hp = skillInt(cast.primeValue() * stats.hp);
        bonus.physicalAttack = cast.secondaryValue() * stats.physicalAttack;
        bonus.magicPower = cast.secondaryValue() * stats.magicPower;
        cast.selfEffect("buff", {bonus});
        // The extra effect is optional; a skill that names none gets just the buff.
        if (!cast.skill->effect.empty()) {
            cast.selfEffect(cast.skill->effect, {}, Fx::COMMON);
        }
    }
};

/// Stages the first battle: this unit opens with its ultimate while the player's heroes wait for their cue.
struct TutorialMissionHero : SkillScript {
    static constexpr double ULT_BLOCK_TIME = 3.8;
    // Comes to 2.1 and is derived from the other constant, so a change to that one moves both and
    // keeps the gap of 1.7.
    static constexpr double SKILL_BLOCK_TIME = ULT_BLOCK_TIME - 1.7;

    void initCast(SkillCast& cast) override {
        cast.selfEffect("Possession", {95}, Fx::COMMON);

        // Selects the whole opposing team for the two blocking effects; the later call to nearest
        // selects anew, so it must stay after them.
        cast.enemyTeam->all(cast);
        cast.applyEffect("TutorialMissionBlockSkills", SKILL_BLOCK_TIME, -1, {}, Fx::NONE);
        cast.applyEffect("TutorialMissionBlockUlt", ULT_BLOCK_TIME, -1, {}, Fx::NONE);
        cast.deferredUninterruptedAction(0.2, {this, &TutorialMissionHero::stopAndCastUlt});

        cast.enemyTeam->nearest(cast, cast.caster().position());
        cast.applyEffect("CastOneSkillAndWait", -1, -1, {4});
    }

    void stopAndCastUlt(SkillCast& cast) {
        Hero& hero = cast.caster();
        // The block is keyed to the hero itself, not to an effect or the cast, and nothing in this
        // script lifts it.
        hero.canWalk.block(&hero);
        hero.skills->implicitlyCastAnySkill(1);
    }
};

} // namespace

void registerSupportSkills(ScriptTable& table) {
    table.skill<PassiveSkill>("PassiveSkill");
    table.skill<PassiveSelfBuff>("PassiveSelfBuff");
    table.skill<PassiveAllyTeamBuff>("PassiveAllyTeamBuff");
    table.skill<PassiveSelfEffect>("PassiveSelfEffect");
    table.skill<AllyTeamEffect>("AllyTeamEffect");
    table.skill<SelfEffect>("SelfEffect");
    table.skill<SelfEffectUpdate>("SelfEffectUpdate");
    // Two names lead to one type, so a change to ValueSkillModifier reaches the skills registered
    // under either.
    table.skill<ValueSkillModifier>("DamageSkillModifier");
    table.skill<ValueSkillModifier>("ValueSkillModifier");
    table.skill<ValueSkillModifierWithArea>("ValueSkillModifierWithArea");
    table.skill<PveEffectWithParams>("PveEffectWithParams");
    table.skill<PveModifier>("PveModifier");
    table.skill<TutorialMissionHero>("TutorialMissionHero");
}

} // namespace velmora::battle
