#include "base/game_timer.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "game/core/game_core.h"
#include "game/offers/offer_library.h"
#include "game/offers/offer_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class SummerSale : public GameTest {
protected:
    SummerSale() { server().options().timedPacks = true; }

    /// The veteran, registered that many seconds ago, opens the sale from the side bar's button of a day.
    void openFrom(int64_t registeredAgo, const std::string& button) {
        loginArranged(Profile::Veteran, [registeredAgo](sandbox::Call& call) {
            call.player.set("registrationTime", call.now - registeredAgo);
        });
        GamePopupManager::closeAll();
        tapOnSideBar(button);
        ASSERT_EQ(topWindowName(), "summerSale");
    }
};

TEST_F(SummerSale, TheFirstOpeningInTheThirdOfferGlidesToItAndTheNextDoesNot) {
    // Offer 3 of 5 runs, with hours of it left.
    ASSERT_NO_FATAL_FAILURE(openFrom(2 * 86400 + 3600, "offer_153"));
    // It opens on the offer before, which is lit, and glides on.
    EXPECT_TRUE(isShown("icon_2/backLight"));
    EXPECT_FALSE(isShown("icon_3/backLight"));
    wait(2500);
    EXPECT_FALSE(isShown("icon_2/backLight"));
    EXPECT_TRUE(isShown("icon_3/backLight"));
    EXPECT_FALSE(isShown("icon_4/backLight"));
    EXPECT_EQ(text("message_panel/message"), "The third day: set sail with a full hold of gems.");
    // The time left follows its label, 8 apart, and the row starts under the message.
    const Rect label = element("message_panel/time_left_label").getBounds(nullptr);
    const Rect value = element("message_panel/time_left_value").getBounds(nullptr);
    EXPECT_NEAR(value.x - label.right(), 8, 1);
    EXPECT_NEAR(label.x, element("message_panel/message").getBounds(nullptr).x, 1);

    tap("message_panel/button");
    EXPECT_EQ(topWindowName(), "bank_gems");
    GamePopupManager::closeAll();
    tapOnSideBar("offer_153");
    EXPECT_TRUE(isShown("icon_3/backLight"));
    EXPECT_FALSE(isShown("icon_2/backLight"));
}

TEST_F(SummerSale, TheNextDayBegunWhileTheWindowIsOpenOrAfterItClosedTakesThePanel) {
    // The first day has two minutes left.
    ASSERT_NO_FATAL_FAILURE(openFrom(86400 - 120, "offer_151"));
    wait(2500);
    EXPECT_TRUE(isShown("icon_1/backLight"));
    wait(180 * 1000);
    ASSERT_EQ(topWindowName(), "summerSale");
    EXPECT_TRUE(isShown("icon_2/backLight"));
    EXPECT_FALSE(isShown("icon_1/backLight"));
    EXPECT_EQ(text("message_panel/message"), "The second day: fresh gems, cut in slices.");

    GamePopupManager::closeAll();
    tapOnSideBar("offer_152");
    ASSERT_EQ(topWindowName(), "summerSale");
    wait(2500);
    EXPECT_TRUE(isShown("icon_2/backLight"));
    EXPECT_EQ(text("message_panel/message"), "The second day: fresh gems, cut in slices.");
}

TEST_F(SummerSale, TheLastDayPicturesTheHeroOfItsRewardWhereOtherDaysHaveAPicture) {
    ASSERT_NO_FATAL_FAILURE(openFrom(4 * 86400 + 3600, "offer_155"));
    const auto pictureOf = [](std::string_view icon) -> const DisplayObject* {
        const Sprite& placer = dynamic_cast<const Sprite&>(element(concat(icon, "/placer")));
        return placer.numChildren() == 1 ? placer.getChildAt(0) : nullptr;
    };
    EXPECT_TRUE(dynamic_cast<const HeroPreviewWithSpinner*>(pictureOf("icon_5")));
    wait(2500);
    EXPECT_TRUE(isShown("icon_5/backLight"));
    ASSERT_TRUE(pictureOf("icon_4"));
    EXPECT_FALSE(dynamic_cast<const HeroPreviewWithSpinner*>(pictureOf("icon_4")));
}

// The server may name a day of the sale that the window did not list when it opened: it runs on with its own.
TEST_F(SummerSale, ADayOfTheSaleThatTheOpenWindowDidNotListLeavesItAsItWas) {
    ASSERT_NO_FATAL_FAILURE(openFrom(2 * 86400 + 3600, "offer_153"));
    wait(2500);
    SpecialOfferManager& offers = *core().events->specialOffer;
    offers.lib().parseOffer(
        Json::parse(R"({"id": 159, "offerType": "timer", "clientData": {"group": "summerSale"}})"));
    SpecialOfferModel& unlisted = offers.model().byId(159);
    const int now = static_cast<int>(serverNow());
    unlisted.setup(now - 3 * 86400, now + 86400);
    offers.model().complete(unlisted);
    ASSERT_EQ(topWindowName(), "summerSale");
    EXPECT_TRUE(isShown("icon_3/backLight"));
}

TEST_F(SummerSale, TheTimeLeftCountsWholeDaysRoundedUpLikeTheOtherOfferTexts) {
    // The five-day sale has two days and 23 hours left: the third day is running.
    ASSERT_NO_FATAL_FAILURE(openFrom(2 * 86400 + 3600, "offer_153"));
    EXPECT_EQ(text("time_left_value"), Translate::translateArgs("UI_DIALOG_BILLING_SUBSCRIPTION_DAYS", 3));
}

// The running day's rays reached over the pictures of the days beside it, half hiding the next silhouette.
TEST_F(SummerSale, TheRunningDaysRaysLeaveTheDaysBesideItClear) {
    ASSERT_NO_FATAL_FAILURE(openFrom(2 * 86400 + 3600, "offer_153"));
    wait(2500);
    const Rect rays = element("icon_3/backLight").getBounds(nullptr);
    for (const char* beside : {"icon_2/placer", "icon_4/placer"}) {
        const Sprite& placer = dynamic_cast<const Sprite&>(element(beside));
        ASSERT_EQ(placer.numChildren(), 1) << beside;
        EXPECT_FALSE(placer.getChildAt(0)->getBounds(nullptr).intersects(rays)) << beside;
    }
}

} // namespace
} // namespace velmora::test
