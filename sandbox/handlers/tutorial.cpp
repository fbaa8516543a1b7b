#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"

// A player's "tutorial" holds the progress of each open chain, by chain id; the client runs only those.

namespace velmora::sandbox {

namespace {

int chainLength(const Call& call, int chainId) {
    int length = 0;
    for (const Json& task : call.lib()["tutorial"]["task"].items())
        length += task["chainId"].asInt() == chainId;
    return length;
}

// A new player starts every chain; a veteran has passed them all, so nothing leads him.
void openChains(Call& call, Profile profile) {
    Json progress = call.player.objectAt("tutorial");
    if (!call.batch().server.options().tutorial)
        return;
    for (const Json& chain : call.lib()["tutorial"]["chain"].items()) {
        const int id = chain["id"].asInt();
        progress.set(id, profile == Profile::New ? 0 : chainLength(call, id));
    }
}

Json tutorialSaveProgress(Call& call) {
    const int taskId = call.intArg("taskId");
    const Json task = findRecord(call.lib()["tutorial"]["task"], "id", taskId);
    require(task.hasValue(), "NotFound", "there is no such tutorial task");
    const int chainId = task["chainId"].asInt();
    Json progress = call.player.objectAt("tutorial");
    require(progress[chainId].hasValue(), "Forbidden", "the player has not this tutorial chain");
    if (task["saveState"].asInt() > 0)
        progress.set(chainId, task["saveState"]);

    Json rewarded = call.player.objectAt("tutorialRewards");
    if (!task["reward"] || rewarded[taskId])
        return Json::object();
    rewarded.set(taskId, true);
    grant(call, task["reward"]);
    return Json::object({{"reward", task["reward"].clone()}});
}

} // namespace

void registerTutorial(Registry& registry) {
    registry.profile(openChains);
    registry.on("tutorialGetInfo", [](Call& call) { return call.player.objectAt("tutorial"); });
    registry.on("tutorialSaveProgress", tutorialSaveProgress);
}

} // namespace velmora::sandbox
