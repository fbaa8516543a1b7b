#pragma once

#include "features/teams/ui/gather_tile.h"

namespace velmora {

class Player;
class TeamGatherPopupMediator;
class TitanDescription;
struct PlayerDungeonBattleEnemy;

/// A hero's tile in a gathering that the clan dungeon's states decide, with its health and energy there.
Ref<TeamGatherTile> createDungeonHeroTile(TeamGatherPopupMediator* gather, Ref<UnitEntryValueObject> unit,
                                          const Player& player);
/// Why a hero may not be picked: it has fallen in the clan dungeon.
BlockReason dungeonHeroBlockReason(const TeamGatherTile& tile, const Player& player);
/// Calls back once the clan dungeon's states are known, asking for them first if the dungeon has not been
/// opened, so that a gathering outside it greys out the fallen heroes that the server refuses.
void whenDungeonStatesKnown(Player& player, Delegate<> then);

/// The player's heroes from the last of the list to the first, each with its dungeon health and energy; the
/// fallen cannot be picked.
TeamGatherTiles createHeroList(TeamGatherPopupMediator* gather, const Player& player);
/// The same of the titans that may fight the enemy: all of them against none or a neutral one, else those of
/// its attacker element.
TeamGatherTiles createTitanList(TeamGatherPopupMediator* gather, const PlayerDungeonBattleEnemy* enemy,
                                const Player& player);
bool mayFight(const TitanDescription& titan, const PlayerDungeonBattleEnemy* enemy);

} // namespace velmora
