/*
 * Builds the tiles of a team-gathering popup from the player's units and the health states kept in
 * the clan dungeon's data. The two list builders walk the units backwards and pass each through
 * one helper, which also bars the fallen. The single-tile function leaves that bar to the separate
 * block-reason function. They read the states as they stand, so a caller outside the dungeon waits
 * on the readiness function first.
 */
#include "features/dungeon/ui/dungeon_team_lists.h"

#include "base/translate.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_description.h"
#include "features/tower/ui/battle_floor.h"
#include "game/player/player.h"
#include "game/server/command.h"

namespace velmora {

namespace {

/// A unit's tile with its state; a fallen unit's says why it cannot be picked.
Ref<TeamGatherTile> stateTile(TeamGatherPopupMediator* gather, UnitEntry& unit,
                              const PlayerDungeonHeroTeamState& states, const char* deadReason) {
    // Null when the dungeon holds no state for the unit; such a unit counts as standing.
    const TowerHeroState* state = states.getHeroState(unit.id());
    const auto tile =
        make<TowerTeamGatherHeroValueObject>(gather, UnitUtils::createEntryValueObject(unit), state);
    if (state && state->isDead)
        tile->setUnavailable(TeamGatherHeroBlockReason{Translate::translate(deadReason)});
    return tile;
}

} // namespace

Ref<TeamGatherTile> createDungeonHeroTile(TeamGatherPopupMediator* gather, Ref<UnitEntryValueObject> unit,
                                          const Player& player) {
    // Only the state is attached here; a fallen hero's tile is not made unavailable.
    const TowerHeroState* state = player.dungeon->teamState_heroes->getHeroState(unit->id());
    return make<TowerTeamGatherHeroValueObject>(gather, std::move(unit), state);
}

BlockReason dungeonHeroBlockReason(const TeamGatherTile& tile, const Player& player) {
    // An empty tile has no description to look up, so it skips the lookup and gets an empty
    // reason.
    const TowerHeroState* state =
        tile.isEmpty() ? nullptr : player.dungeon->teamState_heroes->getHeroState(tile.desc()->id);
    if (state && state->isDead)
        return TeamGatherHeroBlockReason{Translate::translate("UI_TOWER_HERO_DEAD_REASON")};
    return {};
}

// With the states in, the callback runs before this returns, otherwise when the request completes.
// The callback is captured by copy, as the parameter is gone by then.
void whenDungeonStatesKnown(Player& player, Delegate<> then) {
    if (player.dungeon->initialized()) {
        then();
        return;
    }
    player.dungeon->initRequest()->onComplete({nullptr, [then] { then(); }});
}

TeamGatherTiles createHeroList(TeamGatherPopupMediator* gather, const Player& player) {
    TeamGatherTiles tiles;
    const PlayerHeroList heroes = player.heroes->getList();
    for (auto hero = heroes.rbegin(); hero != heroes.rend(); ++hero)
        tiles.push_back(
            stateTile(gather, **hero, *player.dungeon->teamState_heroes, "UI_TOWER_HERO_DEAD_REASON"));
    return tiles;
}

TeamGatherTiles createTitanList(TeamGatherPopupMediator* gather, const PlayerDungeonBattleEnemy* enemy,
                                const Player& player) {
    TeamGatherTiles tiles;
    const auto titans = player.titans->getList();
    // A titan of the wrong element is left out altogether, while a fallen one stays in the list as
    // an unavailable tile.
    for (auto titan = titans.rbegin(); titan != titans.rend(); ++titan)
        if (mayFight(*static_cast<const TitanDescription*>((*titan)->unit()), enemy))
            tiles.push_back(stateTile(gather, **titan, *player.dungeon->teamState_titans,
                                      "UI_DUNGEON_TITAN_DEAD_REASON"));
    return tiles;
}

// The null test comes first because the other two read the enemy.
bool mayFight(const TitanDescription& titan, const PlayerDungeonBattleEnemy* enemy) {
    return !enemy || enemy->attackerType == DungeonFloorElement::NEUTRAL ||
           titan.details.element == identOf(enemy->attackerType);
}

} // namespace velmora
