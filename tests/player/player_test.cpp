#include "base/game_timer.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/player/user_info.h"
#include "game/server/account/account_manager.h"
#include "game/server/command_requirement.h"
#include "sandbox/economy.h"
#include "support/client/client_fixture.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

class PlayerModel : public ClientTest {
protected:
    void take(std::string_view reward) { player().takeReward(RewardData(Json::parse(reward))); }
    void spend(std::string_view cost) { player().spendCost(ResourceListData(Json::parse(cost))); }

    void logInAgain() {
        core().account->service().restart("test");
        settle();
    }

    void recordSignals() {
        const auto record = [this](const auto& signal, const char* name) {
            signal.add(this, [this, name] { heard += concat(name, " "); });
        };
        const PlayerUpdateSignalDispatcher& updates = player().signal_update;
        record(updates.gold, "gold");
        record(updates.stamina, "stamina");
        record(updates.xp, "xp");
        record(updates.level, "level");
        record(updates.vip_level, "vip_level");
        record(updates.vip_points, "vip_points");
        record(updates.initSignal, "init");
        record(player().signal_takeReward, "taken");
        record(player().signal_spendCost, "spent");
    }

    std::string heard;
};

TEST_F(PlayerModel, TheVeteranLogsInToAFilledModel) {
    login(Profile::Veteran);

    EXPECT_EQ(player().teamLevel(), 60);
    EXPECT_EQ(player().vipLevel()->level, 6);
    EXPECT_EQ(player().stamina(), 119);
    EXPECT_EQ(player().refillable->skillpoints()->maxValue(), 20);
    EXPECT_EQ(player().starmoney(), 25000);
    EXPECT_GT(player().inventory->getItemCount(DataStorage::coin().getByIdent(CoinDescription::ARENA)), 0);
    EXPECT_EQ(player().getUserInfo()->nickname(), "Stormwarden");
    EXPECT_EQ(player().getUserInfo()->uid(), core().account->model().currentUserId());
}

TEST_F(PlayerModel, PassingTwoLevelsTakesBothRewardsInsideTheOuterOne) {
    login();
    recordSignals();
    const int toThirdLevel = DataStorage::level().getTeamLevelByLevel(3)->exp;

    take(concat(R"({"gold": 100, "stamina": 5, "vipPoints": 100, "experience": )", toThirdLevel + 4, "}"));

    EXPECT_EQ(heard, "gold stamina taken level xp stamina vip_level vip_points taken ");
    EXPECT_EQ(player().teamLevel(), 3);
    EXPECT_EQ(player().experience(), 4);
    EXPECT_EQ(player().stamina(), 60 + 20 + 20 + 5);
    EXPECT_EQ(player().vipLevel()->level, 2);
}

TEST_F(PlayerModel, ExperienceIsDroppedAtTheLastLevel) {
    login();
    take(R"({"experience": 100000000})");
    recordSignals();

    take(R"({"experience": 10})");

    EXPECT_EQ(heard, "xp taken ");
    EXPECT_EQ(player().teamLevel(), DataStorage::level().getMaxTeamLevel());
    EXPECT_EQ(player().experience(), 0);
}

TEST_F(PlayerModel, TheShortfallNamesOnlyWhatIsLacking) {
    login();
    player().renewStarmoneySum(-50);
    const std::pair<const char*, const char*> cases[] = {
        {R"({"gold": 3000, "stamina": 60, "consumable": {"1": 5}})", "{}"},
        {R"({"gold": 3001, "stamina": 62, "starmoney": 1})", R"({"gold":1,"starmoney":51,"stamina":2})"},
        {R"({"consumable": {"1": 7}, "fragmentGear": {"1": 1}})",
         R"({"consumable":{"1":2},"fragmentGear":{"1":1}})"},
    };
    for (const auto& [text, lacking] : cases) {
        const ResourceListData cost(Json::parse(text));
        const bool payable = lacking == std::string("{}");
        EXPECT_EQ(player().getInsufficientCost(cost).serialize().dump(), lacking);
        EXPECT_EQ(player().unsafeCanSpendFast(cost), payable) << text;
        EXPECT_EQ(player().checkRequirement({.cost = cost}).valid(), payable) << text;
    }
    EXPECT_EQ(player().checkRequirement({.vipLevel = 2}).insufficientVipLevel, 2);
}

TEST_F(PlayerModel, ASecondLoginSetsTheLevelWithoutRewardingIt) {
    login(Profile::Veteran);
    const Json before = modelSnapshot();
    recordSignals();

    logInAgain();

    EXPECT_EQ(heard, "level level init ");
    EXPECT_EQ(modelSnapshot(), before);
}

TEST_F(PlayerModel, CountersFollowAnItemThroughAbsenceAndANewLogin) {
    login();
    const CoinDescription* coin = DataStorage::coin().getById(3);
    const auto row = make<InventoryItemValueObject>(player(), make<InventoryItem>(coin, 100));
    row->signal_amountUpdate.add(this,
                                 [&] { heard += concat(row->ownedAmount(), row->owned() ? "! " : " "); });

    take(R"({"coin": {"3": 150}, "fragmentGear": {"3": 1}})");
    spend(R"({"coin": {"3": 60}})");
    spend(R"({"coin": {"3": 90}})");
    take(R"({"coin": {"3": 20}})");
    onServer([](sandbox::Call& call) { grant(call, sandbox::resource("coin", 3, 500)); });
    logInAgain();
    take(R"({"coin": {"3": 1}})");
    row->dispose();
    take(R"({"coin": {"3": 1}})");

    EXPECT_EQ(heard, "150! 90 0 20 500! 501! ");
}

TEST_F(PlayerModel, TheDayTurnsOncePerDayHoweverOftenThePlayerLogsIn) {
    login();
    logInAgain();
    onServer([](sandbox::Call& call) { sandbox::Refillable(call, "stamina").countPurchase(); });
    player().refillable->refill(player().refillable->stamina());
    const size_t loginCalls = network().calls("userGetInfo").size();

    for (size_t day = 1; day <= 2; ++day) {
        const int64_t turn = GameTimer::instance().nextDayTimestamp();
        turnTheDay(*this);

        EXPECT_EQ(network().calls("userGetInfo").size(), loginCalls + day);
        EXPECT_EQ(GameTimer::instance().nextDayTimestamp(), turn + GameTimer::ONE_DAY);
    }
    EXPECT_EQ(player().refillable->stamina()->refillCount(), 0);
    EXPECT_TRUE(network().calls("bossGetCurrent").empty());
}

TEST_F(PlayerModel, ALockedBossIsAskedForAtTheFirstTurnAfterThePlayerReachesItsLevel) {
    login();
    const int bossLevel = MechanicStorage::BOSS->teamLevel;
    const std::string reward =
        concat(R"({"experience": )", DataStorage::level().getTeamLevelByLevel(bossLevel)->exp, "}");
    onServer([&](sandbox::Call& call) { sandbox::grant(call, Json::parse(reward)); });
    take(reward);
    settle(); // the boss opens with its level and fetches its state
    ASSERT_GE(player().teamLevel(), bossLevel);
    const size_t asked = network().calls("bossGetCurrent").size();

    turnTheDay(*this);

    EXPECT_EQ(network().calls("bossGetCurrent").size(), asked + 1);
    expectModelMatchesFreshLogin();
}

TEST_F(PlayerModel, APhoneThatSleptPastManyDaysTakesOneResetOnWakingAndTurnsTheNextDayAsUsual) {
    login();
    for (const int64_t days : {8, 15}) {
        const size_t calls = network().calls("userGetInfo").size();

        sleepFor(days * GameTimer::ONE_DAY * 1000);
        const int64_t woke = serverNow();
        turnTheDay(*this);

        EXPECT_EQ(network().calls("userGetInfo").size(), calls + 2) << days << " days";
        EXPECT_GT(GameTimer::instance().nextDayTimestamp(), serverNow());
        EXPECT_LE(GameTimer::instance().nextDayTimestamp() - woke, 2 * GameTimer::ONE_DAY);
        expectModelMatchesFreshLogin();
    }
}

// The answer to a new login is slow, and the phone is put away before it comes: it tells the time and the day
// of the evening before, which the client must not keep, or the day's reset would never come. A login in the
// same second as the first leaves the clock as it ran, with a day end that has passed.
TEST_F(PlayerModel, ALoginAnsweredAfterThePhoneSleptPastTheDaySetsTheClockAndTurnsTheDay) {
    for (const int secondsLater : {0, 5}) {
        SCOPED_TRACE(secondsLater);
        login();
        wait(secondsLater * 1000);
        const int64_t dayEnd = GameTimer::instance().nextDayTimestamp();
        network().inject("mobileLogin", Fault::Delay);
        core().account->service().restart("test");
        wait(1000);
        sleepFor((dayEnd - serverNow() + 3600) * 1000);
        wait(3000);
        settle();

        EXPECT_NEAR(serverNow(), Scheduler::instance().unixTimeMs() / 1000, 1);
        EXPECT_EQ(GameTimer::instance().nextDayTimestamp(), dayEnd + GameTimer::ONE_DAY);
        expectModelMatchesFreshLogin();
    }
}

// The machine sleeps between the server's answer to a new login and its arrival: the answer comes at once by
// the timers, which the sleep held still, but tells the time of the evening before.
TEST_F(PlayerModel, ALoginAnswerHeldWhileTheMachineSleptSetsTheClockAndTurnsTheDay) {
    login();
    const int64_t dayEnd = GameTimer::instance().nextDayTimestamp();
    core().account->service().restart("test");
    waitUntil([&] { return network().calls("mobileLogin").size() == 2; });
    wait(SandboxNetwork::LATENCY_MS);
    Scheduler::instance().sleepMachine((dayEnd - serverNow() + 3600) * 1000);
    wait(3000);
    settle();

    EXPECT_NEAR(serverNow(), Scheduler::instance().unixTimeMs() / 1000, 1);
    EXPECT_EQ(GameTimer::instance().nextDayTimestamp(), dayEnd + GameTimer::ONE_DAY);
    expectModelMatchesFreshLogin();
}

// A clock that runs a day ahead of the server's finds each day end that the server tells already past: it
// resets the day once for it, then waits for another, in place of asking again on every answer.
TEST_F(PlayerModel, ADayEndThatTheServerTellsAgainWhenPastIsResetOnceNotOnEveryAnswer) {
    login();
    const size_t resets = network().calls("userGetInfo").size();
    const int64_t dayAhead = serverNow() + GameTimer::ONE_DAY;
    Scheduler::instance().runTurn([&] { GameTimer::instance().adjustServerTime(dayAhead * 1000.0, 1); });
    wait(10000);
    settle();

    EXPECT_GE(serverNow(), dayAhead);
    EXPECT_LE(network().calls("userGetInfo").size(), resets + 2);
}

// A clock that has run a few seconds ahead of the server's asks for the day's reset before the server's day
// has turned, and hears of the day end that it had: it asks again once the server's clock has come to it.
TEST_F(PlayerModel, AClockAFewSecondsAheadOfTheServersStillTurnsTheDay) {
    login();
    onServer([](sandbox::Call& call) { sandbox::Refillable(call, "stamina").countPurchase(); });
    player().refillable->refill(player().refillable->stamina());
    const int64_t dayEnd = GameTimer::instance().nextDayTimestamp();
    Scheduler::instance().runTurn([&] {
        GameTimer::instance().adjustServerTime((GameTimer::instance().currentServerTimeFrac() + 3) * 1000);
    });

    skipToServerTime(static_cast<double>(dayEnd));
    wait(5000);
    settle();
    EXPECT_EQ(GameTimer::instance().nextDayTimestamp(), dayEnd + GameTimer::ONE_DAY);
    EXPECT_EQ(player().refillable->stamina()->refillCount(), 0);

    // The shops, which ask again a minute after a refresh time that the server has not reached, are renewed
    // by then too.
    wait(60000);
    settle();
    expectModelMatchesFreshLogin();
}

TEST_F(PlayerModel, APartialUserObjectKeepsWhatItLeavesOut) {
    login();
    UserInfo user(Json::parse(R"({"id": 7, "serverId": "3", "level": 12, "isChatModerator": 1})"));
    EXPECT_EQ(user.nickname(), "Wanderer");

    user.parse(Json::parse(R"({"name": "LIB_PSEUDO_COIN"})")).parse(Json::parse(R"({"avatarId": 2})"));

    EXPECT_EQ(concat(user.id(), " ", user.server(), " ", user.level(), " ", user.nickname()), "7 3 12 Gold");
    EXPECT_FALSE(user.isChatModerator());
}

// Login times are seconds since 1970: one past 2038 is read whole, for the player and for any user record.
TEST_F(PlayerModel, ALoginPast2038IsReadWhole) {
    const int64_t past2038 = 4102444800; // 2100-01-01
    skipTo(past2038 * 1000);
    login();
    EXPECT_GE(player().lastLoginTime(), past2038);
    EXPECT_LE(player().lastLoginTime(), serverNow());

    const UserInfo user(Json::object({{"id", 7}, {"lastLoginTime", past2038}}));
    EXPECT_EQ(user.lastLoginTime(), past2038);
}

} // namespace
} // namespace velmora::test
