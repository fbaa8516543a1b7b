// The adventure's rating window: the meter's bar and the prizes taken one at a time.

#include "base/game_timer.h"
#include "display/stage.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_keys.h"
#include "features/adventures/ui/rating_popup.h"
#include "features/ratings/model/ratings.h"
#include "game/core/game_core.h"
#include "game/offers/offer_manager.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/widgets/clip_button.h"
#include "sandbox/adventure.h"
#include "sandbox/call.h"
#include "sandbox/economy.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

TEST(AdventureRatingMeter, TheBarReachesTheBestPlaceBetweenThePrizes) {
    const std::vector<int> places = {1, 3, 5, 10, 50};
    const struct {
        std::vector<int> places;
        int best;
        double fill;
    } cases[] = {
        {places, 7, 0.52},  // 0.6 of the way from the slot of 10 to the slot of 5
        {places, 60, 0.15}, // below every prize
        {places, 10, 0.4},  // exactly at a prize's slot
        {places, 1, 1.2},   // the first place fills it, and more
        {places, 0, 0},     // no place yet
        {{10}, 15, 0.5},    // one prize: the step before it counts from 0
        {{}, 7, 0},         // no prizes at all: an empty bar, not a division by zero
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ratingMeterFill(c.places, c.best), c.fill, 1e-9) << "best place " << c.best;
}

class AdventureRatingJourney : public GameTest {
protected:
    static AdventureModel& adventure(int id) { return *core().events->adventure->model->byId(id); }
    AdventureModel& harvest() const { return adventure(1); }
    void openRating(int id = 1) {
        view().navigator->navigateTo(AdventureWindowKeys::RATING, {}, Ref<AdventureModel>(&adventure(id)));
        waitUntil([] { return isShown("tf_record_label"); });
        rest();
    }
};

TEST_F(AdventureRatingJourney, TakeCollectsTheEarnedPrizeWithTheLargestPlaceAndOffersTheNext) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.objectAt("adventure").set("bestPlace", 7); });
    openRating();
    EXPECT_EQ(text("tf_record_label"), "7");
    const int gold = player().gold();

    tap("button_take");
    settle();
    EXPECT_EQ(player().gold(), gold + 20000) << "the prize of place 100";
    EXPECT_TRUE(harvest().farmedReward().contains(100));
    EXPECT_TRUE(isShown("button_take")) << "the prize of place 50 is next";

    tap("button_take");
    tap("button_take");
    settle();
    EXPECT_FALSE(isShown("button_take")) << "places 50 and 10 taken, and nothing is left";
    EXPECT_TRUE(isShown("tf_reward_info_text"));
    expectModelMatchesFreshLogin();
}

// Below the top of twenty the player still finds his own row, and how far he has come since his last look.
TEST_F(AdventureRatingJourney, TheOwnRowAndTheChangeOfPlaceStandOverTheTop) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("adventure").set("points", 100);
        call.player.objectAt("ratings").set("adventure", 45);
    });
    openRating();
    const RatingValueObject& self = *core().ratings->getRating(RatingType::ADVENTURE).self();
    EXPECT_GT(self.place, 20);
    EXPECT_EQ(text("item_self/tf_place"), toText(self.place));
    EXPECT_EQ(text("item_self/tf_name"), player().nickname());
    EXPECT_FALSE(isShown(concat("rating_row_", self.place))) << "he is not in the top";
    EXPECT_TRUE(isShown("arrow_up"));
    EXPECT_EQ(text("tf_delta"), toText(45 - self.place));
}

// The place of a run that has given way is another rating's: the next run's first look shows no change.
TEST_F(AdventureRatingJourney, ANewRunsFirstLookShowsNoChangeOfPlaceFromTheLastRun) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("ratings").set("adventure", 45);
        sandbox::startAdventureRun(call, "harvest");
        call.player.objectAt("adventure").set("points", 100);
    });
    openRating();
    EXPECT_NE(text("item_self/tf_place"), "-");
    EXPECT_FALSE(isShown("arrow_up"));
    EXPECT_FALSE(isShown("arrow_down"));
}

// The glow of the prize to take next lies over its tile, whose tooltip must still answer a touch.
TEST_F(AdventureRatingJourney, TheLitPrizeStillAnswersATouch) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.objectAt("adventure").set("bestPlace", 7); });
    openRating();
    DisplayObject& glow = element("glow");
    const Rect box = glow.getBounds(&stage());
    DisplayObject* touched = stage().hitTest({box.x + box.width / 2, box.y + box.height / 2});
    ASSERT_NE(touched, nullptr);
    EXPECT_FALSE(glow.contains(touched)) << "the touch falls on " << pathOf(*touched);
}

TEST_F(AdventureRatingJourney, WithoutAPlaceThereIsNothingToTake) {
    login(Profile::Veteran);
    openRating();
    EXPECT_EQ(text("tf_record_label"), "?");
    EXPECT_EQ(text("item_self/tf_place"), "-") << "nor a place in the top";
    EXPECT_FALSE(isShown("button_take"));
    EXPECT_TRUE(isShown("tf_reward_info_text"));
}

// The prizes shown are the run's: a window left open as the phone sleeps past its end and the next run's
// start closes, and the prize earned and left comes by letter, not from a take refused for the next run.
TEST_F(AdventureRatingJourney, TheWindowClosesWithItsRunWhoseLeftPrizesComeByLetter) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("adventure")
            .set("bestPlace", 70)
            .set("cycleStart", call.now + 20 - 4 * sandbox::DAY);
    });
    openRating();
    ASSERT_TRUE(isShown("button_take"));

    sleepFor((harvest().desc->endTime - serverNow() + 16 * 3600) * 1000);
    settle();
    EXPECT_FALSE(isShown("tf_record_label")) << "closed with its run";
    EXPECT_FALSE(isShown("button_take"));
    onServer([](sandbox::Call& call) {
        const Json prize =
            sandbox::findRecord(call.lib()["adventure"]["list"], "id", Json(1))["ratingRewards"];
        int letters = 0;
        for (const Json& letter : call.player["mail"]["letters"].items())
            letters += letter["reward"] == prize["100"];
        EXPECT_EQ(letters, 1) << "the prize of place 100";
    });
    expectModelMatchesFreshLogin();
}

// Each adventure's own file holds the rules window that the rating's button opens: the New Year's lacked it.
TEST_F(AdventureRatingJourney, TheRulesButtonOpensTheRulesOfEitherAdventure) {
    for (const auto [id, label] : {std::pair{1, "harvest"}, {2, "new_year"}}) {
        login(Profile::Veteran);
        arrange([label](sandbox::Call& call) { sandbox::startAdventureRun(call, label); });
        openRating(id);
        tap("button_rules");
        rest();
        EXPECT_EQ(topWindowName(), "RulesPopup") << label;
        EXPECT_TRUE(isShown("tf_rules")) << label;
    }
}

} // namespace
} // namespace velmora::test
