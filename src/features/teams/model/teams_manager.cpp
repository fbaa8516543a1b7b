/*
 * Gives game modes access to the current player's saved teams and converts teams between ids,
 * descriptions and value objects. TeamsModel and TeamsService resolve a mechanic id to its
 * description and pass the work to the player's teamData, so they hold no state of their own. The
 * TeamsUtils conversions build new lists and leave their input as it is.
 */
#include "features/teams/model/teams_manager.h"

#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/team_resolver.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"

namespace velmora {

namespace {

PlayerHeroData& heroes() {
    return *GameModel::player().heroes;
}

} // namespace

UnitList TeamsModel::getTeam(const MechanicId& mechanicId, const PlayerTeamData::ExtraId& extraId) const {
    return getTeamByMechanicDescription(core().mechanics->getById(mechanicId), extraId);
}

UnitList TeamsModel::getTeamByMechanicDescription(const MechanicDescription* mechanic,
                                                  const PlayerTeamData::ExtraId& extraId) const {
    // A null mechanic and a mode without a saved team both end here as an empty list.
    return heroes().teamData->getByActivity(mechanic, extraId).value_or(UnitList());
}

IExpectant TeamsModel::ready() const {
    return heroes().teamData->ready();
}

void TeamsService::saveTeam(const MechanicId& mechanicId, UnitList team) const {
    heroes().teamData->saveTeam(std::move(team), core().mechanics->getById(mechanicId));
}

UnitList TeamsUtils::toVector(const std::vector<HeroId>& team) {
    return mapped(team,
                  [](HeroId id) -> const UnitDescription* { return DataStorage::hero().getHeroById(id); });
}

std::vector<int> TeamsUtils::toIds(const UnitList& team) {
    return mapped(team, [](const UnitDescription* unit) { return unit->id; });
}

std::vector<Ref<UnitEntryValueObject>> TeamsUtils::toUnitVO(const std::vector<HeroEntrySourceData>& team) {
    const HeroValueObjects list = toHeroVO(team);
    // A vector of hero objects does not convert to a vector of unit objects, so the elements are
    // converted one by one.
    return {list.begin(), list.end()};
}

TeamsUtils::HeroValueObjects TeamsUtils::toHeroVO(const std::vector<HeroEntrySourceData>& team) {
    return mapped(team, [](const HeroEntrySourceData& record) {
        // The entry is built from the record, so the player need not own the hero.
        const Ref<HeroEntry> entry = make<HeroEntry>(nullptr, record);
        return make<HeroEntryValueObject>(entry->hero(), entry);
    });
}

TeamsUtils::HeroValueObjects TeamsUtils::toPlayerHeroVO(const UnitList& team) {
    // The result can be shorter than the team, so positions in the two lists need not match.
    HeroValueObjects list;
    for (const UnitDescription* unit : team)
        if (PlayerHeroEntry* entry = heroes().getById(unit->id))
            list.push_back(make<HeroEntryValueObject>(entry->hero(), entry));
    return list;
}

int TeamsUtils::getPower(const HeroValueObjects& list) {
    int power = 0;
    for (const Ref<HeroEntryValueObject>& hero : list)
        power += hero->getPower();
    return power;
}

UnitList TeamsUtils::getStrongerTeam(int size) {
    // No level is passed, so strongest uses its default of 0 and no mode's limit applies.
    return descriptionsOf(heroes().teamGathering->strongest(size));
}

} // namespace velmora
