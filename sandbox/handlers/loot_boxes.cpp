#include "sandbox/economy.h"
#include "sandbox/registry.h"

namespace velmora::sandbox {

namespace {

/// The player's running offer of that id and type; absent once it has ended. The offers keep these records
/// under "specialOffers": `{"id", "type", "endTime", "lootBoxes": {ident: {"x1", "x10", "refillable"}}}`.
Json runningOffer(const Call& call, const Json& id, std::string_view type) {
    const Json offer = findRecord(call.player["specialOffers"], "id", id);
    return offer["type"].asString() == type && offer["endTime"].asNumber() > call.now ? offer : Json();
}

/// Opens a box of the player's three-boxes offer at the offer's own prices, or free while its refillable
/// holds an opening.
Json lootBoxBuy(Call& call) {
    const Json offer = runningOffer(call, call.args["offerId"], "threeBoxes");
    require(offer.hasValue(), "NotFound", "there is no such offer running");
    const Json box = offer["lootBoxes"][call.arg("box").asString()];
    const Json drops = findRecord(call.lib()["lootBox"], "ident", call.arg("box"))["dropTable"];
    require(box.hasValue() && drops.hasValue(), "NotFound", "the offer has no such box");
    const bool pack = call.args["x10"].asBool();
    if (call.args["free"].asBool()) {
        require(!pack, "InvalidArgs", "a free opening is a single one");
        Refillable openings(call, box["refillable"].asInt());
        require(openings.canBuy(), "LimitReached", "there are no free openings left");
        openings.spend(1);
        openings.countPurchase();
    } else {
        charge(call, box[pack ? "x10" : "x1"]);
    }

    Json rewards = Json::array();
    for (int left = pack ? 10 : 1; left > 0; --left) {
        const Json reward = rollDrop(call, drops);
        grant(call, reward);
        rewards.push(reward);
    }
    return rewards;
}

} // namespace

void registerLootBoxes(Registry& registry) {
    registry.on("lootBoxBuy", lootBoxBuy);
}

} // namespace velmora::sandbox
