#include "sandbox/economy.h"
#include "sandbox/registry.h"

// A player's "tutorial" holds the progress of each open chain, by chain id.

namespace velmora::sandbox {

namespace {

Json tutorialSaveProgress(Call& call) {
    const int taskId = call.intArg("taskId");
    const Json task = findRecord(call.lib()["tutorial"]["task"], "id", taskId);
    require(task.hasValue(), "NotFound", "there is no such tutorial task");
    if (task["saveState"].asInt() > 0)
        call.player.objectAt("tutorial").set(task["chainId"].asInt(), task["saveState"]);

    Json rewarded = call.player.objectAt("tutorialRewards");
    if (!task["reward"] || rewarded[taskId])
        return Json::object();
    rewarded.set(taskId, true);
    grant(call, task["reward"]);
    return Json::object({{"reward", task["reward"].clone()}});
}

} // namespace

void registerTutorial(Registry& registry) {
    // TODO(tutorial): open the chains for the new profile
    registry.on("tutorialGetInfo", [](Call& call) { return call.player.objectAt("tutorial"); });
    registry.on("tutorialSaveProgress", tutorialSaveProgress);
}

} // namespace velmora::sandbox
