#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/registry.h"

namespace velmora::sandbox {

namespace {

/// The town chest's super prize is a hero ("superPrize" of the rule "townChest"); once the player has him,
/// the chest's window shows the rule's coins in his place, and a drop of him is paid as those coins.
Json superPrizeFor(const Call& call, const Json& chest, Json drop) {
    const Json rule = call.rule("townChest");
    const Json hero = rule["superPrize"]["id"];
    if (chest["constName"] != "CHEST_TOWN" || !drop["hero"].has(hero.asString()) ||
        !call.player["heroes"][hero.asInt()].hasValue() || !rule["coinSuperPrize"]["reward"])
        return drop;
    return rule["coinSuperPrize"]["reward"].clone();
}

Json chestBuy(Call& call) {
    const Json chest = findRecord(call.lib()["chest"], "ident", call.arg("chest"));
    require(chest.hasValue(), "NotFound", "there is no such chest");
    const bool free = call.optionalFlagArg("free");
    const bool pack = call.optionalFlagArg("pack") && !free;
    Json answer = Json::object();
    if (free) {
        // A second opening sent before the first's answer, or a window whose clock ran ahead of the day's
        // turn, asks for one that is not there: nothing changes, so the player is told.
        Refillable openings(call, chest["freeRefill"].asInt());
        if (openings.value() <= 0 || !openings.canBuy())
            return softError("NotEnough",
                             "There are no free openings of this chest left today. Nothing was spent.");
        openings.spend(1);
        openings.countPurchase();
    } else {
        // The price of the moment it arrives, which the client may not have shown: the answer names it.
        const Json cost = chestOpeningCost(call, chest, pack);
        charge(call, cost);
        answer.set("cost", cost.clone());
    }

    const int openings = pack ? chest["packAmount"].asInt() : 1;
    return answer.set("rewards", grantDrops(call, chest["dropTable"], openings,
                                            [&](Json drop) { return superPrizeFor(call, chest, drop); }));
}

} // namespace

void registerChests(Registry& registry) {
    // The chest window counts down to the next day at the latest, so a new day brings the free openings back.
    registry.onNewDay([](Call& call) {
        for (const Json& chest : call.lib()["chest"].items())
            if (chest["freeRefill"])
                Refillable(call, chest["freeRefill"].asInt()).fill();
    });
    registry.on("chestBuy", chestBuy);
}

} // namespace velmora::sandbox
