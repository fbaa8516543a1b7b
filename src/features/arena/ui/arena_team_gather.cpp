/*
 * Gathers hero teams for the two arenas, for defence and for attack. The two defence mediators
 * block heroes below the minimum level of their mechanic, and the grand one also strips such
 * heroes from the teams before its base class sees them. The grand attack derives from the grand
 * defence, so it inherits both the cut and the block, and it writes the teams back to the player
 * when the gathering completes.
 */
#include "features/arena/ui/arena_team_gather.h"

#include "features/arena/model/arena_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/popup.h"

namespace velmora {

namespace {

int minLevel(const MechanicDescription* mechanic) {
    return mechanic->minHeroLevel;
}

} // namespace

ArenaDefenderTeamGatherPopupMediator::ArenaDefenderTeamGatherPopupMediator(UnitList playerTeam)
    : TeamGatherPopupMediator(std::move(playerTeam)),
      _blockReason(TeamGatherHeroBlockReason::levelNeeded(minLevel(MechanicStorage::ARENA))) {
    startButtonLabel = Translate::translate("UI_DIALOG_ARENA_DEFENDER_TEAM_GATHER_START");
}

// A tile that is not available ends here, so the base class never starts to move its hero.
void ArenaDefenderTeamGatherPopupMediator::action_pick(TeamGatherTile& tile, double animationDuration) {
    if (tile.isAvailable())
        TeamGatherPopupMediator::action_pick(tile, animationDuration);
}

// A default BlockReason means the hero may be picked. An empty tile gets the level reason too, and
// it is tested first, so its level is not read.
BlockReason ArenaDefenderTeamGatherPopupMediator::isHeroUnavailable(const TeamGatherTile& tile) const {
    return !tile.isEmpty() && tile.level() >= minLevel(MechanicStorage::ARENA) ? BlockReason() : _blockReason;
}

ArenaAttackTeamGatherPopupMediator::ArenaAttackTeamGatherPopupMediator(Ref<PlayerArenaEnemy> enemy)
    : SingleTeamGatherWithEnemyPopupMediator(MechanicStorage::ARENA), _enemy(std::move(enemy)) {}

GrandDefendersTeamGatherPopupMedaitor::GrandDefendersTeamGatherPopupMedaitor(std::vector<UnitList> teams)
    : MultiTeamGatherPopupMediator(cut(std::move(teams))),
      _blockReason(TeamGatherHeroBlockReason::levelNeeded(minLevel(MechanicStorage::GRAND))) {}

std::vector<UnitList> GrandDefendersTeamGatherPopupMedaitor::cut(std::vector<UnitList> teams) {
    // Brings the list to MAX_TEAM_COUNT: missing teams are added empty, surplus ones are dropped.
    teams.resize(MAX_TEAM_COUNT);
    filterMultiTeamHeroesByTeamLevel(GameModel::player(), teams, minLevel(MechanicStorage::GRAND));
    return teams;
}

Ref<PopupBase> GrandDefendersTeamGatherPopupMedaitor::createPopup() {
    return make<GrandDefendersTeamGatherPopup>(this);
}

BlockReason GrandDefendersTeamGatherPopupMedaitor::isHeroUnavailable(const TeamGatherTile& tile) const {
    return !tile.isEmpty() && tile.level() >= minLevel(MechanicStorage::GRAND) ? BlockReason() : _blockReason;
}

// The saved teams are copied before they are cut, so that merely looking loses no one: only a confirmation
// stores what the player has gathered.
GrandAttackTeamGatherPopupMediator::GrandAttackTeamGatherPopupMediator(Ref<PlayerArenaEnemy> enemy)
    : GrandDefendersTeamGatherPopupMedaitor(GameModel::player().heroes->teamData->grandTeams()),
      _enemy(std::move(enemy)) {
    // descriptions() is read when the signal fires, so it yields the teams as gathered by then.
    signal_teamGatherComplete.add(this, [this] { player.heroes->teamData->setGrandTeams(descriptions()); });
}

Ref<PopupBase> GrandAttackTeamGatherPopupMediator::createPopup() {
    return make<GrandAttackTeamGatherPopup>(this);
}

std::string GrandAttackTeamGatherPopupMediator::enemyTeamTooltip() const {
    return DataStorage::rule().arenaRule->resolveGrandHideTopMessage(_enemy->visibleTeams()).value_or("");
}

} // namespace velmora
