// Feeds a logged-in client the answers to "battleGetReplay", as a stored battle arrives to be watched from a
// log or the chat: the first byte says how it is watched (on the battle screen, at once with its statistics,
// or as a mission or a tower battle) and the rest, where it is a JSON object, replaces members of an arena
// battle fought against the veteran, "users" replacing the players who fought it; any other input is the
// whole answer. A battle that starts is fought to its end at once. The client may refuse a replay; it must
// never crash.

#include "features/battles/model/battle_thread.h"
#include "features/battles/model/replay_commands.h"
#include "features/battles/ui/battle_screen.h"
#include "game/player/player.h"
#include "game/server/rpc/rpc_request.h"
#include "game/ui/popups/popup_manager.h"
#include "support/client/battle_fixture.h"
#include "tools/fuzz/logged_in.h"

#include <cstdlib>

using namespace velmora;
using namespace velmora::test;

namespace {

/// What the sandbox answers for an arena battle that it fought against the veteran, fetched once.
const Json& storedAnswer(PlayerDriver& client) {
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

Json responseOf(PlayerDriver& client, std::string_view text) {
    const Json changes = jsonOf(text);
    if (!changes.isObject())
        return changes.isAbsent() ? Json(std::string(text)) : changes;
    Json response = storedAnswer(client).clone();
    for (const JsonMember& change : changes.members())
        if (change.key == "users")
            response.set("users", change.value);
        else
            response.objectAt("replay").set(change.key, change.value);
    return response;
}

Ref<RPCCommandBase> watch(int how) {
    switch (how % 5) {
    case 0: return sendCommand<CommandBattleStartReplay>("fuzz");
    case 1: return sendCommand<CommandBattleInstantReplay>("fuzz");
    case 2: return sendCommand<CommandMissionReplay>("fuzz");
    case 3: return sendCommand<CommandMissionReplay>("fuzz", false, true);
    default: return sendCommand<CommandMissionReplay>("fuzz", true);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    if (size == 0)
        return 0;
    const Json response = responseOf(client, textOf(data + 1, size - 1));
    const Json results = Json::array({Json::object({{"ident", concat("group_0_", RpcRequest::BODY)},
                                                    {"result", Json::object({{"response", response}})}})});
    client.network().answer("battleGetReplay",
                            {.status = 200, .body = Json::object({{"results", results}}).dump()});
    Scheduler::instance().runTurn([&] { watch(data[0]); });
    client.settle();
    client.network().clearPlans();
    if (isBattleShown())
        fightToTheEnd(client);
    Scheduler::instance().runTurn([] {
        if (isBattleShown())
            closeBattleScreen();
        GamePopupManager::closeAll();
    });
    digest(client);
    return 0;
}
