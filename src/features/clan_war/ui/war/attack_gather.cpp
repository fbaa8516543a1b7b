#include "features/clan_war/ui/war/attack_gather.h"

#include <stdexcept>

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
    int power = 0;
    for (const Ref<UnitEntryValueObject>& unit : enemyHeroes())
        power += unit->getPower();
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
