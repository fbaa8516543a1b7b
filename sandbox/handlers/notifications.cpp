#include "sandbox/registry.h"

// A device's push token is kept under "notifications", for the push service that would send to it.

namespace velmora::sandbox {

namespace {

constexpr size_t MAX_TOKEN = 4096;

Json notificationSetToken(Call& call) {
    const std::string token = call.textArg("token");
    require(!token.empty() && token.size() <= MAX_TOKEN, "InvalidArgs", "a push token of 1 to 4096 bytes");
    call.player.objectAt("notifications").set("token", token);
    return {};
}

} // namespace

void registerNotifications(Registry& registry) {
    registry.on("notificationSetToken", notificationSetToken);
}

} // namespace velmora::sandbox
