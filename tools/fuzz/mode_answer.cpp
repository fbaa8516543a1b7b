// Feeds a logged-in client, in his clan, the answers of the modes that the login does not fetch: the first
// byte chooses which, the clan dungeon's state, the clan raid's stages and its members' damage, the bosses,
// the robbers, the adventures, the raid's stages' times as the splits bring them each week, or the dungeon's
// lever pulled, whose reward window is then closed to take the reward. The rest, a JSON object, is laid over
// the sandbox's own answer, each member naming a call and what to change in its response. A real answer
// follows, so that each input starts from the same modes: the lever's reader first puts the veteran back on
// the won lever floor. The client may refuse an answer; it must never crash.

#include "features/boss/model/boss_commands.h"
#include "features/dungeon/model/dungeon_commands.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/raids/model/raids_manager.h"
#include "features/robbers/model/robbers_manager.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

namespace {

/// The lever of floor 20 pulled, its battle won, from the dungeon as the veteran first stood in it: a pull
/// moves the floor on and the entrance that he would respawn at.
Ref<RPCCommandBase> pullLever(PlayerDriver& client) {
    static const Json start = client.serverPlayer()["dungeon"].clone();
    client.onServer([](sandbox::Call& call) {
        call.player.set("dungeon", start.clone());
        call.player["dungeon"].set("floorNumber", 20).set("floorState", "finished").remove("enemies");
    });
    return client.player().dungeon->action_saveProgress();
}

const AnswerReader READERS[] = {
    [](PlayerDriver& client) { return client.player().dungeon->initRequest(); },
    [](PlayerDriver&) { return sendCommand<CommandClanRaidGetAll>(); },
    [](PlayerDriver&) { return sendCommand<CommandClanGetRaidStat>(); },
    [](PlayerDriver&) { return GameModel::instance().actionManager().boss->bossGetAll(); },
    [](PlayerDriver&) { return sendCommand<CommandRobberGetAll>(); },
    [](PlayerDriver&) { return core().commandManager->request("adventureGetInfo"); },
    [](PlayerDriver&) { return sendCommand<CommandRaidStageTimes>(); },
    pullLever,
};

/// The reader whose answer opens a window: the lever's, whose reward is taken as the window closes.
constexpr size_t LEVER = 7;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    askOneWithAnswerOverlaid(loggedIn(), READERS, data, size);
    if (size > 0 && data[0] % std::size(READERS) == LEVER) {
        Scheduler::instance().runTurn([] { GamePopupManager::closeAll(); });
        loggedIn().settle();
    }
    return 0;
}
