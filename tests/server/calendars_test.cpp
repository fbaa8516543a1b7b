#include "base/game_timer.h"
#include "base/scheduler.h"
#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/boss/model/player_boss.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/quests/model/player_quests.h"
#include "features/quiz/model/quiz.h"
#include "game/core/game_core.h"
#include "game/offers/offer_manager.h"
#include "game/offers/player_offers.h"
#include "game/player/player.h"
#include "sandbox/call.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

// The sample's calendars run from the player's start or recur with the clock, so that a player who starts
// the game a week, a month or a year from now finds the same windows filled as one who starts today: each
// case is a fresh account on a device whose clock stands that many days on.
class Calendars : public GameTest, public testing::WithParamInterface<std::tuple<int, Profile>> {
protected:
    Calendars() {
        server().options().specialOffers = true;
        server().options().timedPacks = true;
        server().options().globalClanWar = true;
    }
};

TEST_P(Calendars, EveryDatedWindowHasSomethingWhenTheGameStartsLater) {
    const auto [days, profile] = GetParam();
    skipTo(Scheduler::instance().unixTimeMs() + int64_t{days} * GameTimer::ONE_DAY * 1000);
    login(profile);
    settle();
    EXPECT_FALSE(player().questData->getEvents().empty()) << "the events window";
    EXPECT_FALSE(player().specialOffer->unsafeList().empty()) << "the side bar's offers";
    if (profile == Profile::Veteran) {
        EXPECT_NE(core().events->adventure->model->getActive(), nullptr) << "the adventure";
        EXPECT_NE(player().quizData->offer(), nullptr) << "the quiz";
        EXPECT_GT(player().clan->clanWarData->time_nextWar(), serverNow()) << "the clan war";
        EXPECT_FALSE(player().boss->getTodayBosses().empty()) << "the bosses' timetable";
    }
}

INSTANTIATE_TEST_SUITE_P(DaysOn, Calendars,
                         testing::Combine(testing::Values(0, 10, 45, 200, 400),
                                          testing::Values(Profile::New, Profile::Veteran)),
                         [](const auto& info) {
                             return (std::get<1>(info.param) == Profile::New ? "NewPlayer" : "Veteran") +
                                    std::to_string(std::get<0>(info.param)) + "DaysOn";
                         });

/// The sandbox's answer to a request of the player, made within the call.
Json answer(sandbox::Call& call, const std::string& name) {
    sandbox::Call request(call.batch(), name, Json::object());
    call.batch().server.registry().dispatch(request);
    return request.response;
}

// The veteran's clan stands in its league as the war days of its history add up, whichever day of the week
// he starts on: on a Monday, before the week's first war, it has no points and no place yet.
class WarWeek : public ClientTest, public testing::WithParamInterface<int> {};

TEST_P(WarWeek, TheLeaguesStandingIsWhatTheHistorysDaysAddUpTo) {
    // 2027-03-15, a Monday, at 08:00: the war of the day starts at nine.
    skipTo((int64_t{1805097600} + int64_t{GetParam()} * GameTimer::ONE_DAY) * 1000);
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        const Json info = answer(call, "clanWarGetLeagueInfo");
        const Json history = answer(call, "clanWarGetAvailableHistory");
        const auto sum = [&](int league) {
            int points = 0, days = 0;
            for (const Json& day : history["history"].items())
                if (day["league"].asInt() == league) {
                    points += day["points"].asInt();
                    ++days;
                }
            return std::pair{points, days};
        };
        const auto [points, days] = sum(info["leagueId"].asInt());
        EXPECT_EQ(info["points"].asInt(), points);
        EXPECT_EQ(info["position"].asInt() > 0, days > 0) << days << " days fought this week";
        const auto [pointsBefore, daysBefore] = sum(info["prevLeague"].asInt());
        EXPECT_EQ(info["prevPoints"].asInt(), pointsBefore);
        EXPECT_EQ(history["results"]["previous"]["points"].asInt(), pointsBefore);
        EXPECT_EQ(info["prevPosition"].asInt(), 1) << "the last week promoted the clan";
    });
}

INSTANTIATE_TEST_SUITE_P(EachDay, WarWeek, testing::Range(0, 7),
                         [](const auto& info) { return "Day" + std::to_string(info.param + 1); });

} // namespace
} // namespace velmora::test
