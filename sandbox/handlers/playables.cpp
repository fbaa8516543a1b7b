#include "sandbox/campaign.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"

// A playable of the static data opens once its mission has been won. Its reward is paid once, and
// "playables" lists the ids of those that were. The veteran has passed the first one already.

namespace velmora::sandbox {

namespace {

bool missionWon(const Call& call, const Json& playable) {
    return missionStars(call, playable["mission"].asInt()) > 0;
}

Json getAvailable(Call& call) {
    Json list = Json::array();
    for (const Json& playable : call.lib()["playable"].items()) {
        if (!missionWon(call, playable))
            continue;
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
    require(missionWon(call, playable), "NotAvailable", "the playable's mission has not been won");
    require(!call.player["playables"][id].asBool(), "NotAvailable", "the reward was taken already");
    call.player.objectAt("playables").set(id, true);
    grant(call, playable["reward"]);
    return playable["reward"].clone();
}

void passFirst(Call& call, Profile profile) {
    const std::vector<Json> playables = call.lib()["playable"].items();
    if (profile == Profile::Veteran && !playables.empty())
        call.player.objectAt("playables").set(playables.front()["id"].asInt(), true);
}

} // namespace

void registerPlayables(Registry& registry) {
    registry.profile(passFirst);
    registry.on("playable_getAvailable", getAvailable);
    registry.on("playable_getReward", getReward);
}

} // namespace velmora::sandbox
