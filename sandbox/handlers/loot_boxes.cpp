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
    const bool pack = call.optionalFlagArg("x10");
    if (call.optionalFlagArg("free")) {
        require(!pack, "InvalidArgument", "a free opening is a single one");
        Refillable openings(call, box["refillable"].asInt());
        // A second opening sent before the first's answer, one that another device took, or a window whose
        // clock ran ahead of the wait asks for one that is not there. The answer carries the openings as they
        // stand: the wait runs from the server's time of the last one, which the client cannot work out.
        if (openings.value() <= 0 || !openings.canBuy()) {
            Json refusal = softError("NotEnough", "This box has no free opening now. Nothing was spent.");
            refusal["softError"].set("refillable", openings.record().clone());
            return refusal;
        }
        // Every free opening starts the wait for the next one over, however many are stored.
        openings.spendRestartingRefill(1);
        openings.countPurchase();
    } else {
        charge(call, box[pack ? "x10" : "x1"]);
    }

    return grantDrops(call, drops, pack ? 10 : 1);
}

} // namespace

void registerLootBoxes(Registry& registry) {
    registry.on("lootBoxBuy", lootBoxBuy);
}

} // namespace velmora::sandbox
