// Blows at arm's length, and skills that pick one enemy and strike at once.

#include "battle/scripts/common/common.h"

namespace velmora::battle {

// A radius of 50 and an area of 30 reach 80. A caster without an auto attack, or with one that has
// no range, is left with the area alone.
double meleeReach(const SkillCast& cast) {
    const Skill* autoAttack = cast.caster().skills->getAutoAttack();
    return (autoAttack && autoAttack->range ? autoAttack->range->getRadius() : 0) + cast.skill->area;
}

void selectInMeleeReach(SkillCast& cast) {
    cast.enemyArea->inFrontMelee(cast, cast.caster(), meleeReach(cast));
}

void shoveBeforeBlow(SkillCast& cast, double effectDuration) {
    static constexpr double REACH = 80;
    static constexpr double TIME = 0.1;
    // A delay of 0.1 seconds or less leaves no time for the push, so there is none. With a delay
    // of 0.4 it starts at 0.3 and is over as the blow lands.
    if (!(cast.skill->animationDelay > TIME))
        return;
    cast.deferredAction(cast.skill->animationDelay - TIME, [effectDuration](SkillCast& cast) {
        // Read when the push starts, as the caster may have moved since the cast began.
        const double x = cast.caster().position();
        cast.enemyArea->inTouchWithFront(cast, cast.caster(), REACH);
        // The distance brings the target's near edge to REACH: a body of size 20 standing 70 away
        // is pushed by 30 and ends up 100 away.
        while (cast.getNextTargetOnce()) {
            // Each push goes to all targets, so they all move as far as the first. Replays rely on it.
            const double distance = REACH + cast.target->body.size - cast.target->distanceTo(x);
            cast.applyEffect("knockback", effectDuration, -1, {x, distance, TIME});
        }
    });
}

void showSwing(const SkillCast& cast, double offset) {
    const Hero& hero = cast.caster();
    const int direction = hero.getVisualDirection();
    // The offset is mirrored with the facing: an offset of 50 on a hero at 400 who faces left puts
    // the swing at 350.
    cast.sceneFx(hero.position() + offset * direction, Fx::FX1, &hero, direction);
}

namespace {

/// Shoves away whoever stands too close, then strikes.
struct Melee : SkillScript {
    void startCast(SkillCast& cast) override { shoveBeforeBlow(cast); }

    void applyCast(SkillCast& cast) override {
        // Targets are picked anew for the blow, because the shove made a selection of its own on
        // the same cast.
        selectInMeleeReach(cast);
        cast.primeDamage();
    }
};

struct MeleeDefaultFx : Melee {
    void applyCast(SkillCast& cast) override {
        Melee::applyCast(cast);
        showSwing(cast);
    }
};

// Built on SkillScript and not on Melee, so it strikes without the shove.
struct MeleeWithFx : SkillScript {
    double fxOffset = 0;

    void tuning(const Tuning& field) override { field("fxOffset", fxOffset); }

    void applyCast(SkillCast& cast) override {
        selectInMeleeReach(cast);
        cast.primeDamage();
        showSwing(cast, fxOffset);
    }
};

/// Strikes, applies the skill's effect away from the caster, and stuns.
struct MeleeKnockback : SkillScript {
    void applyCast(SkillCast& cast) override {
        selectInMeleeReach(cast);
        cast.primeDamage();
        // The caster's position is passed as the point to push away from. The stun below lasts 0.6
        // seconds whatever the skill's own effect does.
        cast.primeDisable({cast.caster().position()}, Fx::NONE);
        cast.applyEffect("Stun", 0.6, -1, {}, Fx::COMMON);
        cast.fx(Fx::FX1);
    }
};

/// Hits from half an area behind the caster to one and a half before it.
struct DamageAreaInFront : SkillScript {
    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        const double area = cast.skill->area;
        // With an area of 100, a hero at 400 who faces right hits around 450, from 350 to 550.
        cast.enemyArea->inArea(cast, hero.position() + area * 0.5 * hero.getCurrentDirection(), area);
        if (cast.getNextTargetOrStop()) {
            cast.fxOn(hero, Fx::FX2);
            cast.primeDamage();
            cast.primeDisable();
        }
    }
};

struct NearestAoe : SkillScript {
    void applyCast(SkillCast& cast) override {
        if (const Hero* target = nearestEnemyOrStop(cast)) {
            cast.sceneFx(target->position(), Fx::FX2, target);
            // Centred on the chosen enemy and not on the caster, so those standing near that enemy
            // are hit as well.
            cast.enemyArea->inArea(cast, target->position(), cast.skill->area);
            cast.primeDamage();
            cast.primeDisable();
        }
    }
};

/// Changes a stat of the nearest enemy; a negative value makes it a curse.
struct NearestBuff : SkillScript {
    std::string statName;

    void tuning(const Tuning& field) override { field("statName", statName); }

    void applyCast(SkillCast& cast) override {
        // The result only tells whether there is an enemy. The helper has also made it the cast's
        // target, which the effect then goes to.
        if (nearestEnemyOrStop(cast)) {
            cast.effect("Buff", {HeroStats::buff(statName, cast.primeValue())});
        }
    }
};

struct Convert : SkillScript {
    void applyCast(SkillCast& cast) override {
        if (nearestEnemyOrStop(cast)) {
            cast.effect("Convert");
        }
    }
};

struct SpiderChildMelee : SkillScript {
    void initCast(SkillCast& cast) override { cast.caster().body.setSize(20); }

    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->nearest(cast, cast.caster().position());
        cast.primeDamage();
    }
};

/// A flurry of `hits` blows on the furthest enemy.
struct FuthestGhostPirateStrike : SkillScript {
    void applyCast(SkillCast& cast) override {
        if (const Hero* target = furthestEnemyOrStop(cast)) {
            cast.fxOn(*target, Fx::FX1);
            // 25 frames at 60 a second, about 0.42 seconds. The decimal point matters: 25 / 60 in
            // whole numbers would be 0.
            cast.deferredAction(25.0 / 60, {this, &FuthestGhostPirateStrike::onFirstHit});
        }
    }

    void onFirstHit(SkillCast& cast) {
        cast.primeDamage();
        // One blow has just landed, so the sequence holds the rest: with `hits` at 5 it adds 4,
        // and with 1 it adds none.
        cast.deferredSequence(0.05, cast.skill->hits - 1.0, {&cast, &SkillCast::primeDamage});
    }
};

/// Poisons whomever the unit hurts; a new hit starts the poison anew.
struct PoisonTouch : SkillScript {
    void initCast(SkillCast& cast) override {
        // The hook is added once, in initCast, and keeps a reference to this cast, which therefore
        // has to live as long as the hook can fire.
        cast.caster().hooks.dealDamage.add([&cast](const DamageValue& damage) {
            // Damage over time is what the poison itself deals. Without this exit each tick would
            // replace the poison with a new one, and it would never run out.
            if (damage.type == DamageType::DOT) {
                return;
            }
            // Searched by skill, so poison from other skills is left alone. The old one goes
            // before primeDot adds its successor, which keeps them from stacking.
            if (Effect* poison = damage.currentTarget->effects.getEffectBySkill(cast.skill)) {
                poison->dispose();
            }
            cast.select(damage.currentTarget);
            cast.primeDot();
        });
    }
};

} // namespace

// The strings are the names skills are registered under, so their spelling has to stay as it is,
// "FuthestGhostPirateStrike" included. The skill "Convert" applies the effect of the same name.
void registerMeleeSkills(ScriptTable& table) {
    table.skill<Melee>("Melee");
    table.skill<MeleeDefaultFx>("MeleeDefaultFx");
    table.skill<MeleeWithFx>("MeleeWithFx");
    table.skill<MeleeKnockback>("MeleeKnockback");
    table.skill<DamageAreaInFront>("DamageAreaInFront");
    table.skill<NearestAoe>("NearestAoe");
    table.skill<NearestBuff>("NearestBuff");
    table.skill<Convert>("Convert");
    table.skill<SpiderChildMelee>("SpiderChildMelee");
    table.skill<FuthestGhostPirateStrike>("FuthestGhostPirateStrike");
    table.skill<PoisonTouch>("PoisonTouch");
}

} // namespace velmora::battle
