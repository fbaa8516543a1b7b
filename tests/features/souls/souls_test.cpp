/*
 * Checks the sale, for soul coins, of the stones that heroes and titans with all their stars no
 * longer need. Tests set up stones and stars on the server, reach the sale from the inventory, a
 * soul shop or a shortage of coins, and compare the amount offered with the coins that arrive. The
 * last two cover a payment past the largest amount, and exchanges that overlap or fail. Where a
 * test ends with expectModelMatchesFreshLogin, the client's own bookkeeping is also compared with
 * what a new login brings.
 */
#include "base/translate.h"
#include "features/heroes/model/hero_description.h"
#include "features/shops/model/shop_data.h"
#include "features/souls/model/soul_manager.h"
#include "features/titans/model/titan_description.h"
#include "game/core/game_core.h"
#include "game/core/resource_manager.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/tiles/item_tiles.h"
#include "sandbox/economy.h"
#include "support/client/player_driver.h"

#include <climits>

namespace velmora::test {
namespace {

constexpr int TITAN = 4000;

class Souls : public GameTest {
protected:
    int coins() const { return player().inventory->getItemCount(DataStorage::coin().getByIdent("soul")); }
    int stones(int heroId) const {
        return player().inventory->getFragmentCount(DataStorage::hero().getById(heroId));
    }
    // Reads the reward shown in the sale window, so it can be called only while that window is
    // open.
    int offered() const { return bound<QuestRewardItemRenderer>("reward").data()->amount(); }
};

TEST_F(Souls, TheStonesOfHeroesWithAllTheirStarsAreSold) {
    // The inventory then lists no other hero before the one whose stones are spare.
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        // The stones of heroes 52 and 53 are spare and those of 55 are not: 3 + 7 = 10 stones at
        // 100 coins each make the 1000 offered, and the 40 stay.
        call.player["inventory"].set("fragmentHero", Json::parse(R"({"52": 3, "53": 7, "55": 40})"));
        call.player["inventory"].remove("fragmentTitan");
    });
    const int before = coins();
    tap("btn_inventory");
    tapText("Souls");
    tap("button_use");
    EXPECT_EQ(offered(), 1000);
    tap("button_sell");

    EXPECT_EQ(topWindowName(), "inventory");
    EXPECT_EQ(coins(), before + 1000);
    EXPECT_EQ(stones(52) + stones(53), 0);
    EXPECT_EQ(stones(55), 40);
    // With nothing spare left no exchange is begun, and the caller gets an empty result, which
    // must be checked before it is dereferenced.
    EXPECT_FALSE(core().soul->service->sellHeroStones());
    expectModelMatchesFreshLogin();
}

// The shop's soul tab offers the sale above it, which counts the player's soul coins as the tab does.
TEST_F(Souls, TheSoulTabsSaleCountsTheSoulCoins) {
    login(Profile::Veteran);
    gameNavigator().navigateToShop(std::string(ShopType::MERCHANT));
    waitUntil([] { return topWindowName() == "store" && showsText("Soul Shop"); });
    tapText("Soul Shop");
    waitUntil([] { return topWindowName() == "soulshop_sell_fragments"; });
    rest();
    const PopupResourceList* panel = GamePopupManager::instance().resourcePanel().panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->getPanelItemByDesc(DataStorage::coin().getByIdent("soul")));
}

// The titans' soul shop offers the stones of the titans with all their stars, as the soul shop offers the
// heroes'; the sale leaves the heroes' stones alone.
TEST_F(Souls, TheTitansSoulShopSellsTheStonesOfTitansWithAllTheirStars) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player["titans"][TITAN].set("star", 6);
        // This replaces the whole stock of titans' stones, so these 4 at 50 coins each are all
        // that can be offered: 200.
        call.player["inventory"].set("fragmentTitan", Json::parse(R"({"4000": 4})"));
    });
    const int before = coins();
    const int heroStones = stones(52);
    gameNavigator().navigateToShop(std::string(ShopType::TITAN_SOUL_SHOP));
    waitUntil([] { return topWindowName() == "soulshop_sell_fragments"; });
    EXPECT_TRUE(showsText("These titans have all their stars"));
    EXPECT_EQ(offered(), 200);
    tap("button_sell");

    EXPECT_EQ(topWindowName(), "store:titanSoulShop");
    EXPECT_EQ(coins(), before + 200);
    EXPECT_FALSE(core().soul->utils->hasTitansFragmentsToSell());
    EXPECT_EQ(stones(52), heroStones);
    expectModelMatchesFreshLogin();
}

// The veteran has a titan with all his stars from the start, so that both soul shops have something to buy.
TEST_F(Souls, TheVeteransCrownedTitanHasStonesToSpare) {
    login(Profile::Veteran);
    const auto* titan = DataStorage::titan().getTitanById(4003);
    const int spare = player().inventory->getFragmentCount(titan);
    // The count comes from the profile and not from the test, so a profile without spare stones
    // has to stop it here: with 0 stones the sums below would prove nothing.
    ASSERT_GT(spare, 0);
    ASSERT_TRUE(core().soul->utils->hasTitansFragmentsToSell());
    const int before = coins();
    gameNavigator().navigateToShop(std::string(ShopType::TITAN_SOUL_SHOP));
    waitUntil([] { return topWindowName() == "soulshop_sell_fragments"; });
    EXPECT_EQ(offered(), 50 * spare);
    tap("button_sell");
    EXPECT_EQ(coins(), before + 50 * spare);
    EXPECT_EQ(player().inventory->getFragmentCount(titan), 0);
}

TEST_F(Souls, TheInventoryOffersTheSaleOfATitansSpareStones) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player["titans"][TITAN].set("star", 6);
        call.player["inventory"].set("fragmentTitan", Json::parse(R"({"4000": 4})"));
        // With the heroes' stones gone, the Souls tab has only titans' stones to select, and the
        // use button leads to the titans' sale.
        call.player["inventory"].remove("fragmentHero");
    });
    tap("btn_inventory");
    tapText("Souls");
    tap("button_use");
    EXPECT_TRUE(showsText("These titans have all their stars"));
    EXPECT_EQ(offered(), 200);
}

TEST_F(Souls, ALackOfSoulCoinsOffersTheSaleWhichFollowsTheInventory) {
    login(Profile::Veteran);
    core().resources->checkCost(ResourceListData(Json::parse(R"({"coin": {"6": 999999}})")));
    rest();
    EXPECT_TRUE(showsText("You need more Soul Coins"));
    const int before = offered();
    // The window is already open and has to count again. The two stones of hero 52 add 200 coins;
    // the five of hero 1 are not spare and add nothing.
    player().takeReward(RewardData(Json::parse(R"({"fragmentHero": {"52": 2, "1": 5}})")));
    EXPECT_EQ(offered(), before + 200);
}

// Stones near the largest amount add up past it: the exchange would pay more coins than a stock holds, and is
// refused whole, as such a gift is, rather than wrapping round to pay for a few.
TEST_F(Souls, StonesWorthMoreThanTheLargestAmountAreRefusedWithNothingTaken) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        // The first two stocks alone come to 4294967294 stones, twice what an int holds, even
        // before the price of 100 coins a stone. The 3 stones of hero 61 show that a small stock
        // is not sold on its own either.
        call.player["inventory"].set("fragmentHero",
                                     Json::object({{"52", INT_MAX}, {"53", INT_MAX}, {"61", 3}}));
    });
    const int before = coins();
    PopupList::instance().dialog_soulshop_sell_fragments(false);
    rest();
    // The offer stops at the largest amount instead of wrapping round to a small or negative one.
    EXPECT_EQ(offered(), INT_MAX);
    tap("button_sell");
    rest();

    EXPECT_TRUE(
        showsText("That would take your Soul Coin past the most you can hold. Spend some first: nothing was "
                  "taken or given."));
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(stones(52), INT_MAX);
    EXPECT_EQ(stones(61), 3);
    EXPECT_EQ(serverPlayer()["inventory"]["fragmentHero"]["53"].asInt(), INT_MAX);
    expectModelMatchesFreshLogin();
}

TEST_F(Souls, OneExchangeOfEachKindIsUnderWayAndAFailedOneIsForgotten) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player["titans"][4000].set("star", 6);
        sandbox::grant(call, sandbox::resource("fragmentTitan", 4000, 4));
    });
    SoulService& service = *core().soul->service;
    network().fail("inventoryExchangeStones", "NotEnough");
    const IExpectant failed = *service.sellHeroStones();
    settle();
    takeErrors();

    // The failed exchange must no longer count as under way, or this call would hand back the same
    // command, which never becomes ready.
    const IExpectant heroes = *service.sellHeroStones();
    // A second request while the first is under way returns that same command. The titans'
    // exchange is tracked apart, so it can run beside the heroes'.
    EXPECT_EQ(service.sellHeroStones(), heroes);
    const IExpectant titans = *service.sellTitanStones();
    settle();
    EXPECT_FALSE(failed.isReady());
    EXPECT_TRUE(heroes.isReady() && titans.isReady());
    // One call is for the heroes and one for the titans: neither the repeated request nor the
    // refused one adds to the count.
    EXPECT_EQ(network().calls("inventoryExchangeStones").size(), 2u);
    EXPECT_FALSE(core().soul->utils->hasTitansFragmentsToSell());
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
