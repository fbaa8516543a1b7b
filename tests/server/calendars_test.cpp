#include "base/game_timer.h"
#include "base/scheduler.h"
#include "display/stage.h"
#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/boss/model/player_boss.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_description.h"
#include "features/quiz/model/quiz.h"
#include "game/core/game_core.h"
#include "game/offers/offer_manager.h"
#include "game/offers/player_offers.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/shell/error_screens.h"
#include "sandbox/call.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <iomanip>
#include <set>
#include <sstream>

namespace velmora::test {
namespace {

/// A date in UTC, "2027-06-08 23:59", as Unix milliseconds.
int64_t unixMs(const std::string& date) {
    std::tm tm{};
    std::istringstream(date) >> std::get_time(&tm, "%Y-%m-%d %H:%M");
    return int64_t{timegm(&tm)} * 1000;
}

/// Each window that a calendar fills, by its key: the windows that it may open, and the fewest labels that it
/// shows when it has something to do, or says when that comes back.
struct DatedWindow {
    const char* key;
    std::vector<std::string> windows;
    size_t labels;
    bool clan = false;
    /// It runs from the player's start, and is over for one who started months ago.
    bool fromStart = false;
};

const DatedWindow DATED_WINDOWS[] = {
    {"special_quest", {"special_quest"}, 40},
    {"quests_daily", {"quests_daily"}, 15},
    {"boss", {"bossTimetable"}, 15},
    {"chest", {"chest"}, 12},
    {"store", {"store"}, 25},
    {"chats", {"chats"}, 15},
    {"mail", {"mail"}, 10},
    // The leagues close for the last hour of their day, and say when they open again.
    {"arena_main", {"arena_main", "ArenaLockedWindow"}, 5},
    {"quizStartPopup", {"quiz_start"}, 8, false, true},
    {"summerSale", {"summerSale"}, 5, false, true},
    {"NYWelcomePopup", {"NYWelcomePopup"}, 10, false, true},
    {"raidBossAttack", {"raidBossAttack"}, 10, true},
    {"clan_dungeon", {"clan_dungeon"}, 8, true},
    {"clanWarsSelectPopup", {"clanWarsSelectPopup"}, 8, true},
};

// The sample's calendars run from the player's start or recur with the clock, so that a player who starts
// the game on any day of the year, or a year or two from now, finds the same windows filled as one who starts
// today: each case is a fresh account on a device whose clock shows that date, the newcomer at a level that
// has reached every building.
enum class Who { Newcomer, Veteran, Returning };

const char* whoseName(Who who) {
    switch (who) {
    case Who::Newcomer: return "NewPlayer";
    case Who::Veteran: return "Veteran";
    case Who::Returning: return "Returning";
    }
    return "";
}

class WindowWalk : public GameTest {
protected:
    WindowWalk() {
        server().options().specialOffers = true;
        server().options().timedPacks = true;
        server().options().globalClanWar = true;
    }

    bool errorScreen() const {
        return std::ranges::any_of(shownObjects(stage()),
                                   [](DisplayObject* shown) { return as<AlertScreen>(shown) != nullptr; });
    }

    void leaveTheWindow() {
        for (int press = 0; press < 3 && topWindow(); ++press)
            pressBack();
        GamePopupManager::closeAll();
        rest();
    }

    /// Opens each dated window expecting something to do, then every other window key expecting no error.
    void openEveryWindow(Who who) {
        const Profile profile = who == Who::Newcomer ? Profile::New : Profile::Veteran;
        EXPECT_FALSE(player().questData->getEvents().empty()) << "the events window";
        if (profile == Profile::Veteran) {
            EXPECT_NE(core().events->adventure->model->getActive(), nullptr) << "the adventure";
            if (who == Who::Veteran)
                EXPECT_NE(player().quizData->offer(), nullptr) << "the quiz";
            EXPECT_GT(player().clan->clanWarData->time_nextWar(), serverNow()) << "the clan war";
            EXPECT_FALSE(player().boss->getTodayBosses().empty()) << "the bosses' timetable";
        }
        for (const DatedWindow& dated : DATED_WINDOWS) {
            if ((dated.clan && who == Who::Newcomer) || (dated.fromStart && who == Who::Returning))
                continue;
            SCOPED_TRACE(dated.key);
            view().navigator->navigateTo(std::string(dated.key));
            rest();
            EXPECT_THAT(dated.windows, testing::Contains(topWindowName()));
            EXPECT_GE(texts().size(), dated.labels);
            leaveTheWindow();
        }
        // Every other window opens on what it has, or refuses the want of data, and none ends on an error.
        for (const WindowKey& key : view().navigator->keys()) {
            SCOPED_TRACE(key.toString());
            view().navigator->navigateTo(key);
            rest();
            for (const std::string& error : takeErrors())
                EXPECT_EQ(error, "KeyNavigator:: window refused its data");
            EXPECT_FALSE(errorScreen());
            leaveTheWindow();
        }
    }
};

class Calendars : public WindowWalk, public testing::WithParamInterface<std::tuple<const char*, Who>> {};

TEST_P(Calendars, EveryDatedWindowHasSomethingWhateverTheDate) {
    const auto [date, who] = GetParam();
    server().options().returning = who == Who::Returning;
    skipTo(unixMs(date));
    login(who == Who::Newcomer ? Profile::New : Profile::Veteran);
    // The returning player's greeting waits on the side bar.
    GamePopupManager::closeAll();
    if (who == Who::Newcomer)
        arrange([](sandbox::Call& call) { call.player.set("level", 60); });
    settle();
    EXPECT_FALSE(player().specialOffer->unsafeList().empty()) << "the side bar's offers";
    openEveryWindow(who);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, Calendars,
    testing::Combine(testing::Values("2027-02-01 00:00", "2027-04-01 00:00", "2027-06-08 23:59",
                                     "2027-06-13 23:59", "2027-06-14 00:01", "2027-07-01 09:30",
                                     "2027-08-01 05:30", "2027-09-01 04:50", "2027-12-25 12:00",
                                     "2028-01-11 00:30", "2028-02-29 08:00", "2029-06-15 18:00"),
                     testing::Values(Who::Newcomer, Who::Veteran, Who::Returning)),
    [](const auto& info) {
        std::string date = std::get<0>(info.param);
        std::erase_if(date, [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
        return whoseName(std::get<1>(info.param)) + std::string("On") + date;
    });

// The returning player comes back to the game the day after his return, a week and a month later:
// what his absence left him, and the welcome back's end, leave no window empty or in error.
class DaysBack : public WindowWalk, public testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(DaysBack, TheReturningPlayerFindsEveryWindowFilledDaysAfterHisReturn) {
    const auto [date, days] = GetParam();
    server().options().returning = true;
    skipTo(unixMs(date));
    login(Profile::Veteran);
    tap("button_buy");
    GamePopupManager::closeAll();
    sleepFor(int64_t{days} * GameTimer::ONE_DAY * 1000);
    restart();
    GamePopupManager::closeAll();
    settle();
    openEveryWindow(Who::Returning);
}

// His return on a Sunday evening, the eve of a war week, and on a Friday morning, a day of the clan war.
INSTANTIATE_TEST_SUITE_P(
    Returns, DaysBack,
    testing::Combine(testing::Values("2027-06-13 20:00", "2027-06-18 09:30"), testing::Values(1, 7, 30)),
    [](const auto& info) {
        std::string date = std::get<0>(info.param);
        std::erase_if(date, [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
        return "From" + date + "After" + std::to_string(std::get<1>(info.param)) + "Days";
    });

// A month played a day at a time, from the week before Christmas past the New Year's end and two turns of the
// month: every day the veteran and a newcomer at team level 20 find the adventure and an event with quests,
// and the day's bonus counts in an event's quests of the day. Each quest pays once: one that reads what the
// player holds (his team level, his quiz points) not again as its event runs again.
class MonthOfDays : public GameTest, public testing::WithParamInterface<Profile> {
protected:
    MonthOfDays() {
        server().options().specialOffers = true;
        server().options().timedPacks = true;
        server().options().globalClanWar = true;
    }

    void takeTodaysBonus() {
        const PlayerDailyBonusData& month = *player().dailyBonus;
        ASSERT_TRUE(month.canFarm());
        const bool vip = month.availableDouble && month.vipLevel() >= month.today()->vipLevelDouble;
        const int type =
            vip ? CommandDailyBonusFarm::FARM_NORMAL_AND_VIP : CommandDailyBonusFarm::FARM_NORMAL;
        complete(
            core().commandManager->quest->dailyBonusFarm(type, make<DailyBonusValueObject>(*month.today())));
    }

    /// The special quests that count what the player holds rather than what he does.
    std::set<QuestId> questsOfHoldings() {
        std::set<QuestId> ids;
        onServer([&](sandbox::Call& call) {
            for (const Json& quest : call.lib()["quest"]["special"].items())
                if (quest["farmCondition"].has("stateFunc"))
                    ids.insert(quest["id"].asInt());
        });
        return ids;
    }
};

TEST_P(MonthOfDays, EachDayHasAnEventWithQuestsThatCountTheDayAndPayOnce) {
    skipTo(unixMs("2027-12-20 06:00"));
    login(GetParam());
    if (GetParam() == Profile::New)
        arrange([](sandbox::Call& call) { call.player.set("level", 20); });
    settle();
    const std::set<QuestId> ofHoldings = questsOfHoldings();
    std::set<QuestId> paid;
    for (int day = 1; day <= 31; ++day) {
        SCOPED_TRACE(concat("day ", day));
        const PlayerQuestData& quests = *player().questData;
        EXPECT_FALSE(quests.getEvents().empty()) << "no event runs";
        for (const auto& event : quests.getEvents()) {
            EXPECT_GT(event->endTime, serverNow()) << "event " << event->id << " has ended";
            EXPECT_TRUE(std::ranges::any_of(
                quests.getList(), [&](const auto& quest) { return quests.eventOf(*quest) == event; }))
                << "event " << event->id << " has no quests";
        }
        EXPECT_NE(core().events->adventure->model->getActive(), nullptr) << "no adventure runs";
        takeTodaysBonus();
        bool countedInAnEvent = false;
        for (const auto& quest : quests.getList()) {
            // A step of the New Year's tree is a quest with a price, which the newcomer saves up for.
            if (!quest->canFarm() || quest->desc()->cost)
                continue;
            const auto* special = dynamic_cast<const QuestSpecialDescription*>(quest->desc());
            countedInAnEvent |= special && special->daily;
            if (ofHoldings.contains(quest->id()))
                EXPECT_TRUE(paid.insert(quest->id()).second) << "quest " << quest->id() << " paid again";
            complete(core().commandManager->quest->questFarm(*quest));
        }
        EXPECT_TRUE(countedInAnEvent) << "the day's bonus counts in no event";
        turnTheDay(*this);
    }
}

INSTANTIATE_TEST_SUITE_P(, MonthOfDays, testing::Values(Profile::Veteran, Profile::New),
                         [](const auto& info) {
                             return info.param == Profile::New ? "NewPlayer" : "Veteran";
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
