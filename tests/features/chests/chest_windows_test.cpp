#include "display/stage.h"
#include "features/chests/model/town_chest.h"
#include "features/chests/ui/chest_popup_mediator.h"
#include "features/chests/ui/loot_box_choice_popup.h"
#include "features/gear/model/gear_description.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/data/reward.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/theme/theme.h"
#include "sandbox/economy.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {

namespace {

/// The sample box whose player takes one of three drops, the first five fragments of gear 25.
constexpr int SMITHS_COFFER = 15;

using TownChestWindows = GameTest;

TEST_F(TownChestWindows, TheFreeOpeningThenOneMoreAtTheShownPrice) {
    login();
    tap("button_chest");
    ASSERT_TRUE(isShown("free_button_single"));
    EXPECT_FALSE(isShown("cost_button_single"));

    tap("free_button_single");
    EXPECT_EQ(topWindowName(), "chest_reward");
    const ChestDescription& chest = *DataStorage::chest().CHEST_TOWN;
    EXPECT_EQ(text("cost_button_more/tf_item_cost"), toText(chest.cost.starmoney));
    tap("button_ok");

    EXPECT_FALSE(isShown("free_button_single"));
    EXPECT_TRUE(isShown("cost_button_single"));
    EXPECT_TRUE(showsText("Free in"));
    expectModelMatchesFreshLogin();
}

// The window offers a free opening that the server no longer has, as when the client's clock brings it back a
// moment before the server's day turns: a click on it tells the player, costs nothing, and the window offers
// the paid opening in its place.
TEST_F(TownChestWindows, AFreeOpeningThatTheServerNoLongerHasIsToldOfAndTheWindowSellsTheNext) {
    login();
    tap("button_chest");
    ASSERT_TRUE(isShown("free_button_single"));
    onServer([](sandbox::Call& call) {
        sandbox::Refillable openings(call, DataStorage::chest().CHEST_TOWN->freeRefill);
        openings.spend(1);
        openings.countPurchase();
    });
    const int gems = player().starmoney();
    tap("free_button_single");
    EXPECT_TRUE(showsText("There are no free openings of this chest left today. Nothing was spent."));
    EXPECT_TRUE(takeErrors().empty()) << "no error screen";
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "chest");
    EXPECT_FALSE(isShown("free_button_single"));
    EXPECT_TRUE(isShown("cost_button_single"));
    EXPECT_EQ(player().starmoney(), gems);
    expectModelMatchesFreshLogin();
}

// The countdown ends with the day at the latest, and the open window then offers the free opening again.
TEST_F(TownChestWindows, TheCountdownEndsWithTheDayAndTheFreeOpeningComesBackInTheOpenWindow) {
    login();
    tap("button_chest");
    tap("free_button_single");
    tap("button_ok");
    ASSERT_TRUE(showsText("Free in"));

    turnTheDay(*this);
    EXPECT_EQ(topWindowName(), "chest");
    EXPECT_TRUE(isShown("free_button_single"));
    EXPECT_FALSE(isShown("cost_button_single"));
    tap("free_button_single");
    EXPECT_EQ(network().calls("chestBuy").size(), 2u);
    EXPECT_FALSE(player().refillable->hasFreeChests());
    expectModelMatchesFreshLogin();
}

// Once the super prize hero is the player's, the window shows the coins in his place, and they are what a
// drop of him then pays.
TEST_F(TownChestWindows, TheSuperPrizeOnceReceivedGivesWayToTheCoinsThatAreThenPaid) {
    login();
    const int hero = DataStorage::rule().townChestRule->superPrizeId;
    const Json superPrize = Json::object({{"hero", Json::object({{toText(hero), 1}})}});
    server().content().addSplit(Json::parse(
        concat(R"({"chest": {"town": {"dropTable": [{"chance": 1, "reward": )", superPrize.dump(), "}]}}}")));
    const Json price = DataStorage::chest().CHEST_TOWN->cost.serialize();
    arrange([&](sandbox::Call& call) { sandbox::grant(call, price); });
    tap("button_chest");
    ASSERT_FALSE(isShown("coin_super_prize"));

    tap("free_button_single");
    while (topWindowName() != "chest")
        tap(topWindowName() == "chest_reward" ? "button_ok" : "button_close");
    EXPECT_TRUE(isShown("coin_super_prize"));
    EXPECT_EQ(text("coin_super_prize/tf_1"), "Super prize!");
    const Ref<InventoryItem> coins = DataStorage::rule().townChestRule->coinSuperPrize.outputDisplayFirst();
    const int held = player().inventory->getItemCount(coins->item());

    tap("cost_button_single");
    EXPECT_EQ(topWindowName(), "chest_reward");
    EXPECT_EQ(player().inventory->getItemCount(coins->item()), held + coins->amount());
    expectModelMatchesFreshLogin();
}

// During the veteran's pack sale the pack's price is the sale's.
TEST_F(TownChestWindows, APriceBeyondThePlayersGemsTakesTheWarningColourUntilHeHasThem) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { call.player.set("starMoney", 1); });
    const auto dear = [](const std::string& price) {
        return bound<ClipLabel>(price).textColor() == VelmoraAssetFontColors::TOO_DEAR;
    };
    tap("button_chest");
    ASSERT_TRUE(isShown("cost_button_pack/tf_new_cost"));
    EXPECT_TRUE(dear("cost_button_pack/tf_new_cost"));
    tap("free_button_single");
    EXPECT_TRUE(dear("cost_button_more/tf_item_cost"));

    player().takeReward(RewardData(Json::parse(R"({"starmoney": 100000})")));
    EXPECT_FALSE(dear("cost_button_more/tf_item_cost"));
    tap("button_ok");
    EXPECT_FALSE(dear("cost_button_single/tf_item_cost"));
    EXPECT_FALSE(dear("cost_button_pack/tf_new_cost"));
}

// The chests' full-screen windows lay themselves out again for a window of another shape: their bands span
// it, their backdrops cover it both ways.
// Each window's backdrop covers the screen at every shape, so what lies beneath it is not drawn.
TEST_F(TownChestWindows, AResizeKeepsTheBandsAcrossTheScreenAndTheCloseButtonInItsCorner) {
    login(Profile::Veteran);
    const struct {
        const char* name;
        std::function<void()> open;
        std::vector<const char*> spanning;
        std::vector<const char*> covering = {};
    } windows[] = {
        {"town chest", [this] { tap("button_chest"); }, {"blindSideTop"}, {"backdrop"}},
        {"artifact chest",
         [] { gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST); },
         {"chest_bg"}},
        {"summoning circle",
         [this] {
             tap("btn_clan");
             tap("button_summoncircle");
         },
         {"bg_image", "line_bottom"}},
    };
    for (const auto& [name, open, spanning, covering] : windows) {
        resizeScreen(1136, 640);
        open();
        rest();
        const std::string window = topWindowName();
        for (const auto [width, height] : {std::pair{2560, 1080}, std::pair{1024, 768}}) {
            SCOPED_TRACE(concat(name, " at ", width, "x", height));
            resizeScreen(width, height);
            const double screen = stage().stageWidth();
            for (const char* band : spanning)
                expectAcrossTheScreen(band);
            for (const char* backdrop : covering) {
                const Rect bounds = element(backdrop).getBounds(nullptr);
                EXPECT_TRUE(bounds.x <= 1 && bounds.y <= 1 && bounds.right() >= screen - 1 &&
                            bounds.bottom() >= stage().stageHeight() - 1)
                    << backdrop << " " << bounds.x << "," << bounds.y << " " << bounds.width << "x"
                    << bounds.height;
            }
            EXPECT_TRUE(GamePopupManager::getTopPopup()->hidesStage());
            const Rect close = element("button_close").getBounds(nullptr);
            EXPECT_GT(close.right(), screen - 100);
            EXPECT_LE(close.right(), screen);
        }
        tap("button_close");
        EXPECT_NE(topWindowName(), window) << name;
        GamePopupManager::closeAll();
        rest();
    }
}

// The chest's name and what an opening gave stand on their ribbons over the middle of the window, though the
// title's ribbon is drawn wider than the name needs.
TEST_F(TownChestWindows, TheRibbonsStandOverTheMiddleOfTheWindow) {
    const auto middleOfWidest = [](DisplayObject& root) {
        Rect widest;
        for (DisplayObject* part : shownObjects(root)) {
            const Rect bounds = part->getBounds(nullptr);
            if (!dynamic_cast<LayoutGroup*>(part) && bounds.width > widest.width)
                widest = bounds;
        }
        return widest.x + widest.width / 2;
    };
    login();
    tap("button_chest");
    const double middle = stage().stageWidth() / 2;
    EXPECT_NEAR(middleOfWidest(element("header_layout_container")), middle, 1) << "the title";
    tap("free_button_single");
    EXPECT_NEAR(middleOfWidest(element("placeholder_ribbon")), middle, 1) << "what the opening gave";
}

TEST_F(TownChestWindows, OpenMoreBuysASingleOpeningAtItsOwnPrice) {
    login(Profile::Veteran);
    tap("button_chest");
    tap("free_button_single");
    const int gems = player().starmoney();
    tap("cost_button_more");

    EXPECT_EQ(topWindowName(), "chest_reward");
    EXPECT_EQ(player().starmoney(), gems - DataStorage::chest().CHEST_TOWN->cost.starmoney);
    EXPECT_EQ(network().calls("chestBuy").size(), 2u);
    expectModelMatchesFreshLogin();
}

// On a slow link the back key pressed under the spinner waits with the opening: the gems are spent either
// way, and the player sees what they bought.
TEST_F(TownChestWindows, TheBackKeyUnderTheSpinnerLeavesThePaidOpeningToShowItsRewards) {
    login(Profile::Veteran);
    tap("button_chest");
    network().inject("chestBuy", Fault::Delay);
    StageDriver::tap(&element("cost_button_pack"));
    wait(1000);
    pressKey(Key::Back);
    rest();

    EXPECT_EQ(topWindowName(), "chest_reward");
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "chest");
    expectModelMatchesFreshLogin();
}

TEST_F(TownChestWindows, APackShowsTenRewardsAndANewHeroWaitsForThem) {
    login(Profile::Veteran);
    tap("button_chest");
    tap("cost_button_pack");

    EXPECT_EQ(topWindowName(), "chest_reward");
    int shown = 0;
    for (int cell = 0; cell < 10; ++cell)
        shown += isShown(concat("reward_item$", cell, "/item_icon"));
    EXPECT_EQ(shown, 10);
    tap("button_ok");
    EXPECT_NE(topWindowName(), "chest_reward");
    expectModelMatchesFreshLogin();
}

// A game that stutters lets two taps land in one frame, before the first opening has left or locked the
// screen: the free opening and the pack are each opened and paid once, with no error.
TEST_F(TownChestWindows, AnOpeningTappedTwiceInOneFrameIsOpenedAndPaidOnce) {
    login(Profile::Veteran);
    tap("button_chest");
    size_t calls = 0;
    for (const char* button : {"free_button_single", "cost_button_pack"}) {
        SCOPED_TRACE(button);
        const int starmoney = player().starmoney();
        tapTwiceInOneFrame(button);
        EXPECT_EQ(network().calls("chestBuy").size(), ++calls);
        EXPECT_EQ(topWindowName(), "chest_reward");
        if (std::string_view(button) == "cost_button_pack")
            EXPECT_EQ(player().starmoney(), starmoney - DataStorage::chest().CHEST_TOWN->packCost.starmoney);
        tap("button_ok");
    }
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

// An opening whose window is closed before it leaves is opened all the same, and with no reward window to
// follow, the hero windows that it held are let out, where they stayed held until some later window let them
// go.
TEST_F(TownChestWindows, AnOpeningWhoseWindowClosesBeforeItLeavesHoldsNoHeroWindowBack) {
    login(Profile::Veteran);
    tap("button_chest");
    tapAndCloseInOneFrame("free_button_single");
    EXPECT_EQ(network().calls("chestBuy").size(), 1u);
    EXPECT_FALSE(topWindow());
    EXPECT_TRUE(takeErrors().empty());

    player().takeReward(RewardData(Json::parse(R"({"heroCard": {"1": 7}})")));
    rest();
    EXPECT_EQ(topWindowName(), "RewardHeroPopup");
}

TEST_F(TownChestWindows, TheHeroListPutsTheUniqueHeroFirst) {
    login();
    tap("button_chest");
    tap("button_hero_list");
    EXPECT_EQ(text("tf_mark"), "Unique");
}

// A hero that the chest shows, in the window or in its list, opens the hero's window, or its description for
// a hero whom the player has yet to get.
TEST_F(TownChestWindows, ATappedHeroOpensItsWindowOrDescription) {
    login(Profile::Veteran);
    tap("button_chest");
    tap("hero_list$0");
    EXPECT_EQ(topWindowName(), "hero");
    pressBack();
    ASSERT_EQ(topWindowName(), "chest");

    tap("button_hero_list");
    ASSERT_EQ(text("tf_mark"), "Unique");
    tap("portrait");
    EXPECT_EQ(topWindowName(), "HeroDescriptionPopUp");
}

TEST_F(TownChestWindows, ABoxOfChoiceOpensWithTheDropThePlayerTakes) {
    login(Profile::Veteran);
    const ConsumableDescription* coffer = DataStorage::consumable().getById(SMITHS_COFFER);
    const InventoryItemDescription* gear = DataStorage::gear().getById(25);
    const int coffers = player().inventory->getItemCount(coffer);
    const int fragments = player().inventory->getFragmentCount(gear);
    openLootBoxChoice(*coffer, {});
    ASSERT_EQ(topWindowName(), "loot_box_choice");
    EXPECT_TRUE(showsText(InventoryFragmentItem(gear, 5).name())) << "a choice names what it gives";

    tap("button_pick");
    EXPECT_EQ(network().calls("consumableUseLootBox").back()["playerRewardChoiceIndex"].asInt(), 0);
    EXPECT_NE(topWindowName(), "loot_box_choice");
    EXPECT_EQ(player().inventory->getItemCount(coffer), coffers - 1);
    EXPECT_EQ(player().inventory->getFragmentCount(gear), fragments + 5);
    expectModelMatchesFreshLogin();
}

// Three choices fit, so no bar shows: they take its column and stand in the middle of the list's frame.
TEST_F(TownChestWindows, ABoxOfChoiceThatFitsStandsInTheMiddleOfItsList) {
    login(Profile::Veteran);
    openLootBoxChoice(*DataStorage::consumable().getById(SMITHS_COFFER), {});
    ASSERT_EQ(topWindowName(), "loot_box_choice");
    EXPECT_FALSE(isShown("scroll_slider_container")) << "nothing scrolls";
    const Rect list = element("list_backdrop").getBounds(&stage());
    int choices = 0;
    for (DisplayObject* pick : shownObjects(element("list")))
        if (pick->name() == "button_pick") {
            const Rect choice = pick->parent()->getBounds(&stage());
            EXPECT_NEAR(choice.x - list.x, list.right() - choice.right(), 3);
            ++choices;
        }
    EXPECT_EQ(choices, 3);
}

// Two taps that land in one frame, before the opening has left and locked the screen, open the one box that
// the window chose for, where they opened two.
TEST_F(TownChestWindows, AChoiceTappedTwiceInOneFrameOpensOneBox) {
    login(Profile::Veteran);
    const ConsumableDescription* coffer = DataStorage::consumable().getById(SMITHS_COFFER);
    const InventoryItemDescription* gear = DataStorage::gear().getById(25);
    const int coffers = player().inventory->getItemCount(coffer);
    ASSERT_GE(coffers, 2);
    const int fragments = player().inventory->getFragmentCount(gear);
    openLootBoxChoice(*coffer, {});
    ASSERT_EQ(topWindowName(), "loot_box_choice");
    tapTwiceInOneFrame("button_pick");
    EXPECT_EQ(network().calls("consumableUseLootBox").size(), 1u);
    EXPECT_EQ(player().inventory->getItemCount(coffer), coffers - 1);
    EXPECT_EQ(player().inventory->getFragmentCount(gear), fragments + 5);
    expectModelMatchesFreshLogin();
}

} // namespace

} // namespace velmora::test
