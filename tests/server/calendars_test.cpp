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

} // namespace
} // namespace velmora::test
