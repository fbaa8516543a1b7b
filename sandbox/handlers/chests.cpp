#include "sandbox/chests.h"
#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/registry.h"

namespace velmora::sandbox {

Json replacedOpeningCost(const Call& call, std::string_view group, const std::string& key,
                         const Json& regular) {
    Json replaced;
    int newest = 0;
    for (const Json& offer : call.lib()["specialOffer"].items()) {
        const int id = offer["id"].asInt();
        if (const Json cost = offer["offerData"][group][key]["cost"];
            cost.hasValue() && id > newest && offerRunning(call, id)) {
            replaced = cost;
            newest = id;
        }
    }
    return replaced.hasValue() ? replaced : regular;
}

namespace {

Json chestBuy(Call& call) {
    const Json chest = findRecord(call.lib()["chest"], "ident", call.arg("chest"));
    require(chest.hasValue(), "NotFound", "there is no such chest");
    const bool free = call.args["free"].asBool();
    const bool pack = !free && call.args["pack"].asBool();
    if (free) {
        Refillable openings(call, chest["freeRefill"].asInt());
        require(openings.canBuy(), "LimitReached", "there are no more free openings today");
        openings.spend(1);
        openings.countPurchase();
    } else {
        charge(call, chestOpeningCost(call, chest, pack));
    }

    Json rewards = Json::array();
    for (int left = pack ? chest["packAmount"].asInt() : 1; left > 0; --left) {
        const Json reward = rollDrop(call, chest["dropTable"]);
        grant(call, reward);
        rewards.push(reward);
    }
    return Json::object({{"rewards", rewards}});
}

} // namespace

void registerChests(Registry& registry) {
    registry.on("chestBuy", chestBuy);
}

} // namespace velmora::sandbox
