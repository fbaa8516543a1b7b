/*
 * Runs the whole client against the sandbox server from launch to logged-in player, and judges
 * each start by the requests it sent, the files it left on the device and the lines it logged.
 * Login is the common path: a test arranges faults, device files or canned answers first, then
 * logs in and reads the network log. That log grows over the whole test, so tests that compare two
 * starts clear it between them.
 */
#include "app/startup.h"
#include "base/logger.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/command_manager.h"
#include "game/server/push_client.h"
#include "platform/device_services.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "sandbox/listener.h"
#include "support/base/temp_dir.h"
#include "support/client/client_fixture.h"

#include <filesystem>

namespace velmora::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class Start : public ClientTest {
protected:
    // Walks the device directory down through its subdirectories and keeps regular files alone, as
    // callers cut or read each path they get.
    std::vector<std::string> filesOnDevice() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(deviceDirectory()))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        return files;
    }

    // Proves that the message channel works in both directions of setup: the subscription stands
    // before the server pushes, so the greeting cannot slip past. The handler writes into a local,
    // which hasValue() turns into the end of the wait; 10000 bounds it if nothing comes.
    void expectAPushToArrive() {
        Json received;
        core().commandManager->messageClient().subscribe(
            "greeting", {this, [&](const SocketClientEvent& event) { received = event.body()["text"]; }});
        onServer([](sandbox::Call& call) { call.push("greeting", Json::object({{"text", "hello"}})); });
        waitUntil([&] { return received.hasValue(); }, 10000);
        EXPECT_EQ(received.asString(), "hello");
    }
};

TEST_F(Start, AnEmptyDeviceRegistersLoadsAndLogsIn) {
    login();
    expectAPushToArrive();

    // The first request goes out before any account exists, so it asks for a new session and
    // carries an empty token.
    const HttpRequest first = network().requests("indexGet").at(0);
    EXPECT_EQ(findHeader(first.headers, "X-Auth-Session-Init"), "1");
    EXPECT_EQ(findHeader(first.headers, "X-Auth-Token"), "");

    // One login request carries a batch of calls, and their places in it are pinned: the start
    // reason sits in the first, the push credentials in the one at index 30.
    const Json calls = Json::parse(network().requests("mobileLogin").at(0).body)["calls"];
    EXPECT_EQ(calls[0]["args"]["reason"].asString(), "start");
    EXPECT_THAT(calls[0]["args"]["sessionId"].asString(), testing::MatchesRegex("[a-zA-Z0-9]{14}"));
    EXPECT_EQ(calls[30]["name"].asString(), "getPushdCredentials");
    EXPECT_THAT(network().callNames(),
                testing::IsSupersetOf({"registration", "serverGetAll", "getNameChangedCount"}));
    EXPECT_EQ(player().id(), serverPlayer()["id"].asString());
}

TEST_F(Start, WorksOverRealSockets) {
    Scheduler::instance().useRealClock();
    sandbox::Listener listener(server(), 0);
    // The listener is polled from the scheduler's own signal, so it gets its turns while login()
    // is still waiting for answers.
    Scheduler::instance().signal_poll.add(this, [&] { listener.poll(); });
    prepareDevice = [](Platform& platform) {
        platform.http = makeNetworkHttpClient();
        platform.webSockets = makeNetworkWebSocketClient();
    };

    login();
    expectAPushToArrive();
    settle();
    // An empty log shows that the traffic went through the real HTTP client and not through the
    // test network, which would have recorded it.
    EXPECT_THAT(network().log, IsEmpty());
    quit();
}

TEST_F(Start, ASecondStartReusesTheAccountAndDownloadsNothing) {
    login(Profile::Veteran);
    const std::string id = player().id();
    // Cleared so that the empty registration and content lists below speak of the second start
    // alone.
    network().log.clear();

    expectModelMatchesFreshLogin();
    EXPECT_EQ(player().id(), id);
    EXPECT_THAT(network().calls("registration"), IsEmpty());
    EXPECT_EQ(network().requests("/content/").size(), 0u);

    // Objects are counted after the client has quit; a type with a count above zero is named in
    // the failure.
    quit();
    for (const auto& [type, count] : Object::liveObjects())
        EXPECT_EQ(count, 0) << type << " outlives the client";
}

/// Remembers how it was started, and answers as a desktop does.
class RecordingPushAnalytics : public PushAnalyticsService {
public:
    // The configuration is kept as its dumped text so that a row of the table can be compared with
    // it as a plain string. The base class still runs, since its answer is what the log check
    // looks for.
    void start(const Json& configuration, int logLevel) override {
        starts.push_back({configuration.dump(), logLevel});
        PushAnalyticsService::start(configuration, logLevel);
    }

    std::vector<std::pair<std::string, int>> starts;
};

TEST_F(Start, ThePushAndAnalyticsServiceStartsFromItsShippedFileAndADesktopAnswersUnavailable) {
    std::string logged;
    Logger::addHandler({this, [&](const std::string& line) { logged += line + "\n"; }}, Logger::DEBUG);
    launch();
    wait(100);
    EXPECT_THAT(logged, HasSubstr("Config file is not found!"))
        << "the sample content ships no configuration";

    struct Case {
        const char* file;
        std::vector<std::pair<std::string, int>> starts;
        const char* log;
    };
    // A missing file and a JSON object without its closing brace both end before start(), so their
    // lists stay empty. The complete file reaches it once, with level 0, and its text loses the
    // space after the colon: {"key": "s3cr3t"} is recorded as {"key":"s3cr3t"}.
    for (const Case& row : {
             Case{nullptr, {}, "Config file is not found!"},
             Case{"{\"key\": \"s3cr3t\"", {}, "is not JSON"},
             Case{"{\"key\": \"s3cr3t\"}", {{R"({"key":"s3cr3t"})", 0}}, "not started, unavailable"},
         }) {
        TempDir shipped;
        if (row.file)
            shipped.write(PUSH_ANALYTICS_CONFIG, row.file);
        const auto service = make<RecordingPushAnalytics>();
        // The handler added above keeps appending, so each row begins with an empty log.
        logged.clear();
        startPushAnalytics(Directory(shipped.path()), *service, *this);
        wait(100);
        EXPECT_EQ(service->starts, row.starts) << (row.file ? row.file : "no file");
        EXPECT_THAT(logged, HasSubstr(row.log));
        // Holds for the broken file too: the complaint about its JSON must not quote the content.
        EXPECT_THAT(logged, Not(HasSubstr("s3cr3t")));
    }
}

TEST_F(Start, ADamagedCacheFileIsFetchedAgain) {
    login();
    quit();
    // The file is cut after quit(), when the client no longer runs, and keeps its name, so that
    // its content alone betrays the damage.
    for (const std::string& file : filesOnDevice())
        if (file.ends_with("lib.json.gz"))
            std::filesystem::resize_file(file, 40);
    network().log.clear();

    login();
    EXPECT_EQ(network().requests("lib.json.gz").size(), 1u);
    // Together with the count above, this shows that the damaged file was the one content
    // download; the rest came from the cache.
    EXPECT_EQ(network().requests("/content/").size(), 1u);
}

TEST_F(Start, SurvivesABadNetworkAtEveryStep) {
    // The faults are all set before login(), one for each step, so a single start has to get past
    // all five. The account count then shows that a disturbed registration did not leave a second
    // account behind.
    for (const char* step : {"indexGet", "registration", "index.json.gz", "lib.json.gz", "mobileLogin"})
        network().inject(step, Fault::Break);
    login();
    onServer([](sandbox::Call& call) { EXPECT_EQ(call.documents("account").size(), 1u); });
}

TEST_F(Start, TheAuthKeyReachesNoFileLogOrReport) {
    // Gathers everything that could carry the key: log lines as they come, then request URLs and
    // bodies, then device files. Request headers are left out of it.
    std::string leaks;
    Logger::addHandler({this, [&](const std::string& line) { leaks += line; }});
    network().inject("registration", Fault::Corrupt);
    launch();
    wait(1000);
    EXPECT_THAT(takeErrors(), ElementsAre(HasSubstr("response parse error")));

    login();
    const std::string key = core().account->model().authData().authKey;
    // The server's answer quotes the key inside a body that cannot be parsed, which tempts the
    // error log to repeat it. Finding "<html>Bad token" in the log proves that the body was
    // logged, so the key's absence there means something.
    network().answer("getTime", {.status = 200, .body = "<html>Bad token " + key});
    sendCommand("getTime");
    settle();
    EXPECT_THAT(takeErrors(), ElementsAre("getTime : response parse error"));
    EXPECT_THAT(leaks, HasSubstr("<html>Bad token"));

    for (const HttpRequest& request : network().log)
        leaks += request.url + request.body;
    for (const std::string& file : filesOnDevice())
        leaks += *readWholeFile(file);
    // The keys come from the server's own accounts, so one made by the spoiled first registration
    // would be looked for as well.
    onServer([&](sandbox::Call& call) {
        for (const Json& account : call.documents("account"))
            EXPECT_FALSE(leaks.find(account["authKey"].asString()) != leaks.npos);
    });
}

} // namespace
} // namespace velmora::test
