// A month goes by with the game open: each day's turn is taken by the running client, which changes its own
// model at that moment, and a fresh login must find the same.

#include "base/game_timer.h"
#include "controls/label.h"
#include "display/stage.h"
#include "features/billing/model/subscription.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/player_quests.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/server/command_manager.h"
#include "game/ui/text/markup.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <algorithm>
#include <regex>

namespace velmora::test {
namespace {

class MonthJourney : public GameTest, public testing::WithParamInterface<bool> {
protected:
    MonthJourney() {
        server().options().specialOffers = true;
        server().options().timedPacks = true;
        server().options().globalClanWar = true;
        server().options().returning = GetParam();
    }

    /// What the client offers today, taken as a player takes it: the sandbox must grant each, once.
    void takeTheDaysGifts() {
        if (player().subscription->canFarm())
            complete(core().commandManager->playerCommands->subscriptionFarmGifts());
        if (const PlayerDailyBonusData& month = *player().dailyBonus; month.canFarm()) {
            // What the VIP level adds is taken with the day's own part, or alone once that is taken.
            const bool vip = month.availableDouble && month.vipLevel() >= month.today()->vipLevelDouble;
            const int type = !vip                    ? CommandDailyBonusFarm::FARM_NORMAL
                             : month.availableSingle ? CommandDailyBonusFarm::FARM_NORMAL_AND_VIP
                                                     : CommandDailyBonusFarm::FARM_VIP_ONLY;
            complete(core().commandManager->quest->dailyBonusFarm(
                type, make<DailyBonusValueObject>(*month.today())));
        }
        for (const auto& quest : player().questData->getList())
            if (quest->canFarm())
                complete(core().commandManager->quest->questFarm(*quest));
        settle();
        EXPECT_FALSE(player().subscription->canFarm());
        EXPECT_FALSE(player().dailyBonus->canFarm());
    }

    /// What the town shows once every window is closed: each label where it stands, with its countdowns read
    /// without their figures (they run on while the client starts again), and each marker that is lit.
    std::vector<std::string> townView() {
        wait(3000);
        for (int tries = 0; tries < 5 && !topWindowName().empty(); ++tries) {
            GamePopupManager::closeAll();
            wait(1000);
            rest();
        }
        EXPECT_EQ(topWindowName(), "");
        static const std::regex countdown(R"(\d+:\d\d|\b\d+ ?(d|h|m|s|days?)\b)");
        std::vector<std::string> view;
        for (DisplayObject* object : shownObjects(stage())) {
            const std::string path = pathOf(*object);
            // A passing banner, shown once as a clan lights its fireworks, is no part of the town.
            if (path.starts_with("ny_fireworks_banner"))
                continue;
            if (const auto* label = as<Label>(object); label && !label->text().empty()) {
                std::string text = SpecialCharData::parse(label->text()).plainText;
                if (std::regex_search(text, countdown))
                    text = std::regex_replace(text, std::regex(R"(\d)"), "#");
                view.push_back(concat(path, ": ", text));
            } else if (object->name() == "red_dot") {
                view.push_back(path);
            }
        }
        std::ranges::sort(view);
        return view;
    }
};

TEST_P(MonthJourney, EachDaysTurnLeavesTheModelAsAFreshLoginFindsIt) {
    login(Profile::Veteran);
    for (int day = 1; day <= 30; ++day) {
        SCOPED_TRACE(concat("day ", day));
        turnTheDay(*this);
        expectModelMatchesFreshLogin();
        if (HasFailure())
            break;
    }
}

// The same month in few runs of the client, whose own changes add up: it wakes every few hours, so that the
// moments within a day (a subscription's end and renewal, an event's end, a war's phases) come while it runs.
TEST_P(MonthJourney, AMonthInFewRunsTakesEachDaysGiftsOnce) {
    login(Profile::Veteran);
    for (int day = 1; day <= 30; ++day) {
        SCOPED_TRACE(concat("day ", day));
        for (int hour = 6; hour < 24; hour += 6) {
            takeTheDaysGifts();
            skipToServerTime(
                std::min<double>(serverNow() + 6 * 3600, GameTimer::instance().nextDayTimestamp() - 60));
            wait(3000);
            settle();
        }
        turnTheDay(*this);
        if (day % 10 == 0)
            expectModelMatchesFreshLogin();
    }
}

// The client stays open for days at a time, longer each time up to a fortnight, and its town then shows what
// a fresh login shows: the markers of its buildings and bars, the side bar's offers and events, the
// adventure's button.
TEST_P(MonthJourney, TheTownOfAClientLeftOpenForDaysIsWhatAFreshLoginShows) {
    login(Profile::Veteran);
    int day = 0;
    for (const int stretch : {1, 2, 4, 7, 16}) {
        for (int turn = 0; turn < stretch; ++turn)
            turnTheDay(*this);
        day += stretch;
        SCOPED_TRACE(concat("day ", day));
        const std::vector<std::string> played = townView();
        restart();
        const std::vector<std::string> fresh = townView();
        std::vector<std::string> stale, missing;
        std::ranges::set_difference(played, fresh, std::back_inserter(stale));
        std::ranges::set_difference(fresh, played, std::back_inserter(missing));
        EXPECT_EQ(join(stale, "\n"), "") << "shown by the open client alone";
        EXPECT_EQ(join(missing, "\n"), "") << "shown by a fresh login alone";
    }
}

// A take that the network lost as the phone went to sleep is sent again after the night, and the server
// grants it from the new day's gifts: the gifts that the day's turn renews are then taken already.
TEST_P(MonthJourney, AGiftTakeThatTheNightOvertookTakesTheNewDaysGift) {
    login(Profile::Veteran);
    ASSERT_TRUE(player().subscription->canFarm());
    network().inject("subscriptionFarm", Fault::DropRequest);
    const auto take = core().commandManager->playerCommands->subscriptionFarmGifts();
    wait(100);
    sleepFor(24 * 3600 * 1000);
    settle();
    // It reached the server once, after the day's turn.
    EXPECT_TRUE(take->completeExpectant().isReady());
    EXPECT_EQ(network().calls("subscriptionFarm").size(), 1u);
    EXPECT_FALSE(player().subscription->canFarm());
    expectModelMatchesFreshLogin();
}

// A laptop closed overnight with the game open: its sleep holds the client's timers and frames still, but it
// wakes on the server's time, takes the day's turn once, at once, counts the new day's end rightly, and what
// it sends then is granted.
TEST_P(MonthJourney, ALaptopClosedOvernightWakesOnTheServersDay) {
    login(Profile::Veteran);
    takeTheDaysGifts();
    const size_t resets = network().calls("userGetInfo").size();
    const int64_t dayEnd = GameTimer::instance().nextDayTimestamp();
    Scheduler::instance().sleepMachine((dayEnd - serverNow() + 8 * GameTimer::HOUR) * 1000);
    wait(3000);
    settle();
    EXPECT_NEAR(serverNow(), Scheduler::instance().unixTimeMs() / 1000, 1);
    EXPECT_EQ(network().calls("userGetInfo").size(), resets + 1);
    EXPECT_EQ(GameTimer::instance().nextDayTimestamp(), dayEnd + GameTimer::ONE_DAY);
    EXPECT_NEAR(secondsUntil(GameTimer::instance().nextDayTimestamp()), 16 * GameTimer::HOUR - 3, 1);
    EXPECT_TRUE(player().dailyBonus->canFarm());
    takeTheDaysGifts();
    expectModelMatchesFreshLogin();
}

INSTANTIATE_TEST_SUITE_P(, MonthJourney, testing::Bool(),
                         [](const auto& info) { return info.param ? "Returning" : "Veteran"; });

} // namespace
} // namespace velmora::test
