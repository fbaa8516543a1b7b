// Where the town puts the way into a running adventure.

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/strings.h"
#include "display/stage.h"
#include "features/rate_us/model/rate_us.h"
#include "game/core/game_core.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/adventure.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

class AdventureTownButtonPlace : public GameTest {
protected:
    static bool overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    static Rect boundsOf(std::string_view name) { return element(name).getBounds(&stage()); }
};

// The New Year's button stood over the Grand Arena of a screen of 16:9.
TEST_F(AdventureTownButtonPlace, TheNewYearsButtonCoversNoBuildingInEitherTownOrShape) {
    const char* buildings[] = {"button_campaign", "button_chest",   "button_shop",       "button_arena",
                               "button_grand",    "button_tower",   "button_boss",       "button_clan",
                               "button_rating",   "button_robbers", "button_expeditions"};
    for (Profile profile : {Profile::New, Profile::Veteran}) {
        loginArranged(profile, [](sandbox::Call& call) {
            sandbox::startAdventureRun(call, "new_year");
            call.player.set("level", 60);
        });
        for (auto [width, height] : {std::pair{1136, 640}, {1136, 852}, {1680, 720}}) {
            resizeScreen(width, height);
            rest();
            const Rect button = boundsOf("btn_adventure");
            EXPECT_FALSE(overlap(button, boundsOf("btn_profile"))) << width << "x" << height;
            for (const char* building : buildings)
                if (isShown(building))
                    EXPECT_FALSE(overlap(button, boundsOf(building)))
                        << building << " " << width << "x" << height;
        }
        // The rate-us button shares the corner: the adventure's goes under it.
        core().rateUs->model->showIcon();
        rest();
        EXPECT_FALSE(overlap(boundsOf("btn_adventure"), boundsOf("btn_rate_us")));
        EXPECT_GT(boundsOf("btn_adventure").y, boundsOf("btn_rate_us").y);
    }
}

class AdventureTownButtonTime : public GameTest {
protected:
    static constexpr int64_t DAY = 86400;

    /// The town's countdown, after checking that the window it opens reads the same.
    std::string townTimeAsTheWindowReadsIt() {
        const std::string town = text("btn_adventure/tf_time");
        tap("btn_adventure");
        waitUntil([] { return isShown("time_left_value"); });
        rest();
        EXPECT_EQ(text("time_left_value"), town);
        GamePopupManager::closeAll();
        rest();
        return town;
    }
};

// The town counted to the adventure's end, two days past the end that the tree it opens counted to; and it
// counted whole days down where the tree's window rounded them up.
TEST_F(AdventureTownButtonTime, TheNewYearsButtonCountsToTheEndOfThePhaseItOpensAsItsWindowDoes) {
    login(Profile::Veteran);
    // The tree grows until the run's fifth midnight, and the fair stays until its seventh.
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    EXPECT_EQ(townTimeAsTheWindowReadsIt(), "5 d");
    arrange([](sandbox::Call& call) {
        call.player.objectAt("adventure").set("cycleStart", call.now / DAY * DAY - 5 * DAY);
    });
    // The fair's shop has no countdown of its own.
    EXPECT_EQ(text("btn_adventure/tf_time"),
              TimeFormatter::getTimerStringConstrainedShort(2 * DAY - serverNow() % DAY));
}

// In the season the button outlives a run's end: the turn of the day begins the next run, whose tree it
// counts, day by day, to the same fifth midnight as the window that it opens. Stale dates would hide it.
TEST_F(AdventureTownButtonTime, AfterARunsEndTheButtonCountsTheNextRunsTree) {
    constexpr int64_t TENTH_OF_DECEMBER = 1'796'860'800;
    Scheduler::instance().useVirtualClock((TENTH_OF_DECEMBER + 12 * 3600) * 1000);
    login(Profile::Veteran);
    const auto runStart = [this] {
        int64_t start = 0;
        onServer([&start](sandbox::Call& call) { start = call.player["adventure"]["cycleStart"].asInt64(); });
        return start;
    };
    ASSERT_EQ(runStart(), TENTH_OF_DECEMBER);

    for (int day = 0; day < 7; ++day)
        turnTheDay(*this);
    ASSERT_EQ(runStart(), TENTH_OF_DECEMBER + 7 * DAY) << "the next run begins with the day";
    EXPECT_EQ(townTimeAsTheWindowReadsIt(), "5 d");
    turnTheDay(*this);
    EXPECT_EQ(townTimeAsTheWindowReadsIt(), "4 d");
}

} // namespace
} // namespace velmora::test
