// Effects that take abilities away from a unit.

#include "base/strings.h"
#include "battle/scripts/common/common.h"

namespace velmora::battle {

// Both flags are blocked through the effect itself, not directly on the unit, which ties the
// blocks to this effect. Possession further down does the opposite on purpose.
EffectLevitation::EffectLevitation(Effect& effect) : EffectScript(effect) {
    effect.block(target().canUseSkills, target().canBeTargeted);
    holdBearer(effect);
}

namespace {

struct EffectStun : EffectScript {
    explicit EffectStun(Effect& effect) : EffectScript(effect) {
        Hero& unit = target();
        effect.block(unit.canUseSkills, unit.canDodge, unit.canWalk);
        // A stun can land on a unit that is already dead. The check keeps its current animation
        // from being replaced by the hurt one, while the blocks and adjustToTarget still apply.
        if (!unit.isDead()) {
            unit.setAnimation(Animation::HURT);
        }
        unit.adjustToTarget();
    }
};

struct EffectKnockup : EffectScript {
    explicit EffectKnockup(Effect& effect) : EffectScript(effect) {
        // Takes away canMove, where Stun and Root take away canWalk.
        effect.block(target().canUseSkills, target().canMove);
    }
};

struct EffectSilence : EffectScript {
    explicit EffectSilence(Effect& effect) : EffectScript(effect) { effect.block(target().canUseMagic); }
};

struct EffectRoot : EffectScript {
    explicit EffectRoot(Effect& effect) : EffectScript(effect) {
        effect.block(target().canWalk);
        target().adjustToTarget();
    }
};

/// The unit fights its own team.
struct EffectConvert : EffectScript {
    explicit EffectConvert(Effect& effect) : EffectScript(effect) {
        Hero& unit = target();
        // The unit's own team becomes the one its skills aim at. This comes before breakOff, so
        // whatever it starts after the short stun already follows the new side.
        unit.skills->changeTargetTeam(*unit.team);
        effect.block(unit.skills->canCastManual);
        breakOff(unit);
        effect.hooks.removed = {this, &EffectConvert::onRemoved};
    }

    void onRemoved(Hero& unit) {
        // Converts can overlap. While another one is still on the unit it stays turned, and the
        // last to go gives the enemy team back. This needs getEffect to have stopped finding the
        // ending effect by the time the hook runs.
        if (!unit.getEffect("Convert")) {
            unit.skills->changeTargetTeam(*unit.enemyTeam);
            breakOff(unit);
        }
    }

    /// A brief stun ends whatever the unit was doing for its former side.
    void breakOff(Hero& unit) {
        cast.targetEffect(unit, "Stun", 0.1, -1, {}, Fx::NONE);
        unit.adjustToTarget();
    }
};

struct EffectTutorialMissionBlockSkills : EffectScript {
    explicit EffectTutorialMissionBlockSkills(Effect& effect) : EffectScript(effect) {
        effect.block(target().skills->canCast);
    }
};

struct EffectTutorialMissionBlockUlt : EffectScript {
    explicit EffectTutorialMissionBlockUlt(Effect& effect) : EffectScript(effect) {
        effect.block(target().skills->canCastManual);
    }
};

/// At the unit's second cast, makes all of the caster's enemies wait. Parameter: for how many seconds.
struct EffectCastOneSkillAndWait : EffectScript {
    // Read while the members are initialized, after the base class has set `effect` and before the
    // constructor body adds the hook.
    double duration = effect.readParamNumber();
    int skillsCasted = 0;

    explicit EffectCastOneSkillAndWait(Effect& effect) : EffectScript(effect) {
        target().hooks.castSkill.addFor(effect, {this, &EffectCastOneSkillAndWait::onCast});
    }

    void onCast(const SkillCast& started) {
        ++skillsCasted;
        if (BattleLog::doLog()) {
            BattleLog::logString(concat(skillsCasted, " ", started.skill->behavior));
        }
        // An exact match, so the wait is imposed once: cast 1 only counts, cast 2 blocks the
        // enemies for `duration` seconds, and cast 3 and later change nothing.
        if (skillsCasted == 2) {
            cast.setTargets(cast.caster().enemyTeam->heroes);
            cast.applyEffect("TutorialMissionBlockSkills", duration, -1, {}, Fx::NONE);
        }
    }
};

/// Counts the damage aimed at the unit, which leaves the battle once it is enough. Parameter: how much.
struct EffectPossession : EffectScript {
    AbsorbPool counter{effect.readParamInt()};

    explicit EffectPossession(Effect& effect) : EffectScript(effect) {
        effect.hooks.applyDamage = {this, &EffectPossession::onApplyDamage};
    }

    /// Takes a copy: the unit still suffers the damage.
    void onApplyDamage(DamageValue damage) {
        counter.absorb(damage);
        if (!counter.isEmpty()) {
            return;
        }
        Hero& unit = target();
        // Blocked under the unit's own key and not through the effect, which is disposed a few
        // lines below. Nothing here unblocks them, so they last through the 1.3 seconds until
        // removeHero.
        unit.canUseSkills.block(&unit);
        unit.canBeTargeted.block(&unit);
        cast.caster().showEffects.block(&unit);
        effect.dispose();
        cast.deferredUninterruptedAction(1.3, {this, &EffectPossession::removeHero});
    }

    void removeHero() {
        // The flag is set before onDie fires, so listeners already find it true.
        cast.caster().state->isDead = true;
        cast.caster().onDie.fire();
    }

    std::optional<double> getVisibleProgress() const override { return counter.progress(); }
};

} // namespace

// Scripts look effects up by these strings: Convert applies "Stun" and asks for "Convert", and
// CastOneSkillAndWait applies "TutorialMissionBlockSkills". Rename them together.
void registerControlEffects(ScriptTable& table) {
    table.effect<EffectStun>("Stun");
    table.effect<EffectKnockup>("Knockup");
    table.effect<EffectLevitation>("Levitation");
    table.effect<EffectSilence>("Silence");
    table.effect<EffectRoot>("Root");
    table.effect<EffectConvert>("Convert");
    table.effect<EffectTutorialMissionBlockSkills>("TutorialMissionBlockSkills");
    table.effect<EffectTutorialMissionBlockUlt>("TutorialMissionBlockUlt");
    table.effect<EffectCastOneSkillAndWait>("CastOneSkillAndWait");
    table.effect<EffectPossession>("Possession");
}

} // namespace velmora::battle
