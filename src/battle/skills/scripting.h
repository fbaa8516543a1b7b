#pragma once

// Everything that a file of skill and effect scripts needs; see docs/battle-scripts.md.

#include "battle/core/version.h"
#include "battle/data/hero_description.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/projectile.h"
#include "battle/engine/team.h"
#include "battle/log/battle_log.h"
#include "battle/skills/effect.h"
#include "battle/skills/hero_spawn.h"
#include "battle/skills/idioms.h"
#include "battle/skills/script.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_cast.h"
#include "battle/skills/skill_set.h"
#include "battle/skills/target_resolver.h"
#include "battle/view/display_events.h"
#include "battle/view/proxies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace velmora::battle {

using Fx = EffectAnimationIdent;
using Animation = HeroAnimationIdent;

/// Whether the battle runs under that version's rules or newer ones.
inline bool sinceVersion(int version) {
    return Version::current() >= version;
}

inline ISceneProxy& scene() {
    return Context::scene();
}

} // namespace velmora::battle
