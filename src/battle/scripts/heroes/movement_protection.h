#pragma once

#include "battle/skills/scripting.h"

namespace velmora::battle {

/// The script of "MMovementProtection", as the skills that pull a unit by themselves see it.
struct MovementProtector : EffectScript {
    using EffectScript::EffectScript;

    /// Whether the protection keeps `unit` in its place; the mover rolls.
    bool trySaveFromMovement(const Hero* unit, Hero& mover) const {
        return unit && !effect.disposed && unit == effect.target && mover.rollHitrate(cast.getHitrate());
    }
};

} // namespace velmora::battle
