// Feeds a logged-in client the answers to "battleGetReplay", as a stored battle arrives to be watched from a
// log or the chat, and to the console's test battles: the first byte says how it is watched (on the battle
// screen, at once with its statistics, as a mission or a tower battle, or as a test battle on the screen or
// at once) and the rest, where it is a JSON object, replaces members of an arena battle fought against the
// veteran, or of the test battle that the sandbox made up, "users" replacing the players who fought it; any
// other input is the whole answer. A battle that starts is fought to its end at once. The client may refuse a
// replay; it must never crash.

#include "features/battles/model/replay_commands.h"
#include "features/battles/ui/battle_screen.h"
#include "game/player/player.h"
#include "game/server/rpc/rpc_request.h"
#include "tools/fuzz/logged_in.h"

#include <cstdlib>
#include <string>

using namespace velmora;
using namespace velmora::test;

namespace {

/// What the sandbox answers for an arena battle that it fought against the veteran, fetched once.
const Json& storedReplay(PlayerDriver& client) {
    static const Json answer = [&] {
        const std::string id =
            foughtRecord(client, "arena", "pvp", unitsAt(40, {1, 2, 3}), unitsAt(10, {4, 5}))["id"]
                .asString();
        Ref<CommandBattleGetReplay> command;
        Scheduler::instance().runTurn(
            [&] { command = sendCommand<CommandBattleGetReplay>(id, client.player().id()); });
        client.settle();
        if (!command->body()["replay"].isObject())
            std::abort();
        return command->body().clone();
    }();
    return answer;
}

/// What the sandbox makes up for the console's test battle, fetched once.
const Json& storedTestBattle(PlayerDriver& client) {
    static const Json answer = [&] {
        Ref<RPCCommandBase> command;
        Scheduler::instance().runTurn([&] { command = sendCommand("testBattleStart"); });
        client.settle();
        if (!command->body()["battle"].isObject())
            std::abort();
        return command->body().clone();
    }();
    return answer;
}

constexpr int WAYS_TO_WATCH = 7;

bool isTestBattle(int how) {
    return how % WAYS_TO_WATCH >= 5;
}

Json responseOf(PlayerDriver& client, std::string_view text, int how) {
    const Json changes = jsonOf(text);
    if (!changes.isObject())
        return changes.isAbsent() ? Json(std::string(text)) : changes;
    const bool test = isTestBattle(how);
    Json response = (test ? storedTestBattle(client) : storedReplay(client)).clone();
    for (const JsonMember& change : changes.members())
        if (change.key == "users")
            response.set("users", change.value);
        else
            response.objectAt(test ? "battle" : "replay").set(change.key, change.value);
    return response;
}

Ref<RPCCommandBase> watch(int how) {
    switch (how % WAYS_TO_WATCH) {
    case 0: return sendCommand<CommandBattleStartReplay>("fuzz");
    case 1: return sendCommand<CommandBattleInstantReplay>("fuzz");
    case 2: return sendCommand<CommandMissionReplay>("fuzz");
    case 3: return sendCommand<CommandMissionReplay>("fuzz", false, true);
    case 4: return sendCommand<CommandMissionReplay>("fuzz", true);
    // The console's test battles, which the server makes up.
    case 5: return sendCommand<CommandTestBattleStart>();
    default: return sendCommand<CommandTestBattleInstant>();
    }
}

/// The call that `watch` sends.
std::string callOf(int how) {
    if (!isTestBattle(how))
        return "battleGetReplay";
    return how % WAYS_TO_WATCH == 5 ? "testBattleStart" : "testBattleInstant";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    if (size == 0)
        return 0;
    const Json response = responseOf(client, textOf(data + 1, size - 1), data[0]);
    const Json results = Json::array({Json::object({{"ident", concat("group_0_", RpcRequest::BODY)},
                                                    {"result", Json::object({{"response", response}})}})});
    client.network().answer(callOf(data[0]),
                            {.status = 200, .body = Json::object({{"results", results}}).dump()});
    Scheduler::instance().runTurn([&] { watch(data[0]); });
    client.settle();
    client.network().clearPlans();
    endWhatTheInputOpened(client);
    return 0;
}
