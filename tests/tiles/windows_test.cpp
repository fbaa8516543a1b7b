/*
 * Drives the game's reward, quest, item, profile and shortage windows the way a player would,
 * against a sandbox server. Apart from the plain check of how an amount is split, the tests log in
 * first, open a window by popup, mediator or navigator, tap elements by name and then compare what
 * is drawn with the player's model. Most reward tests turn on two shared things: the counters of
 * the resource panels, which stay locked while icons fly, and the animations layer, whose number
 * of children tells whether icons are still in the air. Because of that, the order of waits and
 * taps matters as much as the checks themselves.
 */
#include "base/translate.h"
#include "controls/scroll_bar.h"
#include "display/image.h"
#include "display/stage.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/item_tooltip_texts.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/inventory/ui/item_info_popup.h"
#include "features/inventory/ui/multi_reward_popup.h"
#include "features/profile/ui/nickname_popup.h"
#include "features/quests/ui/quest_list_popup.h"
#include "features/quests/ui/reward_popup.h"
#include "features/quests/ui/special_quest_event_popup.h"
#include "features/shops/model/shop_manager.h"
#include "features/shops/model/shop_service.h"
#include "game/core/resource_manager.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/profile_storages.h"
#include "game/ui/game.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/item_tiles.h"
#include "sandbox/call.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "support/client/player_driver.h"

#include <numeric>

namespace velmora::test {
namespace {

using RewardWindow = GameTest;
using ItemWindow = GameTest;
using ProfileWindows = GameTest;
using Shortage = GameTest;

// Fetches the panel anew on each call, so a test sees the panel of the moment and not one kept
// from an earlier window.
PopupResourceList& panels() {
    return *GamePopupManager::instance().resourcePanel().panel();
}

// Lets a test decide what the server answers when a quest is handed in, so that the reward can
// differ from what the quest's row shows.
class QuestWindow : public GameTest {
protected:
    /// The sandbox grants this reward for any quest, whatever the quest's own.
    void answerQuestFarmWith(const Json& reward) {
        // The handler runs only when a quest is finished, long after this method has returned, so
        // it captures the reward by value. It must be registered before the tap that sends the
        // request.
        server().registry().on("questFarm", [reward](sandbox::Call& call) {
            const int id = call.intArg("questId");
            // The sandbox player has to end up as after a real hand-in: the quest leaves the open
            // ones, is marked done, and the reward is booked on the same player that the answer
            // tells the client about.
            call.player.objectAt("quests").remove(id);
            call.player.objectAt("questsDone").set(id, true);
            sandbox::grant(call, reward);
            return reward.clone();
        });
    }
};

// The pairs probe the edges of the split. An amount of 45 still gives 45 shares of one, 46 already
// drops to 23, and 1000 gives 27, which does not divide evenly, so the shares must differ in size
// and still add up to exactly 1000. Zero gives an empty list, whose sum is 0.
TEST(RewardFlight, AnAmountIsSplitIntoAFewDozenShares) {
    for (const auto& [amount, icons] : {std::pair{0, 0}, {1, 1}, {45, 45}, {46, 23}, {100, 25}, {1000, 27}}) {
        const std::vector<int> shares = RewardAnimations::splitAmount(amount);
        EXPECT_EQ(std::ssize(shares), icons) << amount;
        EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), amount);
    }
}

// The model is paid before the window opens: three rewards of 30 merge into 90 coins. The window
// then only plays the arrival, holding its counter back until the icons land.
TEST_F(RewardWindow, RowsComeOneByOneAndTheCounterRisesAsTheirIconsLand) {
    login();
    const CoinDescription* coin = DataStorage::coin().getByIdent("arena");
    RewardData reward;
    reward.addInventoryItem(coin, 30);
    const std::vector rewards(3, reward);
    player().takeReward(RewardData::merge(rewards));
    const auto counter = [&] { return panels().getPanels().at(coin)->tf_value->text(); };

    openPopup<MultiRewardGroupedPopup>({}, make<RewardValueObjectList>(rewards));
    waitUntil([] { return isShown("button_farm"); });
    // The player already owns 90 coins here; a counter that showed them at once would leave the
    // flight nothing to count up.
    EXPECT_EQ(counter(), "0");
    EXPECT_EQ(text("button_farm"), "Show all");
    EXPECT_FALSE(showsText("Reward 2"));
    // Long enough for the second row to appear by itself, so that the tap below has only the third
    // one left to hurry along.
    wait(1100);
    EXPECT_TRUE(showsText("Reward 2"));
    // While rows are outstanding the button reveals them; the same button closes the window once
    // they are all out, as the last tap shows.
    tap("button_farm");
    EXPECT_TRUE(showsText("Reward 3"));
    waitUntil([&] { return counter() == "90"; }, 4000);
    // The landed icons must also be gone from the layer, or they would stay drawn over the screen.
    EXPECT_EQ(Game::instance().resourcePanelsLayer->animationsLayer()->numChildren(), 0);
    tap("button_farm");
    EXPECT_FALSE(topWindow());
}

// Each run under its number, the raid's own extra reward under a glow, and every row's items fly.
TEST_F(RewardWindow, ARaidDrawsItsRunsUnderTheirNumbersAndLightsItsBonus) {
    login();
    const CoinDescription* coin = DataStorage::coin().getByIdent("arena");
    RewardData reward;
    reward.addInventoryItem(coin, 30);
    const std::vector runs(2, reward);
    // Two runs and the bonus make three equal rewards, 3 x 30 = 90, which is the figure the
    // counter has to reach at the end.
    player().takeReward(RewardData::merge({reward, reward, reward}));
    openPopup<MultiRewardGroupedPopup>({}, make<RaidRewardValueObjectList>(runs, reward));
    // Reveals the remaining rows at once, so the checks below need no wait between rows.
    tap("button_farm");
    // A bare name finds the first match and "#1" the second. A third number must not exist, since
    // the third row is the bonus and carries none.
    EXPECT_EQ(text("tf_number"), "1");
    EXPECT_EQ(text("tf_number#1"), "2");
    EXPECT_FALSE(isShown("tf_number#2"));
    EXPECT_TRUE(isShown("bonus_icon"));
    EXPECT_TRUE(isShown("bonus_glow"));
    EXPECT_FALSE(isShown("bonus_glow#1"));
    EXPECT_TRUE(showsText("Raid bonus"));
    waitUntil([&] { return panels().getPanels().at(coin)->tf_value->text() == "90"; }, 4000);
}

// An elite mission's run brings five kinds of reward, and its row shows them all without a scroll.
TEST_F(RewardWindow, ARaidRowShowsTheFiveRewardsOfAnEliteRunWhole) {
    login();
    // Gold, experience, two different gear items and one hero's fragments make the five entries
    // expected in the list.
    const RewardData run(Json::parse(R"({"gold": 2980, "experience": 12, "gear": {"20": 1, "23": 1},
        "fragmentHero": {"11": 5}})"));
    player().takeReward(run);
    // The bonus is an empty reward; its row is still drawn, which is why the wait on its icon
    // works.
    openPopup<MultiRewardGroupedPopup>({}, make<RaidRewardValueObjectList>(std::vector{run}, RewardData()));
    waitUntil([] { return isShown("bonus_icon"); });
    const auto* items = dynamic_cast<const RewardList*>(&element("layout_item_list"));
    // Both assertions stop the test before a null pointer is used: the cast gives null if the
    // element is of another type.
    ASSERT_NE(items, nullptr);
    ASSERT_NE(items->dataProvider(), nullptr);
    EXPECT_EQ(items->dataProvider()->length(), 5);
    // A scroll range of 0 means that the content is no wider than the list, so none of the five is
    // cut off.
    EXPECT_EQ(items->maxHorizontalScrollPosition(), 0);
}

// A raid that brought no bonus says so, and lights nothing.
TEST_F(RewardWindow, ARaidWithoutABonusLightsNoGlow) {
    login();
    RewardData run;
    run.addInventoryItem(DataStorage::coin().getByIdent("arena"), 30);
    player().takeReward(run);
    openPopup<MultiRewardGroupedPopup>({}, make<RaidRewardValueObjectList>(std::vector{run}, RewardData()));
    // The bonus row's icon appears with or without a bonus. Waiting for it makes sure that the row
    // is there, otherwise the missing glow would prove nothing.
    waitUntil([] { return isShown("bonus_icon"); });
    EXPECT_TRUE(showsText("Nothing this time"));
    EXPECT_FALSE(isShown("bonus_glow"));
}

TEST_F(RewardWindow, AFewRowsLeaveNoRoomForMoreAndManyScrollInTheFullWindow) {
    login();
    const RewardData reward(Json::parse(R"({"gold": 10})"));
    // The frame's height, and how far the button stands below the list's foot.
    const auto measure = [&](int rows) {
        // Builds a window with the given number of identical rows, so that the row count is the
        // only thing that differs between measurements.
        openPopup<MultiRewardGroupedPopup>({}, make<RewardValueObjectList>(std::vector(rows, reward)));
        waitUntil([] { return isShown("button_farm"); });
        rest();
        const DisplayObject& frame = *find("dialog_frame");
        // Both bounds are taken in the frame's own coordinates, so the gap does not depend on
        // where the window stands on the stage. The values are copied into the pair before the
        // window closes.
        const std::pair size{frame.height(), find("button_farm")->getBounds(&frame).y -
                                                 find("rows")->getBounds(&frame).bottom()};
        // The next measurement looks its elements up by name again, so this window has to be gone
        // before another with the same names opens.
        GamePopupManager::closeAll();
        rest();
        return size;
    };
    const auto [one, oneGap] = measure(1);
    const auto [two, twoGap] = measure(2);
    const auto [many, manyGap] = measure(8);
    const auto [more, moreGap] = measure(9);
    // With one and two rows the frame still grows with its content. Eight and nine rows must give
    // the same height, as by then the window is full and the list scrolls instead.
    EXPECT_GT(two, one);
    // The full window holds only whole rows: as many as two of them, or more.
    EXPECT_GE(many, two - 0.01);
    EXPECT_NEAR(more, many, 0.01);
    // Whatever the height, the button keeps the same distance from the list; the small tolerance
    // allows for rounding in the layout.
    for (const double gap : {oneGap, twoGap, moreGap})
        EXPECT_NEAR(gap, manyGap, 0.01);
}

// Scrolled to its last row, the list began with the foot of a row cut off under the title.
TEST_F(RewardWindow, ManyRowsScrolledToTheLastBeginWithAWholeRowInEitherShape) {
    login();
    const RewardData reward(Json::parse(R"({"gold": 10})"));
    // Both screens are 1136 wide, one about 1.78 times as wide as high and the other 1.33, so the
    // list gets a different height to fill in each.
    for (auto [width, height] : {std::pair{1136, 640}, {1136, 852}}) {
        resizeScreen(width, height);
        openPopup<MultiRewardGroupedPopup>({}, make<RewardValueObjectList>(std::vector(6, reward)));
        waitUntil([] { return isShown("button_farm"); });
        // Brings out the remaining rows, which sends the list to its end; the wait lets that
        // scrolling come to rest before positions are read.
        tap("button_farm");
        wait(1500);
        // The list and its rows are measured in stage coordinates, so they can be compared
        // directly.
        const Rect area = element("rows").getBounds(&stage());
        int whole = 0;
        for (const DisplayObject* caption : shownObjects(element("rows"))) {
            // The caption serves as the mark of a row, its parent being the row itself; other
            // objects in the list are passed over.
            if (caption->name() != "tf_caption")
                continue;
            const Rect row = caption->parent()->getBounds(&stage());
            // A row has to lie wholly within the list or wholly beyond it, give or take one unit.
            // In a list from 100 to 400, a row from 60 to 140 is neither: it starts above 99, and
            // its foot at 140 is not above 101, so it counts as cut.
            const bool inside = row.y > area.y - 1 && row.bottom() < area.bottom() + 1;
            const bool outside = row.bottom() < area.y + 1 || row.y > area.bottom() - 1;
            EXPECT_TRUE(inside || outside)
                << "a row from " << row.y << " to " << row.bottom() << " in a list from " << area.y << " to "
                << area.bottom() << ", " << width << "x" << height;
            whole += inside;
        }
        // Without this the loop could pass with no row in view at all.
        EXPECT_GE(whole, 2) << width << "x" << height;
        GamePopupManager::closeAll();
        rest();
    }
}

// An item window is opened first so that something lies beneath the reward window when it closes.
// The reward is only shown, not given to the player, because just the icons and the panels matter
// here.
TEST_F(RewardWindow, ClosingInMidFlightLeavesTheWindowBelowItsPanels) {
    login();
    PopupList::instance().popup_item_info(DataStorage::gear().getById(1));
    rest();
    const RewardData reward(Json::parse(R"({"gold": 500, "gear": {"2": 3}})"));
    openPopup<MultiRewardGroupedPopup>({}, make<RewardValueObjectList>(std::vector{reward}));
    const Sprite& icons = *Game::instance().resourcePanelsLayer->animationsLayer();
    // Closing must happen with icons in the air, so the test waits until the first one exists
    // before going back.
    waitUntil([&] { return icons.numChildren() > 0; }, 3000);
    pressBack();
    // Checked with no wait in between: closing has to clear the layer at once instead of letting
    // the icons finish their flight.
    EXPECT_EQ(icons.numChildren(), 0);
    // The panel must again be the one that belongs to the item window, which counts gold.
    EXPECT_TRUE(panels().getPanelItemByDesc(DataStorage::pseudo().COIN));
}

// What no window's panel counts lands on a side panel: the player's portrait takes experience and avatars,
// the other everything else. An entry that the flight added leaves half a second after its last icon lands,
// unless another flight comes for it; one that was there before stays.
TEST_F(RewardWindow, SidePanelsTakeWhatTheWindowDoesNotCountAndLetGoOfWhatTheFlightAdded) {
    login();
    const ResourcePanelsLayer& layer = *Game::instance().resourcePanelsLayer;
    const PlayerAvatarDescription* avatar = DataStorage::playerAvatar().getById(5);
    const InventoryItemDescription* gear = DataStorage::gear().getById(2);
    // Asks the layer which side panel takes an item. Avatar, experience and VIP have to lead to
    // the same panel, gear to a different one.
    IResourcePanel* portrait = layer.getPanelByItem(avatar);
    ASSERT_TRUE(portrait);
    EXPECT_EQ(layer.getPanelByItem(DataStorage::pseudo().XP), portrait);
    EXPECT_EQ(layer.getPanelByItem(DataStorage::pseudo().VIP), portrait);
    IResourcePanel* side = layer.getPanelByItem(gear);
    ASSERT_TRUE(side);
    EXPECT_NE(side, portrait);
    side->addPanelItem(DataStorage::gear().getById(1));

    RewardData reward(Json::parse(R"({"avatar": {"5": 1}})"));
    reward.addInventoryItem(gear, 3);
    player().takeReward(reward);
    const auto animations = make<RewardAnimations>();
    // The same reward is locked twice on purpose, as happens when two callers announce it; the
    // second call must not double the flight.
    animations->showAndLockPanels(reward);
    animations->showAndLockPanels(reward);
    const Sprite& icons = *layer.animationsLayer();
    Quad* source = stage().add<Quad>(50, 50);
    // Each displayed item starts its own flight from the quad, which merely gives the icons a
    // place to set out from.
    for (const Ref<InventoryItem>& item : reward.outputDisplay())
        animations->animItem(*source, *item, reward);
    wait(100);
    // One icon for the single avatar and three for the three pieces of gear make four.
    EXPECT_EQ(icons.numChildren(), 4) << "a reward locked twice flies once";

    wait(1200);
    // The icons have landed but the avatar's entry is still within its half second, so it must be
    // present and already unlocked.
    EXPECT_EQ(icons.numChildren(), 0);
    ASSERT_TRUE(portrait->getPanelItemByDesc(avatar));
    EXPECT_FALSE(portrait->getPanelItemByDesc(avatar)->getLock());
    const RewardData again(Json::parse(R"({"avatar": {"5": 1}})"));
    // The new lock comes before the half second is over. After the further 400 ms at least 700
    // have passed since the landing, so only the second flight can be what keeps the entry.
    wait(300);
    animations->showAndLockPanels(again);
    wait(400);
    EXPECT_TRUE(portrait->getPanelItemByDesc(avatar)) << "a new flight keeps it";
    animations->animItem(*source, *again.outputDisplay().front(), again);
    // The first part covers the flight itself, the second the time that an entry lingers after its
    // last icon.
    wait(1300 + RewardAnimations::TIME_TO_HIDE);
    EXPECT_FALSE(portrait->getPanelItemByDesc(avatar));
    EXPECT_TRUE(side->getPanelItemByDesc(gear)) << "it was there before";
    // The test made this object itself, with no window to end it, so it disposes of it here.
    animations->dispose();
}

TEST_F(QuestWindow, ARewardItemThatNoChipShowsStillReachesItsCounter) {
    login(Profile::Veteran);
    // The row's chips show the gems and the fragments; the answer brings gold besides.
    const Json reward = Json::parse(R"({"starmoney": 100, "fragmentHero": {"12": 10}, "gold": 500})");
    // Has to come before the tap, since finishing the quest sends the request at once.
    answerQuestFarmWith(reward);
    make<QuestListPopupMediator>(player(), QuestListPopupMediator::TAB_NORMAL)->open();
    tap("quest_601/button_finish");
    const Sprite& icons = *Game::instance().resourcePanelsLayer->animationsLayer();
    // Two waits are needed: the layer is empty before the flight as well as after it, so waiting
    // only for an empty layer would succeed before the answer had even started the icons.
    waitUntil([&] { return icons.numChildren() > 0; }, 3000);
    waitUntil([&] { return icons.numChildren() == 0; }, 4000);
    // Gems have a chip in the row and gold has none, yet both counters must be unlocked at the
    // end. A counter left locked would go on showing an old amount.
    for (const InventoryItemDescription* item :
         {DataStorage::pseudo().STARMONEY, DataStorage::pseudo().COIN}) {
        const IPanelItem* counter = panels().getPanelItemByDesc(item);
        ASSERT_TRUE(counter) << item->name();
        EXPECT_FALSE(counter->getLock()) << item->name();
    }
}

// The experience flies to the portrait at the side of the screen as small stars, not as framed tiles.
TEST_F(QuestWindow, ADailyQuestsExperienceFliesAsSmallIcons) {
    login(Profile::Veteran);
    // Puts a daily quest into the sandbox player under the id that the tap below uses, so the row
    // exists whatever the profile holds.
    arrange([](sandbox::Call& call) {
        call.player.objectAt("quests").set(10001, Json::parse(R"({"id": 10001, "progress": 3, "state": 2})"));
    });
    // The row's other chip, a bag item, flies as a tile.
    answerQuestFarmWith(Json::parse(R"({"experience": 50})"));
    make<QuestListPopupMediator>(player(), QuestListPopupMediator::TAB_DAILY)->open();
    tap("quest_10001/button_finish");
    const Sprite& icons = *Game::instance().resourcePanelsLayer->animationsLayer();
    // The kind of each icon can only be checked while it flies, hence the loop follows as soon as
    // the first one appears.
    waitUntil([&] { return icons.numChildren() > 0; }, 3000);
    for (int i = 0; i < icons.numChildren(); ++i)
        EXPECT_TRUE(dynamic_cast<const Image*>(icons.getChildAt(i))) << i;
}

/// More items than the reward window has cells, two of them beyond the tiles of the event's first quest.
const char* const MANY_ITEMS =
    R"({"consumable": {"1": 3}, "gold": 5000, "starmoney": 100, "fragmentHero": {"6": 10}})";

TEST_F(QuestWindow, AnEventQuestsRowReleasesTheRewardItemsThatItHasNoTileFor) {
    login(Profile::Veteran);
    const Json reward = Json::parse(MANY_ITEMS);
    // The server grants more kinds of item than this quest's row shows, so some have no tile to
    // fly from and must be released in another way.
    answerQuestFarmWith(reward);
    view().navigator->navigateTo(SpecialQuestEventPopupMediator::WINDOW_NAME, {}, 1);
    rest();
    tap("tab_1");
    tap("quest_20101/button_finish");
    // Takes the whole granted reward, so that the items without a tile are checked along with the
    // others.
    expectCountersFreeOnceLanded(RewardData(reward));
}

TEST_F(QuestWindow, TheRewardPopupReleasesTheItemsBeyondItsThreeCells) {
    login(Profile::Veteran);
    const RewardData reward(Json::parse(MANY_ITEMS));
    // Guards the premise of the test: four entries against three cells leave one without a cell.
    // If the data ever displayed fewer, the test would stop here and not pass for nothing.
    ASSERT_EQ(reward.outputDisplay().size(), 4u);
    openPopup<RewardPopup>({}, reward, nullptr);
    expectCountersFreeOnceLanded(reward);
}

TEST_F(QuestWindow, EachListsScrollBarRunsTheLengthOfItsPlace) {
    login(Profile::Veteran);
    // An ASSERT inside this lambda leaves only the lambda, so a place without a bar is reported
    // and the remaining places are still checked.
    const auto expectFullBar = [](std::string_view place) {
        DisplayObject& box = element(place);
        // Relies on the bar being the first child of its place. The two heights must match
        // exactly, with no tolerance.
        const auto* bar = dynamic_cast<const ScrollBar*>(box.asSprite()->getChildAt(0));
        ASSERT_TRUE(bar) << place;
        EXPECT_EQ(bar->height(), box.height()) << place;
    };
    view().navigator->navigateTo(SpecialQuestEventPopupMediator::WINDOW_NAME, {}, 1);
    rest();
    expectFullBar("scroll_bar");
    tap("event_daily");
    expectFullBar("scroll_slider_container");
    // The daily list and the quest window use the same name for the bar's place, so the event
    // window is closed before the second lookup.
    GamePopupManager::closeAll();
    tap("btn_quests");
    expectFullBar("scroll_slider_container");
}

// Soul stones say what they still lack: a summon for a hero not yet owned, the next star for one owned.
TEST_F(ItemWindow, SoulStonesTellWhatTheyLackForTheHeroesOwnNextStep) {
    login(Profile::Veteran);
    const HeroDescription* owned = nullptr;
    const HeroDescription* missing = nullptr;
    // The conditional picks which of the two pointers to assign, so each ends up at the last hero
    // of its kind. Both kinds must occur in this profile, which the next assertion checks.
    for (const HeroDescription* hero : DataStorage::hero().getPlayableHeroes())
        (player().heroes->getById(hero->id) ? owned : missing) = hero;
    ASSERT_TRUE(owned && missing);
    for (const HeroDescription* hero : {owned, missing}) {
        SCOPED_TRACE(hero->name());
        PopupList::instance().popup_item_info(hero);
        // The expected text comes from the same factory that the game has for it, so this proves
        // that the window shows it, not that its wording is right. The check after the loop looks
        // at the wording.
        const std::string text = InventoryItemInfoTooltipDataFactory::getHeroFragmentDesc(hero);
        EXPECT_TRUE(showsText(text)) << text;
        // Closed before the next hero's turn, so a text left over from this window cannot satisfy
        // the next search.
        GamePopupManager::closeAll();
    }
    EXPECT_EQ(InventoryItemInfoTooltipDataFactory::getHeroFragmentDesc(owned).find("summon"),
              std::string::npos);
}

TEST_F(ItemWindow, CraftingAPartLeadsBackUpTheChain) {
    login(Profile::Veteran);
    const auto mediator = make<ItemInfoPopupMediator>(DataStorage::gear().getById(37));
    mediator->open();
    // Tapping an ingredient goes one step down the recipe, so the order now holds two entries: the
    // window's item and the part.
    tap("craft_recipe_list/tf_amount");
    ASSERT_EQ(mediator->craftOrder().size(), 2u);
    // Read after the step down, so this is the part and not the item that the window was opened
    // for.
    const InventoryItemDescription* part = mediator->currentItem().item();
    const int before = player().inventory->getItemCount(part);

    tap("current_craft/button_craft");
    EXPECT_EQ(player().inventory->getItemCount(part), before + 1);
    // Crafting the part drops it from the order, from two entries to one, and the player stands at
    // the window's item again.
    EXPECT_EQ(mediator->craftOrder().size(), 1u);

    // This time nothing is stepped into: the window's own item is crafted, and the window stays
    // open with its highlight.
    PopupList::instance().popup_item_info(DataStorage::gear().getById(10));
    tap("current_craft/button_craft");
    EXPECT_TRUE(isShown("item_craft_highlight"));
    expectModelMatchesFreshLogin();
}

TEST_F(ItemWindow, MergingTheWindowsOwnItemFromFragmentsKeepsItsRecipeInView) {
    login();
    // The fragments share the id of the gear that they merge into, 25 in both places. They are
    // granted before the count below is read.
    arrange([](sandbox::Call& call) { sandbox::grant(call, sandbox::resource("fragmentGear", 25, 5)); });
    const GearItemDescription* gear = DataStorage::gear().getById(25);
    const int before = player().inventory->getItemCount(gear);
    const auto mediator = make<ItemInfoPopupMediator>(gear);
    mediator->open();
    tap("current_craft/button_craft");
    EXPECT_EQ(player().inventory->getItemCount(gear), before + 1);
    // There is no step above the window's own item, so the order keeps its single entry and the
    // recipe stays visible after the merge.
    EXPECT_EQ(mediator->craftOrder().size(), 1u);
    EXPECT_TRUE(isShown("current_craft"));
    EXPECT_TRUE(isShown("item_craft_highlight"));
    expectModelMatchesFreshLogin();
}

TEST_F(ItemWindow, TheWayToAShopGoesOnceItsSlotIsSoldAndNoOtherSellsThePart) {
    login(Profile::Veteran);
    PopupList::instance().popup_item_info(DataStorage::gear().getById(10));
    tap("craft_recipe_list/tf_amount");
    ASSERT_TRUE(isShown("button_shop"));
    // The first ingredient of the recipe is the one that the tap above went down to, so the
    // purchases below concern the part on show.
    const InventoryItem part(DataStorage::gear().getById(10)->craftRecipe->outputDisplay().front()->item(),
                             1);
    // One purchase may not be enough, since another shop or slot can offer the same part. The loop
    // buys until the button goes; the limit of ten ends it if the button never does.
    for (int sold = 0; sold < 10 && isShown("button_shop"); ++sold) {
        Ref<ShopSlotValueObject> slot;
        // Keeps the first slot found and ignores later shops. As long as the button is shown there
        // must be such a slot, which the assertion demands.
        for (const std::string& shop : core().shop->utils->getShopsByItem(part, false))
            slot = slot ? slot : core().shop->utils->getSlotForItem(shop, part);
        ASSERT_TRUE(slot);
        sendCommand<CommandShopBuy>(slot);
        rest();
    }
    // The window and the shop model have to agree: no button, and no shop listed for the part.
    EXPECT_FALSE(isShown("button_shop"));
    EXPECT_TRUE(core().shop->utils->getShopsByItem(part, false).empty());
}

TEST_F(ItemWindow, MissingPartsGiveAMessageAndTheStripLeadsBack) {
    login();
    PopupList::instance().popup_item_info(DataStorage::gear().getById(10));
    rest();
    // The ribbon names the window's item; the part that the player went down to is named over the strip.
    EXPECT_EQ(text("tf_item_name"), "Woodsman's Axe");
    EXPECT_FALSE(isShown("tf_current_item_name"));
    tap("craft_recipe_list/tf_amount");
    EXPECT_TRUE(isShown("current_drop_sources"));
    EXPECT_TRUE(isShown("tf_current_item_name"));
    // The second entry of the strip is the window's own item. Returning to it hides the part's
    // name again.
    tap("craft_order_item#1");
    EXPECT_FALSE(isShown("tf_current_item_name"));
    // The parts are still missing, so the button opens a message on top in place of crafting.
    tap("current_craft/button_craft");
    EXPECT_EQ(topWindowName(), "message_popup");
}

TEST_F(ProfileWindows, TwoLevelsAtOnceOpenOneWindowAndALoginNone) {
    login();
    RewardData reward;
    // Takes the threshold of level 3 from the level data, so a new player passes two levels with a
    // single reward.
    reward.experience = DataStorage::level().getTeamLevelByLevel(3)->exp;
    player().takeReward(reward);
    rest();
    // The window's name carries the level reached. Once it is closed no other may follow, so level
    // 2 gets no window of its own.
    EXPECT_EQ(topWindowName(), "player_level_up:3");
    EXPECT_EQ(text("mechanic_level_up_left/tf_state"), "Now open!");
    tap("okButton");
    EXPECT_FALSE(topWindow());
    // Logging in again with the level already gained must not announce it a second time.
    restart();
    EXPECT_FALSE(topWindow());
}

TEST_F(ProfileWindows, ANicknameIsCheckedAndChanged) {
    login(Profile::Veteran);
    const auto mediator = make<PlayerNicknameChangePopupMediator>();
    mediator->open();
    // Each refusal pairs a name with its message. "Al" and "A!" are equally short, but the second
    // is refused for its characters, so that check comes before the one for length. A name of 17
    // letters is already too long, and the player's present name is not accepted either.
    const std::pair<std::string, std::string> refusals[] = {
        {player().nickname(), ""},
        {"Al", "That name is too short."},
        {"A!", "Use only the letters A to Z, digits, blanks, _ and -."},
        // Told to use letters, a player who typed his own alphabet's would not see what was wrong.
        {"Ωмега", "Use only the letters A to Z, digits, blanks, _ and -."},
        {std::string(17, 'a'), "That name is too long."}};
    for (const auto& [name, message] : refusals) {
        // Calls the check directly, without the input field; the real field and button are used
        // only for the name that passes.
        mediator->action_checkInput(name);
        EXPECT_FALSE(mediator->isValidInput()) << name;
        EXPECT_EQ(mediator->validateResultMessage(), message);
    }
    type("input_name", "Brannoc");
    tap("button_free");
    // The new name has to reach the player's model, and the window must close itself.
    EXPECT_EQ(player().nickname(), "Brannoc");
    EXPECT_FALSE(topWindow());
}

// Gold comes before gems and gems before items: a shortage of several things leads to one place, and an item
// that tells where to get more of it says so before what its kind would say.
TEST_F(Shortage, EachShortageOpensThePlaceForMoreOfIt) {
    login();
    // Costs name coins by number, so the id is looked up and put into the JSON below.
    const int skull = DataStorage::coin().getByIdent("skull")->id;
    // The first two cases lack two things at once, to prove the order: gold and gems lead to the
    // alchemy window, gems and a coin to the bank. The last two lack a single thing and expect a
    // message with its own text.
    const struct {
        std::string cost;
        const char* window;
        std::string shows;
    } cases[] = {
        {R"({"gold": 99999999, "starmoney": 99999999})", "alchemy", ""},
        {R"({"starmoney": 99999999, "coin": {"1": 99999}})", "bank_gems", ""},
        {concat(R"({"coin": {")", skull, R"(": 99999}})"), "message_popup",
         Translate::translate("UI_POPUP_MESSAGE_NOTENOUGH_SKULL")},
        {R"({"consumable": {"10": 99999}})", "message_popup",
         Translate::translate("UI_RAID_TICKET_NOT_ENOUGH_BUTTON")},
    };
    for (const auto& [cost, window, shows] : cases) {
        // The check does more than answer: on a shortage it opens the window as well, so one call
        // per case is enough.
        EXPECT_FALSE(core().resources->checkCost(ResourceListData(Json::parse(cost)))) << cost;
        rest();
        EXPECT_EQ(topWindowName(), window) << cost;
        EXPECT_TRUE(showsText(shows)) << cost;
        // Closes whatever the case has opened, however many windows, so the next one starts with
        // none.
        while (topWindow())
            pressBack();
    }
}

TEST_F(Shortage, AMissingCoinIsExplainedUnlessAFeatureClaimsIt) {
    login();
    // An empty cost can be met by anyone, even a new player.
    EXPECT_TRUE(core().resources->checkCost({}));
    const CoinDescription* coin = DataStorage::coin().getByIdent("arena");
    ResourceListData cost;
    cost.addInventoryItem(coin, 5);
    EXPECT_FALSE(core().resources->checkCost(cost));
    rest();
    EXPECT_TRUE(showsText(coin->desc_notEnough()));
    // The coin's own title stands on the ribbon, as on the game's other shortages.
    EXPECT_EQ(text("tf_header"), Translate::translate(coin->notEnoughTitleLocaleKey));
    // If the title had no text, the comparison above could still hold with both sides empty.
    EXPECT_NE(text("tf_header"), "");
    pressBack();

    std::string source;
    // From here on the navigator hands this coin's shortage to the executor. It only notes where
    // the request came from, which shows that the same check now ends here and not in a message.
    view().navigator->registerExecutor(
        WindowKey::notEnough(coin), [&](const Navigation& request) { source = request.source.windowName(); });
    // The source is compared right after the call with no wait, so the executor has to run within
    // the check itself.
    EXPECT_FALSE(core().resources->checkCost(cost));
    EXPECT_EQ(source, "global_not_enough");
    EXPECT_FALSE(topWindow());
}

} // namespace
} // namespace velmora::test
