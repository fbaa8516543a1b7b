// The static data of the game modes whose battles are fought here.

#include "features/arena/model/arena_description.h"
#include "features/boss/model/boss_description.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/dungeon/model/dungeon_description.h"
#include "features/tower/model/tower_description.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "support/client/client_fixture.h"

namespace velmora::test {
namespace {

// The login comes before the body of each test, since the tests read the loaded static data at
// once.
class ModeData : public ClientTest {
protected:
    ModeData() { login(); }
};

TEST_F(ModeData, ArenaPlacesFindTheirRowAndTheirHiddenTeams) {
    // Places 10 and 11 lie on either side of a border between two rows, and place 0 earns nothing.
    for (const auto& [place, income] : {std::pair{0, 0}, {1, 125}, {10, 75}, {11, 50}})
        EXPECT_EQ(DataStorage::arena().getRewardByPlace(place).grandHourlyReward, income) << place;
    const ArenaRuleValueObject& rule = *DataStorage::rule().arenaRule;
    EXPECT_THAT(*rule.resolveGrandHideTopMessage(1), testing::HasSubstr("11 to 50"));
    // Places without a message of their own, among them a negative one, give an empty result.
    EXPECT_FALSE(rule.resolveGrandHideTopMessage(3) || rule.resolveGrandHideTopMessage(-1));
    const TitanArenaRule& titans = *DataStorage::rule().titanArenaRule;
    EXPECT_EQ(titans.pointsTotal_attack(), 20);
    EXPECT_EQ(titans.pointsTotal_defense(), 10);
}

TEST_F(ModeData, TheTowerCountsFloorsAndPricesChests) {
    const TowerStorage& tower = DataStorage::tower();
    EXPECT_EQ(tower.countBattleFloorsTill(3), 1);
    EXPECT_GT(tower.getRewardList().front().pointsEarned, tower.getRewardList().back().pointsEarned);
    // Slots count from 0 but the keys of the data from 1, so slot 0 reads key 1 and slot 2 reads
    // key 3. An empty cost under a key still counts as a cost, while a missing key gives none.
    const TowerFloorDescription floor(Json::parse(R"({"floorData": {"cost": {"1": {}, "3": {"gold": 5}}}})"));
    EXPECT_TRUE(floor.getChestCost(0) && !floor.getChestCost(1) && floor.getChestCost(2) &&
                !floor.getChestCost(3));
    EXPECT_EQ(DataStorage::rule().towerRule->getPointReward(5), "5-15");
    EXPECT_THAT(tower.getBuffById(1)->descText(), testing::HasSubstr("10% "));
}

TEST_F(ModeData, BossesAreFoundByDayUnitAndMap) {
    // A storage of its own, filled with a small sample, so the expected values do not hang on the
    // game's data.
    BossStorage bosses;
    bosses.init(Json::parse(R"({
        "list": [{"id": 1, "heroId": 7, "coinId": 13, "day": [5, 2], "requirements": {"teamLevel": 22},
                  "level": {"10": {"bossLevel": 10}, "9": {"bossLevel": 9, "battleData": {"hp": 500}}}},
                 {"id": 2, "heroId": 8}],
        "map": [{"id": 1, "stage": 9, "bossLevel": 4}, {"id": 2, "stage": 2, "bossLevel": 1}],
        "chest": [{"reward": [{"skinCoin": 30}]}, {"cost": {"gold": 1}}, {}, {"cost": {"gold": 1}}]})"));
    const BossTypeDescription& boss = *bosses.getByType(1);
    EXPECT_EQ(boss.requiredLevel(), 22);
    EXPECT_EQ(boss.getBossEntry(1)->hp, 500);
    // The second boss has neither days nor levels: it cannot be found by type, yet its unit still
    // leads to it, with -1 for the missing level.
    EXPECT_TRUE(!bosses.getByType(2) && bosses.getBossByUnitId(8)->minLevel() == -1);
    // The sample gives this entry stage 9, so the number returned is a new one and not the raw
    // value.
    EXPECT_EQ(bosses.getStageByMapId(1)->stage, 1);
    EXPECT_EQ(bosses.getChestLevelByNum(40), 2) << "the sample rule stops counting at the third";
    // The reward names only a skin coin; the boss decides which coin that is, here 13 from its
    // coinId.
    EXPECT_EQ(bosses.chests()[0].getRewardBySlot(0, boss)->serialize()["coin"][13], 30);
}

TEST_F(ModeData, TheDungeonRepeatsItsDynamicFloors) {
    const DungeonDescriptionStorage& dungeon = DataStorage::dungeon();
    // Floors up to 20 have their own description, after which 11 to 20 repeat. Floor 21 is again
    // 11, and for 1000 the distance from 11 is 989, whose remainder by ten is 9, which gives 20.
    for (const auto& [number, id] : {std::pair{1, 1}, {10, 10}, {11, 11}, {20, 20}, {21, 11}, {1000, 20}})
        EXPECT_EQ(dungeon.getDescriptionByFloorNumber(number)->id, id) << number;
    EXPECT_EQ(dungeon.getDescriptionByFloorNumber(0), nullptr);
    EXPECT_EQ(dungeon.getDescriptionByFloorNumber(3)->type, DungeonFloorType::BATTLE_TITAN_CHOICE);
}

TEST_F(ModeData, WarSlotsKnowTheirFortificationAndLeaguesTheirNeighbour) {
    const ClanWarStorage& war = DataStorage::clanWar();
    // The index counts within the slot's fortification, so slot 5 can have index 1.
    EXPECT_EQ(war.getSlotById(5)->index, 1);
    EXPECT_EQ(war.getSlotById(5)->fortificationDesc->name(), "Gatehouse");
    EXPECT_EQ(war.getLeagueById(99)->bestCount, war.getLeagueById(2)->promoCount);
}

} // namespace
} // namespace velmora::test
