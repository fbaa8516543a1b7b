// Feeds a logged-in client who has just disbanded his clan the answers to joining a clan and to founding
// one: the first byte chooses which, "clanJoin" of the first clan recommended to him, or "clanCreate". The
// rest, a JSON object, is laid over the sandbox's own answer, each member naming a call and what to change in
// its response. The sandbox would take him in again, so no real answer follows: he leaves whatever clan he
// is in, in the sandbox and in the model, and his document is put back as it was, so that each input starts
// from a player in no clan. The client may refuse an answer; it must never crash.

#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "sandbox/economy.h"
#include "tools/fuzz/logged_in.h"

#include <cstdlib>

using namespace velmora;
using namespace velmora::test;

namespace {

bool inAClan(PlayerDriver& client) {
    return client.serverPlayer()["clanId"].asInt() != 0;
}

/// The first clan that the sandbox recommends to the veteran, once he is in none.
int recommendedClan(PlayerDriver& client) {
    static const int id = [&] {
        const Ref<RPCCommandBase> asked =
            askBy(client, [](PlayerDriver&) { return sendCommand<CommandClanGetRecommended>(); });
        const auto* found = as<CommandClanGetRecommended>(asked);
        if (!found || found->result_recommended().empty()) {
            std::fprintf(stderr, "fuzzer: no clan is recommended\n");
            std::abort();
        }
        return found->result_recommended().front()->id();
    }();
    return id;
}

const AnswerReader READERS[] = {
    [](PlayerDriver& client) -> Ref<RPCCommandBase> {
        return sendCommand<CommandClanJoin>(recommendedClan(client));
    },
    [](PlayerDriver&) -> Ref<RPCCommandBase> {
        return sendCommand<CommandClanCreate>("Fuzzy Lanterns", "A clan of the fuzzer's", 1,
                                              ClanIconValueObject::iconNull());
    },
};

/// Leaves the clan that the sandbox holds him in: as its leader he disbands it, else he goes.
void leaveForReal(PlayerDriver& client) {
    if (!inAClan(client))
        return;
    askBy(client, [](PlayerDriver&) { return sendCommand<CommandClanDisband>(); });
    if (inAClan(client))
        askBy(client, [](PlayerDriver&) { return sendCommand<CommandClanDismissMember>(std::nullopt); });
}

/// The veteran, out of his clan, with no wait before he may join another.
PlayerDriver& outOfTheClan() {
    static PlayerDriver& client = []() -> PlayerDriver& {
        PlayerDriver& started = loggedIn();
        leaveForReal(started);
        started.onServer(
            [](sandbox::Call& call) { sandbox::Refillable(call, "clanReenter_cooldown").refill(); });
        resetDay(started);
        recommendedClan(started);
        return started;
    }();
    return client;
}

/// Out of any clan again, in the sandbox and in the model, with the document as it was at the start.
void restore(PlayerDriver& client, const Json& start) {
    leaveForReal(client);
    putBack(client, start);
    Scheduler::instance().runTurn([&] {
        if (client.player().clan->clan())
            client.player().clan->action_leave();
    });
    resetDay(client);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = outOfTheClan();
    static const Json start = client.serverPlayer();
    askOneWithAnswerOverlaid(client, READERS, data, size, [&] { restore(client, start); });
    return 0;
}
