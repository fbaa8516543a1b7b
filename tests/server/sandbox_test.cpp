#include "base/scheduler.h"
#include "game/server/command_manager.h"
#include "game/server/rpc/rpc_client.h"
#include "sandbox/battles.h"
#include "sandbox/units.h"
#include "support/client/client_fixture.h"

#include <set>

namespace velmora::test {
namespace {

using testing::ElementsAre;
using Sandbox = ClientTest;

TEST_F(Sandbox, RefusesAWrongKeyOrSessionAndAnonymousPlay) {
    login();
    RpcClient& rpc = core().commandManager->rpcClient();
    const auto errorOfACall = [&] {
        sendCommand("getTime");
        settle();
        return takeErrors();
    };
    rpc.setSession("stale");
    EXPECT_THAT(errorOfACall(), ElementsAre("getTime : InvalidSession"));
    rpc.initializer.auth_key = "";
    EXPECT_THAT(errorOfACall(), ElementsAre("getTime : InvalidSignature"));
    rpc.initializer.user_id = "";
    EXPECT_THAT(errorOfACall(), ElementsAre("getTime : Unauthorized"));
}

TEST_F(Sandbox, ServesNothingOutsideItsContent) {
    EXPECT_EQ(server().handle({"GET", "/content/lib.json.gz?1"}).status, 200);
    for (const char* target :
         {"/content/../static/lib.json.gz", "/content/%2e%2e/static/lib.json.gz", "/content/"})
        EXPECT_EQ(server().handle({"GET", target}).status, 404) << target;
}

TEST_F(Sandbox, StartsANewDayOnceAtTheUsersMidnight) {
    int newDays = 0;
    server().registry().onNewDay([&](sandbox::Call&) { ++newDays; });
    login();
    int64_t untilMidnight = 0;
    onServer([&](sandbox::Call& call) { untilMidnight = call.nextDayTs() - call.now; });
    EXPECT_EQ(newDays, 0);

    quit();
    Scheduler::instance().skip(untilMidnight * 1000);
    login();
    EXPECT_EQ(newDays, 1);
}

/// Every replay id that something the client can open names: the players' logs, the chat channels, the clan
/// war's days and wars.
std::set<std::string> listedReplays(sandbox::Call& call) {
    std::set<std::string> ids;
    const auto add = [&](const Json& list) {
        for (const std::string& id : list.asStrings())
            ids.insert(id);
    };
    for (const Json& user : call.documents("user"))
        for (const char* mode : {"arena", "grand", "league"})
            add(user[mode]["log"]);
    for (const Json& channel : call.documents("chat"))
        for (const Json& message : channel["messages"].items())
            if (message["messageType"] == "replay")
                ids.insert(message["data"]["replayId"].asString());
    for (const char* kind : {"clanWarDay", "clanWar"})
        for (const Json& document : call.documents(kind))
            add(document["replays"]);
    return ids;
}

TEST_F(Sandbox, AYearOfBattlesKeepsOnlyTheReplaysThatCanStillBeOpened) {
    login(Profile::Veteran);
    const std::string userId = serverPlayer()["id"].asString();
    quit();
    // Each day the arenas' rivals attack, and a battle of a mode without a log is fought and forgotten.
    for (int day = 0; day < 70; ++day) {
        Scheduler::instance().skip(sandbox::DAY * 1000);
        server().act(userId, [&](sandbox::Call& call) {
            sandbox::Call dayStart(call.batch(), "getTime", Json::object());
            server().registry().dispatch(dayStart);
            const Json team = sandbox::battleTeam(call, call.player, {1, 2, 3, 4, 5});
            sandbox::fightBattle(call, {"tower", "pve", team, Json::array({team.clone()})});
        });
    }
    login();
    std::set<std::string> listed;
    std::set<std::string> stored;
    size_t arenaLog = 0;
    onServer([&](sandbox::Call& call) {
        listed = listedReplays(call);
        for (const Json& replay : call.documents("replay"))
            stored.insert(replay["id"].asString());
        arenaLog = call.player["arena"]["log"].size();
    });
    EXPECT_EQ(arenaLog, sandbox::REPLAYS_KEPT) << "the rivals' attacks fill the log to its bound";
    EXPECT_EQ(stored, listed) << "a replay is kept while something names it, and only then";
    for (const std::string& id : listed)
        EXPECT_EQ(refusal("battleGetReplay", Json::object({{"id", id}})), "") << id;
}

TEST(SandboxDatabase, KeepsWhatWasCommittedAndNothingElse) {
    const TempDir folder;
    const std::string path = folder.path() + "/sandbox.db";
    {
        sandbox::Database database(path);
        sandbox::Transaction kept(database);
        kept.document("clan", "1").set("title", "O'Neil");
        kept.keepAnswer("request", "answer");
        kept.commit();
        sandbox::Transaction(database).document("clan", "2").set("title", "lost");
    }
    sandbox::Database database(path);
    sandbox::Transaction reading(database);
    EXPECT_THAT(reading.ids("clan"), ElementsAre("1"));
    EXPECT_EQ(reading.document("clan", "1")["title"].asString(), "O'Neil");
    EXPECT_EQ(database.findAnswer("request"), "answer");
}

} // namespace
} // namespace velmora::test
