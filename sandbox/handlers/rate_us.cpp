#include "base/strings.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"

#include <algorithm>

// The rate-us prompt keeps its state under "rateUs": the time until which it rests ("cooldown"), the short
// postponements left, whether it was completed, and the opinions that players wrote.

namespace velmora::sandbox {

namespace {

constexpr int SHORT_COOLDOWN = 3 * DAY;
constexpr int LONG_COOLDOWN = 30 * DAY;
/// Once completed, it does not ask again for years.
constexpr int COMPLETED_COOLDOWN = 3650 * DAY;
constexpr int SHORT_ATTEMPTS = 3;
constexpr int REWARD_STAMINA = 30;
constexpr size_t MAX_FEEDBACK = 320;
/// The opinions kept of one player, the latest ones.
constexpr size_t KEPT_FEEDBACK = 20;
/// A screen's side in pixels has at most this many digits.
constexpr size_t MAX_SIDE_DIGITS = 5;

Json state(Call& call) {
    Json rateUs = call.player.objectAt("rateUs");
    if (!rateUs.has("shortAttemptsLeft"))
        rateUs.set("cooldown", 0).set("shortAttemptsLeft", SHORT_ATTEMPTS);
    return rateUs;
}

Json cooldownOf(const Json& rateUs) {
    return Json::object({{"cooldown", rateUs["cooldown"].asInt64()},
                         {"shortAttemptsLeft", rateUs["shortAttemptsLeft"].asInt()}});
}

Json rateUsGetCooldown(Call& call) {
    return cooldownOf(state(call));
}

Json rateUsUpdateCooldown(Call& call) {
    require(call.textArg("action") == "short", "InvalidArgument", "the only postponement is a short one");
    Json rateUs = state(call);
    const int left = rateUs["shortAttemptsLeft"].asInt();
    rateUs.set("shortAttemptsLeft", std::max(left - 1, 0));
    rateUs.set("cooldown", call.now + (left > 0 ? SHORT_COOLDOWN : LONG_COOLDOWN));
    return cooldownOf(rateUs);
}

Json rateUsComplete(Call& call) {
    Json rateUs = state(call);
    require(rateUs["cooldown"].asInt64() < call.now, "Cooldown", "the prompt is resting");
    Json reward = Json::object();
    if (!rateUs["completed"].asBool()) {
        reward.set("stamina", REWARD_STAMINA);
        grant(call, reward);
        rateUs.set("completed", true);
    }
    rateUs.set("cooldown", call.now + COMPLETED_COOLDOWN);
    return cooldownOf(rateUs).set("reward", reward);
}

bool isSide(std::string_view digits) {
    return !digits.empty() && digits.size() <= MAX_SIDE_DIGITS &&
           std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
}

/// A screen's width and height as the client writes them: "1280x800".
bool isResolution(std::string_view text) {
    const size_t x = text.find('x');
    return x != std::string_view::npos && isSide(text.substr(0, x)) && isSide(text.substr(x + 1));
}

// Opinions are kept in the player's document, so each is checked for its size and only the latest stay.
Json rateUsFeedback(Call& call) {
    const std::string text = call.textArg("text");
    const int rating = call.intArg("rating");
    const size_t length = utf8Length(text);
    require(length > 5 && length <= MAX_FEEDBACK, "InvalidArgument", "an opinion of 6 to 320 characters");
    require(rating >= 1 && rating <= 5, "InvalidArgument", "a rating of 1 to 5");
    const std::string resolution = call.textArg("resolution");
    require(isResolution(resolution), "InvalidArgument", "a resolution such as 1280x800");
    const int ram = call.intArg("ram");
    require(ram >= 0, "InvalidArgument", "the memory is not negative");
    Json opinion = Json::object(
        {{"rating", rating}, {"text", text}, {"ram", ram}, {"resolution", resolution}, {"time", call.now}});
    Json kept = state(call).arrayAt("feedback");
    kept.push(opinion);
    while (kept.size() > KEPT_FEEDBACK)
        kept.remove(0);
    return {};
}

} // namespace

void registerRateUs(Registry& registry) {
    // A user who is never asked has the prompt resting for good.
    registry.profile([](Call& call, Profile) {
        if (!call.batch().server.options().prompts)
            state(call).set("cooldown", call.now + COMPLETED_COOLDOWN);
    });
    registry.on("rateUsGetCooldown", rateUsGetCooldown);
    registry.on("rateUsUpdateCooldown", rateUsUpdateCooldown);
    registry.on("rateUsComplete", rateUsComplete);
    registry.on("rateUsFeedback", rateUsFeedback);
}

} // namespace velmora::sandbox
