/*
 * Checks the league's data and state without any window: descriptions parsed from JSON literals,
 * the arena model's timers and tables, and the flags that mark a league's zones. The plain tests
 * need no client and go from parse() straight to the parsed description or to a LeagueFlagSet
 * built on it. The LeagueModel tests log in first, then ask the model for tables or groups and
 * settle before they read the answer. Time matters throughout: setTime() and now() count seconds
 * while wait() takes milliseconds, and a group or a period changes state as the client's clock
 * runs on.
 */
#include "base/game_timer.h"
#include "base/json.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_records.h"
#include "features/league/model/league_flags.h"
#include "features/league/model/league_lib.h"
#include "features/league/model/league_manager.h"
#include "features/profile/model/users_manager.h"
#include "game/core/game_core.h"
#include "game/data/inventory.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "support/client/client_fixture.h"

namespace velmora::test {
namespace {

// The rule holds settings that stand outside the league's own record, such as the share paid for a
// loss. Its default is an empty object, so a test that leaves it out gets a league with no such
// share.
ArenaLeagueDescription parse(const std::string& league, const std::string& rule = "{}") {
    ArenaLeagueDescription description;
    description.parse(Json::parse(league), Json::parse(rule));
    return description;
}

// The comparisons are between pointers, so they hold because valueOf() hands back one object for
// one key. An unknown strategy name gives an object too, and getAll() is read after that lookup so
// that the list can contain it.
TEST(LeagueStaticData, IdsAndDaysAreInternedAndUnknownStrategiesAreKept) {
    EXPECT_EQ(ArenaLeagueId::valueOf(3), ArenaLeagueId::valueOf(3));
    EXPECT_EQ(ArenaLeagueId::QUALIFICATION_ID()->alias, 1);
    EXPECT_EQ(ArenaLeagueDay::valueOf("today"), ArenaLeagueDay::TODAY());
    const ArenaLeagueFlagsStrategy* odd = ArenaLeagueFlagsStrategy::valueOf("sideways");
    const auto all = ArenaLeagueFlagsStrategy::getAll();
    ASSERT_GE(all.size(), 5u);
    EXPECT_EQ(all[0], ArenaLeagueFlagsStrategy::FIGHTS_DOWN_UP());
    EXPECT_EQ(all[3], ArenaLeagueFlagsStrategy::PLACES_DOWN_PLACES_REWARDS());
    EXPECT_NE(std::ranges::find(all, odd), all.end());
}

// The total reward for place 1 joins the daily gold with the place's starmoney and so shows two
// items, while the place's own reward shows one. Place 4 has no entry and gives null. With neither
// a win reward nor a loss share in the input, the loss reward stays empty.
TEST(LeagueStaticData, ALeagueReadsItsRewardsAndClientData) {
    const ArenaLeagueDescription league = parse(
        R"({"id": 5, "ident": "champion", "groupSize": 10, "dailyReward": {"gold": 100},
            "placeReward": {"1": {"starmoney": 3}, "2": {"starmoney": 2}, "3": {"starmoney": 1}},
            "clientData": {"flagsStrategy": "placesDownUp"}})");
    EXPECT_EQ(league.nameKey(), "ARENA_LEAGUE_NAME_CHAMPION");
    ASSERT_NE(league.getPlaceReward(3), nullptr);
    EXPECT_EQ(league.getPlaceReward(4), nullptr);
    EXPECT_EQ(league.getTotalPlaceReward(1)->outputDisplay().size(), 2u);
    EXPECT_EQ(league.getPlaceReward(1)->outputDisplay().size(), 1u);
    EXPECT_EQ(league.flagsStrategy, ArenaLeagueFlagsStrategy::PLACES_DOWN_UP());
    EXPECT_EQ(league.flagColor, 0u);
    EXPECT_TRUE(league.looseReward.isEmpty());
}

class LeagueModel : public ClientTest {
protected:
    ArenaModel& model() const { return core().arena->model(); }
    int64_t now() const { return serverNow(); }
};

// Half of 15 gold is 7.5 and half of 3 coins is 1.5; both fractions are dropped, which leaves 7
// and 1. The second league has a win reward but no rule share, and its loss reward is empty rather
// than equal to the win.
TEST_F(LeagueModel, TheLossRewardIsTheRulesShareOfTheWinReward) {
    login(Profile::Veteran);
    const ArenaLeagueDescription league = parse(R"({"id": 2, "winReward": {"gold": 15, "coin": {"1": 3}}})",
                                                R"({"failAttackRewardPercent": 0.5})");
    std::vector<int> amounts;
    for (const Ref<InventoryItem>& item : league.looseReward.outputDisplay())
        amounts.push_back(item->amount());
    // Sorting keeps the expectation free of the order in which the reward lists its items.
    std::ranges::sort(amounts);
    EXPECT_EQ(amounts, (std::vector<int>{1, 7}));
    EXPECT_TRUE(parse(R"({"id": 2, "winReward": {"gold": 15}})").looseReward.isEmpty());
}

TEST_F(LeagueModel, PeriodTimersFireInTheirOrder) {
    login(Profile::Veteran);
    // A model of its own, which no controller refetches.
    const auto period = make<ArenaModel>();
    std::vector<std::string> fired;
    period->end.add(this, [&] { fired.push_back("end"); });
    period->start.add(this, [&] { fired.push_back("start"); });
    // Resetting from inside the invalidate signal is part of the case: the model must bear being
    // cleared by a listener while its timer is still firing, and must still signal the start
    // afterwards.
    period->invalidate.add(this, [&] {
        fired.push_back("invalidate");
        period->reset();
    });

    const int64_t t = now();
    // The first argument is the start and the second the end. When both fall on the same moment,
    // the period counts as running until then; below, a start at 50 before an end at 300 counts as
    // not yet begun.
    period->setTime(t + 50, t + 50);
    EXPECT_TRUE(period->getIsActive());
    // These 50000 milliseconds are the 50 seconds given to setTime().
    wait(50000);
    EXPECT_FALSE(period->getIsActive());
    EXPECT_EQ(fired, (std::vector<std::string>{"end", "invalidate", "start"}));

    fired.clear();
    const int64_t u = now();
    period->setTime(u + 50, u + 300);
    EXPECT_FALSE(period->getIsActive());
    EXPECT_EQ(period->getTimeToStart(), 50);
    EXPECT_EQ(period->getTimeLeft(), 300);
    wait(300000);
    // The reset that the period start brings cancels the end timer.
    EXPECT_EQ(fired, (std::vector<std::string>{"invalidate", "start"}));

    fired.clear();
    // Both moments have gone by already, so no timer may be set: a signal here would announce a
    // change that the model never went through.
    period->setTime(u - 10, u - 5);
    wait(10000);
    EXPECT_FALSE(period->getIsActive());
    EXPECT_TRUE(fired.empty());

    // A time ages ahead, whose milliseconds would wrap round to a wait of none, is only far off.
    for (const int64_t far : {int64_t{110011000000050359}, INT64_MAX}) {
        // For the first value, a thousand times the seconds is about 1.1e20, beyond the 9.2e18
        // that an int64_t holds. The period is tried with equal times and then with the end at the
        // largest value, so that both ways of setting it meet the limit.
        period->setTime(far, far);
        wait(10000);
        period->setTime(far, INT64_MAX);
        wait(10000);
        EXPECT_TRUE(fired.empty()) << far;
    }
}

// The two days differ on purpose: today's standings still move, so a fetched group goes stale
// after TODAY_GROUP_VALIDITY, while yesterday's group stays valid through the same wait.
TEST_F(LeagueModel, AGroupOfTodayExpiresAndADestroyedTableHandsOutNothing) {
    login(Profile::Veteran);
    IExpectant tables = model().getTablesReady();
    settle();
    ASSERT_TRUE(tables.isReady());
    ArenaLeagueTable* today =
        model().getTable(ArenaLeagueDay::TODAY())->getLeagueTable(ArenaLeagueId::valueOf(4));
    ArenaLeagueTable* yesterday =
        model().getTable(ArenaLeagueDay::YESTERDAY())->getLeagueTable(ArenaLeagueId::valueOf(4));
    ASSERT_TRUE(today && yesterday);
    int lookups = 0;
    // The counter shows that the signal comes with each lookup, not just with the one that creates
    // the group: two calls for group 2 return the same object and still count 2.
    today->validateSignal.add(this, [&] { ++lookups; });
    EXPECT_EQ(today->getGroupData(2), today->getGroupData(2));
    EXPECT_EQ(lookups, 2);
    ArenaLeagueTableGroup* todayGroup = today->getGroupData(1);
    ArenaLeagueTableGroup* yesterdayGroup = yesterday->getGroupData(1);
    // The groups exist as soon as they are asked for, but their rows come with the server's
    // answer, so the list is read after settling.
    settle();
    EXPECT_TRUE(todayGroup->ready().isReady());
    EXPECT_EQ(todayGroup->getList().size(), 20u);
    wait(ArenaModel::TODAY_GROUP_VALIDITY);
    EXPECT_FALSE(todayGroup->getValid());
    EXPECT_TRUE(yesterdayGroup->getValid());

    // The reference keeps the table's memory alive past the reset, which destroys the model's
    // tables. Without it the calls below would touch a freed object.
    const Ref<ArenaLeagueTable> held(today);
    model().reset();
    EXPECT_TRUE(held->destroyed());
    EXPECT_EQ(held->getGroupData(1), nullptr);
    held->listenUpdates({this, [](int) { FAIL() << "a destroyed table took a listener"; }});
    // Data set after the destruction would reach the listener if the table had taken it, and the
    // listener fails the test.
    held->setGroupData(1, {});
    settle();
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

// One row of the table below: a league, the player's place and fights in it, and the flag and
// progress expected. An active index of -1 means that the place belongs to no flag.
struct ZoneCase {
    const char* league;
    int place;
    int fights;
    int active;
    double progress;
};

// Flags count from the bottom of the league upwards. With 20 places, 5 going down and 3 going up,
// place 16 lies in zone 0 at (20 - 16) / 5 = 0.8, and place 4 in zone 1 at (15 - 4) / (15 - 3) =
// 11/12. By fights, with limits 3 and 10, 9 fights give (9 - 3) / (10 - 3) = 6/7. Where places are
// rewarded one by one, a place between two rewarded ones has no flag.
TEST(LeagueFlags, EachStrategyFindsTheZoneAndTheProgressThroughIt) {
    ArenaLib lib;
    const ZoneCase cases[] = {
        {R"({"id": 7, "groupSize": 20, "downPointsLimit": 5, "upPointsLimit": 3,
             "clientData": {"flagsStrategy": "placesDownUp"}})",
         16, 0, 0, 0.8},
        {R"({"id": 7, "groupSize": 20, "downPointsLimit": 5, "upPointsLimit": 3})", 20, 0, 0, 0},
        {R"({"id": 7, "groupSize": 20, "downPointsLimit": 5, "upPointsLimit": 3})", 1, 0, 2, 1},
        {R"({"id": 7, "groupSize": 20, "downPointsLimit": 5, "upPointsLimit": 3})", 4, 0, 1, 11.0 / 12},
        {R"({"id": 7, "groupSize": 20, "downPointsLimit": 5, "upPointsLimit": 3})", 15, 0, 1, 0},
        // A zone of zero width counts as passed.
        {R"({"id": 7, "groupSize": 20, "downPointsLimit": 5, "upPointsLimit": 1})", 1, 0, 2, 1},
        {R"({"id": 7, "downFightsLimit": 0, "upFightsLimit": 10, "clientData": {"flagsStrategy": "fightsDownUp"}})",
         1, 0, 0, 0},
        {R"({"id": 7, "downFightsLimit": 3, "upFightsLimit": 10, "clientData": {"flagsStrategy": "fightsDownUp"}})",
         1, 2, 0, 2.0 / 3},
        {R"({"id": 7, "downFightsLimit": 3, "upFightsLimit": 10, "clientData": {"flagsStrategy": "fightsDownUp"}})",
         1, 9, 1, 6.0 / 7},
        {R"({"id": 7, "downFightsLimit": 3, "upFightsLimit": 10, "clientData": {"flagsStrategy": "fightsDownUp"}})",
         1, 10, 2, 1},
        {R"({"id": 7, "downFightsLimit": 2, "upPointsLimit": 3, "clientData": {"flagsStrategy": "fightsDownPlacesUp"}})",
         1, 1, 0, 0.5},
        {R"({"id": 7, "groupSize": 10, "downPointsLimit": 3, "placeReward": {"1": {}, "2": {}, "3": {}},
             "clientData": {"flagsStrategy": "placesDownPlacesRewards"}})",
         2, 0, 3, 1},
        {R"({"id": 7, "groupSize": 10, "downPointsLimit": 3, "placeReward": {"1": {}, "2": {}, "5": {}},
             "clientData": {"flagsStrategy": "placesDownPlacesRewards"}})",
         3, 0, -1, 1},
    };
    for (const ZoneCase& zone : cases) {
        const ArenaLeagueDescription league = parse(zone.league);
        LeagueFlagSet flags(league, lib);
        flags.update(&league, zone.place, zone.fights, 20);
        EXPECT_EQ(flags.getActiveFlagIndex(), zone.active) << zone.league << " place " << zone.place;
        EXPECT_DOUBLE_EQ(flags.progress(), zone.progress) << zone.league << " place " << zone.place;
    }
}

// With no league given for the player, no flag is active and each has the frame of another league,
// yet the texts are still filled in. Five flags come out: the places going down, the ones that
// stay, then one each for places 5, 2 and 1.
TEST(LeagueFlags, RewardedPlacesHaveAFlagEachAndOtherLeaguesNone) {
    ArenaLib lib;
    const ArenaLeagueDescription league =
        parse(R"({"id": 7, "ident": "top", "groupSize": 10, "downPointsLimit": 3,
        "placeReward": {"1": {}, "2": {}, "5": {}}, "clientData": {"flagsStrategy": "placesDownPlacesRewards"}})");
    LeagueFlagSet flags(league, lib);
    flags.update(nullptr, 1, 0, 10);
    ASSERT_EQ(flags.getFlagsNumber(), 5);
    EXPECT_EQ(flags.getActiveFlagIndex(), -1);
    // The middle zone runs from place 7, since 10 places less 3 going down leave 7, to place 6,
    // just below the lowest rewarded place 5.
    EXPECT_EQ(flags.flags()[1].topArgs, (std::vector<int>{7, 6}));
    EXPECT_EQ(flags.flags()[2].topKey, "ARENA_LEAGUE_MAIN_TOP_PLACE_DESC");
    EXPECT_EQ(flags.flags()[2].topArgs, (std::vector<int>{5}));
    EXPECT_EQ(flags.flags()[4].topArgs, (std::vector<int>{1}));
    for (const LeagueFlagState& flag : flags.flags())
        EXPECT_EQ(flag.frame, LeagueFlagState::OTHER_LEAGUE);
}

// The player's own row of his group, fetched a moment ago, comes anew after a rename, a new avatar or a new
// title of his clan.
TEST_F(LeagueModel, TheOwnRowOfTheGroupFollowsARenameOfThePlayerOrOfHisClan) {
    login(Profile::Veteran);
    model().getTablesReady();
    settle();
    ASSERT_TRUE(model().getTablesReady().isReady());
    // The group is looked up anew on each call, because a change to the player makes the rows
    // fetched before it out of date. The pointer returned belongs to the group's row, so each
    // expectation calls this again instead of keeping it.
    const auto ownRow = [this]() -> const UserInfo* {
        ArenaLeagueTable* table =
            model().getTable(ArenaLeagueDay::TODAY())->getLeagueTable(model().leagueId());
        ArenaLeagueTableGroup* group = table ? table->getGroupData(model().groupNum()) : nullptr;
        settle();
        if (group)
            for (const ArenaLeagueTableData& row : group->getList())
                if (row.user && row.user->id() == GameModel::player().id())
                    return row.user.get();
        return nullptr;
    };
    // This first call also loads the group, so the calls after the renames test the refresh of
    // rows already held and not a first fetch.
    ASSERT_NE(ownRow(), nullptr);
    complete(core().users->service().setName("Dawnkeeper"));
    EXPECT_EQ(ownRow()->nickname(), "Dawnkeeper");
    complete(core().users->service().setAvatar(5));
    EXPECT_EQ(ownRow()->avatarId(), 5);
    complete(core().commandManager->clan->clanUpdateTitle("Ember Guard"));
    ASSERT_TRUE(ownRow()->clanInfo());
    EXPECT_EQ(ownRow()->clanInfo()->title(), "Ember Guard");
}

} // namespace
} // namespace velmora::test
