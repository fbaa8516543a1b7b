/*
 * Lets the player choose heroes or titans for defence and sends the choice to the server. One
 * flag, fixed at construction, picks the unit list, the tile kind and the blocking rule, and goes
 * along with the request and the save. Completion sends the command, and only its acceptance
 * stores the team locally and tells listeners. The window also follows the clan and closes once
 * the player has none.
 */
#include "features/clan_war/ui/defender_gather.h"

#include "base/translate.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/clan_war_commands.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/dungeon/ui/dungeon_team_lists.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "game/player/player.h"
#include "game/server/command.h"
#include "game/tutorial/tutorial.h"

namespace velmora {

namespace {

/// The saved defence may hold heroes that have since fallen in the clan dungeon: they cannot be picked, so
/// they are not chosen either, or the start button would send a team that the server refuses.
UnitList livingDefenders(const Player& player, UnitList team, bool isTitanTeam) {
    // Titans pass through unfiltered. Of heroes 1, 2 and 3 with 2 dead in the dungeon, the team
    // keeps 1 and 3 in their order.
    if (!isTitanTeam)
        std::erase_if(team, [&](const UnitDescription* unit) {
            return player.dungeon->teamState_heroes->isDead(unit->id);
        });
    return team;
}

} // namespace

ClanWarDefenderTeamGatherPopupMediator::ClanWarDefenderTeamGatherPopupMediator(Player& player,
                                                                               UnitList playerTeam,
                                                                               bool isTitanTeam)
    : TeamGatherPopupMediator(livingDefenders(player, std::move(playerTeam), isTitanTeam)),
      _isTitanTeam(isTitanTeam) {
    startButtonLabel = Translate::translate("UI_DIALOG_ARENA_DEFENDER_TEAM_GATHER_START");
    player.clan->signal_clanUpdate.add(this, &ClanWarDefenderTeamGatherPopupMediator::onClanUpdate);
}

UnitList ClanWarDefenderTeamGatherPopupMediator::getAllHeroes() const {
    if (!_isTitanTeam)
        return TeamGatherPopupMediator::getAllHeroes();
    return playableTitans();
}

Ref<TeamGatherTile> ClanWarDefenderTeamGatherPopupMediator::createTile(Ref<UnitEntryValueObject> unit) {
    return _isTitanTeam ? TeamGatherPopupMediator::createTile(std::move(unit))
                        : createDungeonHeroTile(this, std::move(unit), player);
}

BlockReason ClanWarDefenderTeamGatherPopupMediator::isHeroUnavailable(const TeamGatherTile& tile) const {
    return _isTitanTeam ? BlockReason() : dungeonHeroBlockReason(tile, player);
}

void ClanWarDefenderTeamGatherPopupMediator::action_pick(TeamGatherTile& tile, double animationDuration) {
    // The base pick is reached only for an available tile, so choosing a blocked hero does
    // nothing.
    if (tile.isAvailable())
        TeamGatherPopupMediator::action_pick(tile, animationDuration);
}

void ClanWarDefenderTeamGatherPopupMediator::action_complete() {
    // A request still held blocks a second one, also while the reply is on its way.
    if (_request)
        return;
    // The handler is attached before the command is executed, so the reply cannot come before
    // anyone listens.
    _request = make<CommandClanWarSetDefenceTeam>(descriptionList(), _isTitanTeam);
    _request->onClientExecute(this, &ClanWarDefenderTeamGatherPopupMediator::onAccepted);
    // Only a team that was never sent may be tried again.
    if (!executeRPCCommand(_request))
        _request = nullptr;
    stashClick("go");
}

void ClanWarDefenderTeamGatherPopupMediator::onAccepted() {
    // Saved before the signal, so that listeners find the new team already in the player's data.
    player.heroes->teamData->saveClanWarsTeam(descriptionList(), true, _isTitanTeam);
    signal_teamGatherComplete.dispatch(*this);
    Tutorial::events().triggerEvent_teamSelectionCompleted();
}

void ClanWarDefenderTeamGatherPopupMediator::onClanUpdate() {
    if (!player.clan->clan())
        close();
}

void ClanWarDefenderTeamGatherPopupMediator::dispose() {
    // There is no request if the button was never used. The listeners go before the base is
    // disposed, so that neither signal calls a window that is being torn down.
    if (_request)
        _request->signal_complete.removeAll(this);
    player.clan->signal_clanUpdate.removeAll(this);
    TeamGatherPopupMediator::dispose();
}

} // namespace velmora
