// Feeds a logged-in client the answers of the arenas: the first byte chooses which, the arena's and the grand
// arena's rivals and logs of battles, or the league's state, rivals, tables and log. The rest, a JSON object,
// is laid over the sandbox's own answer, each member naming a call and what to change in its response. A
// real answer follows, so that each input starts from the same arenas. The client may refuse an answer; it
// must never crash.

#include "features/arena/model/arena_commands.h"
#include "features/league/model/league_commands.h"
#include "features/league/model/league_manager.h"
#include "game/core/game_core.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

namespace {

Ref<ArenaModel> league() {
    return &core().arena->model();
}

const AnswerReader READERS[] = {
    [](PlayerDriver&) { return sendCommand<CommandArenaFindEnemies>(); },
    [](PlayerDriver&) { return sendCommand<CommandArenaGetLog>(); },
    [](PlayerDriver&) { return sendCommand<CommandGrandFindEnemies>(); },
    [](PlayerDriver&) { return sendCommand<CommandGrandGetLogs>(); },
    [](PlayerDriver&) { return sendCommand<CommandArenaLeagueGetInfo>(league()); },
    [](PlayerDriver&) { return sendCommand<CommandArenaLeagueFindEnemies>(league()); },
    [](PlayerDriver&) { return sendCommand<CommandArenaLeagueGetTables>(league()); },
    [](PlayerDriver&) { return sendCommand<CommandArenaLeagueGetLog>(league()); },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    askOneWithAnswerOverlaid(loggedIn(), READERS, data, size);
    return 0;
}
