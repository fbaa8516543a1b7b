/*
 * Checks the tower feature from parsed JSON up to the live player model, with small literal inputs
 * and expected values worked out by hand. The storage and rule tests build their objects directly
 * and need no player. The fixture-based tests log in first, then feed state JSON either to floor
 * and hero objects of their own or to the logged-in player's tower. Several parse twice on
 * purpose, because what survives a second state, what is reset and which objects are reused is the
 * behaviour being pinned down.
 */
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/team_resolver.h"
#include "features/tower/model/player_tower.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "support/client/client_fixture.h"

namespace velmora::test {

namespace {

// GoogleTest constructs a new fixture object for each test, so the login runs again before every
// body that uses it.
class TowerModel : public ClientTest {
protected:
    TowerModel() { login(Profile::Veteran); }

    PlayerTowerData& tower() const { return *player().tower; }
    static Json state(std::string_view text) { return Json::parse(text); }
};

TEST(TowerStorage, ReadsFloorsRewardsAndChestPricesAsTheDataGivesThem) {
    TowerStorage storage;
    // Floor 4 carries an unknown type string, and the test expects it to be read as a chest floor.
    // Floor 2 has no pointReward, which must read as 0.
    storage.init(Json::parse(R"({
        "floor": [{"floor": 1, "type": "battle", "pointReward": 5}, {"floor": 2, "type": "buff"},
                  {"floor": 3, "type": "battle", "pointReward": 8},
                  {"floor": 4, "type": "anything", "floorData": {"cost": {"1": {}, "3": {"starmoney": 50}}}}],
        "reward": {"1": {"id": 1, "pointsEarned": 100}, "2": {"id": 2, "pointsEarned": 300},
                   "3": {"id": 3, "pointsEarned": 200}}})"));

    EXPECT_EQ(storage.maxFloorNumber(), 4);
    // The floor passed in is not counted: floor 1 is a battle, yet the count till 1 is 0. Till 4
    // it covers floors 1 and 3, and a number beyond the top adds nothing.
    EXPECT_EQ(storage.countBattleFloorsTill(1), 0);
    EXPECT_EQ(storage.countBattleFloorsTill(4), 2);
    EXPECT_EQ(storage.countBattleFloorsTill(99), 2);
    const TowerFloorDescription& chest = *storage.getFloor(4);
    EXPECT_EQ(chest.type, TowerFloorType::CHEST);
    EXPECT_EQ(storage.getFloor(2)->pointReward, 0);
    // The lookup index starts at 0 while the JSON keys start at 1, so index 0 finds key "1" and
    // index 2 finds key "3". Indexes 1 and 3 have no key and give null; an empty cost object still
    // gives a non-null cost.
    ASSERT_NE(chest.getChestCost(0), nullptr);
    EXPECT_EQ(chest.getChestCost(1), nullptr);
    EXPECT_EQ(chest.getChestCost(2)->starmoney, 50);
    EXPECT_EQ(chest.getChestCost(3), nullptr);
    std::vector<int> points;
    for (const TowerRewardDescription& reward : storage.getRewardList())
        points.push_back(reward.pointsEarned);
    // Rewards come back by points, highest first, not by id: ids 1, 2, 3 hold 100, 300, 200.
    EXPECT_EQ(points, (std::vector<int>{300, 200, 100}));
}

TEST(TowerRule, GivesRewardRangesByStars) {
    const TowerRuleValueObject rule(
        Json::parse(R"({"buffCoinReward": 2, "rewardMultiplier": [0, 1, 2, 3]})"));
    // The range runs from the one-star to the three-star multiplier: 2 * 1 to 2 * 3 gives "2-6",
    // and 5 points give "5-15". Without a difficulty, or with zero points, the text is a plain "0"
    // and not a range.
    EXPECT_EQ(rule.getDifficultySkullReward(TowerBattleDifficulty::NORMAL), "2-6");
    EXPECT_EQ(rule.getDifficultySkullReward(std::nullopt), "0");
    EXPECT_EQ(rule.getMaxSkullReward(), 6);
    EXPECT_EQ(rule.getPointReward(5), "5-15");
    EXPECT_EQ(rule.getPointReward(0), "0");
    EXPECT_EQ(rule.getMaxPointReward(5), 15);
    EXPECT_EQ(towerDifficultyFromInt(1), TowerBattleDifficulty::NORMAL);
    // Only 1 maps to NORMAL; the other values tried, 0 included, fall back to HARD.
    for (int value : {0, 2, 3})
        EXPECT_EQ(towerDifficultyFromInt(value), TowerBattleDifficulty::HARD) << value;
}

TEST_F(TowerModel, TheSampleTowerHasThirtyBattleFloorsUnderAChestOnTop) {
    const TowerStorage& storage = DataStorage::tower();
    EXPECT_EQ(storage.maxFloorNumber(), 50);
    // The bound is exclusive, so 51 takes in all 50 floors.
    EXPECT_EQ(storage.countBattleFloorsTill(51), 30);
    EXPECT_EQ(storage.getFloor(50)->type, TowerFloorType::CHEST);
    EXPECT_EQ(storage.getFloor(1)->pointReward, 5);
    EXPECT_EQ(storage.getFloor(49)->pointReward, 40);
    EXPECT_EQ(storage.getBuffListByEffect("hp").size(), 1u);
}

TEST_F(TowerModel, ABattleFloorFollowsItsState) {
    struct Case {
        const char* floor;
        bool selected, canFight, completed, canInteract;
        std::optional<TowerBattleDifficulty> difficulty;
    };
    // State 0 waits for a difficulty, 1 is ready to fight and 2 is won. Difficulty 3 must read as
    // HARD, just like 2.
    for (const Case& c :
         {Case{R"({"state": 0})", false, false, false, true, std::nullopt},
          Case{R"({"state": 1, "difficulty": 2})", true, true, false, true, TowerBattleDifficulty::HARD},
          Case{R"({"state": 1, "difficulty": 3})", true, true, false, true, TowerBattleDifficulty::HARD},
          Case{R"({"state": 2, "difficulty": 1})", true, false, true, false,
               TowerBattleDifficulty::NORMAL}}) {
        PlayerTowerBattleFloor floor;
        floor.parseRawData(state(c.floor));
        EXPECT_EQ(floor.difficultySelected(), c.selected) << c.floor;
        EXPECT_EQ(floor.canFight(), c.canFight) << c.floor;
        EXPECT_EQ(floor.completed(), c.completed) << c.floor;
        // Compared with the completed column on purpose: a battle floor lets the player move on
        // exactly when it is won.
        EXPECT_EQ(floor.canProceed(), c.completed) << c.floor;
        EXPECT_EQ(floor.canInteract(), c.canInteract) << c.floor;
        EXPECT_EQ(floor.difficulty(), c.difficulty) << c.floor;
    }
    PlayerTowerBattleFloor floor;
    // Choosing no difficulty must leave the floor at enemy selection.
    floor.chooseDifficulty(std::nullopt);
    EXPECT_EQ(floor.state(), PlayerTowerBattleFloor::STATE_SELECT_ENEMY);
}

TEST_F(TowerModel, AChestFloorOpensOnceAChestIsOpenButNeverOnTop) {
    PlayerTowerChestFloor floor;
    floor.updateDescription(DataStorage::tower().getFloor(5));
    floor.parseRawData(state(R"({"chests": [{"num": 0}, {"num": 1}, {"num": 2}],
                                 "chestRewards": {"gold": {"gold": 10}, "coin": {}, "item": {}}})"));
    EXPECT_FALSE(floor.canProceed());
    int costSignals = 0;
    int proceedSignals = 0;
    // Listeners go on every chest because opening one is expected to signal a cost update on all
    // three, while the floor signals only once.
    for (const auto& chest : floor.chests())
        chest->signal_costUpdated.add(nullptr, [&] { ++costSignals; });
    floor.signal_updateCanProceed.add(nullptr, [&] { ++proceedSignals; });

    floor.updateChestReward(1, RewardData(state(R"({"gold": 10})")), true, 1.5);
    EXPECT_EQ(costSignals, 3);
    EXPECT_EQ(proceedSignals, 1);
    EXPECT_TRUE(floor.canProceed());
    EXPECT_EQ(floor.chestsOpened(), 1);
    // The chests are numbered 0 to 2, so number 3 with no reward must leave the opened count at 1.
    floor.updateChestReward(3, std::nullopt, true);
    EXPECT_EQ(floor.chestsOpened(), 1);

    // The opened chest is still there, but floor 50 is the top, so swapping the description alone
    // must close the way on.
    floor.updateDescription(DataStorage::tower().getFloor(50));
    EXPECT_FALSE(floor.canProceed());
}

TEST_F(TowerModel, ABuffFloorKeepsItsEntriesAndOpensOnceSeen) {
    PlayerTowerBuffFloor floor;
    floor.parseRawData(state(R"([{"id": 1}, {"id": 4, "bought": true}, {"id": 2}])"));
    // This raw pointer is kept across the second parse to prove that the entry for id 1 is updated
    // in place. If parsing rebuilt the entries, the read through it below would be invalid.
    const PlayerTowerBuffEntry* first = floor.buffs()[0];
    floor.parseRawData(state(R"([{"id": 1, "bought": true}, {"id": 4}])"));
    ASSERT_EQ(floor.buffs().size(), 2u);
    EXPECT_EQ(floor.buffs()[0].get(), first);
    EXPECT_TRUE(first->bought);
    EXPECT_TRUE(floor.buffs()[1]->needHeroSelection());
    // Parsing does not open the floor, even with a bought entry; it takes the explicit call that
    // follows.
    EXPECT_FALSE(floor.canProceed());
    floor.updateCanProceed();
    EXPECT_TRUE(floor.canProceed());
}

TEST_F(TowerModel, AStateReplacesWhatItCarriesAndKeepsWhatItLacks) {
    tower().parseNewState(state(R"({"floorNumber": 2, "floorType": "battle", "mayBuySkip": true,
                                    "skipBought": true, "mayFullSkip": true, "fullSkipCost": {"starmoney": 5},
                                    "effects": {"b": 3}})"));
    const PlayerTowerFloor* floor = tower().currentFloor();
    tower().parseNewState(state(R"({"floorNumber": 4, "floorType": "battle", "effects": {"a": 5}})"));
    // The second state lacks all four skip fields, yet they differ: mayBuySkip and skipBought keep
    // their values, while mayFullSkip and fullSkipCost are cleared. The floor object is reused
    // because the type is still battle, and effect "b" stays beside the new "a".
    EXPECT_TRUE(tower().mayBuySkip());
    EXPECT_TRUE(tower().skipBought());
    EXPECT_FALSE(tower().mayFullSkip());
    EXPECT_FALSE(tower().fullSkipCost());
    EXPECT_EQ(tower().currentFloor(), floor);
    EXPECT_EQ(tower().getEffectList().size(), 2u);

    tower().parseNewState(state(R"({"floorNumber": 5, "floorType": "chest"})"));
    // A change of floor type brings a new floor object, so pointers to the current floor must not
    // be held across states.
    EXPECT_NE(tower().currentFloor(), floor);
}

TEST_F(TowerModel, TheFirstStateSignalsItsFloorThenInitOnce) {
    PlayerTowerData fresh(player());
    std::vector<std::string> heard;
    // Both listeners must be attached before init, since the signals fire while it runs. The null
    // JSON is expected to trigger neither, leaving the first real state to send the floor and then
    // init.
    fresh.floor().signal_update.add(nullptr, [&](int floor) { heard.push_back(concat("floor ", floor)); });
    fresh.signal_init.add(nullptr, [&] { heard.push_back("init"); });
    fresh.init(Json());
    fresh.init(state(R"({"floorNumber": 1, "floorType": "battle"})"));
    fresh.parseNewState(state(R"({"floorNumber": 2, "floorType": "battle"})"));
    EXPECT_EQ(heard, (std::vector<std::string>{"floor 1", "init", "floor 2"}));
}

TEST_F(TowerModel, AHeroThatAStateNoLongerListsIsWholeAgain) {
    PlayerTowerHeroStates states;
    states.parse(state(R"({"1": {"hp": 5, "maxHp": 100, "energy": 300},
                           "2": {"hp": 0, "maxHp": 80, "energy": 0, "isDead": true}})"));
    // Hero 2 is missing from this state, which counts as restored: hp returns to its maxHp of 80,
    // energy stays 0 and the dead flag is cleared. Hero 3 was never listed and has no state at
    // all.
    states.parse(state(R"({"1": {"hp": 7, "maxHp": 100, "energy": 400}})"));
    EXPECT_EQ(states.getHeroState(1)->hp, 7);
    const TowerHeroState& restored = *states.getHeroState(2);
    EXPECT_EQ(restored.hp, 80);
    EXPECT_EQ(restored.energy, 0);
    EXPECT_FALSE(restored.isDead);
    EXPECT_EQ(states.getHeroState(3), nullptr);
    EXPECT_FALSE(states.allDead(player()));
}

TEST_F(TowerModel, TheDayResetSpendsEveryHeldSkullAndNoMore) {
    const CoinDescription* skull = tower().skullCoin();
    // Stops the test unless skulls are held, as a reset from zero would prove nothing about
    // spending.
    ASSERT_EQ(player().inventory->getItemCount(skull), 12)
        << "the veteran holds the first floors' buffs, not the stock of every coin";
    tower().reset(state(R"({"floorNumber": 1, "floorType": "battle"})"));
    EXPECT_EQ(player().inventory->getItemCount(skull), 0);
    // A second reset with nothing left must keep the count at 0 and not take it below.
    tower().reset(state(R"({"floorNumber": 1, "floorType": "battle"})"));
    EXPECT_EQ(player().inventory->getItemCount(skull), 0);
}

} // namespace

} // namespace velmora::test
