#pragma once

#include "game/config/client_config.h"
#include "game/core/game_core.h"
#include "game/server/command.h"
#include "sandbox/server.h"
#include "support/base/temp_dir.h"
#include "support/client/sandbox_network.h"

#include <gmock/gmock.h>

namespace velmora {
class Platform;
class Stage;
class Startup;
} // namespace velmora

namespace velmora::test {

using sandbox::Profile;

/// The real client on one device, against a sandbox in the same process, on virtual time.
///
/// Any error report or uncaught exception fails the test, unless the test collects it with `takeErrors`.
class TestClient {
public:
    TestClient();
    virtual ~TestClient();

    sandbox::Server& server() { return _server; }
    SandboxNetwork& network() { return _network; }
    /// Holds "data", "cache" and "config", which outlast `quit`.
    const std::string& deviceDirectory() const { return _device.path(); }
    /// Runs at each launch before the client starts, to put in device services or stored values.
    std::function<void(Platform&)> prepareDevice;
    /// What each launch installs, with the addresses of the sandbox added.
    ClientConfig clientConfig{.reportKey = "reportKeyOfTheTests0"};
    /// Spares the player the consent window.
    bool hasConsented = true;
    /// Spares the player the clan war's presentation at start-up.
    bool seenClanWarPresentation = true;

    /// Starts the client and returns at once.
    void launch();
    /// Starts the client and waits for the game. The profile is for a new account.
    void login(Profile profile = Profile::New);
    /// Lets time pass until the preloader has gone and the client is idle.
    void waitForGame();
    /// Ends the client as closing the application does.
    void quit();
    /// Ends the client as a kill does: whatever it had not flushed to its stores is lost.
    void kill();
    void restart();

    Startup& startup() const { return *_startup; }
    Player& player() const;

    void wait(int64_t milliseconds);
    /// Jumps to that Unix time in milliseconds, as the clock of a device that slept does.
    static void skipTo(int64_t unixTimeMs);
    /// The phone is put away for so long: the game goes to the background, its clock jumps, and it comes
    /// back.
    static void sleepFor(int64_t milliseconds);
    /// Lets time pass until the condition holds, looking at each step of the network; throws when that takes
    /// too long. A condition that searches a busy screen for long may look less often.
    void waitUntil(const std::function<bool()>& condition, int64_t limitMs = 60000,
                   int64_t stepMs = SandboxNetwork::LATENCY_MS);
    /// Lets time pass until no command, request or push is on its way.
    void settle();
    /// Settles, and fails the test unless the command has completed.
    template <class T>
    Ref<T> complete(Ref<T> command) {
        expectComplete(*command);
        return command;
    }

    /// Does something in the sandbox on the player's behalf, such as `call.push(...)`. The client is not
    /// told.
    void onServer(const sandbox::Registry::Hook& action);
    /// The name of the error with which the sandbox refuses the call on a copy of the player's document, or
    /// the message of the soft error that it answers with; empty when it takes it. The player's own document
    /// is left as it was.
    std::string refusal(const std::string& name, Json args);
    /// The same, with a soft error's name in place of its message.
    std::string anyRefusal(const std::string& name, Json args);
    /// The player's clan gives him that role, as its leader does, and the client hears of it.
    void takeClanRole(int role);
    /// A copy of the player's document in the sandbox.
    Json serverPlayer();
    /// The receipts that wait in the test store for this account, to be handed over at the next start.
    Json storeQueue();
    /// Changes the player in the sandbox, and restarts the client to see it. Virtual, so that a helper handed
    /// a `TestClient&` arranges as the fixture does.
    virtual void arrange(const sandbox::Registry::Hook& change);
    /// Logs in as a user whom the sandbox registers with the change made: a `login` and an `arrange` in one
    /// start of the client. The change runs before the client has started, so it may read only the sandbox,
    /// and the first login's day turn comes after it.
    void loginArranged(Profile profile, const sandbox::Registry::Hook& change);
    /// Restarts the client, and fails the test unless its model is the same as before; see
    /// model_snapshot.cpp.
    void expectModelMatchesFreshLogin();

    /// The keys of the errors reported since the last call, of those that the client still keeps.
    std::vector<std::string> takeErrors();

private:
    void expectComplete(const RPCCommandBase& command);
    std::string refusalOf(const std::string& name, Json args, bool soft);
    std::string untakenErrors() const;
    /// Where in the kept reports the first one not yet taken stands.
    size_t firstUntaken() const;

    TempDir _device;
    sandbox::Server _server;
    SandboxNetwork _network;
    std::unique_ptr<Platform> _platform;
    Ref<Stage> _stage;
    Ref<Startup> _startup;
    size_t _errorsTaken = 0;
};

class ClientTest : public testing::Test, public TestClient, public Object {};

/// What the client believes about the player, in a form that two runs can compare.
Json modelSnapshot();

} // namespace velmora::test
