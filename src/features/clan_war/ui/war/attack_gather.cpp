/*
 * Builds the windows in which the player puts together an attack in the clan war: several hero
 * teams at once, or one team of titans. Each window pairs a mediator, which holds the enemy and
 * answers for its power and portraits, with a popup that draws them. For several teams the index
 * is the link: the player's team at an index fights the enemy team at that index. A beaten enemy
 * team therefore closes its index, and picks and swaps are checked here before they reach the base
 * class.
 */
#include "features/clan_war/ui/war/attack_gather.h"

#include <algorithm>
#include <stdexcept>

#include "base/translate.h"
#include "features/clan_war/model/war/clan_war_lib.h"
#include "features/heroes/model/unit_source_data.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/teams/ui/gather_popups.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

namespace {

/// The teams, with none of the heroes that would meet a team already beaten.
std::vector<UnitList> facingStanding(const clan_war::ClanWarTeams& enemies, std::vector<UnitList> teams) {
    // Runs before the constructor compares the two counts, so it stops at the shorter list.
    for (size_t index = 0; index < std::min(enemies.size(), teams.size()); ++index)
        if (clan_war::ClanWarUtils::isBeaten(enemies[index]))
            teams[index].clear();
    return teams;
}

/// The server's figure of each unit, as the war's other windows weigh a team: the portraits are made from the
/// unit's level, stars and colour alone, without its skills and gear.
int powerOf(const clan_war::ClanWarUnitTeam& team) {
    int power = 0;
    for (const UnitSourceData& unit : team)
        power += unit.power;
    return power;
}

UnitValueObjects portraitsOf(const clan_war::ClanWarUnitTeam& team) {
    UnitValueObjects portraits;
    // A unit for which no entry can be made is left out, so the list can be shorter than the team,
    // while powerOf still counts that unit.
    for (const UnitSourceData& unit : team)
        if (auto entry = UnitUtils::createEntryValueObjectFromRawData(Json::object(
                {{"id", unit.id}, {"level", unit.level}, {"star", unit.star}, {"color", unit.color}})))
            portraits.push_back(entry);
    return portraits;
}

/// One team, under the one that it will fight.
class ClanWarAttackTitansGatherPopup : public TeamGatherPopup {
public:
    // The mediator is kept a second time under its own type, because enemyPower and enemyTitans
    // are declared there. It is a plain reference, so the mediator has to outlive the popup.
    explicit ClanWarAttackTitansGatherPopup(ClanWarAttackTitansGatherPopupMediator* owner)
        : TeamGatherPopup(owner, create_dialog_arena_team_gather), _attack(*owner) {}

protected:
    void build() override {
        clip->setTitle(mediator->text_dialogCaption());
        showEnemy(Translate::translate("UI_TOWER_ENEMY_TEAM"), _attack.enemyPower(), _attack.enemyTitans());
    }

private:
    const ClanWarAttackTitansGatherPopupMediator& _attack;
};

} // namespace

// The base is initialised before `_enemies`, so facingStanding still reads the full parameter, and
// only then is it moved into the member.
ClanWarAttackTeamsGatherPopupMediator::ClanWarAttackTeamsGatherPopupMediator(clan_war::ClanWarTeams enemies,
                                                                             std::vector<UnitList> teams)
    : MultiTeamGatherPopupMediator(facingStanding(enemies, std::move(teams))), _enemies(std::move(enemies)) {
    // Every later lookup uses the index of a player's team in `_enemies`, so the counts must
    // match: three enemy teams with two of the player's throw here.
    if (_enemies.empty() || _enemies.size() != static_cast<size_t>(teamCount()))
        throw std::invalid_argument("a team for each of the slot's defending teams");
}

Ref<PopupBase> ClanWarAttackTeamsGatherPopupMediator::createPopup() {
    return make<GrandAttackTeamGatherPopup>(this);
}

void ClanWarAttackTeamsGatherPopupMediator::action_pick(TeamGatherTile& tile, double animationDuration) {
    // Only an available tile is refused here; any other goes to the base class, even when the
    // selected enemy team is beaten.
    if (tile.isAvailable() && selectedIsBeaten())
        sayBeaten();
    else
        MultiTeamGatherPopupMediator::action_pick(tile, animationDuration);
}

void ClanWarAttackTeamsGatherPopupMediator::action_changeTeamIndices(int from, int to) {
    // An empty team may stand against a beaten one, so only a team with heroes counts.
    const auto putsHeroesAgainstBeaten = [this](int team, int place) {
        return !descriptions().at(static_cast<size_t>(team)).empty() && isBeaten(static_cast<size_t>(place));
    };
    // A swap moves both teams, so both directions are checked. With enemy team 2 beaten, swapping
    // 0 and 2 is refused if team 0 has heroes, but goes through if team 0 is empty and enemy team
    // 0 still stands.
    if (putsHeroesAgainstBeaten(from, to) || putsHeroesAgainstBeaten(to, from))
        sayBeaten();
    else
        MultiTeamGatherPopupMediator::action_changeTeamIndices(from, to);
}

int ClanWarAttackTeamsGatherPopupMediator::enemyPower() const {
    return selectedIsBeaten() ? 0 : powerOf(selectedEnemy());
}

UnitValueObjects ClanWarAttackTeamsGatherPopupMediator::enemyHeroes() const {
    return selectedIsBeaten() ? UnitValueObjects() : portraitsOf(selectedEnemy());
}

std::string ClanWarAttackTeamsGatherPopupMediator::enemyTeamTooltip() const {
    return selectedIsBeaten() ? Translate::translate("UI_GLOBAL_CLAN_WAR_GATHER_ENEMY_TEAM_BEATEN")
                              : std::string();
}

bool ClanWarAttackTeamsGatherPopupMediator::needsTeam(int index) const {
    return !isBeaten(static_cast<size_t>(index));
}

bool ClanWarAttackTeamsGatherPopupMediator::isBeaten(size_t index) const {
    return clan_war::ClanWarUtils::isBeaten(_enemies.at(index));
}

bool ClanWarAttackTeamsGatherPopupMediator::selectedIsBeaten() const {
    return isBeaten(static_cast<size_t>(selectedTeam().value()));
}

void ClanWarAttackTeamsGatherPopupMediator::sayBeaten() const {
    PopupList::instance().message(Translate::translate("UI_GLOBAL_CLAN_WAR_GATHER_ENEMY_TEAM_BEATEN"));
}

// The reference points into `_enemies` and is good only as long as the mediator.
const std::vector<UnitSourceData>& ClanWarAttackTeamsGatherPopupMediator::selectedEnemy() const {
    return _enemies.at(static_cast<size_t>(selectedTeam().value()));
}

ClanWarAttackTitansGatherPopupMediator::ClanWarAttackTitansGatherPopupMediator(
    clan_war::ClanWarUnitTeam enemy)
    : _enemy(std::move(enemy)) {
    startButtonLabel = Translate::translate("UI_CLAN_WAR_ATTACK");
}

Ref<PopupBase> ClanWarAttackTitansGatherPopupMediator::createPopup() {
    return make<ClanWarAttackTitansGatherPopup>(this);
}

int ClanWarAttackTitansGatherPopupMediator::enemyPower() const {
    return powerOf(_enemy);
}

UnitValueObjects ClanWarAttackTitansGatherPopupMediator::enemyTitans() const {
    return portraitsOf(_enemy);
}

} // namespace velmora
