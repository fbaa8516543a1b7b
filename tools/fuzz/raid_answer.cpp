// Feeds a logged-in client the answers to the raids, which list what each run brought: the first byte
// chooses which, a raid of three runs or of one on a mission that the veteran has won with three stars, or a
// raid on a band of robbers that he has beaten so. The rest, a JSON object, is laid over the sandbox's own
// answer, each member naming a call and what to change in its response. The sandbox would spend and give
// again, so no real answer follows: the player's document is put back, the robbers are fetched again and a
// day's reset brings the model's purse and missions back to the sandbox's, so that each input starts from the
// same energy and tries. The client may refuse an answer; it must never crash.

#include "features/campaign/model/mission_commands.h"
#include "features/campaign/model/mission_description.h"
#include "features/robbers/model/robbers.h"
#include "features/robbers/model/robbers_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

namespace {

/// A mission that the veteran has won with three stars, and a band of robbers that he is given so.
constexpr int MISSION = 18;
constexpr int ROBBER = 3;

/// The raid alone: the campaign's commands send a fetch of the playables ahead of it in its request, and the
/// answer laid over would then be the fetch's.
Ref<RPCCommandBase> raidTheMission(int times) {
    return sendCommand<CommandMissionRaid>(*DataStorage::mission().getMissionById(MISSION), times);
}

const AnswerReader READERS[] = {
    [](PlayerDriver&) { return raidTheMission(3); },
    [](PlayerDriver&) { return raidTheMission(1); },
    [](PlayerDriver&) -> Ref<RPCCommandBase> {
        return core().robbers->service().raid(RobberId::valueOf(ROBBER));
    },
};

/// The veteran, who has beaten the band of robbers with three stars.
PlayerDriver& withBeatenRobbers() {
    static PlayerDriver& client = []() -> PlayerDriver& {
        PlayerDriver& started = loggedIn();
        started.arrange(
            [](sandbox::Call& call) { call.player["robbers"][std::to_string(ROBBER)].set("stars", 3); });
        Scheduler::instance().runTurn([] { GamePopupManager::closeAll(); });
        started.settle();
        return started;
    }();
    return client;
}

void restore(PlayerDriver& client, const Json& start) {
    putBack(client, start);
    Scheduler::instance().runTurn([] { sendCommand<CommandRobberGetAll>(); });
    resetDay(client);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = withBeatenRobbers();
    static const Json start = client.serverPlayer();
    askOneWithAnswerOverlaid(client, READERS, data, size, [&] { restore(client, start); });
    return 0;
}
