/*
 * Checks how requirement sets, parsed from JSON, become expectants that turn ready once the
 * player's state or the clock satisfies them. The fixture logs in, and its helpers carry text
 * through parsing to a subscription, hand out rewards and read the server's time. A test mostly
 * subscribes first, then changes something and asks the expectant again. Rewards and waits add up
 * within a test, so its steps depend on their order.
 */
#include "base/game_timer.h"
#include "features/billing/model/last_payment.h"
#include "game/data/reward.h"
#include "game/player/player.h"
#include "game/requirements/requirement_types.h"
#include "game/server/account/account_manager.h"
#include "sandbox/call.h"
#include "support/client/client_fixture.h"

namespace velmora::test {
namespace {

class RequirementSets : public ClientTest {
protected:
    void SetUp() override { login(); }

    RequirementsUtils& utils() { return *core().requirements; }
    Ref<Requirements> parse(std::string_view json) { return utils().parse(Json::parse(json)); }
    IExpectant subscribe(std::string_view json) { return utils().subscrube(*parse(json)); }
    void take(std::string_view reward) { player().takeReward(RewardData(Json::parse(reward))); }
    int64_t now() { return serverNow(); }
};

TEST_F(RequirementSets, EachResourceTypeWakesOnItsOwnChange) {
    const struct {
        const char *requirement, *notYet, *enough;
    } cases[] = {
        {R"({"teamLevel": 4})", R"({"experience": 25})", R"({"experience": 5000})"},
        {R"({"vipLevel": 2})", R"({"vipPoints": 99})", R"({"vipPoints": 1})"},
        {R"({"starmoney": 200})", R"({"starmoney": 99})", R"({"starmoney": 1})"},
        {R"({"starmoneyLessThan": 50})", R"({"starmoney": -150})", R"({"starmoney": -1})"},
        {R"({"inventoryItemCoin": {"id": 5, "amount": 3}})", R"({"coin": {"5": 2, "7": 3}})",
         R"({"coin": {"5": 1}})"},
    };
    // The rows run in order on one player, so rewards carry over. The starmoney row ends at 200;
    // the next takes 150, leaving 50, which is not yet less than 50, and one more makes 49. Coins
    // of id 7 do not count towards id 5.
    for (const auto& [requirement, notYet, enough] : cases) {
        const IExpectant met = subscribe(requirement);
        take(notYet);
        EXPECT_FALSE(met.isReady()) << requirement;
        take(enough);
        EXPECT_TRUE(met.isReady()) << requirement;
    }
}

TEST_F(RequirementSets, ASubscriptionStaysMetButANewOneStartsAfresh) {
    const auto set = parse(R"({"starmoney": 150, "teamLevel": 2})");
    // Both conditions are unmet, yet the plain check counts one; the flag makes it count both.
    EXPECT_EQ(utils().check(*set)->requiresTotal(), 1);
    EXPECT_EQ(utils().check(*set, true)->requiresTotal(), 2);
    const IExpectant met = utils().subscrube(*set);

    take(R"({"starmoney": 50})");
    // The starmoney part was met at 150, so emptying the balance afterwards must not undo it; just
    // the level is still awaited.
    player().renewStarmoneySum(0);
    EXPECT_FALSE(met.isReady());
    take(R"({"experience": 25})");

    EXPECT_TRUE(met.isReady());
    EXPECT_EQ(utils().subscrube(*set), met);
    EXPECT_FALSE(subscribe(R"({"starmoney": 150})").isReady());
}

TEST_F(RequirementSets, ADateWindowOpensAndLapses) {
    // The waits below reach 8, 11 and 21 seconds: before the start at 10, inside the window, and
    // past its end at 20. A subscription made after that stays unready.
    const auto window = parse(concat(R"({"untilDate": )", now() + 20, R"(, "fromDate": )", now() + 10, "}"));
    const IExpectant open = utils().subscrube(*window);
    const IExpectant missed =
        subscribe(concat(R"({"untilDate": )", now() + 5, R"(, "fromDate": )", now() + 10, "}"));

    wait(8000);
    EXPECT_FALSE(open.isReady());
    wait(3000);
    EXPECT_TRUE(open.isReady());
    EXPECT_FALSE(missed.isReady());
    wait(10000);
    EXPECT_FALSE(utils().subscrube(*window).isReady());

    // A date ages ahead, whose milliseconds would wrap round to a wait of none, is only far off: the loop
    // would spin on that wait a thousand times each millisecond.
    int passes = 0;
    Scheduler::instance().signal_poll.add(this, [&] { ++passes; });
    for (const int64_t far : {int64_t{110011000000050359}, INT64_MAX}) {
        passes = 0;
        const IExpectant later = subscribe(concat(R"({"fromDate": )", far, "}"));
        wait(10000);
        EXPECT_FALSE(later.isReady()) << far;
        // Ten seconds of spinning would make about ten million passes, far above this bound.
        EXPECT_LT(passes, 100000) << far;
    }
    // The handler refers to a local of this test, so it must go before the test returns.
    Scheduler::instance().signal_poll.removeAll(this);
}

TEST_F(RequirementSets, EmptyAbsentAndUnknownData) {
    EXPECT_TRUE(subscribe("{}").isReady());
    EXPECT_FALSE(subscribe("null").isReady());
    EXPECT_TRUE(utils().check(*parse("null"))->isEmpty());

    // An unknown name is logged and skipped, and the known level condition alone decides.
    EXPECT_TRUE(subscribe(R"({"juggling": 3, "teamLevel": 1})").isReady());
    EXPECT_THAT(takeErrors(), testing::ElementsAre("requirement parser not found"));

    EXPECT_THROW(utils().registerType<TeamLevelRequirement>(), std::logic_error);
    EXPECT_THROW(utils().lib().getRequirements("juggling"), std::runtime_error);
}

TEST_F(RequirementSets, AChangeOfUserEndsTheOldSubscriptions) {
    const auto set = parse(R"({"starmoney": 500})");
    bool oldOneFired = false;
    utils().subscrube(*set).isReady(this, [&] { oldOneFired = true; });
    onServer([](sandbox::Call& call) { call.player.set("starMoney", 500); });

    core().account->service().restart("test");
    // Subscribed before the login settles, this one is judged by the 500 that the server then
    // sends.
    const IExpectant madeDuringTheLogin = utils().subscrube(*set);
    settle();

    EXPECT_TRUE(madeDuringTheLogin.isReady());
    EXPECT_FALSE(oldOneFired);
}

TEST_F(RequirementSets, TheTimeSinceTheLastPaymentFollowsEveryPayment) {
    // The login settles the time with the server's answer: the player paid ten seconds ago.
    arrange(
        [](sandbox::Call& call) { call.player.objectAt("billing").set("lastPaymentTime", call.now - 10); });
    const auto delta = [&](int seconds, const char* comparison) {
        return subscribe(
            concat(R"({"lastPaymentDelta": {"value": )", seconds, R"(, "operator": ")", comparison, "\"}}"));
    };
    const IExpectant longAgo = delta(50, "ge"), soonAgo = delta(110, "gt"), justPaid = delta(5, "lt");
    const IExpectant laterAgo = delta(120, "ge"), nonsense = delta(0, "ne");
    EXPECT_FALSE(longAgo.isReady());

    LastPayment::instance().setLastUpdateData(now() - 100);
    EXPECT_TRUE(longAgo.isReady());
    wait(12000);
    EXPECT_TRUE(soonAgo.isReady());
    EXPECT_FALSE(justPaid.isReady());

    // Paying again restarts the count. At 112 seconds the 120 was 8 short; after 100 more the old
    // count would read 212, the new one just 100, and 22 more bring 122.
    LastPayment::instance().setLastUpdateData(now());
    EXPECT_TRUE(justPaid.isReady());
    wait(100000);
    EXPECT_FALSE(laterAgo.isReady());
    wait(22000);
    EXPECT_TRUE(laterAgo.isReady());
    EXPECT_FALSE(nonsense.isReady());
}

} // namespace
} // namespace velmora::test
