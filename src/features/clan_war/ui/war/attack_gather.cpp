#include "features/clan_war/ui/war/attack_gather.h"

#include <stdexcept>

#include "features/heroes/model/unit_source_data.h"
#include "features/heroes/model/unit_value_object.h"

namespace velmora {

ClanWarAttackTeamsGatherPopupMediator::ClanWarAttackTeamsGatherPopupMediator(clan_war::ClanWarTeams enemies,
                                                                             std::vector<UnitList> teams)
    : MultiTeamGatherPopupMediator(std::move(teams)), _enemies(std::move(enemies)) {
    if (_enemies.empty() || _enemies.size() != static_cast<size_t>(teamCount()))
        throw std::invalid_argument("a team for each of the slot's defending teams");
}

Ref<PopupBase> ClanWarAttackTeamsGatherPopupMediator::createPopup() {
    return make<GrandAttackTeamGatherPopup>(this);
}

int ClanWarAttackTeamsGatherPopupMediator::enemyPower() const {
    // The server's figure of each unit, as the war's other windows weigh a team: the portraits are made from
    // the unit's level, stars and colour alone, without its skills and gear.
    int power = 0;
    for (const UnitSourceData& unit : _enemies[static_cast<size_t>(selectedTeam().value())])
        power += unit.power;
    return power;
}

UnitValueObjects ClanWarAttackTeamsGatherPopupMediator::enemyHeroes() const {
    UnitValueObjects team;
    for (const UnitSourceData& unit : _enemies[static_cast<size_t>(selectedTeam().value())])
        if (auto entry = UnitUtils::createEntryValueObjectFromRawData(Json::object(
                {{"id", unit.id}, {"level", unit.level}, {"star", unit.star}, {"color", unit.color}})))
            team.push_back(entry);
    return team;
}

} // namespace velmora
