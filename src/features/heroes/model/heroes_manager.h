#pragma once

#include "game/core/core_manager.h"

namespace velmora {

/// Teaches the requirements framework the conditions on the player's units.
class HeroesManager : public CoreManager {
public:
    HeroesManager();
};

} // namespace velmora
