// Feeds a client the answers that start or switch an account, each of which ends in a login as the user that
// it names: the first byte chooses which. The registration, as a client starts on a device that has lost its
// credentials and whose lookups find no account; a new user on another server ("userCreate"); a move to
// another server ("userMigrate"), and the poll that waits for the moved user ("isUserReady"); and the day's
// video counters ("cinemaGetCounters"), which every login fetches among many calls, so the sandbox gives them
// in place of a planned answer. The rest, a JSON object, is laid over the veteran's own answer, its "body"
// what to change in the response. After each input the client quits and its stores are put back as the
// veteran's device held them, so that the next input starts from his login again. It may refuse what it is
// given, or log in as whom it names; it must never crash.

#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/account_service.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"
#include "platform/platform.h"
#include "tools/fuzz/known_device.h"
#include "tools/fuzz/logged_in.h"

#include <filesystem>
#include <functional>

using namespace velmora;
using namespace velmora::test;

namespace {

namespace fs = std::filesystem;

/// A game server on which the veteran has no user, so that he may create one there or move to it.
const ServerId FREE_SERVER = ServerId::valueOf(Json(2));

/// What the sandbox answers to the day's video counters: the veteran's own, which no video of his changes,
/// but while an input is laid over them.
Json countersAnswer;

/// What the device held once the veteran had started on it: the name of its settings' store, each answer
/// that an input is laid over, the content's index that the start asks for beside its lookups, and a copy of
/// the stores.
struct Device {
    std::string store;
    Json answers;
    Json index;
    fs::path stores;
};

Json fetch(PlayerDriver& client, const char* call) {
    Ref<RPCCommandBase> command;
    Scheduler::instance().runTurn([&] { command = core().commandManager->request(call); });
    client.settle();
    return command->body().clone();
}

const Device& device(PlayerDriver& client) {
    static const Device kept = [&] {
        client.prepareDevice = knownDevice;
        client.restart();
        const AuthData& auth = core().account->model().authData();
        const Json self(core().account->model().currentUserId().alias());
        Device held{.store = GameContext::instance().appId(),
                    .answers = Json::object({{"registration", Json::object({{"accountId", auth.accountId},
                                                                            {"authKey", auth.authKey}})},
                                             {"userCreate", self.clone()},
                                             {"userMigrate", self.clone()},
                                             {"isUserReady", Json(true)},
                                             {"cinemaGetCounters", fetch(client, "cinemaGetCounters")}}),
                    .index = fetch(client, "indexGet"),
                    .stores = client.deviceDirectory() + "/clean"};
        countersAnswer = held.answers["cinemaGetCounters"].clone();
        client.server().registry().on("cinemaGetCounters",
                                      [](sandbox::Call&) { return countersAnswer.clone(); });
        client.quit();
        fs::remove_all(held.stores);
        fs::copy(client.deviceDirectory() + "/data", held.stores, fs::copy_options::recursive);
        return held;
    }();
    return kept;
}

/// The stores as the veteran's device held them; `withoutCredentials` drops his credentials from them.
void putTheStoresBack(PlayerDriver& client, bool withoutCredentials) {
    const Device& held = device(client);
    const fs::path data = client.deviceDirectory() + "/data";
    fs::remove_all(data);
    fs::copy(held.stores, data, fs::copy_options::recursive);
    client.prepareDevice = [store = held.store, withoutCredentials](Platform& platform) {
        knownDevice(platform);
        if (withoutCredentials)
            for (const char* key : {"accountId", "authKey", "localSyncId"})
                platform.stores.open(store).remove(key);
    };
}

HttpResponse answerOf(const Json& response) {
    return batchAnswer(Json::object({{"body", response.clone()}}));
}

/// The start's first request, on a device without credentials, whose lookups find no account.
HttpResponse nothingFound(const Json& index) {
    Json results = Json::array();
    const Json responses[] = {Json(), Json(), index};
    for (size_t group = 0; group < std::size(responses); ++group)
        results.push(Json::object({{"ident", concat("group_", group, "_body")},
                                   {"result", Json::object({{"response", responses[group].clone()}})}}));
    return {.status = 200, .body = Json::object({{"results", results}}).dump()};
}

/// Starts the client from the veteran's stores, then does what sends the call.
void startAndMove(PlayerDriver& client, bool withoutCredentials,
                  const std::function<void(AccountService&)>& move) {
    putTheStoresBack(client, withoutCredentials);
    client.launch();
    client.waitForGame();
    if (move) {
        Scheduler::instance().runTurn([&] { move(core().account->service()); });
        client.settle();
    }
}

/// How each answer is asked for, with the answer that the input changed planned.
struct Reader {
    const char* call;
    std::function<void(PlayerDriver&, const Device&, const Json&)> ask;
};

const Reader READERS[] = {
    {"registration",
     [](PlayerDriver& client, const Device& held, const Json& changed) {
         client.network().answer("userGetByDevice", nothingFound(held.index));
         client.network().answer("registration", answerOf(changed));
         startAndMove(client, true, {});
     }},
    {"userCreate",
     [](PlayerDriver& client, const Device&, const Json& changed) {
         client.network().answer("userCreate", answerOf(changed));
         startAndMove(client, false, [](AccountService& service) { service.switchTo(FREE_SERVER); });
     }},
    {"userMigrate",
     [](PlayerDriver& client, const Device&, const Json& changed) {
         client.network().answer("userMigrate", answerOf(changed));
         startAndMove(client, false, [](AccountService& service) { service.migrateTo(FREE_SERVER); });
     }},
    {"isUserReady",
     [](PlayerDriver& client, const Device& held, const Json& changed) {
         client.network().answer("userMigrate", answerOf(held.answers["userMigrate"]));
         client.network().answer("isUserReady", answerOf(changed));
         startAndMove(client, false, [](AccountService& service) { service.migrateTo(FREE_SERVER); });
     }},
    {"cinemaGetCounters",
     [](PlayerDriver& client, const Device& held, const Json& changed) {
         // The login asks for them in one request with many other calls, so the sandbox answers them.
         countersAnswer = changed.clone();
         startAndMove(client, false, {});
         countersAnswer = held.answers["cinemaGetCounters"].clone();
     }},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    if (size == 0)
        return 0;
    const Device& held = device(client);
    const Reader& reader = READERS[data[0] % std::size(READERS)];
    const Json changed =
        responsesWith(Json::object({{"body", held.answers[reader.call]}}), textOf(data + 1, size - 1));
    if (changed.isAbsent())
        return 0;
    try {
        reader.ask(client, held, changed["body"]);
    } catch (const std::runtime_error&) {
        // A start that ends on an error screen, or on the choice between two accounts, has taken it in.
    }
    client.network().clearPlans();
    digest(client);
    client.quit();
    return 0;
}
