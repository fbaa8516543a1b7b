#pragma once

#include "features/teams/ui/gather_tile.h"

namespace velmora {

class Player;
class TeamGatherPopupMediator;

/// A hero's tile in a gathering that the clan dungeon's states decide, with its health and energy there.
Ref<TeamGatherTile> createDungeonHeroTile(TeamGatherPopupMediator* gather, Ref<UnitEntryValueObject> unit,
                                          const Player& player);
/// Why a hero may not be picked: it has fallen in the clan dungeon.
BlockReason dungeonHeroBlockReason(const TeamGatherTile& tile, const Player& player);

} // namespace velmora
