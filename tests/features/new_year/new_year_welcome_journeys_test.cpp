// The New Year season's front page: its countdown, the dot of unopened gifts, and the season's end.

#include "base/game_timer.h"
#include "base/scheduler.h"
#include "display/stage.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/new_year/model/new_year_data.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/new_year/new_year_season.h"
#include "features/new_year/ui/gifts_popup.h"
#include "features/new_year/ui/select_friend_popup.h"
#include "features/new_year/ui/welcome_popup.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/ui/special_quest_event_popup.h"
#include "features/raids/model/raids_manager.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/player_offers.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/screen_data.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {

namespace {

constexpr int64_t HOUR = 3600;
constexpr int64_t WEEK = 7 * 24 * HOUR;
constexpr int FESTIVE_TASKS = 3;
constexpr int TOY_TOKEN = 45;
constexpr int NEW_YEAR_OFFER = 190;
/// The raid stage whose start the front page counts down to.
constexpr int BOSS_STAGE = 2;

class NewYearWelcomeJourney : public GameTest {
protected:
    void loginInTheSeason(int64_t registeredAgo = 0) { test::loginInTheSeason(*this, registeredAgo); }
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
    waitLong(*this, 2 * HOUR * 1000);
    EXPECT_NE(text("tf_timout").find("06d 22h"), std::string::npos) << text("tf_timout");

    const int gifts = player().ny->giftsToOpen();
    onServer([](sandbox::Call& call) {
        call.push("nyGiftSend", Json::object({{"userId", "900001"}, {"amount", 2}}));
    });
    waitUntil([&] { return player().ny->giftsToOpen() == gifts + 2; });
    rest();
    EXPECT_TRUE(giftsDotShown());
}

TEST_F(NewYearWelcomeJourney, ARaidStageAgesAheadIsOnlyFarOff) {
    loginInTheSeason();
    const int64_t far = 110011000000050359;
    Json times = Json::object();
    for (const Ref<RaidStageDesc>& desc : core().raids->lib().getStages())
        times.set(desc->id->toString(), Json::object({{"startDate", far}, {"endDate", far}}));
    Scheduler::instance().runTurn([&] { core().raids->updateStageTimes(Json::object({{"stage", times}})); });
    int passes = 0;
    Scheduler::instance().signal_poll.add(this, [&] { ++passes; });
    openWelcome();
    passes = 0;
    wait(10000);
    // A wait of none would have the loop spin on it a thousand times each millisecond.
    EXPECT_LT(passes, 100000);
    Scheduler::instance().signal_poll.removeAll(this);
}

// The boss's stage follows the calendar week, the season the player: whenever in the week he met its level,
// the boss that the front page says is on its way comes before the season's end, from its first minute to its
// last ones. The sample data starts on a Friday morning; these players met the level on its Monday just past
// the week's turn, its Tuesday, its Thursday and that Friday.
class NewYearSeasonWeek : public NewYearWelcomeJourney, public testing::WithParamInterface<int64_t> {
protected:
    /// Opens the front page and sees that a boss that it counts down to arrives before the season's end.
    void expectNoArrivalAfter(int64_t end) {
        openWelcome();
        const int64_t arrival = core().raids->lib().getStage(RaidStageId::valueOf(BOSS_STAGE))->startTime;
        if (isShown("tf_timer"))
            EXPECT_LT(arrival, end) << text("tf_timer") << ", " << end - serverNow() << " s before the end";
    }
};

TEST_P(NewYearSeasonWeek, TheBossThatItAwaitsArrivesWithinTheSeason) {
    const int64_t metAgo = GetParam();
    loginInTheSeason(metAgo);
    const auto* season = dynamic_cast<const PlayerSpecialOfferWithTimer*>(
        player().specialOffer->getSpecialOfferById(NEW_YEAR_OFFER));
    ASSERT_NE(season, nullptr);
    const int64_t end = season->endTime();
    EXPECT_GE(end - (serverNow() - metAgo), WEEK) << "a season of at least a week";
    expectNoArrivalAfter(end);
    sleepFor((end - 6 * 60 - serverNow()) * 1000);
    settle();
    expectNoArrivalAfter(end);
}

INSTANTIATE_TEST_SUITE_P(MetOnADay, NewYearSeasonWeek,
                         testing::Values(3 * 24 * HOUR + 7 * HOUR + 54 * 60, 2 * 24 * HOUR + 20 * HOUR,
                                         32 * HOUR, int64_t{0}));

// On a phone wider than the design, the garland and its toys hung over the middle of the screen alone.
TEST_F(NewYearWelcomeJourney, OnAWidePhoneTheGarlandHangsFromEdgeToEdge) {
    loginInTheSeason();
    resizeScreen(2340, 1080);
    openWelcome();
    const ScreenArea& app = screenData().appArea();
    for (const char* part : {"decorationTop", "toys_decoration"}) {
        const Rect box = element(part).getBounds(&stage());
        EXPECT_LE(box.x, 0) << part;
        EXPECT_GE(box.right(), app.width) << part;
    }
}

// The welcome and the gifts windows keep their garlands, corners and close button at the edges of a window
// resized either way, and take them back to the design's screen.
TEST_F(NewYearWelcomeJourney, TheWelcomeAndTheGiftsFollowAResize) {
    loginInTheSeason();
    struct Pinned {
        const char* window;
        std::vector<const char*> toTheLeft;
        std::vector<const char*> toTheRight;
        const char* close;
    };
    const Pinned windows[] = {
        {NYWelcomePopupMediator::WINDOW_NAME,
         {"decorationTop", "toys_decoration"},
         {"decorationTop", "toys_decoration"},
         "btn_close"},
        {NYGiftsPopupMediator::WINDOW_NAME, {"decoration_botom_1"}, {"decoration_botom_2"}, "button_close"},
    };
    for (const Pinned& pinned : windows) {
        GamePopupManager::closeAll();
        view().navigator->navigateTo(pinned.window, {});
        waitUntil([&] { return topWindowName() == pinned.window && isShown(pinned.close); });
        rest();
        const double designed = element(pinned.toTheLeft.front()).getBounds(nullptr).width;
        for (const auto [width, height] :
             {std::pair{2560, 1080}, std::pair{1024, 768}, std::pair{1136, 640}}) {
            SCOPED_TRACE(concat(pinned.window, " at ", width, "x", height));
            resizeScreen(width, height);
            const double screen = stage().stageWidth();
            for (const char* part : pinned.toTheLeft)
                EXPECT_LE(element(part).getBounds(nullptr).x, 1) << part;
            for (const char* part : pinned.toTheRight)
                EXPECT_GE(element(part).getBounds(nullptr).right(), screen - 1) << part;
            const Rect close = element(pinned.close).getBounds(nullptr);
            EXPECT_GT(close.right(), screen - 100);
            EXPECT_LE(close.right(), screen);
        }
        EXPECT_NEAR(element(pinned.toTheLeft.front()).getBounds(nullptr).width, designed, 1)
            << pinned.window << " is as it was drawn again";
        tap(pinned.close);
        EXPECT_NE(topWindowName(), pinned.window);
    }
}

TEST_F(NewYearWelcomeJourney, ItsTasksAreTheSeasonsEventWherePresentsCountAndWhichEndsWithTheSeason) {
    loginInTheSeason(WEEK - 2 * HOUR);
    openWelcome();
    tap("btn$0");
    ASSERT_EQ(topWindowName(), "special_quest");
    tap(concat("event_quest_", FESTIVE_TASKS));
    EXPECT_TRUE(showsText("Send New Year presents: 1"));
    const PlayerQuestData& quests = *player().questData;
    const double now = serverNow();
    EXPECT_LE(quests.getEventById(FESTIVE_TASKS)->endTime, now + 2 * HOUR) << "it ends with the season";

    GamePopupManager::closeAll();
    openPopup<SelectFriendToSendNYGiftPopup>({}, *DataStorage::nyGifts().getNYGifyById(1));
    rest();
    for (const Ref<ClanMemberValueObject>& member : player().clan->clan()->members())
        if (member->id() != player().getUserInfo()->id()) {
            tapText(member->nickname());
            break;
        }
    tap("btn_send");
    GamePopupManager::closeAll();
    view().navigator->navigateTo(SpecialQuestEventPopupMediator::WINDOW_NAME, {}, FESTIVE_TASKS);
    rest();
    const auto tokens = [this] {
        return player().inventory->getItemCount(DataStorage::coin().getCoinById(TOY_TOKEN));
    };
    const int before = tokens();
    const auto tabMarked = [] { return shownObjects(element("tab_31/red_dot")).size() > 1; };
    EXPECT_TRUE(tabMarked());
    // The tabs are drawn anew for another event, and again on the way back.
    tap("event_quest_1");
    tap(concat("event_quest_", FESTIVE_TASKS));
    tap("quest_23101/button_finish");
    EXPECT_EQ(tokens(), before + 50) << "the present sent finished the first task";
    wait(1000);
    rest();
    EXPECT_FALSE(tabMarked()) << "nothing more to collect";

    Scheduler::instance().skip(2 * HOUR * 1000);
    wait(2000);
    settle();
    EXPECT_FALSE(quests.hasEvent(FESTIVE_TASKS));
    expectModelMatchesFreshLogin();
}

// The season's run outlasts the week's turn, and its tasks with it: their entry counted down to the turn, and
// then ran on for the rest of the season.
TEST_F(NewYearWelcomeJourney, ItsTasksCountDownToTheSeasonsEndAcrossTheWeeksTurn) {
    loginInTheSeason();
    const auto* season = dynamic_cast<const PlayerSpecialOfferWithTimer*>(
        player().specialOffer->getSpecialOfferById(NEW_YEAR_OFFER));
    ASSERT_NE(season, nullptr);
    const int64_t turn = (static_cast<int64_t>(serverNow()) / WEEK + 1) * WEEK;
    ASSERT_LT(turn, season->endTime()) << "a season that outlasts the week's turn";
    const PlayerQuestData& quests = *player().questData;
    ASSERT_TRUE(quests.hasEvent(FESTIVE_TASKS));
    EXPECT_EQ(quests.getEventById(FESTIVE_TASKS)->endTime, season->endTime());

    Scheduler::instance().skip((turn + HOUR - static_cast<int64_t>(serverNow())) * 1000);
    wait(2000);
    settle();
    ASSERT_TRUE(quests.hasEvent(FESTIVE_TASKS)) << "the tasks run on past the turn";
    EXPECT_EQ(quests.getEventById(FESTIVE_TASKS)->endTime, season->endTime());
}

TEST_F(NewYearWelcomeJourney, ItsRatingButtonOpensTheSeasonsRatingsAsTheWindowsSource) {
    loginInTheSeason();
    openWelcome();

    tap("btn$3");
    ASSERT_EQ(topWindowName(), "rating");
    for (const char* tab : {"Gifts sent", "Gifts opened", "Clan tree", "Raid boss"})
        EXPECT_TRUE(showsText(tab)) << tab;

    wait(StashEventAggregator::PERIOD_MS + 100);
    std::vector<std::string> sources;
    for (const Json& call : network().calls("stashClient"))
        for (const Json& event : call["data"].items())
            if (event["type"] == ".client.window.open" && event["params"]["windowName"] == "rating")
                sources.push_back(event["params"]["prevButtonName"].asString());
    EXPECT_EQ(sources, std::vector<std::string>{"rating"});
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
