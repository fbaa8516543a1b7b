// The New Year adventure's tree as a player grows it in the running client, against the sandbox.

#include "base/scheduler.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_clips.h"
#include "features/adventures/ui/adventure_keys.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/description_popups.h"
#include "features/heroes/ui/reward_hero_popup.h"
#include "features/new_year/new_year_season.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_game_asset.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/offer_manager.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/tiles/item_tiles.h"
#include "sandbox/adventure.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

constexpr AdventureId NEW_YEAR = 2;
constexpr int STEPS = 8;
/// The reward of the tree's last step.
constexpr int LAST_STEPS_HERO = 50;

class NewYearTreeJourney : public GameTest {
protected:
    void SetUp() override {
        loginArranged(Profile::Veteran,
                      [](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    }

    AdventureModel& newYear() const { return *core().events->adventure->model->byId(NEW_YEAR); }
    AdventureGrowingItem& growing() const { return *newYear().growingItem(); }
    /// The soul stones of the last step's hero.
    int stones() const {
        return player().inventory->getFragmentCount(DataStorage::hero().getById(LAST_STEPS_HERO));
    }
    void setSnowflakes(int amount) {
        arrange([amount](sandbox::Call& call) {
            call.player.objectAt("inventory").objectAt("coin").set(SNOWFLAKE, amount);
        });
    }
    /// The window as the town's button opens it.
    void openTree() {
        GamePopupManager::closeAll();
        rest();
        tap("btn_adventure");
        waitUntil([] { return topWindowName() == "new_year_adventure"; });
        rest();
    }
    void grow() {
        tap("button_upgrade");
        waitUntil([] { return topWindowName() == "quest_completed"; });
        tap("button_ok");
        rest();
    }
    /// Every step, the last of which brings the hero.
    void growToTheEnd() {
        setSnowflakes(1000);
        openTree();
        for (int step = 0; step < STEPS; ++step)
            grow();
    }
};

// The reward of a step opens over the tree, and stands on the square at night as the town's windows stand on
// the town.
TEST_F(NewYearTreeJourney, AStepsRewardStandsOnTheSquareAndNotOnTheTown) {
    openTree();
    tap("button_upgrade");
    waitUntil([] { return topWindowName() == "quest_completed"; });
    EXPECT_TRUE(showsTexture(adventureAsset(*newYear().desc)->getTexture("adventure_back_picture")));
    EXPECT_FALSE(showsTexture(popupTheme().getTexture("city_bg")));
    tap("button_ok");
    rest();
    GamePopupManager::closeAll();
    rest();
    EXPECT_FALSE(showsTexture(adventureAsset(*newYear().desc)->getTexture("adventure_back_picture")));
}

TEST_F(NewYearTreeJourney, GrowPaysTheStepAndTheTreeRisesAStageForEachVisibleStep) {
    openTree();
    EXPECT_FALSE(isShown("level_counter")) << "nothing grown yet";
    EXPECT_EQ(text("button_upgrade/tf_item_cost"), "10");
    const int before = snowflakes();

    grow();
    EXPECT_EQ(snowflakes(), before - 10) << "the first step's price";
    EXPECT_EQ(growing().completed(), 1);
    EXPECT_EQ(text("level_counter/tf_header"), "1");
    EXPECT_EQ(growing().keyActionsCompleted(), 1) << "the first step is a visible one";
    EXPECT_TRUE(isShown("tree2_animation_idle")) << "the tree's second stage";

    grow();
    EXPECT_EQ(text("level_counter/tf_header"), "2") << "a hidden step counts";
    EXPECT_TRUE(isShown("tree2_animation_idle")) << "but does not raise the tree";
    expectModelMatchesFreshLogin();
}

TEST_F(NewYearTreeJourney, GrowWithTooFewSnowflakesOpensTheirWindowAndSendsNothing) {
    setSnowflakes(5);
    openTree();
    const size_t farms = network().calls("questFarm").size();
    tap("button_upgrade");
    waitUntil([] { return topWindowName() == "adventure_coin"; });
    EXPECT_EQ(network().calls("questFarm").size(), farms);
    EXPECT_EQ(growing().completed(), 0);
    tap("button_map");
    // The square, where the cart sells more.
    waitUntil([] { return topWindowName() == "adventure_map"; });
    expectModelMatchesFreshLogin();
}

TEST_F(NewYearTreeJourney, AfterTheLastStepGrowHidesAndTheHeroIsThePlayers) {
    arrange([](sandbox::Call& call) { call.player.objectAt("heroes").remove(toText(LAST_STEPS_HERO)); });
    growToTheEnd();
    const auto* greeting = topWindow<RewardHeroPopup>();
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->heroDesc()->id, LAST_STEPS_HERO);
    pressBack();
    rest();
    EXPECT_FALSE(isShown("button_upgrade"));
    EXPECT_TRUE(isShown("tree6_animation_idle"));
    EXPECT_TRUE(player().heroes->getById(LAST_STEPS_HERO));
    expectModelMatchesFreshLogin();
}

// As from a pack: the snowflakes of the last step are not spent for nothing.
TEST_F(NewYearTreeJourney, ThePlayerWhoHasTheLastStepsHeroGetsHisSoulStones) {
    ASSERT_TRUE(player().heroes->getById(LAST_STEPS_HERO));
    const int before = stones();
    growToTheEnd();
    EXPECT_EQ(stones(), before + 30);
    expectModelMatchesFreshLogin();
}

// The last step's window shows what the player who has its hero is paid: his stones, and not his portrait.
TEST_F(NewYearTreeJourney, TheLastStepsWindowShowsTheStonesOfAHeroAlreadyOwned) {
    ASSERT_TRUE(player().heroes->getById(LAST_STEPS_HERO));
    setSnowflakes(1000);
    openTree();
    for (int step = 1; step < STEPS; ++step)
        grow();
    tap("button_upgrade");
    waitUntil([] { return topWindowName() == "quest_completed"; });
    const UnitDescription* hero = DataStorage::hero().getById(LAST_STEPS_HERO);
    std::vector<std::pair<bool, int>> heroCells;
    for (const char* cell : {"list_item_1", "list_item_2", "list_item_3"})
        if (const InventoryItem* item = isShown(cell) ? bound<InventoryItemRenderer>(cell).item() : nullptr;
            item && item->item() == hero)
            heroCells.emplace_back(item->isFragment(), item->amount());
    EXPECT_EQ(heroCells, (std::vector<std::pair<bool, int>>{{true, 30}}));
}

TEST_F(NewYearTreeJourney, ARefusedGrowTakesTheNextTap) {
    openTree();
    core().commandManager->registerErrorExecutor("Busy", {this, [] {}});
    network().fail("questFarm", "Busy");
    tap("button_upgrade");
    settle();
    takeErrors();
    EXPECT_EQ(topWindowName(), "new_year_adventure");
    EXPECT_EQ(growing().completed(), 0);
    grow();
    EXPECT_EQ(growing().completed(), 1);
    expectModelMatchesFreshLogin();
}

TEST_F(NewYearTreeJourney, TheHeroButtonPresentsTheLastStepsHero) {
    openTree();
    tap("button_rules");
    waitUntil([] { return topWindow<HeroPresentationPopup>() != nullptr; });
}

// Without a clan the clan gift leads to the clans, where one is found or made.
TEST_F(NewYearTreeJourney, WithoutAClanTheClanGiftLeadsToTheClans) {
    complete(core().commandManager->clan->clanDisband());
    ASSERT_FALSE(player().clan->clan());
    openTree();
    tap("button_guild");
    rest();
    if (topWindowName().starts_with("guild_war_presentation"))
        tap("button_ok");
    EXPECT_EQ(topWindowName(), "clan_search_popup");
}

// The window closes when the tree stops growing and the fair opens, not before.
TEST_F(NewYearTreeJourney, TheWindowClosesWhenTheFairsPhaseBegins) {
    arrange([](sandbox::Call& call) {
        call.player.objectAt("adventure").set("cycleStart", call.now - 5 * 24 * 3600 + 120);
    });
    openTree();
    Scheduler::instance().skip(60'000);
    rest();
    EXPECT_EQ(topWindowName(), "new_year_adventure") << "the tree still grows";
    Scheduler::instance().skip(61'000);
    settle();
    EXPECT_NE(topWindowName(), "new_year_adventure");
}

} // namespace
} // namespace velmora::test
