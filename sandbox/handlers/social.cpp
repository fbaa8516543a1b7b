#include "sandbox/registry.h"

// The social network's side of the game. No player of the sandbox has linked a social account, so the friends
// whom a client names play nowhere here, and the social quest's steps stay as the player's "socialQuest"
// holds them: nothing here can join a group, post or invite.

namespace velmora::sandbox {

namespace {

Json socialQuestGetInfo(Call& call) {
    const Json quest = call.player["socialQuest"];
    return Json::object({{"group", quest["group"].asBool()},
                         {"post", quest["post"].asBool()},
                         {"invited", quest["invited"].asInt()},
                         {"farmed", quest["farmed"].asBool()}});
}

Json friendsGetInfo(Call& call) {
    const Json ids = call.arg("ids");
    require(ids.isArray(), "InvalidArgument", "ids is a list of platform ids");
    for (const Json& id : ids.items())
        require(id.isString(), "InvalidArgument", "a platform id is a text");
    return Json::object({{"accounts", Json::array()}, {"users", Json::object()}});
}

} // namespace

void registerSocial(Registry& registry) {
    registry.on("socialQuestGetInfo", socialQuestGetInfo);
    registry.on("friendsGetInfo", friendsGetInfo);
}

} // namespace velmora::sandbox
