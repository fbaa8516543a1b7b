// Feeds a logged-in client, in his clan, the answers of the modes that the login does not fetch: the first
// byte chooses which, the clan dungeon's state, the clan raid's stages and its members' damage, the bosses,
// the robbers, the adventures, or the raid's stages' times as the splits bring them each week. The rest, a
// JSON object, is laid over the sandbox's own answer, each member naming a call and what to change in its
// response. A real answer follows, so that each input starts from the same modes. The client may refuse an
// answer; it must never crash.

#include "features/boss/model/boss_commands.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/raids/model/raids_manager.h"
#include "features/robbers/model/robbers_manager.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const AnswerReader READERS[] = {
    [](PlayerDriver& client) { return client.player().dungeon->initRequest(); },
    [](PlayerDriver&) { return sendCommand<CommandClanRaidGetAll>(); },
    [](PlayerDriver&) { return sendCommand<CommandClanGetRaidStat>(); },
    [](PlayerDriver&) { return GameModel::instance().actionManager().boss->bossGetAll(); },
    [](PlayerDriver&) { return sendCommand<CommandRobberGetAll>(); },
    [](PlayerDriver&) { return core().commandManager->request("adventureGetInfo"); },
    [](PlayerDriver&) { return sendCommand<CommandRaidStageTimes>(); },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    askOneWithAnswerOverlaid(loggedIn(), READERS, data, size);
    return 0;
}
