#include "sandbox/economy.h"
#include "sandbox/registry.h"

// Every playable of the static data is open to every player. Its reward is paid once, and "playables" lists
// the ids of those that were.

namespace velmora::sandbox {

namespace {

Json getAvailable(Call& call) {
    Json list = Json::array();
    for (const Json& playable : call.lib()["playable"].items()) {
        const int id = playable["id"].asInt();
        const bool passed = call.player["playables"][id].asBool();
        list.push(Json::object({{"id", id}, {"passed", passed}}));
    }
    return list;
}

Json getReward(Call& call) {
    const int id = call.intArg("id");
    const Json playable = findRecord(call.lib()["playable"], "id", id);
    require(playable.hasValue(), "NotFound", concat("there is no playable ", id));
    require(!call.player["playables"][id].asBool(), "NotAvailable", "the reward was taken already");
    call.player.objectAt("playables").set(id, true);
    grant(call, playable["reward"]);
    return playable["reward"].clone();
}

} // namespace

void registerPlayables(Registry& registry) {
    registry.on("playable_getAvailable", getAvailable);
    registry.on("playable_getReward", getReward);
}

} // namespace velmora::sandbox
