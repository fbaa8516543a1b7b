// The battle floor window's choice of enemy, and the gatherings that it opens.

#include "display/stage.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/dungeon/ui/dungeon_battle_floor.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_description.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "sandbox/registry.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

// The tests here drive the windows' mediators directly instead of tapping. Each arranges the
// sandbox's player first, opens the floor window with floorWindow(), chooses an enemy with
// action_chooseDifficulty() and reads what opened from window->gathering(), which is null when
// nothing did.
class DungeonGathering : public GameTest {
protected:
    // Requests the dungeon anew and settles before currentFloor() is read, so the window is built
    // on the floor that was just arranged. Whatever a test changes in the dungeon's record has to
    // be changed before this call.
    Ref<DungeonBattleFloorPopupMediator> floorWindow() {
        player().dungeon->initRequest();
        settle();
        const auto window = make<DungeonBattleFloorPopupMediator>(player(), player().dungeon->currentFloor());
        window->open();
        rest();
        return window;
    }
    /// Floor 12, which offers two teams of titans, the first fought by fire titans; the fire titan 4010 lies
    /// fallen.
    void onTheFireTitansFloorWithOneFallen() {
        arrange([](sandbox::Call& call) {
            // The enemies go together with the floor number: left in place, they would still be
            // the ones stored for the floor where the party stood before.
            call.player["dungeon"].set("floorNumber", 12).remove("enemies");
            call.player["dungeon"]["states"].objectAt("titans").set(
                "4010", Json::object({{"hp", 0}, {"maxHp", 9000}, {"energy", 0}, {"isDead", true}}));
        });
    }
};

TEST_F(DungeonGathering, AnElementalTitanEnemyIsOfferedOnlyTitansOfItsAttackerElementTheFallenGreyed) {
    login(Profile::Veteran);
    onTheFireTitansFloorWithOneFallen();
    const auto window = floorWindow();
    EXPECT_TRUE(window->isTitanFloor());
    window->action_chooseDifficulty(1);
    rest();
    DungeonTeamGatherPopupMediator* gathering = window->gathering();
    ASSERT_TRUE(gathering);
    EXPECT_EQ(gathering->enemyIndex(), 1);
    int offered = 0;
    for (const Ref<TeamGatherTile>& tile : gathering->heroList->items()) {
        // An empty tile stands for no titan, so it is passed over before desc() is read, and it is
        // not counted as offered.
        if (tile->isEmpty())
            continue;
        ++offered;
        EXPECT_EQ(DataStorage::titan().getTitanById(tile->desc()->id)->details.element, "fire")
            << tile->desc()->id;
        // The comparison works both ways: 4010 must carry a block reason, and the other offered
        // titans must have none.
        EXPECT_EQ(tile->blockReason().has_value(), tile->desc()->id == 4010) << tile->desc()->id;
    }
    // The count also keeps the loop above from passing on an empty list. It is four, not three,
    // because the fallen titan is still offered, though greyed.
    EXPECT_EQ(offered, 4) << "the veteran's four fire titans";
    for (const UnitDescription* unit : gathering->descriptionList())
        EXPECT_NE(unit->id, 4010) << "the fallen titan is not in the first team";
    GamePopupManager::closeAll();
}

TEST_F(DungeonGathering, TheSecondEnemyIsAnyDifficultyButTheFirstAndAFloorOfOneOffersNoSecond) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player["dungeon"].set("floorNumber", 12).remove("enemies");
    });
    auto window = floorWindow();
    // Cards count from zero and their labels from one, so enemy$1 is the card of "Enemy team 2".
    EXPECT_TRUE(text("enemy$1/tf_enemy").starts_with("Enemy team 2: titans of "));
    // Three lies outside the two teams on purpose: 1 chooses the first enemy, while 3 gives enemy
    // index 2, just as 2 would.
    window->action_chooseDifficulty(3);
    rest();
    ASSERT_TRUE(window->gathering());
    EXPECT_EQ(window->gathering()->enemyIndex(), 2);
    GamePopupManager::closeAll();

    arrange([](sandbox::Call& call) { call.player["dungeon"].set("floorNumber", 13).remove("enemies"); });
    window = floorWindow();
    EXPECT_FALSE(window->isTitanFloor());
    window->action_chooseDifficulty(2);
    EXPECT_FALSE(window->gathering()) << "a floor of one enemy team opens nothing for the second";
    EXPECT_EQ(window->floorLabel(), "Floor 13");
    EXPECT_EQ(text("enemy$0/tf_enemy"), "The enemy's heroes") << "a lone team goes without a number";
    rest();
    // Both rectangles are measured in the stage's space, so their centres can be compared. A card
    // at x 300 and 200 wide has its centre at 400, which passes for a window centred anywhere from
    // 396 to 404.
    const Rect card = element("enemy$0").getBounds(&stage());
    const Rect shown = topWindow()->getBounds(&stage());
    EXPECT_NEAR(card.x + card.width / 2, shown.x + shown.width / 2, 4)
        << "the lone card stands in the middle";
    GamePopupManager::closeAll();
}

TEST_F(DungeonGathering, OnceTheSavedTeamHasFallenTheStrongestHeroesStandingArePicked) {
    login(Profile::Veteran);
    // The walking party is the team that fought last, and all of it fell.
    std::vector<int> party;
    // The party's ids are read before the sandbox is changed, because the same list serves twice
    // below: to mark the heroes fallen and to save them as the last team.
    for (const UnitDescription* unit : player().dungeon->getActiveHeroes(player()))
        party.push_back(unit->id);
    arrange([&party](sandbox::Call& call) {
        call.player["dungeon"].set("floorNumber", 13).remove("enemies");
        Json fallen = call.player["dungeon"]["states"].objectAt("heroes");
        for (int id : party)
            fallen.set(std::to_string(id),
                       Json::object({{"hp", 0}, {"maxHp", 9000}, {"energy", 0}, {"isDead", true}}));
    });
    UnitList fallen;
    for (int id : party)
        fallen.push_back(DataStorage::hero().getById(id));
    player().heroes->teamData->saveTeamByDungeonElement(fallen, {});
    const auto window = floorWindow();
    window->action_chooseDifficulty(1);
    rest();
    DungeonTeamGatherPopupMediator* gathering = window->gathering();
    ASSERT_TRUE(gathering);
    // Sort powers are collected here, not ids, so two heroes of equal power may stand in for each
    // other without failing the test.
    std::vector<int> standing;
    for (const Ref<PlayerHeroEntry>& hero : player().heroes->getList())
        if (!player().dungeon->teamState_heroes->isDead(hero->unit()->id))
            standing.push_back(hero->getSortPower());
    std::ranges::sort(standing, std::greater{});
    // After the descending sort this keeps the five strongest. It needs at least five heroes
    // standing: with fewer, resize() would pad the list with zeros that no picked hero matches.
    standing.resize(5);
    std::vector<int> picked;
    for (const UnitDescription* unit : gathering->descriptionList())
        picked.push_back(player().heroes->getById(unit->id)->getSortPower());
    std::ranges::sort(picked, std::greater{});
    EXPECT_EQ(picked, standing) << "the five strongest living heroes, not the first five of the list";
    GamePopupManager::closeAll();
}

TEST_F(DungeonGathering, TheSavedTeamsFreePlacesGoToTheStrongestStandingWhoMayFight) {
    login(Profile::Veteran);
    // Floor 12's first team is fought by fire titans, of whom the veteran has four. He fought it with one
    // while the others lay fallen, and now all but 4010 stand again.
    onTheFireTitansFloorWithOneFallen();
    std::vector<const UnitDescription*> fire;
    for (const auto& titan : player().titans->getList())
        if (static_cast<const TitanDescription*>(titan->unit())->details.element == "fire")
            fire.push_back(titan->unit());
    ASSERT_EQ(fire.size(), 4u);
    // The saved titan must be one that stands, so when 4010 heads the list the second fire titan
    // is taken. The size check above guarantees that there is a second.
    const UnitDescription* saved = fire.front()->id == 4010 ? fire[1] : fire.front();
    player().heroes->teamData->saveTeamByDungeonElement({saved}, "fire");
    const auto window = floorWindow();
    window->action_chooseDifficulty(1);
    rest();
    ASSERT_TRUE(window->gathering());
    // Three ids are expected: the four fire titans less 4010. One of them was saved, so the other
    // two must have been added by the gathering to fill its free places.
    std::vector<int> expected;
    for (const UnitDescription* unit : fire)
        if (unit->id != 4010)
            expected.push_back(unit->id);
    std::vector<int> picked;
    for (const UnitDescription* unit : window->gathering()->descriptionList())
        picked.push_back(unit->id);
    // Both lists are sorted because the test is about who is picked, not about the order in which
    // the places are filled.
    std::ranges::sort(expected);
    std::ranges::sort(picked);
    EXPECT_EQ(picked, expected) << "the saved titan and the other fire titans standing; not the fallen";
    GamePopupManager::closeAll();
}

} // namespace
} // namespace velmora::test
