#include "sandbox/registry.h"
#include "sandbox/server.h"

// A device's push token is kept under "notifications", for the push service that would send to it.

namespace velmora::sandbox {

namespace {

constexpr size_t MAX_TOKEN = 4096;

Json notificationSetToken(Call& call) {
    const std::string token = call.textArg("token");
    require(!token.empty() && token.size() <= MAX_TOKEN, "InvalidArgument",
            "a push token of 1 to 4096 bytes");
    call.player.objectAt("notifications").set("token", token);
    return {};
}

/// A user who is never asked gets the trigger rows under an ident that no trigger has.
void silenceTriggers(Call& call) {
    if (call.name != "splitGetAll" || !call.player["notificationPromptsOff"].asBool())
        return;
    Json rows = Json::array();
    for (size_t row = 0; row < call.lib()["rule"]["notification"]["triggerData"].size(); ++row)
        rows.push(Json::object({{"ident", "off"}}));
    Json splits = call.response.clone();
    splits.push(
        Json::object({{"rule", Json::object({{"notification", Json::object({{"triggerData", rows}})}})}}));
    call.response = splits;
}

} // namespace

void registerNotifications(Registry& registry) {
    registry.on("notificationSetToken", notificationSetToken);
    registry.profile([](Call& call, Profile) {
        if (!call.batch().server.options().prompts)
            call.player.set("notificationPromptsOff", true);
    });
    registry.afterCall(silenceTriggers);
}

} // namespace velmora::sandbox
