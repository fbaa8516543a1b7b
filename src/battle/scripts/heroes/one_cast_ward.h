#pragma once

#include "battle/skills/scripting.h"

namespace velmora::battle {

/// Wards off everything that one enemy cast does to its bearer in one instant, if the attacker loses a roll
/// against the ward's level. Either way the first such cast uses the ward up.
class OneCastWard : public EffectScript {
protected:
    explicit OneCastWard(Effect& owner) : EffectScript(owner) {
        effect.hooks.applyEffect = [this](Effect& incoming) {
            if (!effect.sameTeam(incoming.skillCast->hero) && blocks(*incoming.skillCast))
                incoming.cancel();
        };
    }

    bool blocks(const SkillCast& attack) {
        if (!attack.hero)
            return false;
        if (!_blockedSkillCast) {
            if (!attack.hero->rollHitrate(_level)) {
                effect.dispose();
                return false;
            }
            _blockedSkillCast = &attack;
            effect.deferredAction(BLOCKING_TIME, {&effect, &Effect::dispose});
        }
        if (_blockedSkillCast == &attack)
            onBlock();
        return _blockedSkillCast == &attack;
    }

    virtual void onBlock() {}

private:
    static constexpr double BLOCKING_TIME = 0.01;

    int _level = cast.getSkillLevel();
    const SkillCast* _blockedSkillCast = nullptr;
};

} // namespace velmora::battle
