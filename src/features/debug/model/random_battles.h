#pragma once

#include "features/battles/model/battle_data_factory.h"

#include <vector>

namespace velmora {

/// The heroes that test battles draw from: the ids 1 to 34 but 24.
std::vector<int> testHeroPool();

/// Fills the factory with a random battle of heroes at one strong grade: the preselected heroes first in the
/// attacking team, then heroes drawn with repetition up to a team of 2 to 5 on each side. Heroes that the
/// static data lacks are never drawn; the factory's `invalidMessage` says when the battle cannot be fought.
void drawRandomBattle(BattleDataFactory& factory, const std::vector<int>& preselected,
                      const std::vector<int>& heroes, const std::vector<int>& enemyHeroes);

} // namespace velmora
