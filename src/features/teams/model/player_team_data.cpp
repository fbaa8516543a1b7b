/*
 * Keeps the saved teams in one map under string keys that small helpers build from a game mode, a
 * boss, a dungeon element or a clan war side. Saving and reading use the same helper, so a team is
 * found under the key it was stored with. init replaces the contents with the server's answer and
 * then reports ready; later saves overwrite single entries and dispatch updateTeam. Most readers
 * go through usableTeam, which filters on reading and leaves the stored list whole. The grand
 * teams live apart, as a list of teams.
 */
#include "features/teams/model/player_team_data.h"

#include "base/strings.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/titans/model/player_titan_data.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"

namespace velmora {

namespace {

constexpr std::string_view GRAND_KEY = "grand";

/// Leaves out the ids that the static data lacks.
UnitList readTeam(const Json& ids) {
    UnitList team;
    if (ids.isArray())
        for (int id : ids.asInts())
            if (const UnitDescription* unit = DataStorage::hero().getById(id))
                team.push_back(unit);
    return team;
}

std::string activityKey(const MechanicDescription& mechanic, const PlayerTeamData::ExtraId& extraId) {
    return extraId ? concat(mechanic.teamType, "_", *extraId) : mechanic.teamType;
}

std::string bossKey(int bossId) {
    return concat(MechanicStorage::BOSS.type, "_", bossId);
}

std::string dungeonKey(std::string_view element) {
    return concat("dungeon_", element.empty() ? "hero" : element);
}

std::string clanWarKey(bool defense, bool titans) {
    if (defense)
        return std::string(titans ? PlayerTeamType::CLAN_DEFENCE_TITANS
                                  : PlayerTeamType::CLAN_DEFENCE_HEROES);
    return titans ? "clan_pvp_titan" : "clan_pvp_hero";
}

} // namespace

void PlayerTeamData::init(const Json& data) {
    _grandTeams = mapped(data[GRAND_KEY].items(), readTeam);
    // A short answer is padded with empty teams: one team becomes three, two of them empty. A
    // longer one keeps its length.
    _grandTeams.resize(std::max(_grandTeams.size(), GRAND_TEAMS_COUNT));
    _teams.clear();
    _suggested.clear();
    // The grand entry holds teams rather than ids, so it is left out here.
    for (const auto& [key, ids] : data.members())
        if (key != GRAND_KEY)
            _teams[key] = readTeam(ids);
    // Comes last, so that whoever waits for it finds the teams filled.
    _ready.setReady();
}

// Without a saved team the answer is nullopt, while a saved team whose units all fall out gives an
// empty list. Without a mechanic the level limit is 0.
std::optional<UnitList> PlayerTeamData::usableTeam(const std::string& key,
                                                   const MechanicDescription* mechanic) const {
    const UnitList* team = findValue(_teams, key);
    if (!team)
        return std::nullopt;
    return filtered(*team, [minLevel = mechanic ? mechanic->minHeroLevel : 0](const UnitDescription* unit) {
        const UnitEntry* entry = UnitUtils::getPlayerUnitEntry(GameModel::player(), *unit);
        return entry && entry->levelNumber() >= minLevel;
    });
}

std::optional<UnitList> PlayerTeamData::getByActivity(const MechanicDescription* mechanic,
                                                      const ExtraId& extraId) const {
    return mechanic ? usableTeam(activityKey(*mechanic, extraId), mechanic) : std::nullopt;
}

std::optional<UnitList> PlayerTeamData::getByBossType(int bossId) const {
    return usableTeam(bossKey(bossId), MechanicStorage::BOSS);
}

std::optional<UnitList> PlayerTeamData::getByDungeonElement(std::string_view element) const {
    return usableTeam(dungeonKey(element), MechanicStorage::CLAN_DUNGEON);
}

// Returns the stored list unfiltered. The static empty list gives the reference something to point
// at when nothing is saved.
const UnitList& PlayerTeamData::getClanWarTeam(bool defense, bool titans) const {
    static const UnitList none;
    const UnitList* team = findValue(_teams, clanWarKey(defense, titans));
    return team ? *team : none;
}

void PlayerTeamData::store(const std::string& key, UnitList list) {
    _teams[key] = std::move(list);
    updateTeam.dispatch({key});
}

// saveTeam erases the suggestion mark, so the mark has to be set after it; in the other order
// isSuggested would answer false.
void PlayerTeamData::suggestTeam(UnitList list, const MechanicDescription* mechanic) {
    saveTeam(std::move(list), mechanic);
    _suggested.insert(activityKey(*mechanic, {}));
}

bool PlayerTeamData::isSuggested(const MechanicDescription* mechanic) const {
    return mechanic && _suggested.contains(activityKey(*mechanic, {}));
}

void PlayerTeamData::saveTeam(UnitList list, const MechanicDescription* mechanic, const ExtraId& extraId) {
    _suggested.erase(activityKey(*mechanic, extraId));
    _teams[activityKey(*mechanic, extraId)] = std::move(list);
    // Listeners get the mode's team type without the extra id, whereas store sends the full key.
    updateTeam.dispatch({mechanic->teamType});
}

void PlayerTeamData::saveTeamByBossDescription(UnitList list, int bossId) {
    store(bossKey(bossId), std::move(list));
}

void PlayerTeamData::saveTeamByDungeonElement(UnitList list, std::string_view element) {
    store(dungeonKey(element), std::move(list));
}

void PlayerTeamData::saveClanWarsTeam(UnitList list, bool defense, bool titans) {
    store(clanWarKey(defense, titans), std::move(list));
}

// Dispatches no updateTeam, unlike the other saves.
void PlayerTeamData::setGrandTeams(std::vector<UnitList> teams) {
    if (teams.size() == GRAND_TEAMS_COUNT)
        _grandTeams = std::move(teams);
}

} // namespace velmora
