// Feeds a logged-in client the list of the game servers and of the account's users on them, as "serverGetAll"
// answers it after each login: the input, a JSON object, is laid over the sandbox's own answer, its member
// "serverGetAll" naming what to change in the response. The client fills the account's model from it, and
// each server is then named and its languages told, with the account's user on it, as the choice of a server
// shows them. The list is then fetched again for real, so that each input starts from the same model. The
// client may refuse the answer; it must never crash.

#include "base/scheduler.h"
#include "game/core/game_core.h"
#include "game/player/user_info.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "tools/fuzz/logged_in.h"

#include <cstdlib>

using namespace velmora;
using namespace velmora::test;

namespace {

/// What the sandbox answers to the veteran's request for the servers, fetched once.
const Json& storedAnswer(PlayerDriver& client) {
    static const Json answer = [&] {
        Ref<RPCCommandBase> list;
        Scheduler::instance().runTurn([&] { list = sendCommand("serverGetAll"); });
        client.settle();
        if (!list->body()["servers"].isArray())
            std::abort();
        return responsesOf(*list);
    }();
    return answer;
}

/// Asks as a completed login does: the account's model is emptied and the list sent for.
void fetchTheServers(PlayerDriver& client) {
    Scheduler::instance().runTurn([] { core().account->onUser(core().account->model().currentUserId()); });
    client.settle();
}

/// What the choice of a server shows of each: its name, its languages and the account's user on it.
void showTheServers() {
    Scheduler::instance().runTurn([] {
        const AccountsModel& model = core().account->model();
        for (const ServerData& server : model.getServers()) {
            AccountUtils::getServerName(server.id);
            AccountUtils::getLocalesString(server);
            AccountUtils::getFullLocales(server);
            if (const UserInfo* user = model.getServerUser(server.id))
                concat(user->nickname(), user->level(), user->avatarId(), user->lastLoginTime());
        }
        for (const UserInfo* user : model.getUsers())
            if (!model.getServerData(user->server()))
                concat(user->nickname(), user->serverId());
        if (const UserInfo* current = model.currentUser())
            concat(current->nickname(), current->clanRole());
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    const Json& stored = storedAnswer(client);
    askWithAnswerOverlaid(client, "serverGetAll", stored, textOf(data, size), [&] {
        fetchTheServers(client);
        showTheServers();
    });
    return 0;
}
