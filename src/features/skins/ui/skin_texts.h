#pragma once

#include "features/heroes/model/battle_stat_line.h"

#include <optional>

namespace velmora {

class SkinDescription;

/// "Level 3 of 20"
std::string skinLevelText(const SkinDescription& skin, int level);
/// "Strength +24", the figure highlighted unless the bonus is yet to be earned; empty for no bonus.
std::string skinBonusText(const std::optional<BattleStatValueObject>& bonus, bool isEarned = true);
/// The stat's name, and under it the least and the most that the skin's levels give.
std::string skinBonusRangeText(const SkinDescription& skin);

} // namespace velmora
