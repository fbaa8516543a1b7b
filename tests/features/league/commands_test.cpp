#include <set>

#include "base/game_timer.h"
#include "features/heroes/model/hero_description.h"
#include "features/league/model/league_commands.h"
#include "features/league/model/league_lib.h"
#include "features/league/model/league_manager.h"
#include "features/mail/model/mail_type.h"
#include "features/mail/model/player_mail.h"
#include "features/teams/model/teams_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player.h"
#include "league_state.h"
#include "sandbox/call.h"
#include "sandbox/random_sequence.h"
#include "support/client/client_fixture.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class LeagueCommands : public ClientTest {
protected:
    ArenaModel& model() const { return core().arena->model(); }
    ArenaService& service() const { return core().arena->service(); }

    /// Moves the veteran into the first group of another league, at the start of his day.
    void moveVeteranTo(int league) {
        arrange([league](sandbox::Call& call) { moveInto(call, league); });
    }
    /// Moves the player into the first group of that league, in the sandbox alone.
    static void moveInto(sandbox::Call& call, int league) {
        Json own = call.player["league"];
        Json groups = call.document("league", "groups");
        std::vector<std::string> from =
            groups[concat(own["league"].asInt(), '/', own["group"].asInt())].asStrings();
        std::erase(from, call.userId());
        groups.set(concat(own["league"].asInt(), '/', own["group"].asInt()), from);
        groups.arrayAt(concat(league, "/1")).push(call.userId());
        own.set("league", league).set("group", 1);
    }

    UnitList heroes(std::initializer_list<int> ids) const {
        UnitList list;
        for (int id : ids)
            list.push_back(DataStorage::hero().getUnitById(id));
        return list;
    }
};

// A newcomer meets the foot of the lowest league's last group, whose rivals are the weakest, as the last of a
// group meets the foot of his own: three opponents, with no empty slot while the group has rivals enough. A
// new player at the leagues' level has about half the power of the foot of the first group.
TEST_F(LeagueCommands, ANewcomerAtTheFootOfTheLeaguesMeetsThreeOpponents) {
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 35); });
    model().getReady();
    settle();
    ASSERT_TRUE(model().getReady().isReady());
    EXPECT_EQ(model().leagueId(), ArenaLeagueId::QUALIFICATION_ID());
    std::vector<std::string> weakest;
    onServer(
        [&weakest](sandbox::Call& call) { weakest = call.document("league", "groups")["2/3"].asStrings(); });
    ASSERT_EQ(model().getEnemies().size(), 3u);
    for (const Ref<ArenaLeagueEnemyData>& enemy : model().getEnemies()) {
        EXPECT_FALSE(enemy->isEmptySlot());
        EXPECT_TRUE(std::ranges::find(weakest, enemy->userId.alias()) != weakest.end())
            << enemy->userId.alias();
    }
}

TEST_F(LeagueCommands, TheVeteranIsFetchedAtLoginInOneBatch) {
    login(Profile::Veteran);
    ASSERT_TRUE(model().getReady().isReady());
    EXPECT_EQ(model().leagueId(), ArenaLeagueId::valueOf(3));
    EXPECT_EQ(model().groupNum(), 2);
    EXPECT_EQ(model().getPlace(), 7);
    EXPECT_EQ(model().points(), 140);
    EXPECT_EQ(model().tries(), 6);
    EXPECT_EQ(model().battlesPassed(), 4);
    EXPECT_EQ(model().defence().size(), 5u);
    EXPECT_TRUE(model().getIsActive());
    EXPECT_EQ(model().getEnemies().size(), 3u);
    EXPECT_EQ(network().calls("arenaLeagueGetInfo").size(), 1u);

    // However often windows ask, the model is fetched once.
    for (int ask = 0; ask < 5; ++ask)
        model().getReady();
    settle();
    EXPECT_EQ(network().calls("arenaLeagueGetInfo").size(), 1u);
    expectModelMatchesFreshLogin();
}

TEST_F(LeagueCommands, APlayerBelowTheLevelSendsNothingAndAFirstDefenceIsSetOnce) {
    login(Profile::New);
    EXPECT_TRUE(network().calls("arenaLeagueGetInfo").empty());
    EXPECT_TRUE(network().calls("arenaLeagueFindEnemies").empty());

    arrange([](sandbox::Call& call) { call.player.set("level", 35); });
    ASSERT_TRUE(model().getReady().isReady());
    EXPECT_EQ(model().leagueId(), ArenaLeagueId::QUALIFICATION_ID());
    EXPECT_EQ(network().calls("arenaLeagueSetDefence").size(), 1u);
    EXPECT_EQ(network().calls("arenaLeagueGetInfo").size(), 2u);
    EXPECT_FALSE(model().defence().empty());
    EXPECT_EQ(core().teams->model.getTeam(MechanicId::valueOf("arena_league")).size(),
              TeamsUtils::getStrongerTeam().size());

    // The qualification league has no group of its own to ask for.
    model().getTablesReady();
    settle();
    EXPECT_EQ(network().calls("arenaLeagueGetLeaguesMetadata").size(), 1u);
    EXPECT_TRUE(network().calls("arenaLeagueGetGroup").empty());
    expectModelMatchesFreshLogin();
}

TEST_F(LeagueCommands, APeriodResetWhileTheInfoIsOutLeavesTheLeagueAbleToFetch) {
    login(Profile::Veteran);
    model().invalidate.dispatch();
    model().getReady();
    // The period starts again before the answer is in.
    model().invalidate.dispatch();
    IExpectant ready = model().getReady();
    settle();
    EXPECT_TRUE(ready.isReady());
    EXPECT_GE(network().calls("arenaLeagueGetInfo").size(), 2u);
    expectModelMatchesFreshLogin();
}

TEST_F(LeagueCommands, TheSameDefenceSendsNothingAndANewOneOneRequest) {
    login(Profile::Veteran);
    EXPECT_TRUE(service().setNewDefence(heroes({5, 4, 3, 2, 1})).isReady());
    settle();
    EXPECT_TRUE(network().calls("arenaLeagueSetDefence").empty());

    IExpectant set = service().setNewDefence(heroes({7, 8, 9}));
    EXPECT_FALSE(set.isReady());
    service().setNewDefence(heroes({9, 8, 7}));
    settle();
    EXPECT_TRUE(set.isReady());
    ASSERT_EQ(network().calls("arenaLeagueSetDefence").size(), 1u);
    EXPECT_EQ(network().calls("arenaLeagueSetDefence")[0]["heroes"].asInts(), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(model().newDefence(), heroes({7, 8, 9}));
    expectModelMatchesFreshLogin();
}

TEST_F(LeagueCommands, TriesAreBoughtOnceAPeriodAndAgainInTheNext) {
    login(Profile::Veteran);
    IExpectant first = service().buyTries();
    EXPECT_EQ(service().buyTries(), first);
    settle();
    EXPECT_TRUE(first.isReady());
    EXPECT_EQ(network().calls("arenaLeagueBuyTries").size(), 1u);
    EXPECT_EQ(model().tries(), 11);
    EXPECT_TRUE(model().bought());
    EXPECT_FALSE(service().buyTries().isReady());
    expectModelMatchesFreshLogin();

    // A new period forgets the purchase, and the next one is a purchase made, not the old latch.
    arrange([](sandbox::Call& call) { call.player["league"].set("bought", false).set("tries", 0); });
    IExpectant next = service().buyTries();
    EXPECT_FALSE(next.isReady());
    settle();
    EXPECT_TRUE(next.isReady());
    EXPECT_EQ(model().tries(), 5);
    expectModelMatchesFreshLogin();
}

TEST_F(LeagueCommands, TriesWhosePurchaseReachesTheServerAfterTheDayAreToldPlainly) {
    login(Profile::Veteran);
    const int64_t left = model().getTimeLeft();
    ASSERT_GT(left, 0);

    // The purchase is lost on its way, and its retry goes only once the phone wakes after the day.
    network().inject("arenaLeagueBuyTries", Fault::DropRequest);
    const IExpectant bought = service().buyTries();
    wait(500);
    sleepFor((left + 600) * 1000);
    settle();

    EXPECT_FALSE(bought.isReady());
    EXPECT_TRUE(PlayerDriver::showsText(
        "Today's league fights ended before your purchase reached them. Nothing was bought."));
    EXPECT_FALSE(serverPlayer()["league"]["bought"].asBool());
    expectModelMatchesFreshLogin();
}

// A fight sent in the period whose retry reaches the server only after its end is told so, as a purchase of
// tries is, and spends nothing; the town is what a fresh login finds.
TEST_F(LeagueCommands, AFightWhoseStartReachesTheServerAfterThePeriodIsToldPlainly) {
    login(Profile::Veteran);
    moveVeteranTo(4);
    for (const std::string call : {"arenaLeagueAttack", "arenaLeagueInstantBattle"}) {
        SCOPED_TRACE(call);
        model().getReady();
        settle();
        ASSERT_TRUE(model().getReady().isReady());
        const int64_t left = model().getTimeLeft();
        ASSERT_GT(left, 0);
        const int tries = serverPlayer()["league"]["tries"].asInt();
        network().inject(call, Fault::DropRequest);
        const ArenaLeagueEnemyData& enemy = *model().getEnemies().front();
        call == "arenaLeagueAttack" ? service().startBattle(enemy) : service().startInstantBattle(enemy);
        wait(500);
        sleepFor((left + 600) * 1000);
        settle();
        EXPECT_TRUE(
            PlayerDriver::showsText("Today's league fights are over. The results are being counted."));
        EXPECT_EQ(serverPlayer()["league"]["tries"].asInt(), tries);
        expectModelMatchesFreshLogin();
        // Into the next period.
        sleepFor((model().getTimeToStart() + 1) * 1000);
        settle();
    }
}

TEST_F(LeagueCommands, AnInstantBattleMovesTheModelAsTheServerDid) {
    login(Profile::Veteran);
    moveVeteranTo(4);
    ASSERT_TRUE(model().getReady().isReady());
    const Ref<ArenaLeagueEnemyData> enemy = model().getEnemies().front();
    Ref<ArenaLeagueBattleResultDTO> result;
    model().battleComplete.add(this, [&](ArenaLeagueBattleResultDTO& dto) { result = &dto; });
    service().startInstantBattle(*enemy);
    settle();
    ASSERT_TRUE(result);
    EXPECT_EQ(model().tries(), 5);
    EXPECT_EQ(model().battlesPassed(), 5);
    EXPECT_EQ(result->points, model().points());
    EXPECT_NE(model().getEnemies().front(), enemy);
    EXPECT_FALSE(model().log().getValid());
    expectModelMatchesFreshLogin();
}

// An enemy's card promises its multiple of the points of a win, and the rules window a league's win and loss
// rewards: each battle scores and pays just that.
TEST_F(LeagueCommands, EachBattleScoresItsEnemysMultipleAndPaysTheRewardTheRulesShow) {
    login(Profile::Veteran);
    moveVeteranTo(4);
    ASSERT_TRUE(model().getReady().isReady());
    const ArenaLeagueDescription& league = *core().arena->lib().byId(ArenaLeagueId::valueOf(4));
    Ref<ArenaLeagueBattleResultDTO> result;
    model().battleComplete.add(this, [&](ArenaLeagueBattleResultDTO& dto) { result = &dto; });
    std::set<int> wonAt;
    bool lost = false;
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        for (size_t slot = 0; slot < 3; ++slot) {
            SCOPED_TRACE(concat("seed ", seed, ", enemy ", slot));
            onServer([seed](sandbox::Call& call) {
                call.batch().server.random().seed(seed);
                call.player["league"].set("tries", 1);
            });
            const Ref<ArenaLeagueEnemyData> enemy = model().getEnemies().at(slot);
            const int pointsBefore = model().points();
            const int goldBefore = player().gold();
            result = nullptr;
            service().startInstantBattle(*enemy);
            settle();
            ASSERT_TRUE(result);
            const bool won = result->pointsDelta > 0;
            if (won) {
                EXPECT_EQ(result->pointsDelta, 20 * enemy->pointsMultiplier);
                wonAt.insert(enemy->pointsMultiplier);
            } else {
                EXPECT_EQ(result->pointsDelta, -std::min(5, pointsBefore));
                lost = true;
            }
            const RewardData& shown = won ? *league.winReward : league.looseReward;
            EXPECT_EQ(result->reward.toString(), shown.toString());
            EXPECT_EQ(player().gold() - goldBefore, shown.gold);
        }
    }
    EXPECT_TRUE(wonAt.contains(2) && wonAt.contains(1)) << "a win at each multiple on offer";
    EXPECT_TRUE(lost);
}

// The client replays an instant battle to show it; on every seed it must fight the battle that the server
// fought, or the player is told that it cannot be shown.
TEST_F(LeagueCommands, TheClientsReplayOfAnInstantBattleEndsAsTheServersFightOnEverySeed) {
    login(Profile::Veteran);
    moveVeteranTo(4);
    ASSERT_TRUE(model().getReady().isReady());
    Ref<ArenaLeagueBattleResultDTO> result;
    model().battleComplete.add(this, [&](ArenaLeagueBattleResultDTO& dto) { result = &dto; });
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
        SCOPED_TRACE(concat("seed ", seed));
        onServer([seed](sandbox::Call& call) {
            call.batch().server.random().seed(seed);
            call.player["league"].set("tries", 1);
        });
        result = nullptr;
        service().startInstantBattle(*model().getEnemies().front());
        settle();
        ASSERT_TRUE(result) << "the replay disagreed with the server";
    }
}

TEST_F(LeagueCommands, TheHistoryListsDaysAndBattlesOldestFirst) {
    login(Profile::Veteran);
    IExpectant ready = model().log().getLogReady();
    settle();
    ASSERT_TRUE(ready.isReady());
    const std::vector<Ref<Object>> log = model().log().getLog();
    ASSERT_EQ(log.size(), 8u);
    int64_t previous = 0;
    int days = 0;
    int fightsToday = 0;
    int pointsToday = 0;
    for (const Ref<Object>& entry : log) {
        const int64_t time = dynamic_cast<ITimeData&>(*entry).time();
        EXPECT_GE(time, previous);
        previous = time;
        days += as<ArenaLegueLogDayResult>(entry) ? 1 : 0;
        const auto* battle = as<ArenaBattleResultValueObject>(entry);
        if (days == 2 && battle && battle->userId == player().id()) {
            ++fightsToday;
            pointsToday += battle->pointsDelta;
        }
    }
    EXPECT_EQ(days, 2);
    EXPECT_TRUE(as<ArenaBattleResultValueObject>(log.front()));
    EXPECT_EQ(fightsToday, model().battlesPassed()) << "today's fights are in the log";
    EXPECT_EQ(pointsToday, model().points()) << "and make up today's points";
    // Read again within its window, the log is not fetched again.
    model().log().getLog();
    settle();
    EXPECT_EQ(network().calls("arenaLeagueGetUserHistory").size(), 1u);
}

// Back after a month away, the veteran finds his fights dated from the day he last played and every day since
// closed unfought, and today's tries whole.
TEST_F(LeagueCommands, AReturningPlayersDaysAwayCloseUnfoughtAndHisTriesAreWhole) {
    server().options().returning = true;
    login(Profile::Veteran);
    EXPECT_EQ(model().battlesPassed(), 0);
    EXPECT_EQ(model().tries(), 10);
    IExpectant ready = model().log().getLogReady();
    settle();
    ASSERT_TRUE(ready.isReady());
    const int64_t left = serverPlayer()["awaySince"].asInt64();
    int days = 0;
    int ownFights = 0;
    for (const Ref<Object>& entry : model().log().getLog()) {
        days += as<ArenaLegueLogDayResult>(entry) ? 1 : 0;
        if (const auto* battle = as<ArenaBattleResultValueObject>(entry);
            battle && battle->userId == player().id()) {
            ++ownFights;
            EXPECT_LT(dynamic_cast<ITimeData&>(*entry).time(), left);
        }
    }
    EXPECT_EQ(ownFights, 5);
    EXPECT_GE(days, 2 + 30) << "his two days before he left, and one for each day since";
}

// A year away closes a day for each day gone by, and the history keeps the newest of them only: the log
// window makes a row for every day it holds.
TEST_F(LeagueCommands, AYearAwayKeepsTheLastDaysOfTheHistory) {
    login(Profile::Veteran);
    quit();
    skipTo(Scheduler::instance().unixTimeMs() + int64_t{400} * GameTimer::ONE_DAY * 1000);
    login(Profile::Veteran);
    IExpectant ready = model().log().getLogReady();
    settle();
    ASSERT_TRUE(ready.isReady());
    std::vector<int64_t> days;
    for (const Ref<Object>& entry : model().log().getLog())
        if (as<ArenaLegueLogDayResult>(entry))
            days.push_back(static_cast<int64_t>(dynamic_cast<ITimeData&>(*entry).time()));
    ASSERT_EQ(days.size(), 60u);
    EXPECT_TRUE(std::ranges::is_sorted(days));
    EXPECT_GT(days.back(), serverNow() - GameTimer::ONE_DAY) << "yesterday's is the newest";
}

TEST_F(LeagueCommands, TheDaysEndWritesItsResultAndTomorrowsDefenceStands) {
    login(Profile::Veteran);
    service().setNewDefence(heroes({7, 8, 9, 10, 11}));
    settle();
    const int64_t toNextDay = 86400 - (serverNow() % 86400);
    Scheduler::instance().skip(toNextDay * 1000 + 200000);
    model().getReady();
    settle();
    ASSERT_TRUE(model().getReady().isReady());
    EXPECT_EQ(model().battlesPassed(), 0);
    EXPECT_EQ(model().tries(), 10);
    ASSERT_EQ(model().defence().size(), 5u);
    EXPECT_EQ(model().defence().front().id, 7);
    IExpectant log = model().log().getLogReady();
    settle();
    ASSERT_TRUE(log.isReady());
    const std::vector<Ref<Object>> entries = model().log().getLog();
    EXPECT_EQ(std::ranges::count_if(
                  entries, [](const Ref<Object>& entry) { return as<ArenaLegueLogDayResult>(entry); }),
              3);
    // The day that closed holds the veteran's four fights, though his log was first asked for after it.
    ASSERT_GE(entries.size(), 5u);
    for (size_t back = 2; back <= 5; ++back)
        EXPECT_TRUE(as<ArenaBattleResultValueObject>(entries[entries.size() - back])) << back;
    EXPECT_TRUE(as<ArenaLegueLogDayResult>(entries.back()));
    expectLeagueMatchesFreshLogin(*this);
}

// The day's end pays by letter what the main window's flag of the zone in which it ended shows.
TEST_F(LeagueCommands, TheDaysEndPaysByLetterTheRewardOfItsFlag) {
    struct Case {
        const char* zone;
        int league;
        int points;
        int fights;
        int paidLeague; // 0: nothing is paid
        int rewardedPlace;
    };
    const Case cases[] = {
        {"staying in silver", 3, 0, 4, 3, 0},
        {"first in silver, up to gold", 3, 100000, 4, 4, 0},
        {"down from silver for too few fights", 3, 100000, 2, 0, 0},
        {"first of the champions", 5, 100000, 1, 5, 1},
        {"a day without a fight", 4, 0, 0, 0, 0},
    };
    login(Profile::Veteran);
    for (const Case& day : cases) {
        SCOPED_TRACE(day.zone);
        arrange([&](sandbox::Call& call) {
            moveInto(call, day.league);
            call.player["league"].set("points", day.points).set("fights", day.fights);
            call.player["mail"].set("letters", Json::array());
        });
        const int64_t toNextDay = 86400 - (serverNow() % 86400);
        Scheduler::instance().skip(toNextDay * 1000 + 5000);
        settle();
        const MailLetters letters = player().mail->getFilteredList(IncludeMailTypeFilter({MailType::MASS}));
        std::vector<Ref<PlayerMailEntry>> paid;
        std::ranges::copy_if(letters, std::back_inserter(paid), [](const Ref<PlayerMailEntry>& letter) {
            return letter->message().starts_with("Your day in the leagues ended");
        });
        if (day.paidLeague == 0) {
            EXPECT_TRUE(paid.empty());
            continue;
        }
        ASSERT_EQ(paid.size(), 1u);
        const ArenaLeagueDescription& league =
            *core().arena->lib().byId(ArenaLeagueId::valueOf(day.paidLeague));
        const RewardData* expected =
            day.rewardedPlace > 0 ? league.getTotalPlaceReward(day.rewardedPlace) : &*league.dailyReward;
        ASSERT_TRUE(expected && paid.front()->reward());
        EXPECT_EQ(paid.front()->reward()->toString(), expected->toString());
    }
}

} // namespace
} // namespace velmora::test
