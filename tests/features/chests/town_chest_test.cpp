/*
 * Runs the town chest's purchases through a logged-in client against the sandbox server and checks
 * rewards, gems, the count of free openings and the red marker. In the calls of `chestBuy` the
 * first flag asks for the free opening and the second for the pack. The tests that buy end by
 * comparing the client's model with that of a fresh login, so a figure that the client alone got
 * wrong shows there. The last tests need no purchase: they check the pack's discount, the daily
 * quest and the parsing of the chest's rule.
 */
#include "features/chests/model/town_chest.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/quests/model/player_quests.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/markers/red_markers.h"
#include "game/offers/video.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "sandbox/economy.h"
#include "support/client/client_fixture.h"
#include "support/client/time_skips.h"

namespace velmora::test {

namespace {

using TownChest = ClientTest;

TEST_F(TownChest, TheFreeOpeningCostsNothingAndComesOnce) {
    login();
    const ChestDescription& chest = *DataStorage::chest().CHEST_TOWN;
    const int gems = player().starmoney();
    ASSERT_TRUE(player().refillable->hasFreeChests());

    EXPECT_EQ(complete(chestBuy(chest, true, false))->rewardList().size(), 1u);
    // The first answer has already used up the free opening, so the client holds this one back:
    // the count of calls below stays at one.
    chestBuy(chest, true, false);
    settle();

    EXPECT_EQ(network().calls("chestBuy").size(), 1u);
    EXPECT_EQ(player().starmoney(), gems);
    EXPECT_FALSE(player().refillable->hasFreeChests());
    expectModelMatchesFreshLogin();
}

// Two free openings sent before the first's answer: the sandbox tells the second that none is left, and the
// client's count of them stays the server's.
TEST_F(TownChest, TwoFreeOpeningsSentAtOnceOpenOnceAndTellTheSecondWhy) {
    login();
    const ChestDescription& chest = *DataStorage::chest().CHEST_TOWN;
    std::vector<std::string> shown;
    // The handler writes to the local `shown` through a reference, so it has to be removed under
    // the same key, `this`, before the test returns.
    core().commandManager->signal_softError.add(
        this, [&](const std::string& text, const std::string&) { shown.push_back(text); });
    chestBuy(chest, true, false);
    chestBuy(chest, true, false);
    settle();
    // Unlike a second try after the answer, both requests leave the client here, and the refusal
    // is the server's.
    EXPECT_EQ(network().calls("chestBuy").size(), 2u);
    EXPECT_EQ(shown, std::vector<std::string>{
                         "There are no free openings of this chest left today. Nothing was spent."});
    EXPECT_TRUE(takeErrors().empty()) << "no error screen";
    EXPECT_FALSE(player().refillable->hasFreeChests());
    core().commandManager->signal_softError.removeAll(this);
    expectModelMatchesFreshLogin();
}

// The window counts down to the next day at the latest, however long the refill itself takes; the chest's red
// marker follows the free opening.
TEST_F(TownChest, ANewDayBringsTheFreeOpeningBack) {
    login();
    const ChestDescription& chest = *DataStorage::chest().CHEST_TOWN;
    // Held by reference, so each later `value()` reads the marker as it then stands.
    const RedMarkerState& marker = RedMarkerGlobalMediator::instance().chest;
    complete(chestBuy(chest, true, false));
    ASSERT_FALSE(player().refillable->hasFreeChests());
    EXPECT_FALSE(marker.value());

    turnTheDay(*this);
    EXPECT_TRUE(player().refillable->hasFreeChests());
    EXPECT_TRUE(marker.value()) << "the town's chest calls the player back";
    EXPECT_EQ(complete(chestBuy(chest, true, false))->rewardList().size(), 1u);
    EXPECT_FALSE(player().refillable->hasFreeChests());
    EXPECT_FALSE(marker.value());
    expectModelMatchesFreshLogin();
}

// The super prize hero comes whole; once the player has him, the window shows the rule's coins in his place,
// and they are what the chest then gives.
TEST_F(TownChest, TheSuperPrizeOfAnOwnerOfItsHeroIsTheCoinsThatTheWindowShows) {
    login();
    const int hero = DataStorage::rule().townChestRule->superPrizeId;
    const Json superPrize = sandbox::resource("hero", hero, 1);
    // With a single entry in the drop table, every one of the pack's ten openings draws the hero.
    const Json onlyTheSuperPrize = Json::array({Json::object({{"chance", 1}, {"reward", superPrize}})});
    server().content().addSplit(Json::object(
        {{"chest", Json::object({{"town", Json::object({{"dropTable", onlyTheSuperPrize}})}})}}));
    // The pack's exact price is granted first, so that the purchase does not hang on what a new
    // player owns.
    const Json price = DataStorage::chest().CHEST_TOWN->packCost.serialize();
    arrange([&](sandbox::Call& call) { sandbox::grant(call, price); });
    // If he had the hero already, the first opening would give coins too and the check of
    // `rewards[0]` would fail.
    ASSERT_EQ(player().heroes->getById(hero), nullptr);

    const Ref<CommandChestBuy> opened = complete(chestBuy(*DataStorage::chest().CHEST_TOWN, false, true));
    ASSERT_EQ(opened->rewardList().size(), 10u);
    EXPECT_EQ(opened->body()["rewards"][0].dump(), superPrize.dump());
    EXPECT_NE(player().heroes->getById(hero), nullptr);
    const Ref<InventoryItem> coins = DataStorage::rule().townChestRule->coinSuperPrize.outputDisplayFirst();
    // The first opening makes him the hero's owner within the same pack, so openings 1 to 9
    // already turn into coins.
    for (size_t opening = 1; opening < 10; ++opening)
        EXPECT_EQ(opened->body()["rewards"][opening].dump(),
                  sandbox::resource("coin", coins->id(), coins->amount()).dump());
    expectModelMatchesFreshLogin();
}

TEST_F(TownChest, APackTakesItsOwnPriceAndGivesEveryOpening) {
    login(Profile::Veteran);
    const ChestDescription& chest = *DataStorage::chest().CHEST_TOWN;
    const int gems = player().starmoney();

    EXPECT_EQ(complete(chestBuy(chest, false, true))->rewardList().size(), 10u);
    EXPECT_EQ(player().starmoney(), gems - chest.packCost.starmoney);
    expectModelMatchesFreshLogin();
}

// The discount is the percentage saved against `packAmount` single openings, as a whole number:
// 900 against 10 × 100 gives 10, and 1790 against 10 × 200 saves 10.5, which comes out as 11.
// Without a single price or with an amount of 0 there is nothing to compare with, and the result
// is empty rather than 0.
TEST_F(TownChest, ThePackDiscountCountsAgainstSingleOpeningsAndNeedsASinglePrice) {
    login();
    const struct {
        const char* chest;
        std::optional<int> discount;
    } cases[] = {
        {R"({"cost": {"starmoney": 100}, "packCost": {"starmoney": 900}, "packAmount": 10})", 10},
        {R"({"cost": {"starmoney": 200}, "packCost": {"starmoney": 1790}, "packAmount": 10})", 11},
        {R"({"cost": {}, "packCost": {"starmoney": 900}, "packAmount": 10})", std::nullopt},
        {R"({"cost": {"starmoney": 100}, "packCost": {"starmoney": 900}, "packAmount": 0})", std::nullopt},
    };
    for (const auto& [chest, discount] : cases)
        EXPECT_EQ(ChestDescription(Json::parse(chest)).packDiscount(), discount) << chest;
}

// The chest window's promotion is the daily quest of opening chests; a device without videos keeps it.
TEST_F(TownChest, ItsDailyQuestIsKeptOnADeviceWithoutVideos) {
    login();
    // The test means something only while videos are off, so it stops here if they are on.
    ASSERT_FALSE(core().offers->video->isEnabled());
    const int quest = DataStorage::rule().getValue("openHeroChest10QuestId").asInt();
    EXPECT_NE(player().questData->getQuest(quest), nullptr);
}

// An empty object still counts as a requirement, so hero 2 is unlockable; hero 1 has no such key
// and hero 3 has a plain 0, and both stay in the ordinary list.
TEST(TownChestRule, AnyRequirementMakesAHeroUnlockable) {
    const velmora::TownChestRule rule(
        Json::parse(R"({"chestHeroList": {"1": {}, "2": {"requirement": {}}, "3": {"requirement": 0}}})"));
    // The outer parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(rule.chestHeroList, (std::vector{1, 3}));
    EXPECT_EQ(rule.chestHeroUnlockableList, std::vector{2});
}

} // namespace

} // namespace velmora::test
