#include "sandbox/registry.h"

namespace velmora::sandbox {
namespace {

/// Answers nothing for an unknown id.
Json battleGetReplay(Call& call) {
    const Json replay = call.document("replay", call.textArg("id"));
    if (replay.empty())
        return nullptr;
    Json users = Json::object();
    for (const char* side : {"userId", "typeId"}) {
        const std::string id = replay[side].asString();
        if (const Json user = call.document("user", id); !user.empty())
            users.set(id, userSummary(user));
    }
    return Json::object({{"replay", replay.clone()}, {"users", users}});
}

} // namespace

void registerBattles(Registry& registry) {
    registry.on("battleGetReplay", battleGetReplay);
}

} // namespace velmora::sandbox
