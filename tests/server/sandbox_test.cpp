#include "base/scheduler.h"
#include "game/server/command_manager.h"
#include "game/server/rpc/rpc_client.h"
#include "support/client/client_fixture.h"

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
