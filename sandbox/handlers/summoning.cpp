#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

namespace velmora::sandbox {

namespace {

constexpr int SUMMONS_A_PACK = 5;

Json circleState(Call& call) {
    return Json::object({{"starmoneySpent", call.player["summoningCircle"]["starmoneySpent"].asInt()}});
}

int keyId(const Call& call) {
    return coinId(call, "summon_key");
}

/// A titan whom the player has already, perhaps from an earlier summon of the same call, comes as the stones
/// that summon him, and a card of as many, which has the windows greet him as the stones.
Json paidForOwnedTitans(const Call& call, Json reward) {
    const Json titans = reward["titan"].clone();
    for (const std::string& id : titans.keys()) {
        if (!call.player["titans"][id])
            continue;
        const int titan = Json(id).asInt();
        reward.objectAt("titan").remove(id);
        const int stones = titans[id].asInt() * summonFragments(call, titan);
        reward =
            sum(sum(reward, resource("fragmentTitan", titan, stones)), resource("titanCard", titan, stones));
    }
    if (reward.has("titan") && reward["titan"].empty())
        reward.remove("titan");
    return reward;
}

/// Keys pay for single summons, as many as the player holds; gems pay for one pack or for ten.
Json titanUseSummonCircle(Call& call) {
    // The circle is the clan's.
    requireClan(call);
    const Json circle = call.lib()["clan"]["summoningCircle"][toText(call.intArg("circleId"))];
    require(circle.hasValue(), "NotFound", "there is no such circle");
    const bool paid = call.optionalFlagArg("paid");
    const int amount = call.intArg("amount");
    int summons = amount;
    Json price;
    if (paid) {
        require(amount == 1 || amount == 10, "InvalidArgument", "gems buy one pack or ten");
        require(amount == 1 || call.player["summoningCircle"]["starmoneySpent"].asInt() >=
                                   call.rule("summoningCircle")["packX10UnlockStarmoney"].asInt(),
                "NotAvailable", "the ten packs open once enough gems are spent on the circle");
        summons = amount * SUMMONS_A_PACK;
        price = offerPrice(call, "summoningCircle", "x" + toText(summons),
                           circle[amount == 1 ? "cost_pack" : "cost_pack_x10"]);
        charge(call, price);
        Json state = call.player.objectAt("summoningCircle");
        state.set("starmoneySpent", state["starmoneySpent"].asInt() + price["starmoney"].asInt());
    } else {
        require(amount >= 1 && amount <= owned(call, "coin", keyId(call)), "InvalidArgument",
                "a summon takes a key, and there are not so many");
        require(amount <= MAX_DRAWS_AT_ONCE, "InvalidArgument",
                concat("no more than ", MAX_DRAWS_AT_ONCE, " summons at once"));
        const Json single =
            offerPrice(call, "summoningCircle", toText(circle["id"].asInt()), circle["cost_single"]);
        price = times(single, amount);
        charge(call, price);
    }

    const Json rewards = grantDrops(call, circle["dropTable"], summons,
                                    [&](Json drop) { return paidForOwnedTitans(call, drop); });
    return Json::object({{"starmoneySpent", circleState(call)["starmoneySpent"]},
                         {"dungeonActivity", ownClan(call)["dungeonPoints"]},
                         {"rewards", rewards},
                         {"cost", price.clone()}});
}

/// The veteran holds a dozen keys, and has spent one pack short of the ten packs.
void startSummoningCircle(Call& call, Profile profile) {
    if (profile == Profile::New)
        return;
    call.player.objectAt("summoningCircle").set("starmoneySpent", 1350);
    setOwned(call, "coin", keyId(call), 12);
}

} // namespace

void registerSummoning(Registry& registry) {
    registry.profile(startSummoningCircle);
    registry.on("titanGetSummoningCircle", circleState);
    registry.on("titanUseSummonCircle", titanUseSummonCircle);
}

} // namespace velmora::sandbox
