// Feeds a logged-in client, in his clan, the answers about clans: the first byte chooses which, another
// clan's card as "clanGetInfo" gives it, or the state of the clan's war, its defence and its foe, as
// "clanWarGetDefence" and "clanWarGetInfo" give it. The rest, a JSON object, is laid over the sandbox's own
// answer, each member naming a call and what to change in its response. A real answer follows, so that each
// input starts from the same war. The client may refuse an answer; it must never crash.

#include "features/clan/model/clan_commands.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "game/player/player.h"
#include "tools/fuzz/logged_in.h"

#include <cstdlib>

using namespace velmora;
using namespace velmora::test;

namespace {

struct Reader {
    /// The call that the answer's request holds.
    const char* call;
    std::function<Ref<RPCCommandBase>(PlayerDriver&)> send;
};

const Reader READERS[] = {
    {"clanGetInfo",
     [](PlayerDriver& client) {
         // The veteran's own clan, as a card: the fuzzer reaches it without another clan in the sandbox.
         static const int clanId = client.serverPlayer()["clanId"].asInt();
         return sendCommand<CommandClanGetInfo>(clanId);
     }},
    {"clanWarGetDefence",
     [](PlayerDriver& client) { return client.player().clan->clanWarData->action_getStatus(); }},
};

Ref<RPCCommandBase> ask(PlayerDriver& client, const Reader& reader) {
    Ref<RPCCommandBase> command;
    Scheduler::instance().runTurn([&] { command = reader.send(client); });
    client.settle();
    return command;
}

/// What the sandbox answers to each reader, fetched once.
const Json& storedAnswer(PlayerDriver& client, size_t index) {
    static std::vector<Json> answers = [&] {
        std::vector<Json> fetched;
        for (const Reader& reader : READERS) {
            const Ref<RPCCommandBase> command = ask(client, reader);
            if (!command->body().isObject())
                std::abort();
            fetched.push_back(responsesOf(*command));
        }
        return fetched;
    }();
    return answers[index];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    if (size == 0)
        return 0;
    const size_t index = data[0] % std::size(READERS);
    askWithAnswerOverlaid(client, READERS[index].call, storedAnswer(client, index),
                          textOf(data + 1, size - 1), [&] { ask(client, READERS[index]); });
    return 0;
}
