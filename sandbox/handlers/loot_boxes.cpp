#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/registry.h"

namespace velmora::sandbox {

namespace {

/// The three-boxes offer of that id while it runs for the player; absent otherwise.
Json runningThreeBoxes(const Call& call, const Json& id) {
    const Json offer = findRecord(call.lib()["specialOffer"], "id", id);
    return offer["offerType"].asString() == "threeBoxes" && offerRunning(call, id.asInt()) ? offer : Json();
}

/// Opens a box of the player's three-boxes offer at the offer's own prices, or free while its refillable
/// holds an opening.
Json lootBoxBuy(Call& call) {
    const Json offer = runningThreeBoxes(call, call.args["offerId"]);
    require(offer.hasValue(), "NotFound", "there is no such offer running");
    const Json box = offer["offerData"]["lootBoxes"][call.arg("box").asString()];
    const Json drops = findRecord(call.lib()["lootBox"], "ident", call.arg("box"))["dropTable"];
    require(box.hasValue() && drops.hasValue(), "NotFound", "the offer has no such box");
    const bool pack = call.args["x10"].asBool();
    if (call.args["free"].asBool()) {
        require(!pack, "InvalidArgument", "a free opening is a single one");
        Refillable openings(call, box["refillable"].asInt());
        require(openings.canBuy(), "LimitReached", "there are no free openings left");
        // Every free opening starts the wait for the next one over, however many are stored.
        openings.spendRestartingRefill(1);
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
