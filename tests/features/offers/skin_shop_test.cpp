#include "base/translate.h"
#include "features/heroes/model/hero_description.h"
#include "features/offers/ui/skin_shop_view.h"
#include "features/offers/ui/welcome_back_popups.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/player_offers.h"
#include "game/offers/welcome_back.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "sandbox/call.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <climits>

namespace velmora::test {
namespace {

class SkinShop : public GameTest {
protected:
    SkinShop() { server().options().timedPacks = true; }

    /// The event window on its skin shop, the day's coins taken at its first showing.
    void openTheShopForTheFirstTimeToday() {
        GamePopupManager::closeAll();
        view().navigator->navigateTo(
            "special_quest", {},
            WeakRef<PlayerSpecialOfferEntry>(player().specialOffer->getSpecialOfferById(130)));
        waitUntil([] { return showsText("Your daily skin stones"); });
        tap("button_ok");
        waitUntil([] { return showsText("Three Royal Looks"); });
    }
};

TEST_F(SkinShop, TheEventWindowsSkinShopTakesTheDaysCoinsOnceAndListsTheSkins) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    view().navigator->navigateTo(
        "special_quest", {},
        WeakRef<PlayerSpecialOfferEntry>(player().specialOffer->getSpecialOfferById(130)));
    // The day's coins come with the first showing, in a window of their own, over the shop.
    waitUntil([] { return showsText("Your daily skin stones"); });
    const auto* daily =
        dynamic_cast<PlayerSpecialOfferDailyReward*>(player().specialOffer->getSpecialOfferById(131));
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(daily->freeRewardObtained());
    tap("button_ok");
    waitUntil([] { return showsText("Three Royal Looks"); });
    EXPECT_TRUE(isShown("renderer$2/button_to_store"));
    expectModelMatchesFreshLogin();
}

// A skin bought in the shop is listed in the purchase's window, and its slot says it is owned, without a
// price or the line that strikes one out.
TEST_F(SkinShop, ASkinBoughtInTheShopIsListedAndItsSlotShowsNoPrice) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    const auto openShop = [this] {
        view().navigator->navigateTo(
            "special_quest", {},
            WeakRef<PlayerSpecialOfferEntry>(player().specialOffer->getSpecialOfferById(130)));
        waitUntil([] { return showsText("Three Royal Looks"); });
    };
    openShop();
    tap("button_ok");
    EXPECT_TRUE(isShown("renderer$0/xGraphic"));
    const std::string name = text("renderer$0/tf_skin_name");

    tap("renderer$0/button_to_store");
    tap("test_store_dialog/button_buy");
    const std::vector<std::string> shown = texts();
    EXPECT_NE(std::ranges::find(shown, name), shown.end()) << "the bought skin of an owned hero is listed";
    GamePopupManager::closeAll();
    openShop();
    EXPECT_TRUE(isShown("renderer$0/tf_skin_owned"));
    EXPECT_FALSE(isShown("renderer$0/button_to_store"));
    EXPECT_FALSE(isShown("renderer$0/xGraphic"));
}

// The purchase gift that comes with a skin is told under the shop's skins until a skin has taken it.
TEST_F(SkinShop, TheShopTellsOfThePurchaseGiftUntilASkinHasTakenIt) {
    server().options().specialOffers = true;
    login(Profile::New);
    arrange([](sandbox::Call& call) { call.player.set("level", 12); });
    openTheShopForTheFirstTimeToday();
    EXPECT_EQ(text("tf_purchase_extras"), "An offer adds 150 gems and 30 Vixa (soul stone).");
    const auto* vixa = DataStorage::hero().getById(5);
    const int gems = player().starmoney();

    tap("renderer$0/button_to_store");
    tap("test_store_dialog/button_buy");
    EXPECT_EQ(player().starmoney(), gems + 150);
    EXPECT_EQ(player().inventory->getFragmentCount(vixa), 30);
    EXPECT_FALSE(isShown("tf_purchase_extras"));
    expectModelMatchesFreshLogin();
}

// The shop stays open behind the purchase's window; once that closes, the bought skin's slot sells it no
// more.
TEST_F(SkinShop, TheShopOpenBehindAPurchaseSellsTheBoughtSkinNoMore) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    view().navigator->navigateTo(
        "special_quest", {},
        WeakRef<PlayerSpecialOfferEntry>(player().specialOffer->getSpecialOfferById(130)));
    waitUntil([] { return showsText("Three Royal Looks"); });
    tap("button_ok");

    tap("renderer$1/button_to_store");
    tap("test_store_dialog/button_buy");
    tap("button_ok");
    ASSERT_TRUE(showsText("Three Royal Looks"));
    EXPECT_TRUE(isShown("renderer$1/tf_skin_owned"));
    EXPECT_FALSE(isShown("renderer$1/button_to_store"));
    EXPECT_FALSE(isShown("renderer$1/xGraphic"));
    EXPECT_TRUE(isShown("renderer$2/button_to_store"));
    expectModelMatchesFreshLogin();
}

TEST_F(SkinShop, TheSkinStonesStandInTheResourcePanelWhileTheShopShowsSkinsThePlayerCanPayFor) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player["inventory"].set("coin", Json::object({{"15", 5000}}));
    });
    openTheShopForTheFirstTimeToday();
    const PopupResourceList* panel = GamePopupManager::instance().resourcePanel().panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->getPanelItemByDesc(DataStorage::coin().getById(15)));
}

TEST_F(SkinShop, TheNextDaysCoinsCanBeClaimedOnceTheDayHasMadeThemUnclaimedAgain) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    auto& daily =
        dynamic_cast<PlayerSpecialOfferDailyReward&>(*player().specialOffer->getSpecialOfferById(131));
    DailyRewardWindows::farm(daily);
    DailyRewardWindows::farm(daily);
    settle();
    EXPECT_TRUE(daily.freeRewardObtained());
    GamePopupManager::closeAll();

    // A new game day: the server renews the reward, and the client hears of it.
    turnTheDay(*this);
    ASSERT_EQ(player().specialOffer->getSpecialOfferById(131), &daily);
    EXPECT_FALSE(daily.freeRewardObtained());
    const int coins = player().inventory->getItemCount(DataStorage::coin().getById(15));
    DailyRewardWindows::farm(daily);
    settle();
    EXPECT_TRUE(daily.freeRewardObtained());
    EXPECT_EQ(player().inventory->getItemCount(DataStorage::coin().getById(15)), coins + 50);
}

// The event list's skin shop entry holds the prize marker while the day's coins wait, and follows the offer's
// own updates as well as the list of offers.
TEST_F(SkinShop, TheSkinShopsPrizeMarkerGoesWithTheDaysCoinsAndComesBackWithTheNextDays) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    auto& daily =
        dynamic_cast<PlayerSpecialOfferDailyReward&>(*player().specialOffer->getSpecialOfferById(131));
    ASSERT_FALSE(daily.freeRewardObtained());
    const auto rule = make<SkinCoinDailyRewardNotifyIconController>(player());
    int updates = 0;
    rule->updateIcon.add(rule.get(), [&updates] { ++updates; });
    EXPECT_EQ(rule->icon(), NotifyIcon::PRIZE_ICON);

    DailyRewardWindows::farm(daily);
    settle();
    EXPECT_EQ(rule->icon(), NotifyIcon::EMPTY_ICON);
    EXPECT_EQ(updates, 1);
    GamePopupManager::closeAll();

    daily.updateExisting(
        Json::object({{"id", 131}, {"offerType", "dailyReward"}, {"freeRewardObtained", false}}));
    EXPECT_EQ(rule->icon(), NotifyIcon::PRIZE_ICON);
    EXPECT_EQ(updates, 2);
    rule->dispose();
}

// The day's coins refused as past the most he can hold: the refusal is told once, and the tab's later
// openings ask no more until the reward is offered anew.
TEST_F(SkinShop, TheDaysCoinsRefusedForWantOfRoomAreNotAskedForAtEachOpening) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("inventory").objectAt("coin").set("15", INT_MAX);
    });
    GamePopupManager::closeAll();
    auto& daily =
        dynamic_cast<PlayerSpecialOfferDailyReward&>(*player().specialOffer->getSpecialOfferById(131));
    const size_t before = network().calls("offerFarmReward").size();
    DailyRewardWindows::farm(daily);
    settle();
    ASSERT_EQ(network().calls("offerFarmReward").size(), before + 1);
    EXPECT_TRUE(showsText(concat("That would take your ", DataStorage::coin().getCoinById(15)->name(),
                                 " past the most you can hold.")));
    GamePopupManager::closeAll();
    auto& again =
        dynamic_cast<PlayerSpecialOfferDailyReward&>(*player().specialOffer->getSpecialOfferById(131));
    DailyRewardWindows::farm(again);
    settle();
    EXPECT_EQ(network().calls("offerFarmReward").size(), before + 1);
    EXPECT_FALSE(again.freeRewardObtained());
}

} // namespace
} // namespace velmora::test
