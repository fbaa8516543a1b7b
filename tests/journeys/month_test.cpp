// A month goes by with the game open: each day's turn is taken by the running client, which changes its own
// model at that moment, and a fresh login must find the same.

#include "base/game_timer.h"
#include "features/billing/model/subscription.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/player_quests.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/server/command_manager.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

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

INSTANTIATE_TEST_SUITE_P(, MonthJourney, testing::Bool(),
                         [](const auto& info) { return info.param ? "Returning" : "Veteran"; });

} // namespace
} // namespace velmora::test
