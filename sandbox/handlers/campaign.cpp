#include "sandbox/economy.h"
#include "sandbox/registry.h"

// A player's "missions" holds, by mission id, {"id", "stars"} and for an elite one also today's "triesSpent"
// and "resetToday".

namespace velmora::sandbox {

namespace {

/// The missions that the veteran has not won yet.
constexpr size_t MISSIONS_AHEAD = 2;

void giveProgress(Call& call, Profile profile) {
    Json progress = call.player.objectAt("missions");
    if (profile != Profile::Veteran)
        return;
    const std::vector<Json> missions = call.lib()["mission"].items();
    for (size_t i = 0; i + MISSIONS_AHEAD < missions.size(); ++i) {
        const Json id = missions[i]["id"];
        progress.set(id.asInt(), Json::object({{"id", id}, {"stars", i % 5 == 4 ? 2 : 3}}));
    }
}

void restoreEliteTries(Call& call) {
    for (Json record : call.player["missions"].items()) {
        record.remove("triesSpent");
        record.remove("resetToday");
    }
}

Json trialGetAvailable(Call& call) {
    return call.lib()["trial"]["type"].keys();
}

} // namespace

void registerCampaign(Registry& registry) {
    registry.profile(giveProgress);
    registry.onNewDay(restoreEliteTries);
    registry.on("missionGetAll", [](Call& call) { return Json(call.player["missions"].items()); });
    registry.on("trialGetAvailable", trialGetAvailable);
}

} // namespace velmora::sandbox
