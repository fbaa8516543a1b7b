/*
 * Plays through the home screen's windows as a player would: a test sets up a sandbox player,
 * opens a window by a tap, the navigator or a mediator, taps named elements and reads texts and
 * amounts back. Amounts that a tap should change are read before it and compared after it. Where
 * expectModelMatchesFreshLogin ends a test, the client's own reckoning has to agree with what a
 * new login gives. Arranging logs in afresh, so descriptions and items are fetched after it.
 */
#include "base/formatters.h"
#include "display/stage.h"
#include "features/gear/model/gear_description.h"
#include "features/inventory/ui/inventory_popup.h"
#include "features/inventory/ui/item_amount_popup.h"
#include "features/inventory/ui/multi_reward_popup.h"
#include "features/refills/ui/refill_popup.h"
#include "game/assets/popup_theme.h"
#include "game/config/player_settings.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/refillable_storage.h"
#include "game/data/reward.h"
#include "game/player/avatar_data.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/theme/theme.h"
#include "game/ui/widgets/scrolled_list.h"
#include "sandbox/economy.h"
#include "support/client/player_driver.h"

#include <climits>

namespace velmora::test {
namespace {

using HomeWindows = GameTest;

TEST_F(HomeWindows, ARefillTellsItsCallerAndCloses) {
    login(Profile::Veteran);
    EXPECT_EQ(gameNavigator().navigateToRefillable(DataStorage::refillable().getByIdent("stamina")), nullptr);
    int refills = 0;
    for (const char* button : {"button_buy", "button_drink"}) {
        int before = player().stamina();
        // Opened anew in each round, since the refill before it closed the window, and listened to
        // before the tap so that the report is not missed. A listener from the first round that
        // still answered in the second would bring the count to 3 instead of 2.
        gameNavigator().navigateToRefillableStamina()->signal_refillComplete.add(this, [&] { ++refills; });
        tap(button);
        EXPECT_GT(player().stamina(), before);
        EXPECT_EQ(topWindow(), nullptr);
    }
    EXPECT_EQ(refills, 2);
    expectModelMatchesFreshLogin();
}

TEST_F(HomeWindows, TheEnergyWindowCountsThePotionsHeldDownToTheLastOne) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        // Replaces the whole set of consumables, so the two potions of id 8 are all that the
        // player holds and the counter can be followed from 2 to 1 to none.
        call.player.objectAt("inventory").set("consumable", Json::parse(R"({"8": 2})"));
    });
    make<StaminaRefillPopupMediator>(false)->open();
    rest();
    EXPECT_EQ(text("potion/item_counter"), "2");
    tap("button_drink");
    EXPECT_EQ(text("potion/item_counter"), "1") << "a single potion is counted too";
    tap("button_drink");
    EXPECT_FALSE(isShown("potion"));
    EXPECT_TRUE(showsText("You have no energy potions."));
    expectModelMatchesFreshLogin();
}

TEST_F(HomeWindows, AlchemyChargesWhatItShowsAndStopsAtTheDailyLimit) {
    login(Profile::Veteran);
    gameNavigator().navigateToRefillable(DataStorage::refillable().ALCHEMY);
    rest();
    const int limit = player().refillable->alchemy()->maxRefillCount();
    // Runs only while a whole batch of ten fits under the limit: a limit of 25 would give rounds
    // at 0 and 10 and stop at 20, two purchases, which is also what limit / 10 gives below.
    for (int used = 0; used + 10 <= limit; used += 10) {
        // Worked out before the tap and again in every round, from the price the open window
        // quotes, so a price that changes with use is still compared with the right charge.
        int expected = player().starmoney() -
                       as<AlchemyPopupMediator>(topWindow()->popupMediator())->costOf(10).starmoney;
        tap("button_buy_many");
        EXPECT_EQ(player().starmoney(), expected);
    }
    // One batch more than the limit allows. The refusal has to come from the client: the count of
    // requests stays at limit / 10, so this tap sends none.
    tap("button_buy_many");
    EXPECT_TRUE(showsText("cannot buy"));
    EXPECT_EQ(network().calls("refillableAlchemyUse").size(), limit / 10);
    expectModelMatchesFreshLogin();
}

// As on every other price button, a price beyond the player's gems reads in the warning colour, and gems that
// come while the window is open take it away.
TEST_F(HomeWindows, ARefillsPriceBeyondThePlayersGemsTakesTheWarningColourUntilHeHasThem) {
    // Twenty gems divide the prices in the table: the buttons under payable stay within them,
    // those under dear go beyond, and the alchemy window shows both at once.
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { call.player.set("starMoney", 20); });
    const auto dear = [](const std::string& price) {
        return bound<ClipLabel>(price + "/tf_item_cost").textColor() == VelmoraAssetFontColors::TOO_DEAR;
    };
    const Json gems = Json::parse(R"({"starmoney": 100000})");
    const struct {
        const char* name;
        std::function<void()> open;
        std::vector<std::string> payable, dear;
    } windows[] = {
        {"energy", [] { make<StaminaRefillPopupMediator>()->open(); }, {}, {"button_buy"}},
        {"skill points", [] { make<SkillPointsRefillPopupMediator>()->open(); }, {"button_buy"}, {}},
        {"alchemy", [] { make<AlchemyPopupMediator>()->open(); }, {"button_buy"}, {"button_buy_many"}},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        window.open();
        rest();
        for (const std::string& price : window.payable)
            EXPECT_FALSE(dear(price)) << price;
        for (const std::string& price : window.dear)
            EXPECT_TRUE(dear(price)) << price;
        // Paid straight to the client's player while the window is open, with no rest() before the
        // check, so the label has to change as the gems arrive.
        player().takeReward(RewardData(gems));
        for (const std::string& price : window.dear)
            EXPECT_FALSE(dear(price)) << price << " once paid for";
        // Takes the same 100000 gems away again, back to 20. Otherwise the next window would open
        // with its dear prices already within reach.
        player().spendCost(ResourceListData(gems));
        GamePopupManager::closeAll();
        rest();
    }
}

TEST_F(HomeWindows, AFewItemsStartWhereAFullTabDoes) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        sandbox::grant(call,
                       Json::parse(R"({"gear": {"1": 1}, "consumable": {"1": 1, "2": 1, "3": 1, "4": 1}})"));
    });
    tap("btn_inventory");
    // Looks the tile up on each call, as changing the tab may replace it, and measures on the
    // stage so that both readings share one origin.
    const auto firstTile = [] { return element("tile").getBounds(&stage()); };
    const Rect full = firstTile();

    tapText("Gear");
    // Makes sure that the granted gear is the item shown before positions are compared, as a tab
    // that had not changed would only match itself.
    ASSERT_EQ(text("tf_name"), DataStorage::gear().getById(1)->name());
    EXPECT_EQ(firstTile().x, full.x);
    EXPECT_EQ(firstTile().y, full.y);
}

TEST_F(HomeWindows, AnEmptyTabSaysWhereItsThingsComeFrom) {
    login(Profile::New);
    tap("btn_inventory");
    tapText("Recipes");
    EXPECT_TRUE(showsText("Nothing here yet."));
    EXPECT_TRUE(showsText("Recipes are sold in the shops."));
    EXPECT_FALSE(isShown("button_sell"));

    tapText("All");
    EXPECT_FALSE(isShown("tf_empty_hint"));
}

TEST_F(HomeWindows, SellingTheLastOfAnItemSelectsItsNeighbour) {
    login(Profile::Veteran);
    tap("btn_inventory");
    tapText("Gear");
    const std::string sold = text("tf_name");
    const int gold = player().gold();

    // This tap opens the window that asks for an amount; the later tap on the same name confirms
    // the sale there.
    tap("button_sell");
    tap("button_minus_inst0");
    EXPECT_EQ(text("tf_current_amount"), "1");
    // The price of one stays beside the name; the total follows the amount.
    const auto number = [](std::string_view name) {
        // Drops whatever is not a digit, so a grouped price such as 1,200 reads as 1200. A label
        // without digits makes stoi throw, which fails the test.
        std::string digits = text(name);
        std::erase_if(digits, [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
        return std::stoi(digits);
    };
    const int each = number("tf_sell_cost_base");
    EXPECT_EQ(number("tf_sell_cost"), each);
    tap("button_all");
    // For example, 450 apiece and 3 held give 1350: the total has to show 1350 while the base
    // price still shows 450.
    const int total = each * number("tf_current_amount");
    EXPECT_EQ(number("tf_sell_cost"), total);
    EXPECT_EQ(number("tf_sell_cost_base"), each);
    tap("button_sell");

    EXPECT_EQ(player().gold(), gold + total);
    EXPECT_NE(text("tf_name"), sold);
    expectModelMatchesFreshLogin();
}

TEST_F(HomeWindows, OpeningABoxShowsWhatWasInIt) {
    login(Profile::Veteran);
    const ConsumableDescription* box = DataStorage::consumable().getItemsByType("lootBox").at(0);
    const int owned = player().inventory->getItemCount(box);
    make<OpenLootBoxPopupMediator>(*player().inventory->getItemCollection().getItem(box))->open();
    // The window starts at one box, so a single plus makes two, the number taken off the stock
    // below.
    tap("button_plus_inst0");
    tap("button_sell");

    EXPECT_NE(topWindow<MultiRewardGroupedPopup>(), nullptr);
    EXPECT_EQ(player().inventory->getItemCount(box), owned - 2);
    expectModelMatchesFreshLogin();
}

// Two taps on the confirmation that land in one frame, before the request has left and locked the screen,
// open the boxes or drink the potions chosen once, where a player who held enough had them taken twice.
TEST_F(HomeWindows, AConfirmationTappedTwiceInOneFrameGoesOnce) {
    login(Profile::Veteran);
    const auto item = [this](std::string_view type) -> InventoryItem& {
        const ConsumableDescription* kind = DataStorage::consumable().getItemsByType(type).at(0);
        return *player().inventory->getItemCollection().getItem(kind);
    };
    const int boxes = item("lootBox").amount();
    // With a single box a second request could not take another, and the test would prove nothing.
    ASSERT_GE(boxes, 2);
    make<OpenLootBoxPopupMediator>(item("lootBox"))->open();
    tapTwiceInOneFrame("button_sell");
    EXPECT_EQ(network().calls("consumableUseLootBox").size(), 1u);
    EXPECT_EQ(item("lootBox").amount(), boxes - 1);
    // Clears the screen, so that the next button_sell is the potion window's.
    GamePopupManager::closeAll();

    const int potions = item(ConsumableDescriptionStorage::REWARD_TYPE_STAMINA).amount();
    ASSERT_GE(potions, 2);
    make<UseStaminaItemPopupMediator>(item(ConsumableDescriptionStorage::REWARD_TYPE_STAMINA))->open();
    tapTwiceInOneFrame("button_sell");
    EXPECT_EQ(network().calls("consumableUseStamina").size(), 1u);
    EXPECT_EQ(item(ConsumableDescriptionStorage::REWARD_TYPE_STAMINA).amount(), potions - 1);
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

// The window offers no more boxes than one call opens, however many the player holds.
TEST_F(HomeWindows, AllOfTheLargestStockOfBoxesOpensAsManyAsOneCallDraws) {
    login(Profile::Veteran);
    // Only the id is carried across the arrangement, as a plain number that stays valid when the
    // descriptions are made again.
    const int id = DataStorage::consumable().getItemsByType("lootBox").at(0)->id;
    arrange([id](sandbox::Call& call) { sandbox::setOwned(call, "consumable", id, INT_MAX); });
    // Looked up after the arrangement, which logs in afresh.
    const ConsumableDescription* box = DataStorage::consumable().getItemsByType("lootBox").at(0);
    make<OpenLootBoxPopupMediator>(*player().inventory->getItemCollection().getItem(box))->open();
    tap("button_all");
    tap("button_sell");

    EXPECT_EQ(network().calls("consumableUseLootBox").back()["amount"].asInt(), MAX_DRAWS_AT_ONCE);
    EXPECT_NE(topWindow<MultiRewardGroupedPopup>(), nullptr);
    EXPECT_EQ(player().inventory->getItemCount(box), INT_MAX - MAX_DRAWS_AT_ONCE);
}

/// A panel of the windows' resources that counts how often it lays out its amount.
class CountingPanel : public PopupResourcePanelItem {
public:
    int laidOut = 0;

private:
    void applyTextValue() override {
        // Counts first, then hands on to the base class, so the panel still shows its amount and
        // the label can be read.
        ++laidOut;
        PopupResourcePanelItem::applyTextValue();
    }
};

// A thousand boxes hold back tens of thousands of shares on each panel, which took most of a second to lay
// out one by one: each panel lays its amount out a few times as the window opens and once as a window over it
// lets them all land, and shows the amount from before the boxes until their icons land.
TEST_F(HomeWindows, AThousandBoxesLayEachPanelOutAFewTimesAndNotOnceForEachShare) {
    login(Profile::Veteran);
    const int id = DataStorage::consumable().getItemsByType("lootBox").at(0)->id;
    arrange([id](sandbox::Call& call) { sandbox::setOwned(call, "consumable", id, MAX_DRAWS_AT_ONCE); });
    GamePopupManager::closeAll();
    rest();
    PopupResourceList& list = *GamePopupManager::instance().resourcePanel().panel();
    std::vector<Ref<CountingPanel>> made;
    // Set after the windows are closed and before the box window opens, so that the panels made
    // from here on are counting ones and are noted in made.
    list.factory = [&made] {
        return made.emplace_back(popupTheme().create<CountingPanel>("resource_mini_panel_big"));
    };
    const ConsumableDescription* box = DataStorage::consumable().getItemsByType("lootBox").at(0);
    make<OpenLootBoxPopupMediator>(*player().inventory->getItemCollection().getItem(box))->open();
    tap("button_all");
    const int gold = player().gold();
    // Forgets the panels made before the boxes are opened; only those made from the next tap on
    // are checked.
    made.clear();
    tap("button_sell");

    ASSERT_NE(topWindow<MultiRewardGroupedPopup>(), nullptr);
    // A copy, because opening another window may add panels to made, and the last check concerns
    // just these.
    const std::vector<Ref<CountingPanel>> shown = made;
    const auto timesLaidOut = [&shown] {
        // Adds up the layouts since the last call and sets each counter to 0, so the second check
        // does not count the first one's again.
        int times = 0;
        for (const Ref<CountingPanel>& panel : shown)
            times += std::exchange(panel->laidOut, 0);
        return times;
    };
    ASSERT_FALSE(shown.empty());
    // The limit is for the panels together: 4 of them may make 12 layouts, however many shares the
    // boxes paid out.
    EXPECT_LE(timesLaidOut(), 3 * std::ssize(shown));
    EXPECT_GT(player().gold(), gold);
    EXPECT_EQ(list.getPanels().at(DataStorage::pseudo().COIN)->tf_value->text(),
              NumberUtils::numberToString(gold))
        << "the gold is still in the air";

    gameNavigator().navigateToRefillableStamina();
    EXPECT_LE(timesLaidOut(), std::ssize(shown));
}

TEST_F(HomeWindows, EveryBoxInTheInventoryCanBeOpened) {
    login(Profile::Veteran);
    const auto inventory = make<PlayerInventoryPopupMediator>();
    int boxes = 0;
    for (const Ref<InventoryItem>& item : inventory->items(InventoryItemType::CONSUMABLE)) {
        const auto* consumable = item->item()->as<ConsumableDescription>();
        if (!consumable->lootBoxEffect())
            continue;
        ++boxes;
        // useOf has to offer an action for each box; it is not run here, so the loop uses no box
        // up.
        ASSERT_TRUE(inventory->useOf(*item)) << consumable->name();
    }
    EXPECT_GE(boxes, 2);
    // A box whose reward is picked opens the window in which the player takes it.
    const ConsumableDescription* choice = DataStorage::consumable().getById(15);
    ASSERT_TRUE(choice->lootBoxEffect()->playerChoice);
    inventory->useOf(*player().inventory->getItemCollection().getItem(choice))->run();
    rest();
    EXPECT_EQ(topWindowName(), "loot_box_choice");
}

// An item that does not sell says so in place of the Sell button.
TEST_F(HomeWindows, TheInventoryTellsWhatCannotBeSold) {
    login(Profile::Veteran);
    tap("btn_inventory");
    GameScrolledList& list = *bound<GameScrolledListClip>("items").list;
    const auto select = [&](const std::string& name) {
        // Selects the first item of that name and leaves the lambda. FAIL is reached only if none
        // matches, and it ends the lambda, not the test, which goes on with the old selection.
        for (int index = 0; index < list.length(); ++index)
            if (list.itemAt<Ref<InventoryItem>>(index)->name() == name)
                return list.setSelectedIndex(index);
        FAIL() << name;
    };
    const std::pair<const char*, bool> items[] = {{"Artifact Chest Key", false},
                                                  {"Grand Experience Potion", true}};
    for (const auto& [name, sells] : items) {
        select(name);
        rest();
        EXPECT_EQ(isShown("button_sell"), sells) << name;
        EXPECT_EQ(isShown("tf_not_for_sale"), !sells) << name;
    }
}

TEST_F(HomeWindows, AvatarAndSettingsOutlastARestart) {
    login(Profile::Veteran);
    tap("btn_profile/portrait_hit"); // the portrait opens the profile as the rest of the panel does
    tap("look#2");
    const int avatar = player().avatarData->avatarId();
    EXPECT_EQ(network().calls("userSetAvatar").size(), 1);
    tap("button_close");
    tap("btn_settings");
    // A tap flips a toggle, so both settings have to start switched on for the checks after the
    // restart to find them off.
    tap("toggle_music");
    tap("toggle_shake");

    restart();
    EXPECT_EQ(player().avatarData->avatarId(), avatar);
    EXPECT_FALSE(player().settings->playMusic->getValue());
    EXPECT_EQ(player().settings->screenShake->getValue(), 0);
}

} // namespace
} // namespace velmora::test
