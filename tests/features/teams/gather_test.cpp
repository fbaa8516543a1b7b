/*
 * Drives the team picking windows through taps and checks which heroes end up in a team, in what
 * order, and what is remembered. Tests log in a sandbox profile, then read a mediator straight
 * after building it, or open it and tap tiles by their element names. Expected teams are written
 * as plain ids and put into battle order by the fixture before they are compared with the
 * mediator's list. Later tests cover teams kept for a mode, also across a restart, and several
 * teams picked in one window.
 */
#include "base/formatters.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/model/mission_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/teams_manager.h"
#include "features/teams/ui/gather_popups.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

using Ids = std::vector<int>;

class TeamGather : public GameTest {
protected:
    static Ids teamOf(const TeamGatherPopupMediator& picker) {
        return TeamsUtils::toIds(picker.descriptionList());
    }
    // Sorts by descending battleOrder, so the unit with the highest value comes first. The sort is
    // stable: units of equal order stay as the caller listed them.
    static Ids backToFront(const Ids& ids) {
        UnitList team = TeamsUtils::toVector(ids);
        std::ranges::stable_sort(team, std::greater(), &UnitDescription::battleOrder);
        return TeamsUtils::toIds(team);
    }
    static bool canStart() { return bound<ClipButton>("button_start").isEnabled(); }
};

TEST_F(TeamGather, TapsKeepTheStripInBattleOrderAndItsPowerCurrent) {
    login(Profile::Veteran);
    const auto picker = make<TeamGatherPopupMediator>();
    picker->open();
    rest();
    EXPECT_FALSE(canStart());
    EXPECT_TRUE(isShown("tf_label_empty_team"));

    // The taps are deliberately out of id order: the strip has to follow battle order, not the
    // order of picking.
    for (const char* tile : {"unit_2", "unit_1", "unit_5", "unit_3", "unit_4"})
        tap(tile);
    EXPECT_EQ(teamOf(*picker), backToFront({1, 2, 3, 4, 5}));
    EXPECT_TRUE(canStart());
    EXPECT_FALSE(isShown("tf_label_empty_team"));

    // Selects through the list's data instead of a tap. Five heroes are already in the team, so
    // this one must be ignored without pushing another out.
    picker->heroList->getItemAt(5)->select();
    EXPECT_EQ(teamOf(*picker), backToFront({1, 2, 3, 4, 5})) << "a sixth pick changes nothing";

    // A hero leaves the team by either route: a tap on his place in the strip, or a second tap on
    // his tile in the list.
    tap("member_4");
    tap("unit_2");
    EXPECT_EQ(teamOf(*picker), backToFront({1, 3, 5}));
    EXPECT_EQ(text("tf_my_power"),
              NumberUtils::numberToString(TeamsUtils::getTeamPower(picker->descriptionList())));
    // The strip keeps five entries however few heroes are picked. With three left, entry 1 is one
    // of the empty ones.
    EXPECT_EQ(picker->teamListDataProvider->length(), 5);
    EXPECT_TRUE(picker->teamListDataProvider->getItemAt(1)->isEmpty());

    // A tap outside the window must not close it and lose the picks.
    tapBesideWindow();
    EXPECT_TRUE(topWindow());
}

// A tile tells its unit, and an empty tile tells nothing.
TEST_F(TeamGather, ATileShowsItsUnitAsItWasMade) {
    login(Profile::Veteran);
    const auto picker = make<TeamGatherPopupMediator>();
    const TeamGatherTile empty(picker.get());
    EXPECT_EQ(empty.roleString(), "");
    EXPECT_FALSE(empty.property_isAvailable().value());
    EXPECT_EQ(MultiTeamGatherPopupHeroValueObject(picker.get()).currentTeamString(), "0");

    const TeamGatherTile stranger(picker.get(),
                                  UnitEntryValueObject::create(DataStorage::hero().getHeroById(6)));
    EXPECT_EQ(stranger.power(), 0) << "6 is not owned";

    PlayerHeroEntry& hero = *player().heroes->getById(1);
    TeamGatherTile owned(picker.get(), UnitUtils::createEntryValueObject(hero));
    EXPECT_TRUE(owned.roleString().starts_with("^{252 208 133}^"));
    EXPECT_TRUE(owned.property_isAvailable().value());
    EXPECT_EQ(owned.power(), hero.getPower());

    // Only a real change may signal. The new tile is unselected, so false changes nothing, the
    // first true counts, and the repeated true does not: one update.
    int updates = 0;
    owned.signal_update.add(this, [&] { ++updates; });
    owned.setSelected(false);
    owned.setSelected(true);
    owned.setSelected(true);
    EXPECT_EQ(updates, 1);
}

TEST_F(TeamGather, OpensWithWhatItCanOfTheGivenTeam) {
    login(Profile::Veteran);
    EXPECT_EQ(teamOf(*make<TeamGatherPopupMediator>(TeamsUtils::toVector({1, 6}))), Ids{1})
        << "6 is not owned";

    // One hero more than a team holds. The ids are sorted first, so the one left out is the front
    // of that order, the hero with the highest battleOrder.
    Ids six = backToFront({1, 2, 3, 4, 5, 50});
    const auto picker = make<TeamGatherPopupMediator>(TeamsUtils::toVector(six));
    six.erase(six.begin());
    EXPECT_EQ(teamOf(*picker), six);
    EXPECT_EQ(picker->currentTeamPower().value(), TeamsUtils::getTeamPower(picker->descriptionList()));
    EXPECT_EQ(picker->heroList->length() % 5, 0);
}

TEST_F(TeamGather, AModeRefusesLowHeroesAndSavesTheConfirmedTeam) {
    login(Profile::New);
    const MechanicDescription mode(
        Json::parse(R"({"type": "mission", "teamType": "mission", "minHeroLevel": 2})"));
    // Only heroes 1 and 2 reach the mode's minimum of level 2; hero 3 stays below it and is
    // refused further down.
    arrange([](sandbox::Call& call) {
        for (int id : {1, 2})
            call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id, 2));
    });
    const auto picker = make<TeamGatherByActivityPopupMediator>(&mode);
    // Completing the pick runs this listener, which closes the window; the topWindow check after
    // the start button relies on it.
    picker->signal_teamGatherComplete.add(picker, &PopupMediator::close);
    picker->open();
    EXPECT_EQ(teamOf(*picker), backToFront({1, 2}));
    // Full here does not mean five heroes: two are enough when no other hero may join.
    EXPECT_TRUE(picker->isFullTeamSelected());

    tap("unit_3");
    EXPECT_TRUE(showsText("level 2"));
    // The refusal opened a message over the picker, which has to go before the strip can be tapped
    // again.
    pressBack();
    tap("member_1");
    tap("button_start");
    EXPECT_FALSE(topWindow());
    // A new picker for the same mode takes the confirmed team as it was. Hero 1 is still allowed,
    // but he is not filled back in.
    EXPECT_EQ(teamOf(*make<TeamGatherByActivityPopupMediator>(&mode)), Ids{2});
}

TEST_F(TeamGather, TheTeamThatAModeStartedWithIsPickedAgainAfterARestart) {
    login(Profile::Veteran);
    const auto picker = make<TeamGatherByActivityPopupMediator>(MechanicStorage::MISSION);
    picker->signal_teamGatherComplete.add(picker, &PopupMediator::close);
    picker->open();
    tap("member_1");
    const Ids chosen = teamOf(*picker);
    tap("button_start");
    // The team goes out with the mission start, and the call is completed before the restart, so
    // the new session has something to find.
    complete(core().commandManager->mission->missionStart(*DataStorage::mission().getMissionById(1),
                                                          picker->playerEntryTeamList()));

    restart();
    EXPECT_EQ(teamOf(*make<TeamGatherByActivityPopupMediator>(MechanicStorage::MISSION)), chosen);
    // The picker opened with five heroes and one was tapped away. Four shows that the remembered
    // team is the changed one, not a fresh default.
    EXPECT_EQ(chosen.size(), 4u);
}

// A new account keeps no league or robbers team in the sandbox, so that a player who reaches them with five
// heroes is offered those five and not the three that he started with.
TEST_F(TeamGather, ANewcomersLeagueAndRobbersTeamsAreHisStrongestFiveWhenTheyOpen) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player.set("level", 35);
        for (int id = 1; id <= 5; ++id)
            call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id, 30 + id, 1, 5));
    });
    const Ids strongest = TeamsUtils::toIds(TeamsUtils::getStrongerTeam());
    // Guards the comparison below, which would prove little with a shorter team.
    ASSERT_EQ(strongest.size(), 5u);
    for (const char* mode : {"arena_league", "robber"}) {
        // The server holds no team for the mode, so what the model returns next is its own
        // fallback.
        EXPECT_FALSE(serverPlayer()["teams"][mode].hasValue()) << mode;
        const Ids team = TeamsUtils::toIds(core().teams->model.getTeam(MechanicId::valueOf(mode)));
        EXPECT_EQ(team, strongest) << mode;
    }
}

TEST_F(TeamGather, SeveralTeamsShareNoHeroAndCompleteOnlyWhenEachHasOne) {
    login(Profile::Veteran);
    const auto picker = make<MultiTeamGatherPopupMediator>(
        std::vector<UnitList>{TeamsUtils::toVector({1, 2}), TeamsUtils::toVector({3, 4}), {}});
    picker->signal_teamGatherComplete.add(picker, &PopupMediator::close);
    picker->open();

    // Hero 3 belongs to the second team. Picking him for the first moves him over, which leaves
    // the second with hero 4 alone, shown as 1/5.
    tap("unit_3");
    EXPECT_EQ(teamOf(*picker), backToFront({1, 2, 3}));
    EXPECT_EQ(text("team$1/tf_size"), "1/5");

    // Swaps the first two teams while the first stays selected: it now holds hero 4, and heroes 1,
    // 2 and 3 are in the second. The labels on the tiles count teams from 1, while selectedTeam
    // counts from 0.
    tap("button_swap$0");
    EXPECT_EQ(teamOf(*picker), Ids{4});
    EXPECT_EQ(text("unit_3/tf_team"), "2");
    EXPECT_EQ(text("unit_4/tf_team"), "1");

    // Pressing start moves on through the teams rather than completing, and ends at index 2, the
    // empty one, with the window still open.
    for (int press = 0; press < 3; ++press)
        tap("button_start");
    ASSERT_TRUE(topWindow()) << "the third team is empty";
    EXPECT_EQ(picker->selectedTeam().value(), 2);
    const auto looksDisabled = [] { return element("button_start").asSprite()->getChildAt(0)->filter(); };
    EXPECT_TRUE(looksDisabled()) << "drawn as a disabled button";
    EXPECT_EQ(element("button_start").alpha(), 0.4);

    tap("unit_5");
    EXPECT_FALSE(looksDisabled());
    EXPECT_EQ(element("button_start").alpha(), 1);
    tap("button_start");
    EXPECT_FALSE(topWindow());
    // Counts across the three teams: three heroes, one and one.
    EXPECT_EQ(picker->selectedHeroesCount(), 5);
    EXPECT_EQ(TeamsUtils::toIds(picker->descriptions()[2]), Ids{5});
}

} // namespace
} // namespace velmora::test
