/*
 * Ranks the player's heroes by power and cuts the list to a team, with the level limit taken from
 * the mission, arena or tower mechanic. The default teams and the tower list all come from
 * strongest, and descriptionsOf turns entries into descriptions where a UnitList is needed.
 * Nothing is cached: each call works from the current hero list.
 */
#include "features/teams/model/team_resolver.h"

#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/teams_manager.h"
#include "game/data/mechanic_storage.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int TEAM_SIZE = TeamsUtils::DEFAULT_TEAM_SIZE;

int minLevelOf(const MechanicDescription* mechanic) {
    return mechanic ? mechanic->minHeroLevel : 0;
}

} // namespace

UnitList descriptionsOf(const PlayerHeroList& heroes) {
    return mapped(heroes, [](const Ref<PlayerHeroEntry>& hero) { return hero->unit(); });
}

PlayerHeroTeamResolver::PlayerHeroTeamResolver(PlayerHeroData& heroes) : _heroes(&heroes) {}

PlayerHeroList PlayerHeroTeamResolver::strongest(size_t count, int minLevel) const {
    // The multimap sorts while it is filled, highest power first; heroes of equal power stay in
    // the order of the hero list.
    std::multimap<int, Ref<PlayerHeroEntry>, std::greater<>> byPower;
    for (const Ref<PlayerHeroEntry>& hero : _heroes->getList())
        if (hero->levelNumber() >= minLevel)
            byPower.emplace(hero->getPower(), hero);
    PlayerHeroList heroes = mapped(byPower, [](const auto& entry) { return entry.second; });
    // The minimum keeps resize from adding null entries: a count of 5 with three fitting heroes
    // gives three.
    heroes.resize(std::min(count, heroes.size()));
    return heroes;
}

int PlayerHeroTeamResolver::countHeroesOfLevel(int level) const {
    return static_cast<int>(
        std::ranges::count_if(_heroes->getList(), [&](auto& hero) { return hero->levelNumber() >= level; }));
}

bool PlayerHeroTeamResolver::needMissionTeamGathering() const {
    // Five fitting heroes give false, six give true.
    return countHeroesOfLevel(minLevelOf(MechanicStorage::MISSION)) > TEAM_SIZE;
}

PlayerHeroList PlayerHeroTeamResolver::gatherDefaultMissionTeam() const {
    return strongest(TEAM_SIZE, minLevelOf(MechanicStorage::MISSION));
}

bool PlayerHeroTeamResolver::needArenaTeamGathering() const {
    return countHeroesOfLevel(minLevelOf(MechanicStorage::ARENA)) > TEAM_SIZE;
}

UnitList PlayerHeroTeamResolver::gatherDefaultArenaTeam() const {
    return descriptionsOf(strongest(TEAM_SIZE, minLevelOf(MechanicStorage::ARENA)));
}

PlayerHeroList PlayerHeroTeamResolver::getTowerHeroes() const {
    // The hero amount serves as the count, so that the level alone decides.
    return strongest(_heroes->getAmount(), minLevelOf(MechanicStorage::TOWER));
}

UnitList PlayerHeroTeamResolver::getTowerHeroesDescriptions() const {
    return descriptionsOf(getTowerHeroes());
}

} // namespace velmora
