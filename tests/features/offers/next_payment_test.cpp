#include <gmock/gmock.h>

#include "base/scheduler.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/description_popups.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/offers/next_payment.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/account_service.h"
#include "game/ui/popups/popup_manager.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

constexpr int NEXT_PAYMENT = 102;
constexpr int HERO = 5;

class NextPayment : public GameTest {
protected:
    NextPayment() { server().options().specialOffers = true; }

    PlayerNextPaymentRewardSpecialOffer* offer() {
        return dynamic_cast<PlayerNextPaymentRewardSpecialOffer*>(
            player().specialOffer->getSpecialOfferById(NEXT_PAYMENT));
    }
    int heroFragments() { return player().inventory->getFragmentCount(DataStorage::hero().getById(HERO)); }

    /// The windows that stand after a purchase, each closed in turn, with the delayed ones given their time.
    std::vector<std::string> windowsInTurn() {
        std::vector<std::string> names;
        for (wait(3000); !topWindowName().empty() && names.size() < 8; wait(3000)) {
            names.push_back(topWindowName());
            pressBack();
        }
        return names;
    }
};

// The promised hero may be new to the player: the info button on the hero introduces it, and the
// introduction's button tells where the hero's soul stones drop.
TEST_F(NextPayment, TheInfoButtonOnThePromisedHeroIntroducesIt) {
    login();
    wait(1500);
    ASSERT_EQ(topWindowName(), "specialOffer:102");
    tap("button_hero_info");
    ASSERT_TRUE(topWindow<HeroDescriptionPopup>());
    EXPECT_EQ(text("title_tf"), offer()->heroDescription()->name());
    tap("receiveInfoBtn");
    EXPECT_FALSE(topWindow<HeroDescriptionPopup>());
    pressBack();
    pressBack();
    EXPECT_EQ(topWindowName(), "specialOffer:102");
}

TEST_F(NextPayment, TheOfferShowsItselfOnceAndItsPurchaseBringsThePromisedHero) {
    login();
    ASSERT_TRUE(offer());
    ASSERT_TRUE(offer()->heroDescription());
    EXPECT_EQ(offer()->heroDescription()->id, HERO);
    wait(1500);
    ASSERT_EQ(topWindowName(), "specialOffer:102");
    EXPECT_TRUE(showsText(offer()->heroDescription()->name()));
    pressBack();
    waitUntil([] { return isShown("offer_next_payment_hero"); });
    EXPECT_NE(topWindowName(), "specialOffer:102");

    // The town chest carries the hero, named as the purchase's gift beside the Merchant, and it opens the
    // same window.
    EXPECT_EQ(text("offer_next_payment_hero/tf_label"), "Purchase gift");
    tap("offer_next_payment_hero");
    ASSERT_EQ(topWindowName(), "specialOffer:102");
    // Its button leads to the bank, whose side bar shows the offer's block; opened from there, the window
    // has no button back.
    tap("button_action");
    ASSERT_EQ(topWindowName(), "bank_gems");
    EXPECT_TRUE(showsText("With your next purchase"));
    tap("button_details");
    ASSERT_EQ(topWindowName(), "specialOffer:102");
    EXPECT_FALSE(isShown("button_action"));
    pressBack();

    const int fragments = heroFragments();
    const int gems = player().starmoney();
    tap("billings_item$1");
    tap("test_store_dialog/button_buy");
    ASSERT_EQ(topWindowName(), "billing_success");
    // Whatever the offer put on top of the pack is named, so that no tile comes unexplained.
    EXPECT_EQ(text("tf_gem_note"), "An offer adds 150 gems and 30 Vixa (soul stone).");
    EXPECT_FALSE(isShown("reward_list")) << "the offer's window behind lists the soul stones";
    tap("button_ok");
    // The offer's window lists the whole purchase, the promised soul stones among it, and promises no hero.
    ASSERT_EQ(topWindowName(), "HeroBundleRewardPopup");
    EXPECT_TRUE(showsText("Soul stones with your purchase"));
    EXPECT_TRUE(showsText("Vixa (soul stone)"));
    EXPECT_TRUE(showsText("VIP points")) << "the purchase's own goods are listed too";
    EXPECT_FALSE(offer());
    EXPECT_EQ(heroFragments(), fragments + 30);
    EXPECT_GT(player().starmoney(), gems + 150);
    EXPECT_FALSE(isShown("offer_next_payment_hero"));
    EXPECT_EQ(windowsInTurn(), (std::vector<std::string>{"HeroBundleRewardPopup", "bank_gems"}));
    expectModelMatchesFreshLogin();
}

// The first pack sells 40 of the promised hero's soul stones, and the purchase brings 70. The offer's window
// lists the whole purchase, so no result window comes in front of it to say the same; the raid tickets' news
// and the first VIP level follow it.
TEST_F(NextPayment, APackThatUsesTheOfferUpIsToldOfOnceInTheOffersWindow) {
    server().options().timedPacks = true;
    login();
    GamePopupManager::closeAll();
    const int fragments = heroFragments();
    tapOnSideBar("bundle_1");
    ASSERT_EQ(topWindowName(), "bundle:1");
    tap("button_to_store");
    tap("test_store_dialog/button_buy");
    ASSERT_EQ(topWindowName(), "HeroBundleRewardPopup");
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Purchase complete", "You have received", "750", "Gems", "70",
                                        "Vixa (soul stone)", "150 000", "Gold", "50", "VIP points", "10",
                                        "Small Experience Potion", "OK", "Soul stones with your purchase"}));
    EXPECT_EQ(heroFragments(), fragments + 70);
    EXPECT_EQ(windowsInTurn(),
              (std::vector<std::string>{"HeroBundleRewardPopup", "GoldRaidTicketReward", "vip_level_up"}));
    expectModelMatchesFreshLogin();
}

// The veteran has Gorran, so Gorran's pack brings his soul stones besides the hero he has; the offer's
// window, which lists the whole purchase, shows those stones and no hero.
TEST_F(NextPayment, APacksHeroWhomThePlayerHasIsListedAsTheStonesHeGot) {
    server().options().timedPacks = true;
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    const HeroDescription* gorran = DataStorage::hero().findHero(9);
    ASSERT_TRUE(player().heroes->getById(gorran->id));
    const int stones = player().inventory->getFragmentCount(gorran);
    tapOnSideBar("bundle_5");
    ASSERT_EQ(topWindowName(), "bundle:5");
    EXPECT_TRUE(showsText("Gorran (soul stone)")) << "the pack's window shows the stones in his place";
    tap("button_to_store");
    tap("test_store_dialog/button_buy");
    ASSERT_EQ(topWindowName(), "HeroBundleRewardPopup");
    const std::vector<std::string> shown = texts();
    EXPECT_THAT(shown, testing::Contains("Gorran (soul stone)"));
    EXPECT_THAT(shown, testing::Not(testing::Contains("Gorran")));
    EXPECT_EQ(player().inventory->getFragmentCount(gorran), stones + 60);
    expectModelMatchesFreshLogin();
}

// The veteran, at VIP 6, uses the offer up in the bank: the result stands in front of the offer's window, and
// the bank is back after both. His next purchase, the carousel's skin pack, has its own result window, in
// which the pack's skin, come as the skin's stone as his collection stands, is the pack's own and no offer's.
TEST_F(NextPayment, AfterTheOfferAPackHasItsOwnResultWindow) {
    server().options().timedPacks = true;
    login(Profile::Veteran);
    wait(1500);
    GamePopupManager::closeAll();
    tap("button_plus");
    tap("billings_item$1");
    tap("test_store_dialog/button_buy");
    EXPECT_EQ(windowsInTurn(),
              (std::vector<std::string>{"billing_success", "HeroBundleRewardPopup", "bank_gems"}));
    ASSERT_FALSE(offer());

    tapOnSideBar("offer_110");
    tap("button_next");
    ASSERT_EQ(topWindowName(), "bundle:3");
    tap("button_to_store");
    tap("test_store_dialog/button_buy");
    ASSERT_EQ(topWindowName(), "billing_success");
    EXPECT_EQ(texts(), (std::vector<std::string>{"220", "Your VIP level adds 20 gems to the pack.", "1",
                                                 "+30", "VIP points: 2 530", "Great", "Purchase complete"}));
}

TEST_F(NextPayment, TheWindowOpensByItselfOnceADayNotAtEveryLogin) {
    login();
    wait(1500);
    ASSERT_EQ(topWindowName(), "specialOffer:102");
    pressBack();

    restart();
    wait(3000);
    ASSERT_TRUE(offer());
    EXPECT_NE(topWindowName(), "specialOffer:102") << "it was shown today";
    EXPECT_TRUE(isShown("offer_next_payment_hero")) << "the town chest still carries the hero";

    // Virtual time starts at 08:00 UTC, so this is the next day.
    quit();
    Scheduler::instance().skip(17 * 3600 * 1000);
    restart();
    wait(1500);
    EXPECT_EQ(topWindowName(), "specialOffer:102");
}

// A new login within the running game keeps the town. The offers' reset forgot its chest and its resource
// panel, so the promised hero and the doubled gems' time left were gone until the client was started again.
TEST_F(NextPayment, TheTownStillCarriesTheOffersAfterANewLoginWithinTheGame) {
    login();
    wait(1500);
    pressBack();
    waitUntil([] { return isShown("offer_next_payment_hero"); });
    for (int login = 1; login <= 2; ++login) {
        core().account->service().restart("test");
        waitForGame();
        GamePopupManager::closeAll();
        wait(3000);
        EXPECT_TRUE(isShown("offer_next_payment_hero")) << "after new login " << login;
    }
}

} // namespace
} // namespace velmora::test
