/*
 * Opens the team gathering windows for one team, several teams, an attack and the grand battles.
 * Teams and enemies are both cut from the player's own strongest heroes, so the scenes need no
 * opponent's data; Attack and Grand override the mediators' queries to feed these samples to the
 * windows.
 */
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/team_resolver.h"
#include "features/teams/ui/gather_popups.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/ui/popups/popup.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

// Ranks from (inclusive) to to (exclusive), counted from zero: strongest(1, 4) asks for the top
// four and drops the first, leaving three. The player needs at least from heroes, or the range
// would start past the list's end.
UnitList strongest(int from, int to) {
    const UnitList heroes = descriptionsOf(GameModel::player().heroes->teamGathering->strongest(to));
    return {heroes.begin() + from, heroes.end()};
}

UnitValueObjects sampleEnemy() {
    return mapped(GameModel::player().heroes->teamGathering->strongest(5),
                  [](auto& hero) { return UnitUtils::createEntryValueObject(*hero); });
}

class Attack : public SingleTeamGatherWithEnemyPopupMediator {
public:
    Attack() : SingleTeamGatherWithEnemyPopupMediator(MechanicStorage::ARENA) {}
    UnitValueObjects enemyTeam() const override { return sampleEnemy(); }
    int enemyTeamPower() const override { return 48210; }
    UnitList getDefaultTeam() const override { return strongest(1, 4); }
    // The eight strongest get an empty reason, all others the one from blockReason(). The default
    // team, ranks 1 to 3, lies within those eight.
    BlockReason isHeroUnavailable(const TeamGatherTile& tile) const override {
        return contains(strongest(0, 8), tile.desc()) ? BlockReason() : blockReason();
    }
};

template <class Window>
class Grand : public MultiTeamGatherPopupMediator, public IGrandGatherEnemy {
public:
    // Five heroes, three heroes and an empty team. The ranges must not overlap, or a hero would
    // stand in two teams; rank 5 is left out of them all.
    Grand() : MultiTeamGatherPopupMediator({strongest(0, 5), strongest(6, 9), {}}) {}
    Ref<PopupBase> createPopup() override { return make<Window>(this); }
    int enemyPower() const override { return 130400; }
    UnitValueObjects enemyHeroes() const override {
        // Teams 0 and 1 face the sample enemy; for index 2 the list is empty, which goes with the
        // tooltip about a hidden team.
        return selectedTeam().value() < 2 ? sampleEnemy() : UnitValueObjects();
    }
    std::string enemyTeamTooltip() const override { return "This team is hidden until the battle begins"; }
};

} // namespace

GALLERY(teams, gather) {
    make<TeamGatherPopupMediator>(strongest(0, 5))->open();
}

GALLERY(teams, gather_emptied) {
    make<TeamGatherPopupMediator>(strongest(0, 1))->open();
    // The team was opened with a single hero, so one tap is enough to empty it.
    tap("member_1");
}

GALLERY(teams, several) {
    make<MultiTeamGatherPopupMediator>(std::vector<UnitList>{strongest(0, 3), strongest(3, 5), {}})->open();
}

GALLERY(teams, attack) {
    make<Attack>()->open();
}

GALLERY(teams, grand_defence) {
    make<Grand<GrandDefendersTeamGatherPopup>>()->open();
}

GALLERY(teams, grand_attack) {
    make<Grand<GrandAttackTeamGatherPopup>>()->open();
    tap("team$2");
}

} // namespace velmora::test
