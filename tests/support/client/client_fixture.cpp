/*
 * Runs the real client against the sandbox and takes it through launch, login, quit, kill and
 * restart. The device directory and the sandbox server outlive each launch, while the platform,
 * stage and startup are made anew by `launch` and torn down by `quit`, so a restart finds the same
 * account and stores. Tests change the sandbox through `onServer`, let time pass with `waitUntil`
 * and `settle`, and then look at the client. Error reports are counted as they are taken, and
 * those left over fail the test at `quit`.
 */
#include "support/client/client_fixture.h"

#include "app/mobile_loader.h"
#include "app/startup.h"
#include "base/global.h"
#include "base/scheduler.h"
#include "display/stage.h"
#include "features/clan_war/ui/war/presentation.h"
#include "features/league/model/league_manager.h"
#include "game/config/player_settings.h"
#include "game/config/settings.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/command_manager.h"
#include "game/server/rpc/rpc_client.h"
#include "platform/application.h"
#include "platform/platform.h"
#include "sandbox/clans.h"
#include "sandbox/news_service.h"
#include "sandbox/test_store.h"
#include "support/paths.h"

#include <filesystem>
#include <memory>
#include <utility>

namespace velmora::test {

namespace {

// The config is taken by value, so the test's own `clientConfig` stays without addresses and can
// be used for the next launch. The three URLs are overwritten, whereas a service that the test has
// already named keeps its address.
ClientConfig withAddresses(ClientConfig config, const std::string& origin) {
    using sandbox::Server;
    config.rpcURL = origin + Server::RPC_PATH;
    config.pushURL = replaceAll(origin, "http:", "ws:") + Server::PUSH_PATH;
    config.reportURL = origin + Server::REPORT_PATH;
    // An empty address that a test gives turns the store off.
    config.services.try_emplace("testStore", origin + sandbox::TestStore::PATH);
    config.services.try_emplace("newsFeed", origin + sandbox::NewsService::PATH);
    return config;
}

// Virtual time is simply advanced. On a real clock the loop runs due work and frames until the
// time is up, so zero milliseconds runs nothing there.
void passTime(int64_t milliseconds) {
    Scheduler& scheduler = Scheduler::instance();
    if (scheduler.isVirtual())
        return scheduler.advance(milliseconds);
    for (const int64_t end = scheduler.now() + milliseconds; scheduler.now() < end; usleep(500)) {
        scheduler.runDue();
        scheduler.runFrame();
    }
}

} // namespace

// The sample offers change prices and rewards, the league's tour covers the town at login, the tutorial
// locks the input and the war between servers arms the veteran's clan, so only the tests that ask for them
// get them.
TestClient::TestClient()
    : _server({.contentDirectory = contentDir(),
               .specialOffers = false,
               .prompts = false,
               .timedPacks = false,
               .leagueTour = false,
               .tutorial = false,
               .globalClanWar = false}),
      _network(_server) {}

// The client has to end while `_network` and `_server` still exist, since the platform holds
// pointers into the network.
TestClient::~TestClient() {
    quit();
}

void TestClient::launch() {
    quit();
    _platform = std::make_unique<Platform>(Directories::under(_device.path(), contentDir() + "/app"));
    _platform->http = &_network;
    _platform->webSockets = _network.webSockets();
    // Comes after the network is put in, so a test may replace that too, and before the client is
    // built, so stored values are there when it first reads them.
    if (prepareDevice)
        prepareDevice(*_platform);
    ClientConfig::install(withAddresses(clientConfig, _server.origin()));
    _stage = make<Stage>();
    _stage->setViewport(Stage::DESIGN_WIDTH, Stage::DESIGN_HEIGHT);
    _startup = make<Startup>(*_stage);
    // Registered before the startup runs, so that the value is set as soon as the player's model
    // is ready.
    if (hasConsented)
        GameModel::instance().ready().isReady(
            _startup, [this] { player().settings->gdprAccepted->setValueClientSide(true); });
    if (seenClanWarPresentation)
        GameModel::instance().ready().isReady(_startup, [] {
            core().settings->local().setValue(clan_war::ClanWarStagesPresentationPopupMediator::SHOWN, true);
        });
    Scheduler::instance().runTurn([this] { _startup->run(); });
}

void TestClient::login(Profile profile) {
    _server.options().profile = profile;
    launch();
    waitForGame();
}

void TestClient::waitForGame() {
    waitUntil([this] { return !_startup->loader().preloader(); });
    settle();
}

void TestClient::quit() {
    // Without a platform nothing is running, which lets `launch` and the destructor call this at
    // any time.
    if (!_platform)
        return;
    // Read first, because the reports belong to the running client and the teardown below discards
    // its state.
    if (const std::string errors = untakenErrors(); !errors.empty())
        ADD_FAILURE() << "The client reported errors:" << errors;
    _errorsTaken = 0;
    // The startup is disposed of before the references are dropped, and those go before the sweep,
    // which frees only what nothing holds any more. The platform outlasts the globals, as they may
    // still use it while they are reset.
    _startup->dispose();
    _startup = nullptr;
    _stage = nullptr;
    _network.reset();
    Object::freeUnreferenced();
    resetGlobals();
    _platform.reset();
    _network.reset();
    Object::freeUnreferenced();
}

void TestClient::kill() {
    namespace fs = std::filesystem;
    // A closing client flushes its stores, so what the disk held at the kill is put back afterwards.
    const fs::path device = _device.path();
    const fs::path kept = device.string() + ".at-kill";
    // Clears what an earlier kill may have left behind if it was interrupted.
    fs::remove_all(kept);
    fs::create_directories(kept);
    for (const char* folder : {"config", "data"})
        if (fs::exists(device / folder))
            fs::copy(device / folder, kept / folder, fs::copy_options::recursive);
    quit();
    for (const char* folder : {"config", "data"}) {
        // Removed even when there is no copy to put back: a folder that did not exist at the kill
        // was written by the closing client and must not survive. A rename also cannot replace a
        // folder that has files in it.
        fs::remove_all(device / folder);
        if (fs::exists(kept / folder))
            fs::rename(kept / folder, device / folder);
    }
    fs::remove_all(kept);
}

void TestClient::restart() {
    login(_server.options().profile);
}

Player& TestClient::player() const {
    return GameModel::player();
}

void TestClient::wait(int64_t milliseconds) {
    passTime(milliseconds);
}

void TestClient::skipTo(int64_t unixTimeMs) {
    Scheduler::instance().skip(unixTimeMs - Scheduler::instance().unixTimeMs());
}

void TestClient::sleepFor(int64_t milliseconds) {
    Application& application = Application::instance();
    // Each switch has a turn of its own, so the client has handled going to the background before
    // the clock jumps.
    Scheduler::instance().runTurn([&] { application.setActive(false); });
    Scheduler::instance().skip(milliseconds);
    Scheduler::instance().runTurn([&] { application.setActive(true); });
}

void TestClient::waitUntil(const std::function<bool()>& condition, int64_t limitMs, int64_t stepMs) {
    // The condition is looked at before the limit, so one that already holds passes no time, and
    // one that comes true on the last step still counts. On virtual time, a limit of 100 and a
    // step of 30 give looks at 0, 30, 60, 90 and 120, and the last one throws if it fails.
    const int64_t end = Scheduler::instance().now() + limitMs;
    while (!condition()) {
        if (Scheduler::instance().now() >= end)
            throw std::runtime_error(concat("gave up waiting after ", limitMs, " ms", untakenErrors()));
        passTime(stepMs);
    }
}

void TestClient::settle() {
    passTime(0);
    // Both are needed, since the client may still hold a command while nothing is on the network.
    waitUntil([this] { return _network.isQuiet() && core().commandManager->rpcClient().isIdle(); });
}

void TestClient::expectComplete(const RPCCommandBase& command) {
    settle();
    const auto& error = command.error() ? command.error() : command.softError();
    EXPECT_TRUE(command.completeExpectant().isReady())
        << command.type() << (error ? concat(": ", error->name, ": ", error->message) : " did not complete");
}

void TestClient::onServer(const sandbox::Registry::Hook& action) {
    // The user is read from the running client's account, so this works only after a login;
    // `loginArranged` uses a hook of the registry instead.
    _server.act(core().account->model().currentUserId().alias(), action);
}

void TestClient::takeClanRole(int role) {
    onServer([role](sandbox::Call& call) { sandbox::giveClanRole(call, call.userId(), role); });
    settle();
}

std::string TestClient::refusal(const std::string& name, Json args) {
    return refusalOf(name, std::move(args), false);
}

std::string TestClient::anyRefusal(const std::string& name, Json args) {
    return refusalOf(name, std::move(args), true);
}

// The call is dispatched on a clone of the player, so whatever it changes in that document is
// dropped. A thrown error gives its name in either mode; `soft` only chooses between name and
// message for a soft error.
std::string TestClient::refusalOf(const std::string& name, Json args, bool soft) {
    std::string error;
    onServer([&](sandbox::Call& call) {
        sandbox::Call request(call.batch(), name, args);
        request.player = call.player.clone();
        try {
            server().registry().dispatch(request);
            error = request.response["softError"][soft ? "name" : "message"].asString();
        } catch (const sandbox::CallError& refused) {
            error = refused.name;
        }
    });
    return error;
}

Json TestClient::serverPlayer() {
    Json document;
    onServer([&](sandbox::Call& call) { document = call.player; });
    return document;
}

Json TestClient::storeQueue() {
    Json queue;
    onServer([&](sandbox::Call& call) {
        queue = call.document("storeQueue", call.player["accountId"].asString())["receipts"].clone();
    });
    return queue;
}

void TestClient::arrange(const sandbox::Registry::Hook& change) {
    // Commands still on their way are finished first, so that they do not land on top of the
    // change.
    settle();
    onServer(change);
    restart();
}

void TestClient::loginArranged(Profile profile, const sandbox::Registry::Hook& change) {
    // Only the player: the users that the sandbox registers later start as any other.
    auto first = std::make_shared<bool>(true);
    // The hook stays registered after this login, so it holds its own copy of `change`, and the
    // flag is shared so that copies of the hook agree on it. The flag is cleared before the change
    // runs, so a user registered by the change itself does not set it off again.
    _server.registry().profile([first, change](sandbox::Call& call, Profile) {
        if (std::exchange(*first, false))
            change(call);
    });
    login(profile);
}

void TestClient::expectModelMatchesFreshLogin() {
    // Quests that `onServer` has advanced reach the client only with its next answer, and a league that a new
    // period has reset is fetched again at once when asked.
    sendCommand("getTime");
    core().arena->model().getReady();
    settle();
    // The snapshot is of the live model, so it has to be taken before the restart replaces it.
    const Json played = modelSnapshot();
    restart();
    const Json fresh = modelSnapshot();
    // A part that the played client knows to be out of date is left absent, and not compared.
    for (const auto& [part, state] : played.members())
        if (!state.isAbsent() && state != fresh[part])
            EXPECT_EQ(state.dump(1), fresh[part].dump(1)) << part << " differs from a fresh login's";
}

// `_errorsTaken` counts from the start of the run, while the kept list may have lost its oldest
// reports. With 25 sent, 20 kept and 8 taken, 5 are forgotten and the first untaken one is at
// index 3. With only 3 taken the answer is 0, where a plain subtraction would wrap around.
size_t TestClient::firstUntaken() const {
    const ClientErrorManager& reports = ClientErrorManager::instance();
    const size_t forgotten = reports.sentCount() - reports.sent().size();
    return _errorsTaken > forgotten ? _errorsTaken - forgotten : 0;
}

std::vector<std::string> TestClient::takeErrors() {
    const auto& sent = ClientErrorManager::instance().sent();
    std::vector<std::string> keys;
    for (size_t i = firstUntaken(); i < sent.size(); ++i)
        keys.push_back(sent[i].errorKey);
    // Set to the full count rather than raised by the number of keys, so that forgotten reports
    // count as taken too.
    _errorsTaken = ClientErrorManager::instance().sentCount();
    return keys;
}

// Leaves the mark where it is, so errors quoted by a wait that gave up are still reported at
// `quit`.
std::string TestClient::untakenErrors() const {
    const auto& sent = ClientErrorManager::instance().sent();
    std::string text;
    for (size_t i = firstUntaken(); i < sent.size(); ++i)
        text += concat("\n", sent[i]);
    return text;
}

} // namespace velmora::test
