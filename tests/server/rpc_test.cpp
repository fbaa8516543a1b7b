/*
 * Runs the client's commands against a sandbox server over a simulated network that can lose,
 * delay, repeat or spoil what it carries. The fixture registers its handlers, logs in and clears
 * the request log. A counting command adds one on the client and one on the server, so comparing
 * the two numbers shows whether it took effect exactly once, while an echo call returns its
 * argument to tell answers apart. Tests queue commands, let simulated time pass with wait, settle
 * or complete, and then read results, errors and the log. The last three tests need no fixture:
 * they check how requests are combined and answers parsed.
 */
#include "base/codecs.h"
#include "base/game_timer.h"
#include "base/scheduler.h"
#include "base/translate.h"
#include "game/core/critical_error.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/player/refillables.h"
#include "game/server/account/account_manager.h"
#include "game/server/command_manager.h"
#include "game/server/command_requirement.h"
#include "game/server/rpc/rpc_client.h"
#include "platform/application.h"
#include "sandbox/economy.h"
#include "support/client/client_fixture.h"

#include <climits>

namespace velmora::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Counts itself on the server and on the client.
class CommandCount : public RPCCommandBase {
public:
    // The command keeps a reference to the counter, so the counter must outlive it. With
    // waitsForAnswer false the client's effect runs when the command is queued, not when its
    // answer comes.
    explicit CommandCount(int& applied, bool waitsForAnswer = true)
        : RPCCommandBase("count"), _applied(applied) {
        _isImmediate = waitsForAnswer;
    }

    // Handed back unchanged by prerequisiteCheck, so a test sets it before the command is
    // executed. Left at its default, it lets the command through.
    CommandRequirement needs;

    CommandRequirement prerequisiteCheck(Player&) override { return needs; }
    void clientExecute(Player&) override { ++_applied; }

private:
    int& _applied;
};

/// Takes its price from the model as soon as it is queued, ahead of its answer.
class CommandSpendAhead : public CostCommand {
public:
    // The call's name picks the server's handler, while the price of 10 gold stays the same. The
    // "count" handler takes no gold, so an accepted command would leave the two models apart; the
    // tests use this one where it is dropped or refused.
    explicit CommandSpendAhead(std::string call = "count") : CostCommand(std::move(call)) {
        _isImmediate = false;
        _cost.emplace().gold = 10;
    }
};

class Rpc : public ClientTest {
protected:
    void SetUp() override {
        server().registry().on("count", [](sandbox::Call& call) {
            // The server's counter lives in the player's own data and is read back by
            // appliedOnServer().
            call.player.set("count", call.player["count"].asInt() + 1);
            return call.player["count"];
        });
        server().registry().on("echo", [](sandbox::Call& call) {
            // Whatever the arguments carry under "extras" is answered beside the value, so a test
            // can have the server send any update it needs.
            call.extras().merge(call.args["extras"]);
            return call.args["value"];
        });
        // What the arguments name, given past the largest amount.
        server().registry().on("overfillWith", [](sandbox::Call& call) {
            // The tests pass INT_MAX as the amount: if the player holds none, the first grant just
            // fits and the second cannot.
            for (int twice = 0; twice < 2; ++twice)
                sandbox::grant(call, call.args["resource"]);
            return Json(nullptr);
        });
        // A gift one past the largest amount of gold, which the sandbox refuses.
        server().registry().on("overfill", [](sandbox::Call& call) {
            // Holding 100 gold, the gift is 2147483548, which makes 2147483648, one more than an
            // int can hold.
            sandbox::grant(call, Json::object({{"gold", INT_MAX - call.player["gold"].asInt() + 1}}));
            return Json(nullptr);
        });
        login();
        network().log.clear();
    }

    static CommandManager& manager() { return *core().commandManager; }
    static Ref<RPCCommandBase> echo(const Json& value) {
        return sendCommand("echo", Json::object({{"value", value}}));
    }
    Ref<CommandCount> count() { return sendCommand<CommandCount>(applied); }
    int appliedOnServer() { return serverPlayer()["count"].asInt(); }

    int applied = 0;
};

TEST_F(Rpc, CommandsOfOneWindowShareARequestAndEachGetsItsOwnResult) {
    std::vector<Ref<RPCCommandBase>> commands;
    for (int i = 0; i < 12; ++i)
        commands.push_back(echo(i));
    // One millisecond past the window, the first twelve have left together, so the thirteenth
    // needs a request of its own.
    wait(RpcClient::BATCH_WINDOW_MS + 1);
    commands.push_back(echo(12));
    settle();

    EXPECT_EQ(network().requests("echo").size(), 2u);
    // Each value is its own index, so an answer given to the wrong command would show here.
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(commands[i]->result().data.dump(), concat("{\"body\":", i, "}"));
}

TEST_F(Rpc, SignsTheRequestNumberKeySessionBodyAndEnvironment) {
    complete(echo(1));
    const HttpRequest request = network().requests("echo").at(0);
    const auto header = [&](const char* name) { return findHeader(request.headers, name); };

    // The body is compared as exact text because the signature below covers these very bytes. In
    // "group_0_body" the prefix tells the commands of a batch apart and "body" is the command's
    // main call.
    EXPECT_EQ(request.body,
              R"({"calls":[{"name":"echo","args":{"value":1},"ident":"group_0_body"}],"session":null})");
    // The signed text joins number, key, session and body with colons, then runs the environment's
    // names and values together with nothing between them. The time stamp is read from the header
    // that was sent, so the test does not depend on the clock.
    EXPECT_EQ(header("X-Auth-Signature"),
              md5Hex(concat(header("X-Request-Id"), ":", manager().initializer().auth_key, ":",
                            header("X-Auth-Session-Id"), ":", request.body,
                            ":LIBRARY-VERSION=1LOCALE=enTIMESTAMP=", header("X-Env-Timestamp"))));
    EXPECT_NE(header("X-Auth-Session-Id"), "empty");
    EXPECT_EQ(header("X-Auth-Player-Id"), player().id());
    EXPECT_EQ(header("X-Auth-Session-Init"), "");
}

TEST_F(Rpc, ACommandIsAppliedExactlyOnceWhateverTheNetworkDoes) {
    const std::vector<std::vector<Fault>> cases = {
        {Fault::DropRequest},
        {Fault::DropAnswer},
        {Fault::Break},
        {Fault::Delay},
        {Fault::Repeat},
        {Fault::Delay, Fault::DropRequest},
        {Fault::DropAnswer, Fault::Break, Fault::Delay, Fault::Repeat},
    };
    int expected = 0;
    for (const auto& faults : cases) {
        // Increments once per case, which both labels the case and raises the expected total:
        // neither counter is reset between cases, so the third case must end at 3 on both sides.
        SCOPED_TRACE(++expected);
        network().log.clear();
        for (Fault fault : faults)
            network().inject("count", fault);

        EXPECT_EQ(complete(count())->body().asInt(), expected);
        EXPECT_EQ(applied, expected);
        EXPECT_EQ(appliedOnServer(), expected);
        const auto attempts = network().requests("count");
        // Every planned fault must have met an attempt; a lower bound is enough, since delays can
        // bring on further ones.
        EXPECT_GE(attempts.size(), faults.size());
        // A retry repeats the first attempt to the byte, headers included, so it carries the same
        // request number and signature.
        for (const HttpRequest& attempt : attempts)
            EXPECT_TRUE(attempt.headers == attempts[0].headers && attempt.body == attempts[0].body);
    }
}

// The lost attempt is cancelled once the retry is answered, and no longer holds up whoever waits for a quiet
// network; several such losses in a row once outlasted a patient wait.
TEST_F(Rpc, AnAttemptGivenUpForARetryIsOffTheNetwork) {
    for (const Fault fault : {Fault::DropRequest, Fault::DropAnswer}) {
        network().inject("count", fault);
        const int64_t start = Scheduler::instance().now();
        complete(count());
        // Finishing within the stall time means that nobody waited for the lost attempt to be
        // noticed as dead.
        EXPECT_LT(Scheduler::instance().now() - start, HttpRequest::STALL_MS);
    }
}

TEST_F(Rpc, AClientThatEndsWithCallsOnTheirWayLeavesNoCommandAlive) {
    // Among the start's calls, the videos' counters, whose listener once held its own command.
    network().inject("cinemaGetCounters", Fault::DropRequest);
    launch();
    // Quits only once the request has left, so that a call without an answer is surely under way
    // at that moment.
    waitUntil([&] { return !network().requests("cinemaGetCounters").empty(); });
    quit();
    std::vector<std::string> alive;
    // Looks for the word in the type's name, so every kind of command is covered, not just the one
    // of the counters.
    for (const auto& [type, count] : Object::liveObjects())
        if (count > 0 && type.find("Command") != std::string::npos)
            alive.push_back(type);
    EXPECT_THAT(alive, IsEmpty());
}

TEST_F(Rpc, AnAnswerOfManyMegabytesIsDroppedAndTheCallGoesOnByItsRetries) {
    // One byte past the limit under status 200: the length of the body must bring on the retry,
    // not the status.
    network().answer("count", {.status = 200, .body = std::string(RpcClientBase::MAX_ANSWER_BYTES + 1, ' ')});
    EXPECT_EQ(complete(count())->body().asInt(), 1);
    EXPECT_EQ(appliedOnServer(), 1);
    EXPECT_EQ(network().requests("count").size(), 2u);
}

// Each lost attempt holds its connection until the stall is noticed; a trickling server holds it for good.
TEST_F(Rpc, AttemptsInFlightAreBoundedAndNewOnesGoOn) {
    // The time-out is in seconds, so 20000 ms allow about twenty attempts, and the twenty planned
    // losses below cover them; hence the bound of at least 19.
    manager().rpcClient().setRequestTimeout(1);
    for (int i = 0; i < 20; ++i)
        network().inject("count", Fault::DropRequest);
    const Ref<CommandCount> command = count();
    wait(20000);
    EXPECT_GE(network().requests("count").size(), 19u);
    // Far more attempts than this were sent, so older ones must have been given up to make room
    // for new ones.
    EXPECT_EQ(network().lostUnderway(), RpcClientBase::MAX_ATTEMPTS_IN_FLIGHT);

    // A fresh attempt still goes at each time-out, so a server that answers again is heard at the next one.
    network().clearPlans();
    // 1100 ms is one time-out and a little travel time: the very next attempt has to bring the
    // answer.
    waitUntil([&] { return command->isAnswered(); }, 1100);
    EXPECT_EQ(command->body().asInt(), 1);
    EXPECT_EQ(appliedOnServer(), 1);
}

TEST_F(Rpc, TheFirstAttemptOfASlowLinkIsKeptPastTheBound) {
    manager().rpcClient().setRequestTimeout(1);
    // The first attempt crawls and the planned ones behind it are lost, so the answer has to come
    // from the first. Were it given up as the oldest when the bound is reached, the wait below
    // would end without one.
    network().inject("count", Fault::Crawl);
    for (int i = 0; i < 40; ++i)
        network().inject("count", Fault::DropRequest);
    const Ref<CommandCount> command = count();
    waitUntil([&] { return command->isAnswered(); }, SandboxNetwork::CRAWL_DELAY_MS + 100);
    EXPECT_EQ(command->body().asInt(), 1);
    EXPECT_EQ(appliedOnServer(), 1);
}

TEST_F(Rpc, PausesBetweenBrokenAttemptsGrowUpToTheTimeOut) {
    manager().rpcClient().setRequestTimeout(1);
    // A time-out of zero must not replace the one second set before: the pauses below still grow
    // to 1000 ms.
    manager().rpcClient().setRequestTimeout(0);
    for (int i = 0; i < 3; ++i)
        network().answer("count", {.status = 503});
    count();

    std::vector<int64_t> pauses;
    waitUntil([&] { return network().requests("count").size() == 1; });
    for (size_t attempts = 2; attempts <= 4; ++attempts) {
        const int64_t start = Scheduler::instance().now();
        waitUntil([&] { return network().requests("count").size() == attempts; });
        // Takes off the way of the failed request and the way back of its answer, which leaves the
        // pause the client itself made.
        pauses.push_back(Scheduler::instance().now() - start - 2 * SandboxNetwork::LATENCY_MS);
    }
    // The pause doubles from 500 to 1000 and then stays there, as 2000 would exceed the time-out
    // of one second.
    EXPECT_THAT(pauses, ElementsAre(500, 1000, 1000));
}

TEST_F(Rpc, AnExchangeThatCannotSucceedIsACriticalErrorAndLeavesTheClientUsable) {
    // Each fault is wrapped in a function so that it is planned just before its own command;
    // planned together, they would all queue up for the same call.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { network().inject("count", Fault::Corrupt); }, "count : response parse error"},
        {[&] { network().fail("count", "NotEnough"); }, "count : NotEnough"},
        {[&] { network().answer("count", {.status = 200, .body = "null"}); }, "count : missing result"},
        {[&] { network().inject("count", Fault::Untrusted); }, "count"},
    };
    for (const auto& [provoke, error] : cases) {
        provoke();
        const auto command = count();
        settle();
        EXPECT_THAT(takeErrors(), ElementsAre(error));
        EXPECT_FALSE(command->completeExpectant().isReady());
        // A failed call must leave the blocking requests, or the client would go on waiting for an
        // answer that cannot come.
        EXPECT_FALSE(manager().rpcClient().hasBlockingRequests());
    }
    EXPECT_EQ(applied, 0);
    // After four failures in a row a plain command still goes through.
    complete(count());
}

TEST_F(Rpc, UpdateAndMaintenanceStatusesRaiseTheirErrors) {
    network().answer("count", {.status = 410});
    // Both statuses are planned for one command: the first two attempts raise an error each, and
    // the command is still answered by a later one.
    network().answer("count", {.status = 510});
    complete(count());
    EXPECT_THAT(takeErrors(), ElementsAre("Wrong version", "Technical works"));
}

TEST_F(Rpc, AServerErrorFailsTheWholeBatchThroughItsExecutor) {
    std::vector<std::string> handled;
    // The executor takes the place of the critical error, and it is called once for each command
    // of the batch, the blameless one included.
    manager().registerErrorExecutor(
        "UnknownRequest", {this, [&](RPCCommandBase& command) { handled.push_back(command.type()); }});
    const auto innocent = count();
    sendCommand("noSuchThing");
    settle();

    EXPECT_THAT(handled, ElementsAre("count", "noSuchThing"));
    EXPECT_TRUE(innocent->errorExpectant().isReady());
    EXPECT_THAT(innocent->error()->message, testing::HasSubstr("noSuchThing"));
    // Neither counter goes below zero, so a sum of 0 proves that both are 0.
    EXPECT_EQ(applied + appliedOnServer(), 0);
}

TEST_F(Rpc, ABatchFailsAsAWholeButIsReportedUnderTheCallTheServerRefused) {
    server().registry().on("closedShop", [](sandbox::Call&) -> Json {
        sandbox::require(false, "NotAvailable", "the shop is closed");
        return nullptr;
    });
    std::vector<std::string> heard;
    manager().registerErrorExecutor(
        "NotAvailable", {this, [&](RPCCommandBase& command) { heard.push_back(command.errorTitle()); }});
    count();
    echo(1);
    sendCommand("closedShop");
    settle();
    EXPECT_THAT(heard, ElementsAre("closedShop : NotAvailable", "closedShop : NotAvailable",
                                   "closedShop : NotAvailable"));

    // Without an executor the first command of the batch raises the error, still under the refused call, and
    // once: the others hear it all the same, and what waits on them ends.
    manager().registerErrorExecutor("NotAvailable", {});
    count();
    echo(1);
    const auto refused = sendCommand("closedShop");
    settle();
    EXPECT_THAT(takeErrors(), ElementsAre("closedShop : NotAvailable"));
    EXPECT_TRUE(refused->errorExpectant().isReady());
    EXPECT_EQ(applied + appliedOnServer(), 0);
}

// A developer's command typed into the console: its refusal goes to the console and is reported, in place of
// the error screen that the game's own refusal brings, and the game's commands of its batch go again.
TEST_F(Rpc, ARefusalOfACommandSentByHandGoesToItsSenderAndTheRestOfItsBatchGoesAgain) {
    server().registry().on("closedShop", [](sandbox::Call&) -> Json {
        sandbox::require(false, "NotAvailable", "the shop is closed");
        return nullptr;
    });
    int critical = 0;
    // The type of an exception held by pointer shows only when it is thrown again. The last catch
    // keeps other errors from leaving the listener.
    Scheduler::instance().signal_uncaughtError.add(this, [&](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const CriticalError&) {
            ++critical;
        } catch (...) {
        }
    });
    std::vector<std::string> told;
    const auto tell = [&](RPCCommandBase& command) { told.push_back(command.error()->message); };

    count();
    Ref<RPCCommandBase> typed;
    // Only what is sent inside the second function counts as sent by hand; the count queued just
    // before belongs to the game, though it shares the batch.
    manager().sendByHand({this, tell}, [&] { typed = sendCommand("closedShop"); });
    settle();
    EXPECT_THAT(told, ElementsAre("the shop is closed"));
    EXPECT_TRUE(typed->errorExpectant().isReady());
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(appliedOnServer(), 1);
    EXPECT_EQ(critical, 0);

    sendCommand("closedShop");
    settle();
    EXPECT_EQ(critical, 1) << "sent as the game sends its own";
    EXPECT_THAT(told, ElementsAre("the shop is closed"));
    // Both refusals are reported under the same title, yet only the one sent by the game was a
    // critical error.
    EXPECT_THAT(takeErrors(), ElementsAre("closedShop : NotAvailable", "closedShop : NotAvailable"));
}

TEST_F(Rpc, ASoftErrorOrAFailingListenerStaysWithItsOwnCommand) {
    std::string shown;
    manager().signal_softError.add(this, [&](const std::string& text, const std::string&) { shown = text; });
    // The soft error travels as the echoed value, so the server answers the call normally and the
    // client has to recognise the error inside the result.
    const auto soft = echo(sandbox::softError("Busy", "Try later"));
    // This listener throws while the batch is being handled; the count behind it must still be
    // applied.
    echo(1)->signal_complete.add(this, [] { throw std::runtime_error("listener failed"); });
    complete(count());

    EXPECT_EQ(shown, "Try later");
    EXPECT_TRUE(soft->softErrorExpectant().isReady());
    EXPECT_FALSE(soft->completeExpectant().isReady());
    EXPECT_EQ(applied, 1);
    EXPECT_THAT(takeErrors(), ElementsAre("listener failed"));
}

TEST_F(Rpc, SuccessRunsListenersEffectAndExecutorsInOrder) {
    std::vector<std::string> steps;
    // Each note adds the counter's value at the moment it runs: "signal0" came before the client's
    // effect, "applied1" after it. The step is captured by copy because the parameter is gone once
    // note returns.
    const auto note = [&](const char* step) { return [&, step] { steps.push_back(concat(step, applied)); }; };
    manager().registerExecutor("towerUpdate", {this, note("extra")});
    manager().registerExecutor("count", {this, note("executor")});

    // Made but not yet sent, so that a second call can be written into its request. That call's
    // answer brings the "towerUpdate" for which an executor is registered.
    const auto command = make<CommandCount>(applied);
    command->rpcRequest.writeRequest(RpcRequest("echo", Json::parse(R"({"extras": {"towerUpdate": 1}})")));
    executeRPCCommand(command);
    // Attaching listeners after the command is queued is in time, since its answer comes only as
    // settle lets time pass.
    command->onComplete(this, note("complete"))->onClientExecute(this, note("applied"));
    command->signal_complete.add(this, note("signal"));
    settle();
    // The effect is already done, so a listener added now is called at once; no time passes before
    // the check.
    command->onClientExecute(this, [&](CommandCount&) { steps.push_back("late"); });

    EXPECT_THAT(steps, ElementsAre("signal0", "applied1", "executor1", "extra1", "complete1", "late"));
}

TEST_F(Rpc, AnEffectAheadOfTheAnswerIsNotRepeated) {
    const auto command = sendCommand<CommandCount>(applied, false);
    EXPECT_EQ(applied, 1);
    complete(command);
    // The answer confirms the command but must not run its effect a second time.
    EXPECT_EQ(applied, 1);
}

TEST_F(Rpc, AFailedPrerequisiteSendsNothing) {
    std::vector<std::string> shown;
    manager().signal_refusal.add(this, [&](const std::string& text) { shown.push_back(text); });
    const ResourceListData fortune(Json::object({{"gold", 1000000000}}));
    // All three are refused, but only two texts go out over signal_refusal.
    for (const CommandRequirement& needs :
         {CommandRequirement{.vipLevel = 9}, {.invalid = true}, {.cost = fortune, .invalid = true}}) {
        const auto command = make<CommandCount>(applied, false);
        command->needs = needs;
        EXPECT_FALSE(executeRPCCommand(command));
        EXPECT_TRUE(command->errorExpectant().isReady());
        // The command ends as failed with no error object, because no server has refused it. This
        // is how a caller can tell a local refusal from a server's.
        EXPECT_FALSE(command->error());
    }
    settle();

    EXPECT_THAT(shown, ElementsAre("need vip lvl 9", "requirement is not possible"));
    // These commands apply their effect when queued, so 0 also shows that the check runs before
    // the effect.
    EXPECT_EQ(applied + appliedOnServer(), 0);
}

TEST_F(Rpc, ARefillBeyondTheDailyLimitNeedsAHigherVipLevelOrIsImpossible) {
    // Only its prerequisite check is called here, so the "echo" call is never sent.
    struct BuyStamina : RefillableRefillCommand {
        BuyStamina() : RefillableRefillCommand("echo") {}
        PlayerRefillableEntry* getPlayerRefillable(Player& owner) const override {
            return owner.refillable->stamina();
        }
    };
    PlayerRefillableEntry& stamina = *player().refillable->stamina();
    // Refills the model directly until the count is reached. The loop never lowers the count, so
    // the cases must be asked in rising order.
    const auto needsAfter = [&](int bought) {
        while (stamina.refillCount() < bought)
            player().refillable->refill(&stamina);
        return BuyStamina().prerequisiteCheck(player());
    };
    // With one refill left the purchase is within the limit; at the limit it takes level 1, and
    // after 1000 no level is enough.
    EXPECT_EQ(needsAfter(stamina.maxRefillCount() - 1).vipLevel, 0);
    EXPECT_EQ(needsAfter(stamina.maxRefillCount()).vipLevel, 1);
    EXPECT_TRUE(needsAfter(1000).invalid);
}

// A command made in time waits in the queue behind a batch lost on its way, and the phone sleeps past its
// deadline before the retry: it is not sent when the queue goes, the player is told, and the rest of the
// queue goes. A queue of only such commands sends no request at all.
TEST_F(Rpc, ACommandThatWaitedInTheQueuePastItsDeadlineIsNotSent) {
    std::vector<std::string> shown;
    manager().signal_softError.add(
        this, [&](const std::string& text, const std::string&) { shown.push_back(text); });
    int refreshed = 0;
    const auto endingInAMinute = [&] {
        const auto command = make<CommandCount>(applied);
        // The deadline is counted in seconds of server time, 60 from now, while sleepFor takes
        // milliseconds: 120 * 1000 sleeps well past it.
        command->setDeadline({serverNow() + 60, "UI_SPECIALOFFER_GONE", {this, [&] { ++refreshed; }}});
        EXPECT_TRUE(executeRPCCommand(command));
        return command;
    };
    // The lost echo holds up the queue, so the next two commands are still unsent when the phone
    // falls asleep.
    network().inject("echo", Fault::DropRequest);
    echo(1);
    wait(RpcClient::BATCH_WINDOW_MS + 1);
    const auto behind = endingInAMinute();
    const auto companion = echo(2);
    sleepFor(120 * 1000);
    settle();
    // Now nothing else is queued, so dropping this command leaves the queue empty.
    const auto alone = endingInAMinute();
    sleepFor(120 * 1000);
    settle();

    const std::string notice = Translate::translate("UI_SPECIALOFFER_GONE");
    EXPECT_THAT(shown, ElementsAre(notice, notice));
    EXPECT_EQ(refreshed, 2);
    for (const auto& command : {behind, alone})
        EXPECT_TRUE(command->errorExpectant().isReady() && !command->error());
    EXPECT_EQ(companion->body().asInt(), 2);
    EXPECT_TRUE(network().calls("count").empty());
    // Each logged request must hold at least one call, so an emptied queue cannot have sent a bare
    // request.
    for (size_t i = 0; i < network().log.size(); ++i)
        EXPECT_FALSE(network().log.callsAt(i).empty());
    EXPECT_EQ(applied + appliedOnServer(), 0);
    EXPECT_THAT(takeErrors(), IsEmpty());
}

// The same, for a command whose effect went ahead: the model is the server's again, by a fresh login, and the
// caller hears of the failure.
TEST_F(Rpc, ACommandDroppedAtItsDeadlineTakesBackTheEffectThatWentAhead) {
    std::vector<std::string> shown;
    manager().signal_softError.add(
        this, [&](const std::string& text, const std::string&) { shown.push_back(text); });
    const int gold = player().gold();
    network().inject("echo", Fault::DropRequest);
    echo(1);
    wait(RpcClient::BATCH_WINDOW_MS + 1);
    const auto ahead = make<CommandSpendAhead>();
    ahead->setDeadline({serverNow() + 60, "UI_SPECIALOFFER_GONE"});
    ASSERT_TRUE(executeRPCCommand(ahead));
    // The price is gone from the client's model before anything is sent, which is why dropping the
    // command has to undo it.
    EXPECT_EQ(player().gold(), gold - 10);
    sleepFor(120 * 1000);
    settle();

    EXPECT_TRUE(ahead->errorExpectant().isReady());
    EXPECT_EQ(player().gold(), gold);
    EXPECT_THAT(shown, ElementsAre(Translate::translate("UI_SPECIALOFFER_GONE")));
    // The reason given with the login shows that the gold came back through a restart and not
    // through a local refund.
    EXPECT_THAT(network().calls("mobileLogin").back().dump(), testing::HasSubstr("restart_deadlinePassed"));
    EXPECT_EQ(appliedOnServer(), 0);
    EXPECT_THAT(takeErrors(), IsEmpty());
    expectModelMatchesFreshLogin();
}

// The server refuses a gift past the largest amount with the whole batch: the player is told so in place of
// the error screen, the other commands go again, and an effect that went ahead is taken back by a fresh
// login.
TEST_F(Rpc, AGiftPastTheLargestAmountIsToldPlainlyAndTheRestOfItsBatchGoesAgain) {
    std::vector<std::string> shown;
    manager().signal_softError.add(
        this, [&](const std::string& text, const std::string&) { shown.push_back(text); });
    const std::string notice =
        "That would take your Gold past the most you can hold. Spend some first: nothing was taken or given.";

    count();
    const auto companion = echo(2);
    const auto refused = sendCommand("overfill");
    settle();
    EXPECT_THAT(shown, ElementsAre(notice));
    EXPECT_TRUE(refused->errorExpectant().isReady());
    EXPECT_EQ(companion->body().asInt(), 2);
    // The count was in the refused batch and in the one sent again, yet it took effect once on
    // each side.
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(appliedOnServer(), 1);

    const int gold = player().gold();
    const auto ahead = make<CommandSpendAhead>("overfill");
    ASSERT_TRUE(executeRPCCommand(ahead));
    EXPECT_EQ(player().gold(), gold - 10);
    settle();
    EXPECT_TRUE(ahead->errorExpectant().isReady());
    EXPECT_EQ(player().gold(), gold);
    EXPECT_THAT(shown, ElementsAre(notice, notice));
    EXPECT_THAT(network().calls("mobileLogin").back().dump(), testing::HasSubstr("restart_tooMuch"));
    EXPECT_THAT(takeErrors(), IsEmpty());
    expectModelMatchesFreshLogin();
}

// The message names what is full as the windows name it, the soul stones of a titan and the energy among it.
// What the client cannot name is told plainly all the same.
TEST_F(Rpc, ARefusalPastTheLargestAmountNamesWhatIsFull) {
    std::vector<std::string> shown;
    manager().signal_softError.add(
        this, [&](const std::string& text, const std::string&) { shown.push_back(text); });
    // Builds the nested form of resources that have ids, such as {"coin":{"999999":2147483647}};
    // stamina has no id and is written flat below.
    const auto most = [](const char* key, const char* id) {
        return Json::object({{key, Json::object({{id, INT_MAX}})}});
    };
    const struct {
        Json resource;
        std::string told;
    } cases[] = {
        {most("fragmentTitan", "4001"),
         "That would take your Riptide (soul stone) past the most you can hold."},
        {most("coin", "999999"), "That would take you past the most you can hold."},
        {Json::object({{"stamina", INT_MAX}}), "That would take your Energy past the most you can hold."},
    };
    for (const auto& [resource, told] : cases) {
        SCOPED_TRACE(resource.dump());
        shown.clear();
        const auto refused = sendCommand("overfillWith", Json::object({{"resource", resource}}));
        settle();
        EXPECT_TRUE(refused->errorExpectant().isReady());
        // Stops here when no message came, since front() needs one.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front(), told + " Spend some first: nothing was taken or given.");
    }
    EXPECT_THAT(takeErrors(), IsEmpty());
}

// The refused command's effect went ahead, so a fresh login follows; the batch's other commands, on both
// sides of it, still go once each and are answered.
TEST_F(Rpc, TheRestOfABatchGoesOnceAroundTheFreshLoginThatARefusedGiftAsks) {
    const auto before = count();
    const auto ahead = make<CommandSpendAhead>("overfill");
    ASSERT_TRUE(executeRPCCommand(ahead));
    const auto after = echo(2);
    const auto last = count();
    settle();

    EXPECT_TRUE(ahead->errorExpectant().isReady());
    EXPECT_TRUE(before->completeExpectant().isReady());
    EXPECT_TRUE(last->completeExpectant().isReady());
    EXPECT_EQ(after->body().asInt(), 2);
    // The second count answers 2, so the commands around the refused one kept their order and ran
    // once each.
    EXPECT_EQ(last->body().asInt(), 2);
    EXPECT_EQ(appliedOnServer(), 2);
    EXPECT_THAT(network().calls("mobileLogin").back().dump(), testing::HasSubstr("restart_tooMuch"));
    EXPECT_THAT(takeErrors(), IsEmpty());
    expectModelMatchesFreshLogin();
}

// A fresh login that shares its request with a refused gift goes again with the rest: it is still under way,
// so another login cannot start beside it.
TEST_F(Rpc, ALoginSentAgainWithoutARefusedGiftIsStillUnderWay) {
    AccountService& account = core().account->service();
    const IExpectant loggedIn = account.restart("test");
    sendCommand("overfill");
    // Steps by single milliseconds to stop right after the second login call has left and before
    // its answer. The other condition ends the loop if the login is ready without one.
    while (network().calls("mobileLogin").size() < 2 && !loggedIn.isReady())
        wait(1);
    EXPECT_TRUE(account.isBusy());
    settle();

    EXPECT_TRUE(loggedIn.isReady());
    EXPECT_FALSE(account.isBusy());
    // Exactly two: the login of the refused batch and its repeat, with no third started beside
    // them.
    EXPECT_EQ(network().calls("mobileLogin").size(), 2u);
    EXPECT_THAT(takeErrors(), IsEmpty());
    expectModelMatchesFreshLogin();
}

TEST_F(Rpc, TheScreenIsLockedOnlyForBatchesWithABlockingCall) {
    std::vector<bool> locks;
    manager().signal_screenLock.add(this, [&](bool locked) { locks.push_back(locked); });
    manager().addNonBlockingRequest("echo");
    complete(echo(1));
    EXPECT_THAT(locks, IsEmpty());

    echo(2);
    complete(count());
    // A single blocking call locks the screen for the whole batch, and it is locked and released
    // once, not once per call.
    EXPECT_THAT(locks, ElementsAre(true, false));
}

TEST_F(Rpc, AnAnswerWaitsWhileTheApplicationIsInTheBackground) {
    count();
    Application::instance().setActive(false);
    wait(100);
    count();
    wait(20000);
    EXPECT_EQ(applied, 0);
    // Twenty seconds in the background bring neither a retry nor a further request; both commands
    // are applied only after the return.
    EXPECT_EQ(network().requests("count").size(), 1u);

    Application::instance().setActive(true);
    settle();
    EXPECT_EQ(applied, 2);
}

TEST(CommandResult, GathersTheUpdatesOfAllCalls) {
    // The main value comes from "response" inside "body". Lists of the same name from different
    // calls are joined in order, and a call that answered null adds nothing.
    const CommandResult result(Json::parse(R"({
        "body": {"response": 5, "quests": [{"id": 1}], "endSpecialOffers": [7]},
        "more": {"quests": [{"id": 2}], "newQuests": [{"id": 3}]},
        "none": null})"));

    EXPECT_EQ(result.body.asInt(), 5);
    EXPECT_THAT(result.data.keys(), ElementsAre("body", "quests", "endSpecialOffers", "newQuests"));
    EXPECT_EQ(Json(result.questUpdateData->updates).dump(), R"([{"id":1},{"id":2}])");
    EXPECT_EQ(result.questUpdateData->newQuests.size(), 1u);
    EXPECT_THAT(result.specialOfferUpdates->ended, ElementsAre(7));
}

TEST(RpcRequest, FlagsFollowTheirCallsIntoCombinedRequests) {
    RpcRequest command("heroGetAll");
    command.setCritialError(true);
    command.setIgnoreErrors(true);
    command.setIgnoreErrors(false);
    RpcRequest time("getTime");
    time.setIgnoreErrors(true);
    // Written without an ident, the added call goes under its own name, "getTime"; the next one is
    // given "split".
    command.writeRequest(time);
    command.writeRequest(RpcRequest("splitGetAll"), "split");

    RpcRequest batch;
    batch.concatRpcRequest(RpcRequest("inventoryGet"), "group_0_");
    // The prefix goes before each ident, so this command's calls become group_1_body,
    // group_1_getTime and group_1_split and cannot clash with another command's "body".
    batch.concatRpcRequest(command, "group_1_");

    EXPECT_THAT(batch.names(), ElementsAre("inventoryGet", "heroGetAll", "getTime", "splitGetAll"));
    EXPECT_EQ(batch.getFlagsByIdent("group_0_body"), 0u);
    // Ignoring errors was switched on and off again, so only the critical flag may be left;
    // clearing one flag must not touch the other.
    EXPECT_EQ(batch.getFlagsByIdent("group_1_body"), RpcRequest::CRITICAL_ERROR_FLAG);
    EXPECT_TRUE(batch.isSubRequestFlaggedAsIgnoreErrors("group_1_getTime"));
    EXPECT_FALSE(batch.isSubRequestFlaggedAsCriticalError("group_1_getTime"));
    EXPECT_EQ(batch.getFlagsByIdent("group_1_split"), 0u);
    // An unknown ident has no flags and is not an error.
    EXPECT_EQ(batch.getFlagsByIdent("missing"), 0u);
    EXPECT_TRUE(command.critialError());
    EXPECT_FALSE(command.ignoreErrors());
}

TEST(RpcResponse, AnAnswerThatIsNotJsonBecomesAParseErrorQuotingIt) {
    const RpcResponse page("<html>busy</html>");
    EXPECT_EQ(page.error()["name"].asString(), RpcResponse::ERROR_NAME);
    EXPECT_TRUE(page.error()["description"].asString().ends_with("\n<html>busy</html>"));
    EXPECT_EQ(page.error()["message"].asString(), "<html>busy</html>");

    // A login's answer quotes none of its bytes, yet says what went wrong with it.
    const RpcResponse login(R"({"results":[{"ident":"mobileLogin","result":{"token":"sec)", true);
    EXPECT_EQ(login.error()["description"].asString(), "parse error, 57 bytes withheld");
    EXPECT_EQ(login.error()["message"].asString(), "parse error, 57 bytes withheld");

    const RpcResponse none("null");
    // "null" is valid JSON, so parsing finds no error and the results are empty; the missing
    // result is reported later, when a command looks for its own.
    EXPECT_FALSE(none.error().hasValue());
    EXPECT_EQ(none.formattedResults().dump(), "{}");
}

} // namespace
} // namespace velmora::test
