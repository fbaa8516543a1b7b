#include "features/chests/model/town_chest.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/offers/offer_entries.h"
#include "game/offers/offer_library.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "sandbox/offers.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <algorithm>

namespace velmora::test {
namespace {

class TownChestSale : public GameTest {
protected:
    TownChestSale() { server().options().specialOffers = true; }

    void toTown() {
        wait(1500);
        pressBack();
        waitUntil([] { return isShown("offer_town_chest_sale_small"); });
    }

    /// The veteran opens the town's chest half a minute before his sale's end.
    void openTheChestAsTheSaleEnds() {
        loginArranged(Profile::Veteran, [](sandbox::Call& call) {
            call.player.set("registrationTime", call.now - 2 * 86400 + 30);
        });
        toTown();
        tap("button_chest");
    }

    /// The clock passes the end of the sale that runs now, and the client hears of it.
    void endTheSale() {
        const auto* sale = player().specialOffer->getSpecialOffer<PlayerSpecialOfferCostReplaceTownChestPack>(
            OfferTypes::COST_REPLACE_TOWN_CHEST_PACK());
        ASSERT_TRUE(sale);
        skipToServerTime(sale->endTime() + 1);
        wait(1500);
        core().commandManager->request("getTime");
        settle();
    }
};

TEST_F(TownChestSale, TheChestCarriesTheSaleAndItsPackButtonSellsAtTheSalePrice) {
    login(Profile::Veteran);
    toTown();
    EXPECT_EQ(text("offer_town_chest_sale_small/tf_sale"), "Pack of ten -30%");

    const std::string iconTime = text("offer_103/tf_time");
    tap("button_chest");
    ASSERT_EQ(topWindowName(), "chest");
    EXPECT_TRUE(text("offer_town_chest_sale/tf_time").starts_with(iconTime))
        << "the window's badge tells the time as the town's icon does";
    EXPECT_EQ(text("offer_town_chest_pack_button/tf_sale"), "Pack of ten -30%");
    EXPECT_EQ(std::ranges::count(texts(), "Pack of ten -30%"), 1) << "the pack's discount named twice";
    EXPECT_FALSE(isShown("tf_chest_desc")) << "the chest's own discount gives way to the sale's";
    EXPECT_EQ(text("offer_town_chest_pack_button/cost_button_pack/block_old_cost"), "1 800");
    EXPECT_EQ(text("offer_town_chest_pack_button/cost_button_pack/tf_new_cost"), "1 260");
    const int gems = player().starmoney();
    tap("offer_town_chest_pack_button/cost_button_pack");
    EXPECT_EQ(player().starmoney(), gems - 1260);
    expectModelMatchesFreshLogin();
}

// The pack is bought a moment before the sale ends, and its request, lost on the way, goes again after the
// end: the server charges the regular price, and the client takes what it charged and says so.
TEST_F(TownChestSale, APackWhoseRetryComesAfterTheSaleCostsWhatTheServerChargedAndSaysSo) {
    openTheChestAsTheSaleEnds();
    ASSERT_EQ(text("offer_town_chest_pack_button/cost_button_pack/tf_new_cost"), "1 260");
    const int gems = player().starmoney();
    buyAsTheSaleEnds("chestBuy", "offer_town_chest_pack_button/cost_button_pack");

    EXPECT_EQ(player().starmoney(), gems - 1800);
    EXPECT_TRUE(showsText(priceChangedNotice("1 800", "1 260")));
    tap("button_ok");
    ASSERT_EQ(topWindowName(), "chest_reward");
    EXPECT_EQ(text("cost_button_more/tf_item_cost"), "1 800") << "the next pack offered at the sale's price";
    expectModelMatchesFreshLogin();
}

// The pack is bought a moment before the sale ends, and the phone sleeps past the end before it is sent: it
// is not sent, nothing is charged, and the window offers the regular price.
TEST_F(TownChestSale, APackStillUnsentAtTheSalesEndIsNotBoughtAndSaysSo) {
    openTheChestAsTheSaleEnds();
    ASSERT_EQ(text("offer_town_chest_pack_button/cost_button_pack/tf_new_cost"), "1 260");
    const int gems = player().starmoney();
    buyAsThePhoneSleepsPastTheSaleEnd("offer_town_chest_pack_button/cost_button_pack");

    EXPECT_TRUE(network().calls("chestBuy").empty());
    EXPECT_EQ(player().starmoney(), gems);
    EXPECT_TRUE(showsText(SALE_ENDED_UNSENT));
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "chest");
    EXPECT_EQ(text("cost_button_pack/tf_new_cost"), "1 800");
    expectModelMatchesFreshLogin();
}

// On a change of user the first user's badge leaves with his offer, and the next user's sale finds the
// town's chest.
TEST_F(TownChestSale, TheNextUserOfTheAccountFindsHisOwnBadgeOverTheChest) {
    login(Profile::Veteran);
    toTown();
    core().account->service().switchTo(ServerId::valueOf(2));
    settle();
    // The next user is met by windows of his own before he sees the town.
    waitUntil([this] {
        if (!topWindowName().empty())
            pressBack();
        return isShown("offer_town_chest_sale_small");
    });
    EXPECT_FALSE(isShown("offer_town_chest_sale_small#1")) << "the first user's badge is still there";
}

TEST_F(TownChestSale, OfTwoPackSalesOnlyTheOneWhosePriceHoldsShowsItself) {
    server().options().returning = true;
    login(Profile::Veteran);
    // The welcome back's pack is bought: its chest sale, the newer offer, runs beside the standing one.
    arrange([](sandbox::Call& call) {
        sandbox::startOffer(call, 103);
        call.player.objectAt("specialOffers").objectAt(120).set("boughtAt", call.now);
    });
    GamePopupManager::closeAll();
    waitUntil([] { return isShown("offer_town_chest_sale_small"); });
    EXPECT_EQ(text("offer_town_chest_sale_small/tf_sale"), "-40%");
    EXPECT_FALSE(isShown("offer_town_chest_sale_small#1")) << "a second badge over the first";

    tap("button_chest");
    ASSERT_EQ(topWindowName(), "chest");
    EXPECT_EQ(text("offer_town_chest_pack_button/tf_sale"), "-40%")
        << "written as the badge in the town writes it";
    EXPECT_FALSE(isShown("offer_town_chest_sale#1"));
    EXPECT_EQ(text("offer_town_chest_pack_button/cost_button_pack/tf_new_cost"), "1 080");
    // The server charged the older sale's price, the window showed the newer's.
    const int gems = player().starmoney();
    tap("offer_town_chest_pack_button/cost_button_pack");
    EXPECT_EQ(player().starmoney(), gems - 1080);
    expectModelMatchesFreshLogin();
}

TEST_F(TownChestSale, ASaleThatEndsWhileTheWindowIsOpenLeavesThePacksOwnDiscountAlone) {
    login(Profile::Veteran);
    toTown();
    tap("button_chest");
    ASSERT_EQ(topWindowName(), "chest");
    ASSERT_NO_FATAL_FAILURE(endTheSale());

    ASSERT_EQ(topWindowName(), "chest");
    EXPECT_EQ(text("offer_town_chest_pack_button/tf_sale_old"), "Pack of ten -10%");
    EXPECT_EQ(std::ranges::count(texts(), "Pack of ten -30%"), 0)
        << "the sale's discount beside the pack's own";
}

TEST_F(TownChestSale, TheBadgeKeepsItsPlaceOverTheChestWhenTheRewardCloses) {
    login(Profile::Veteran);
    toTown();
    tap("button_chest");
    wait(1500);
    const Rect before = element("offer_town_chest_sale").getBounds(nullptr);
    tap("free_button_single");
    ASSERT_EQ(topWindowName(), "chest_reward");
    tap("button_ok");
    wait(1500);
    const Rect after = element("offer_town_chest_sale").getBounds(nullptr);
    EXPECT_NEAR(after.x, before.x, 1);
    EXPECT_NEAR(after.y, before.y, 1);
}

// The badge sits on the chest's foot: the chest's name plate below it and the red dot at the plate's corner
// stay in sight, at any shape of the window.
TEST_F(TownChestSale, TheBadgeInTheTownHidesNeitherTheChestsNameNorItsRedDot) {
    login(Profile::Veteran);
    toTown();
    ASSERT_TRUE(isShown("button_chest/red_dot"));
    for (const auto& [width, height] : {std::pair{1136, 640}, {1600, 900}, {1024, 768}, {2340, 1080}}) {
        resizeScreen(width, height);
        const Rect badge = element("offer_town_chest_sale_small").getBounds(nullptr);
        for (const char* hidden : {"button_chest/labelBackground", "button_chest/red_dot"})
            EXPECT_FALSE(element(hidden).getBounds(nullptr).intersects(badge))
                << hidden << " at " << width << " x " << height;
    }
}

TEST_F(TownChestSale, AfterTheSaleTheWindowsOwnPackButtonShowsTheRegularPrice) {
    login(Profile::Veteran);
    // Two days on, the sale is over.
    arrange([](sandbox::Call& call) { call.player.set("registrationTime", call.now - 2 * 86400 - 10); });
    wait(1500);
    pressBack();
    EXPECT_FALSE(isShown("offer_town_chest_sale_small"));
    tap("button_chest");
    ASSERT_EQ(topWindowName(), "chest");
    EXPECT_FALSE(isShown("offer_town_chest_pack_button"));
    EXPECT_FALSE(isShown("offer_town_chest_sale"));
    EXPECT_EQ(text("tf_chest_desc"), "Pack of ten -10%") << "written as the sales write it";
    const ChestDescription& chest = *DataStorage::chest().CHEST_TOWN;
    const int gems = player().starmoney();
    tap("cost_button_pack");
    EXPECT_EQ(player().starmoney(), gems - chest.packCost.starmoney);
}

TEST_F(TownChestSale, ASaleThatStartsWhileTheWindowIsOpenNamesItsDiscountWhereThePacksOwnStood) {
    login(Profile::Veteran);
    // The sale has run its course for this player, and starts again while the chest is open.
    arrange([](sandbox::Call& call) { call.player.set("registrationTime", call.now - 2 * 86400 - 10); });
    wait(1500);
    pressBack();
    tap("button_chest");
    ASSERT_EQ(topWindowName(), "chest");
    ASSERT_TRUE(isShown("tf_chest_desc"));

    onServer([](sandbox::Call& call) {
        call.player.set("registrationTime", call.now - 3600);
        call.player.objectAt("specialOffers").objectAt(103).set("announced", false);
    });
    // Any answer tells of the offers that have started.
    core().commandManager->request("getTime");
    settle();
    ASSERT_EQ(topWindowName(), "chest");
    EXPECT_EQ(text("cost_button_pack/tf_new_cost"), "1 260");
    EXPECT_EQ(text("tf_chest_desc"), "Pack of ten -30%") << "a sale's price with no word of its discount";
    EXPECT_EQ(std::ranges::count(texts(), "Pack of ten -10%"), 0)
        << "the pack's own discount beside the sale's";

    // The sale ends with the window still open: the pack's own discount is back.
    ASSERT_NO_FATAL_FAILURE(endTheSale());
    ASSERT_EQ(topWindowName(), "chest");
    EXPECT_EQ(text("tf_chest_desc"), "Pack of ten -10%");
    EXPECT_EQ(text("cost_button_pack/tf_new_cost"), "1 800");
}

// The window, opened during one run of the sale, stays open past its end and into the next run.
TEST_F(TownChestSale, TheSalesNextRunBegunWhileTheWindowIsOpenNamesItsDiscount) {
    login(Profile::Veteran);
    toTown();
    tap("button_chest");
    ASSERT_EQ(topWindowName(), "chest");
    ASSERT_NO_FATAL_FAILURE(endTheSale());
    ASSERT_EQ(text("offer_town_chest_pack_button/cost_button_pack/tf_new_cost"), "1 800");

    onServer([](sandbox::Call& call) { call.player.set("registrationTime", call.now - 7 * 86400 - 3600); });
    core().commandManager->request("getTime");
    settle();
    ASSERT_EQ(topWindowName(), "chest");
    EXPECT_EQ(text("offer_town_chest_pack_button/cost_button_pack/tf_new_cost"), "1 260");
    EXPECT_EQ(std::ranges::count(texts(), "Pack of ten -30%"), 1) << "the sale's price with no word of it";
    EXPECT_EQ(std::ranges::count(texts(), "Pack of ten -10%"), 0);
}

} // namespace
} // namespace velmora::test
