// Effects that keep damage, or other effects, from reaching a unit.

#include "base/strings.h"
#include "battle/scripts/common/common.h"

#include <algorithm>

namespace velmora::battle {

// Guards a unit by hooking into what arrives at it: applyDamage hooks absorb, count or zero a hit,
// while applyEffect hooks cancel an incoming effect or scale its duration. Constructors mainly
// read parameters and install these hooks, so the real work happens later, as hits and effects
// come in. The rolled immunities share a base that leaves the verdict to a virtual method.
EffectShield::EffectShield(Effect& effect) : EffectScript(effect) {
    if (const auto* type = effect.nextParam().as<DamageType>()) {
        damageType = *type;
    }
    target().effects.removeEffectDuplicate(effect);
    effect.hooks.applyDamage = [this, &effect](DamageValue& damage) {
        if (damageType == DamageType::ANY || damageType == damage.type) {
            pool.absorb(damage);
            // Tested after the absorption, so the hit that empties the pool still gets what was
            // left in it.
            if (pool.isEmpty()) {
                effect.dispose();
            }
        }
    };
}

EffectDurabilityByHit::EffectDurabilityByHit(Effect& effect) : EffectScript(effect) {
    // Ties both effects together: the end of the linked effect cancels this one, and the next line
    // does the reverse.
    _targetEffect.onRemove.add({&effect, &Effect::cancel});
    effect.hooks.removed = {&_targetEffect, &Effect::cancel};
    effect.hooks.applyDamage = [this, &effect] {
        // Counts hits of any type or size and leaves the damage alone. With `_hits` at 3, the
        // third hit brings it to 0 and cancels.
        if (--_hits <= 0) {
            effect.cancel();
        }
    };
}

namespace {

/// Stops the damage, and the enemies' effects, of every cast that `blocks` picks.
struct EffectRolledImmunity : EffectScript {
    explicit EffectRolledImmunity(Effect& effect) : EffectScript(effect) {
        // The hooks call `blocks` only on a later arrival; calling it in this constructor would
        // reach the pure virtual.
        effect.hooks.applyDamage = [this](DamageValue& damage) {
            if (blocks(*damage.source)) {
                damage.resultValue = 0;
            }
        };
        effect.hooks.applyEffect = [this, &effect](Effect& incoming) {
            // The team test comes first, so a friendly effect never costs a roll. The damage hook
            // has no such test.
            if (!effect.sameTeam(incoming.skillCast->hero) && blocks(*incoming.skillCast)) {
                incoming.cancel();
            }
        };
    }

    virtual bool blocks(const SkillCast& attack) = 0;

    /// The higher the attacker's level is above the hitrate, the likelier it gets through.
    static bool roll(const SkillCast& attack, int hitrate) {
        // True means blocked. A cast without a hero has no level to roll against and is always
        // blocked.
        return !attack.hero || attack.hero->rollHitrate(hitrate);
    }
};

struct EffectImmune : EffectRolledImmunity {
    int level = cast.getSkillLevel();
    double initialTime = effect.now();
    double duration = cast.skill->duration;

    explicit EffectImmune(Effect& effect) : EffectRolledImmunity(effect) {
        target().effects.removeEffectDuplicate(effect);
    }

    bool blocks(const SkillCast& attack) override { return roll(attack, level); }

    std::optional<double> getVisibleProgress() const override {
        // Falls from 1 towards 0: 1 second into a duration of 4 gives 0.75. A duration of 0 or
        // less shows a constant 1 and avoids the division.
        return duration > 0 ? 1 - (effect.now() - initialTime) / duration : 1;
    }
};

/// Parameters: the hitrate, and the `Hero*` that it does not protect.
struct EffectImmuneAllExclude : EffectRolledImmunity {
    using EffectRolledImmunity::EffectRolledImmunity;

    // Members initialise in declaration order, so swapping these two would swap the parameters
    // they read.
    int hitrate = skillInt(effect.readParamNumber());
    const Hero* excludedHero = effect.readParamOr<Hero*>(nullptr);

    bool blocks(const SkillCast& attack) override {
        // Compares the holder of this effect, not the attacker: on the excluded hero it blocks
        // nothing.
        return effect.target != excludedHero && roll(attack, hitrate);
    }
};

template <DamageType Type>
struct EffectImmuneToType : EffectScript {
    explicit EffectImmuneToType(Effect& effect) : EffectScript(effect) {
        effect.hooks.applyDamage = [](DamageValue& damage) {
            if (damage.type == Type) {
                damage.resultValue = 0;
                // Before version 97 the damage is zeroed too, but the flag stays as it was.
                damage.immune = damage.immune || sinceVersion(97);
            }
        };
    }
};

/// Refuses every effect that is not from the caster's side.
struct EffectImmuneEffects : EffectScript {
    explicit EffectImmuneEffects(Effect& effect) : EffectScript(effect) {
        target().effects.removeEffectDuplicate(effect);
        effect.hooks.applyEffect = [&effect](Effect& incoming) {
            if (!effect.sameTeam(incoming.skillCast->hero)) {
                incoming.cancel();
            }
        };
    }
};

/// Refuses some effects, whoever casts them. Parameter: their idents in any case, a `vector<string>`.
struct EffectImmuneToEffect : EffectScript {
    std::vector<std::string> restrictedEffects = effect.readParam<std::vector<std::string>>();

    explicit EffectImmuneToEffect(Effect& effect) : EffectScript(effect) {
        // Lowered once here, so the hook lowers only the incoming ident. The match is on the whole
        // ident, not on a prefix.
        for (std::string& ident : restrictedEffects) {
            ident = toLower(ident);
        }
        effect.hooks.applyEffect = [this](Effect& incoming) {
            if (std::ranges::count(restrictedEffects, toLower(incoming.ident)) > 0) {
                incoming.cancel();
            }
        };
    }
};

/// Nothing reaches the unit but the caster's own effects.
struct EffectGhost : EffectScript {
    explicit EffectGhost(Effect& effect) : EffectScript(effect) {
        effect.block(target().canBeTargeted);
        effect.hooks.applyDamage = [](DamageValue& damage) { damage.resultValue = 0; };
        effect.hooks.applyEffect = [this](Effect& incoming) {
            // Compares heroes, not teams, so effects from the caster's allies are refused as well.
            if (incoming.skillCast->hero != cast.hero) {
                incoming.cancel();
            }
        };
    }
};

/// Scales the duration of every effect that arrives, friendly or not. Parameter: the factor.
struct EffectControlReduce : EffectScript {
    double controlReduce = effect.readParamNumber();

    explicit EffectControlReduce(Effect& effect) : EffectScript(effect) {
        // Multiplies instead of assigning, so reductions combine: 0.5 and 0.5 leave 0.25.
        effect.hooks.applyEffect = [this](Effect& incoming) { incoming.durationMultiplier *= controlReduce; };
    }
};

} // namespace

void registerProtectionEffects(ScriptTable& table) {
    table.effect<EffectImmune>("Immune");
    table.effect<EffectImmuneAllExclude>("ImmuneAllExclude");
    table.effect<EffectImmuneToType<DamageType::DOT>>("ImmuneDot");
    table.effect<EffectImmuneToType<DamageType::MAGIC>>("ImmuneMagic");
    table.effect<EffectImmuneToType<DamageType::PHYSICAL>>("ImmunePhysical");
    table.effect<EffectImmuneToType<DamageType::PHYSICAL>>("PhysImmune");
    table.effect<EffectImmuneEffects>("ImmuneEffects");
    table.effect<EffectImmuneToEffect>("ImmuneToEffect");
    table.effect<EffectGhost>("Ghost");
    table.effect<EffectShield>("Shield");
    table.effect<EffectDurabilityByHit>("DurabilityByHit");
    table.effect<EffectControlReduce>("ControlReduce");
}

} // namespace velmora::battle
