// The dungeon screen's rows of rooms and its titanite, from the dungeon state.

#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/dungeon/ui/dungeon_screen.h"
#include "game/data/inventory.h"
#include "game/player/player.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

// The floors below the party's count as passed here and its own battle is open: floor 13 gives
// maxFloorPassed 12.
Json state(int floor, int respawn) {
    return Json::object({{"floorNumber", floor},
                         {"floorType", "hero"},
                         {"respawnFloor", respawn},
                         {"maxFloorReached", floor},
                         {"maxFloorPassed", floor - 1},
                         {"floor", Json::object({{"state", "open"}})}});
}

class DungeonScreenRows : public GameTest {
protected:
    // The login comes before the test's body, since screenOn() needs a player whose dungeon it can
    // reset.
    DungeonScreenRows() { login(Profile::Veteran); }

    // The state is set first because the screen builds its rows from it when made. The caller
    // disposes the screen: the player's dungeon outlives it, and a screen left listening would
    // follow the next case's states.
    Ref<DungeonScreenMediator> screenOn(int floor, int respawn) {
        player().dungeon->reset(state(floor, respawn));
        return make<DungeonScreenMediator>(player());
    }
    // The lowest number is searched for because a row's data lies in screen order. The row of 6 to
    // 10 starts with 10, so its first entry would give the wrong floor.
    static std::vector<int> firstFloors(const DungeonScreenMediator& screen) {
        std::vector<int> firsts;
        for (const auto& row : screen.floorList->items())
            firsts.push_back(std::ranges::min(row->data, {}, &DungeonFloorValueObject::number)->number);
        return firsts;
    }
};

TEST_F(DungeonScreenRows, TheListRunsFromTheUncapturedEntranceToTheRowBelowTheParty) {
    struct Case {
        int floor, respawn;
        std::vector<int> rows;
        int groupIndex, column;
    };
    // Rows hold five floors, so floor 23 lies in the row of 21. Respawn 11 makes 21 the next
    // entrance and the top of the list. Floor 25 ends its row, and since the way on leads into the
    // row of 26, the row of 31 is there already. With respawn 0 the list starts at 1, which puts
    // the row of 11 at index 2.
    for (const Case& c : {Case{23, 11, {21, 26}, 0, 2}, Case{25, 11, {21, 26, 31}, 0, 4},
                          Case{13, 0, {1, 6, 11, 16}, 2, 2}}) {
        const auto screen = screenOn(c.floor, c.respawn);
        EXPECT_EQ(firstFloors(*screen), c.rows) << c.floor;
        EXPECT_EQ(screen->currentFloorGroupIndex(), c.groupIndex) << c.floor;
        EXPECT_EQ(screen->state.columnIndex, c.column) << c.floor;
        ASSERT_TRUE(screen->state.itemVo);
        EXPECT_EQ(screen->state.itemVo->number, c.floor);
        EXPECT_TRUE(screen->state.itemVo->property_isCurrent.value());
        screen->dispose();
    }
    // Columns count from the left while the rows alternate in direction. Floor 6 opens a row that
    // runs to the left and stands in column 4, floor 10 ends it in column 0, and 11 starts below
    // it in column 0 again.
    for (const auto& [floor, column] :
         std::vector<std::pair<int, int>>{{1, 0}, {5, 4}, {6, 4}, {10, 0}, {11, 0}})
        EXPECT_EQ(DungeonScreenMediator::getFloorColumnIndex(floor), column) << floor;
}

// The server holds the party on the lever to pull, so the entrance lies a few rows below it. A state that
// puts the party far above its respawn must not have every row between built at once.
TEST_F(DungeonScreenRows, AnEntranceFarBelowThePartyIsLeftOutOfTheList) {
    struct Case {
        int floor, respawn;
        std::vector<int> rows;
    };
    // Here the list starts at the party's own row instead of the entrance. From entrance 11 to
    // floor 100000011 there would be twenty million rows to build.
    for (const Case& c : {Case{113, 0, {111, 116}}, Case{100000013, 1, {100000011, 100000016}}}) {
        const auto screen = screenOn(c.floor, c.respawn);
        EXPECT_EQ(firstFloors(*screen), c.rows) << c.floor;
        EXPECT_EQ(screen->state.itemVo->number, c.floor);
        screen->dispose();
    }
}

TEST_F(DungeonScreenRows, ALeftRowRunsBackwardsAndEachRoomTakesTheClipOfItsPlace) {
    const auto screen = screenOn(13, 0);
    // With respawn 0 the rows start at 1, 6, 11 and 16, so index 1 is the row of 6 to 10, the
    // first that runs to the left.
    const auto& leftRow = screen->floorList->items()[1]->data;
    std::vector<int> numbers;
    for (const auto& room : leftRow)
        numbers.push_back(room->number);
    EXPECT_EQ(numbers, (std::vector<int>{10, 9, 8, 7, 6}));
    EXPECT_TRUE(leftRow.front()->isLeftmost);
    EXPECT_TRUE(leftRow.back()->isRightmost);
    // The lever rule comes before the leftmost one, the rightmost before the entrance.
    const std::pair<int, const char*> clips[] = {{1, "dungeon_floor_first"},
                                                 {10, "dungeon_floor_lever"},
                                                 {6, "dungeon_floor_battle_right"},
                                                 {5, "dungeon_floor_battle_right"},
                                                 {11, "dungeon_floor_entrance"},
                                                 {7, "dungeon_floor_any_battle_left"},
                                                 {12, "dungeon_floor_any_battle_right"}};
    // Floor 10 is both lever and leftmost, floor 11 both leftmost and entrance, and floor 1 an
    // entrance with a clip of its own, so these pairs pin the order of the rules. Floors 7 and 12
    // fall through to the plain clip of their row's direction.
    for (const auto& [floor, clip] : clips)
        EXPECT_EQ(screen->findFloorValueObject(floor)->createAsset(), clip) << floor;
    // The state carries a battle for floor 13 alone. What its neighbours show follows from their
    // place: below the party finished, above it not yet open.
    EXPECT_EQ(screen->findFloorValueObject(12)->state_battle.value(),
              DungeonFloorBattleState::BATTLE_FINISHED);
    EXPECT_EQ(screen->findFloorValueObject(14)->state_battle.value(),
              DungeonFloorBattleState::BATTLE_CAN_NOT_START_YET);
    screen->dispose();
}

TEST_F(DungeonScreenRows, AFloorChangeAddsARowOnlyNearTheBottom) {
    const auto screen = screenOn(23, 11);
    // Floor 24 still has the row of 26 beneath it, so nothing is added. Floor 26 stands in the
    // last row of the list, which brings in the row of 31 while the earlier rows stay.
    player().dungeon->action_parseNewState(state(24, 11));
    EXPECT_EQ(firstFloors(*screen), (std::vector<int>{21, 26}));
    EXPECT_FALSE(screen->findFloorValueObject(23)->property_isCurrent.value());
    EXPECT_EQ(screen->findFloorValueObject(23)->state_battle.value(),
              DungeonFloorBattleState::BATTLE_FINISHED);
    player().dungeon->action_parseNewState(state(26, 11));
    EXPECT_EQ(firstFloors(*screen), (std::vector<int>{21, 26, 31}));
    EXPECT_EQ(screen->state.itemVo->number, 26);
    screen->dispose();
    // The dungeon goes on to floor 27, but dispose() has cut the screen's listeners, so its
    // current room stays at 26.
    player().dungeon->action_parseNewState(state(27, 11));
    EXPECT_EQ(screen->state.itemVo->number, 26) << "a closed screen no longer follows the floor";
}

TEST_F(DungeonScreenRows, TheTitaniteBarAimsAtTheNextThresholdAndItsReward) {
    const auto screen = screenOn(13, 1);
    ClanPrivateInfoValueObject& clan = *player().clan->clan();
    // The thresholds are 100, 300, 600 and 1000 points.
    for (const auto& [points, next, rewardShown] :
         std::vector<std::tuple<int, int, bool>>{{120, 300, true}, {700, 1000, true}, {1200, 1000, false}}) {
        // The points change while the screen is open, so the bar has to follow the clan's update.
        // At 120 the next threshold is 300. At 1200 all are passed: the bar stays at the last one,
        // 1000, and the reward is still there to read but with an amount of 0.
        clan.updateDungeonActivityOnly(points);
        EXPECT_EQ(screen->property_dungeonActivityPoints.value(), points);
        EXPECT_EQ(screen->property_dungeonMaxActivityPoints.value(), next) << points;
        EXPECT_EQ(screen->property_nextTitaniteReward.value()->amount() > 0, rewardShown) << points;
    }
    screen->dispose();
}

} // namespace
} // namespace velmora::test
