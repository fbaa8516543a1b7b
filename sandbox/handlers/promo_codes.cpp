#include "sandbox/bundles.h"
#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/registry.h"

#include <algorithm>

// "freebieCheck" redeems the sandbox's sample codes, each once per player; the player's "freebies" lists the
// codes already redeemed. A code is matched as the client sends it, in lower case. A code's "bundle" puts
// those bundles on sale for the player, and its "offer" starts those offers.

namespace velmora::sandbox {

namespace {

struct SampleCode {
    const char* code;
    const char* reward;
    const char* clientData = nullptr;
    bool expired = false;
};

const SampleCode SAMPLE_CODES[] = {
    {"welcome2027", R"({"gold": 5000, "starmoney": 50})"},
    {"heroesfair", R"({"consumable": {"1": 3}, "coin": {"1": 100}})",
     R"({"controllerType": "fair", "description": "UI_HEROCODES_WELCOME_DESCRIPTION"})"},
    {"eveningpass", R"({"gold": 2000, "bundle": {"1": 1}, "offer": {"106": 1}})"},
    // The quiz greets new players only; a veteran comes to it by this code.
    {"quiznight", R"({"offer": {"180": 1}})"},
    // The timed packs count from a player's registration, so a veteran has long missed them: this code brings
    // the skins' and the valkyrie's bundles, the loot box sale and the circle's discount back for him.
    {"dealsweek", R"({"offer": {"130": 1, "140": 1, "141": 1, "160": 1, "171": 1}})"},
    {"oldwinter", R"({"gold": 1000})", nullptr, true},
};

Json error(std::string_view code, std::string_view message) {
    return Json::object(
        {{"type", "error"}, {"payload", Json::object({{"code", code}, {"message", message}})}});
}

Json freebieCheck(Call& call) {
    const std::string code = call.textArg("giftId");
    const auto sample =
        std::ranges::find_if(SAMPLE_CODES, [&](const SampleCode& known) { return code == known.code; });
    if (sample == std::end(SAMPLE_CODES))
        return error("notFound", "no such code");
    if (sample->expired)
        return error("expired", "the code has expired");
    Json redeemed = call.player.arrayAt("freebies");
    const std::vector<std::string> before = redeemed.asStrings();
    if (std::ranges::find(before, code) != before.end())
        return error("used", "the code has been redeemed already");
    redeemed.push(code);
    Json reward = Json::parse(sample->reward);
    grant(call, reward);
    // The answer names only the bundles that came on sale: one bought up stays off, and its card would
    // lead nowhere.
    for (const std::string& bundle : reward["bundle"].keys())
        if (!unlockBundle(call, Json(bundle).asInt()))
            reward.objectAt("bundle").remove(bundle);
    if (reward["bundle"].hasValue() && reward["bundle"].empty())
        reward.remove("bundle");
    for (const std::string& offer : reward["offer"].keys())
        startOffer(call, Json(offer).asInt());
    Json payload = Json::object({{"reward", reward}});
    if (sample->clientData)
        payload.set("clientData", Json::parse(sample->clientData));
    return Json::object({{"type", "gift"}, {"payload", payload}});
}

} // namespace

void registerPromoCodes(Registry& registry) {
    registry.on("freebieCheck", freebieCheck);
}

} // namespace velmora::sandbox
