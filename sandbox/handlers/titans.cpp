#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

#include <algorithm>
#include <cmath>

namespace velmora::sandbox {
namespace {

/// A handler that changes the call's titan, and pays a spark for each point of power that this gains.
Registry::Handler raising(void (*change)(Call&, Json titan)) {
    return [change](Call& call) {
        const Json titan = ownedTitan(call, call.intArg("titanId"));
        const int before = powerOf(call, titan);
        change(call, titan);
        const Json spark = findRecord(call.lib()["inventoryItem"]["consumable"], "rewardType", "titanGift");
        grant(call, resource("consumable", spark["id"].asInt(), std::max(0, powerOf(call, titan) - before)));
        return Json();
    };
}

Json titanCraft(Call& call) {
    const int id = call.intArg("titanId");
    require(call.describe("titan", id)["isPlayable"].asBool(), "InvalidArgument",
            "that titan cannot be owned");
    summon(call, id);
    return {};
}

void buyLevel(Call& call, Json titan) {
    const Json next = findRecord(call.lib()["level"]["titan"], "level", titan["level"].asInt() + 1);
    require(next.hasValue(), "MaxLevel", "the titan is at the last level");
    // At the team's cap the experience bought would be cut off, and the gems spent for nothing.
    require(titan["level"].asInt() < teamLevelRow(call)["maxTitanLevel"].asInt(), "MaxLevel",
            "the titan is at its team's level cap");
    const double rate = call.rule("titanExperienceStarMoneyCost").asNumber();
    // Rounded up, so that what is paid reaches the level; the allowance keeps 0.3 × 10 at 3.
    const int price = toInt32(std::ceil((next["exp"].asNumber() - titan["xp"].asNumber()) * rate - 1e-9));
    charge(call, Json::object({{"starmoney", price}}));
    addExperience(call, titan, std::round(price / rate));
}

void usePotions(Call& call, Json titan) {
    addExperience(call, titan, drinkPotions(call, titan, "titanExperience"));
}

/// The veteran owns all titans but the last, and has the stones to summon that and to evolve some others. As
/// a player who has had titans of every element for a while, he has awakened all three spirits, the one of
/// the element he fights with most the furthest.
void startTitans(Call& call, Profile profile) {
    if (profile == Profile::New)
        return;
    call.player.set("titanSpirits", Json::object({{"water", Json::object({{"level", 30}, {"star", 3}})},
                                                  {"fire", Json::object({{"level", 24}, {"star", 2}})},
                                                  {"earth", Json::object({{"level", 18}, {"star", 2}})}}));
    const std::vector<int> ids = playableTitans(call);
    for (int id : ids) {
        if (id != ids.back())
            call.player.objectAt("titans").set(id, makeUnit(call, id, 40 - 3 * (id % 10), 3 - id % 2));
        grant(call,
              resource("fragmentTitan", id, id == ids.front() || id == ids.back() ? 220 : 20 + id % 30));
    }
}

} // namespace

void registerTitans(Registry& registry) {
    registry.profile(startTitans);
    registry.on("titanGetAll", [](Call& call) { return listUnits(call, "titans"); });
    registry.on("titanCraft", titanCraft);
    registry.on("titanEvolve", raising(evolve));
    registry.on("titanLevelUp", raising(buyLevel));
    registry.on("consumableUseTitanXp", raising(usePotions));
}

} // namespace velmora::sandbox
