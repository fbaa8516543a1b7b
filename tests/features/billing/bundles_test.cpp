#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundles.h"
#include "features/billing/ui/bundle_carousel.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_manager.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class Bundles : public GameTest {
protected:
    Bundles() { server().options().timedPacks = true; }

    static BundlesModel& bundles() { return core().billing->bundle().model(); }
    void buyInTestStore() { tap("test_store_dialog/button_buy"); }
};

TEST_F(Bundles, TheStartUpPackSellsOnceAndLeaves) {
    login(Profile::New);
    ASSERT_EQ(topWindowName(), "bundle:1");
    EXPECT_EQ(text("tf_old_price"), "24,95 USD");
    EXPECT_EQ(text("button_to_store"), "4,99 USD");
    EXPECT_EQ(text("tf_timer"), "72:00:00");
    EXPECT_TRUE(isShown("raid_promo"));
    tap("button_close");
    tap("bundle_1");
    ASSERT_EQ(topWindowName(), "bundle:1");
    const int gems = player().starmoney();

    tap("button_to_store");
    buyInTestStore();
    EXPECT_EQ(topWindowName(), "billing_success");
    EXPECT_EQ(player().starmoney(), gems + 600);
    EXPECT_EQ(bundles().byId(1)->bought(), 1);
    EXPECT_FALSE(bundles().byId(1)->available());
    GamePopupManager::closeAll();
    EXPECT_FALSE(isShown("bundle_1"));
    expectModelMatchesFreshLogin();
}

TEST_F(Bundles, TheCarouselStepsThroughItsPacksBothWays) {
    login(Profile::New);
    GamePopupManager::closeAll();
    tap("offer_110");
    EXPECT_EQ(topWindowName(), "bundle:2");
    EXPECT_EQ(text("bundle_carousel_view/tf_offer_num"), "1 of 3");
    for (const char* next : {"bundle:3", "bundle:4", "bundle:2"}) {
        tap("button_next");
        EXPECT_EQ(topWindowName(), next);
    }
    tap("button_prev");
    EXPECT_EQ(topWindowName(), "bundle:4");
    EXPECT_EQ(text("bundle_carousel_view/tf_offer_num"), "3 of 3");
    tap("button_close");
    EXPECT_EQ(BundleCarouselPopup::instanse(), nullptr);
}

TEST_F(Bundles, BuyingTheCarouselsPackClosesItAndCountsThePurchase) {
    login(Profile::New);
    GamePopupManager::closeAll();
    tap("offer_110");
    tap("button_to_store");
    buyInTestStore();
    EXPECT_EQ(BundleCarouselPopup::instanse(), nullptr);
    EXPECT_EQ(bundles().byId(2)->bought(), 1);
    // The hero came whole: the new player did not have it.
    EXPECT_NE(player().heroes->getById(12), nullptr);
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
