// Feeds a client, as it starts on a device that has lost its credentials, the answers that find its account:
// the first byte chooses which, the account of the device ("userGetByDevice") or the account of the
// platform's account that the player is signed in to ("userGetBySync"), which ask in one request with the
// content's index. The rest, a JSON object, is laid over the veteran's own in that lookup's answer, its
// "body" what to change in the response. The client starts on it, and its stores are put back as
// the veteran's device held them before the next input. It may refuse what it finds, or choose another
// account; it must never crash.

#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"
#include "platform/platform.h"
#include "tools/fuzz/known_device.h"
#include "tools/fuzz/logged_in.h"

#include <filesystem>

using namespace velmora;
using namespace velmora::test;

namespace {

namespace fs = std::filesystem;

/// The calls of the start's first request on a device without credentials, in their order.
constexpr const char* LOOKUPS[] = {"userGetByDevice", "userGetBySync", "indexGet"};
/// The first byte chooses among the two lookups.
constexpr size_t FUZZED = 2;

/// What the device held once the veteran had started on it: the name of its settings' store, the answer to
/// each of the first request's calls, both lookups finding him, and a copy of the stores.
struct Device {
    std::string store;
    Json answers;
    fs::path stores;
};

const Device& device(PlayerDriver& client) {
    static const Device kept = [&] {
        client.prepareDevice = knownDevice;
        client.restart();
        const AuthData& auth = core().account->model().authData();
        const Json found =
            Json::object({{"accountId", auth.accountId}, {"authKey", auth.authKey}, {"syncId", auth.syncId}});
        Ref<RPCCommandBase> index;
        Scheduler::instance().runTurn([&] { index = core().commandManager->request("indexGet"); });
        client.settle();
        Device held{.store = GameContext::instance().appId(),
                    .answers = Json::object({{LOOKUPS[0], found.clone()},
                                             {LOOKUPS[1], found.clone()},
                                             {LOOKUPS[2], index->body().clone()}}),
                    .stores = client.deviceDirectory() + "/clean"};
        client.quit();
        fs::remove_all(held.stores);
        fs::copy(client.deviceDirectory() + "/data", held.stores, fs::copy_options::recursive);
        return held;
    }();
    return kept;
}

/// The stores as the veteran's device held them, with his credentials gone.
void loseTheCredentials(PlayerDriver& client) {
    const Device& held = device(client);
    const fs::path data = client.deviceDirectory() + "/data";
    fs::remove_all(data);
    fs::copy(held.stores, data, fs::copy_options::recursive);
    client.prepareDevice = [store = held.store](Platform& platform) {
        knownDevice(platform);
        KeyValueStore& settings = platform.stores.open(store);
        for (const char* key : {"accountId", "authKey", "localSyncId"})
            settings.remove(key);
    };
}

/// The answer to the first request, each call's response in its group.
HttpResponse firstAnswer(const Json& answers) {
    Json results = Json::array();
    for (size_t group = 0; group < std::size(LOOKUPS); ++group)
        results.push(Json::object({{"ident", concat("group_", group, "_body")},
                                   {"result", Json::object({{"response", answers[LOOKUPS[group]]}})}}));
    return {.status = 200, .body = Json::object({{"results", results}}).dump()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    if (size == 0)
        return 0;
    const Device& held = device(client);
    const char* lookup = LOOKUPS[data[0] % FUZZED];
    const Json changed =
        responsesWith(Json::object({{"body", held.answers[lookup]}}), textOf(data + 1, size - 1));
    if (changed.isAbsent())
        return 0;
    Json answers = held.answers.clone();
    answers.set(lookup, changed["body"]);
    loseTheCredentials(client);
    client.network().answer(lookup, firstAnswer(answers));
    try {
        client.launch();
        client.waitForGame();
    } catch (const std::runtime_error&) {
        // A start that ends on an error screen, or on the choice between two accounts, has taken it in.
    }
    client.network().clearPlans();
    digest(client);
    client.quit();
    return 0;
}
