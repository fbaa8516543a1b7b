#include "features/dungeon/ui/dungeon_team_lists.h"

#include "base/translate.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/tower/ui/battle_floor.h"
#include "game/player/player.h"

namespace velmora {

Ref<TeamGatherTile> createDungeonHeroTile(TeamGatherPopupMediator* gather, Ref<UnitEntryValueObject> unit,
                                          const Player& player) {
    const TowerHeroState* state = player.dungeon->teamState_heroes->getHeroState(unit->id());
    return make<TowerTeamGatherHeroValueObject>(gather, std::move(unit), state);
}

BlockReason dungeonHeroBlockReason(const TeamGatherTile& tile, const Player& player) {
    const TowerHeroState* state =
        tile.isEmpty() ? nullptr : player.dungeon->teamState_heroes->getHeroState(tile.desc()->id);
    if (state && state->isDead)
        return TeamGatherHeroBlockReason{Translate::translate("UI_TOWER_HERO_DEAD_REASON")};
    return {};
}

} // namespace velmora
