// The New Year season's front page: its countdown, the dot of unopened gifts, and the season's end.

#include "features/new_year/model/new_year_data.h"
#include "features/new_year/ui/welcome_popup.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

constexpr int64_t HOUR = 3600;
constexpr int64_t WEEK = 7 * 24 * HOUR;

class NewYearWelcomeJourney : public GameTest {
protected:
    /// The season's offer runs for a week from registration; this player registered so long ago.
    void loginInTheSeason(int64_t registeredAgo = 0) {
        login(Profile::Veteran);
        arrange([registeredAgo](sandbox::Call& call) {
            call.player.objectAt("specialOffers").remove(190);
            call.player.set("specialOffersScheduled", true);
            call.player.set("registrationTime", call.now - registeredAgo);
        });
    }
    void openWelcome() {
        GamePopupManager::closeAll();
        view().navigator->navigateTo(NYWelcomePopupMediator::WINDOW_NAME, {});
        waitUntil([] { return isShown("tf_timout"); });
        rest();
    }
    /// Something is drawn in the marker's place.
    bool giftsDotShown() {
        return isShown("not_opened_gifts_marker") &&
               shownObjects(element("not_opened_gifts_marker")).size() > 1;
    }
};

TEST_F(NewYearWelcomeJourney, TheWelcomeCountsDownAndItsDotFollowsTheGiftsToOpen) {
    loginInTheSeason();
    openWelcome();
    EXPECT_EQ(giftsDotShown(), player().ny->giftsToOpen() > 0);
    const std::string before = text("tf_timout");
    EXPECT_NE(before.find("07d 00h"), std::string::npos) << before;
    wait(2 * HOUR * 1000);
    EXPECT_NE(text("tf_timout").find("06d 22h"), std::string::npos) << text("tf_timout");

    const int gifts = player().ny->giftsToOpen();
    onServer([](sandbox::Call& call) {
        call.push("nyGiftSend", Json::object({{"userId", "900001"}, {"amount", 2}}));
    });
    waitUntil([&] { return player().ny->giftsToOpen() == gifts + 2; });
    rest();
    EXPECT_TRUE(giftsDotShown());
}

TEST_F(NewYearWelcomeJourney, TheSeasonsEndClosesTheWelcome) {
    loginInTheSeason(WEEK - 90);
    openWelcome();
    wait(120 * 1000);
    settle();
    EXPECT_FALSE(isShown("tf_timout")) << "the offer has ended";
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
