// Feeds a logged-in client the answers of the arenas: the first byte chooses which, the arena's and the grand
// arena's rivals and logs of battles, or the league's state, rivals, tables, the player's group and log, the
// group shown in the tables and the log by day in their windows, tomorrow's defence set and the tries bought.
// The rest, a JSON object, is laid over the sandbox's own answer, each member naming a call and what to
// change in its response. A real answer follows, so that each input starts from the same arenas; once the
// tries are bought, it is a refusal. The client may refuse an answer; it must never crash.

#include "features/arena/model/arena_commands.h"
#include "features/league/model/league_commands.h"
#include "features/league/model/league_manager.h"
#include "features/league/ui/league_windows.h"
#include "features/teams/model/teams_manager.h"
#include "game/core/game_core.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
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
    [](PlayerDriver&) {
        return sendCommand<CommandArenaGetTablePage>(league(), ArenaLeagueDay::TODAY(), league()->groupNum(),
                                                     league()->leagueId());
    },
    [](PlayerDriver&) {
        return sendCommand<CommandArenaLeagueSetDefence>(league(), TeamsUtils::getStrongerTeam());
    },
    [](PlayerDriver&) {
        return sendCommand<CommandArenaLeagueBuyTries>(league(), core().arena->lib().triesCost);
    },
};

/// The readers whose answers a window shows, with that window open: the league's log, which lists the battles
/// under the days they were fought on, and the tables, on the player's own group.
const std::pair<size_t, const char*> SHOWN_IN[] = {{7, ArenaLeagueLogPopup::WINDOW_NAME},
                                                   {8, ArenaLeagueTablePopup::WINDOW_NAME}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    for (const auto& [reader, window] : SHOWN_IN)
        if (size > 0 && data[0] % std::size(READERS) == reader && PlayerDriver::topWindowName() != window) {
            view().navigator->navigateTo(window);
            client.settle();
        }
    askOneWithAnswerOverlaid(client, READERS, data, size);
    return 0;
}
