#pragma once

#include "battle/skills/scripting.h"

namespace velmora::battle {

/// Refuses every effect from the other side while a cast of its bearer lasts, and ends with that cast.
/// Effects of a cast without a hero are refused too. Parameter: the `SkillCast*`.
class EffectImmuneEffectsWhileInCast : public EffectScript {
public:
    explicit EffectImmuneEffectsWhileInCast(Effect& owner) : EffectScript(owner) {
        effect.readParam<SkillCast*>()->addOnStop([this] {
            if (!effect.disposed)
                effect.cancel();
        });
        target().effects.removeEffectDuplicate(effect);
        effect.hooks.applyEffect = [this](Effect& incoming) {
            const Hero* source = incoming.skillCast->hero;
            if (!source || source->team != target().team)
                incoming.cancel();
        };
    }
};

} // namespace velmora::battle
