#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/registry.h"

namespace velmora::sandbox {

namespace {

Json chestOf(Call& call) {
    Json chest = call.player.objectAt("artifactChest");
    if (!chest.has("level"))
        chest.set("level", 1).set("xp", 0).set("starmoneySpent", 0);
    return chest;
}

Json state(Call& call) {
    const Json chest = chestOf(call);
    return Json::object(
        {{"level", chest["level"]}, {"xp", chest["xp"]}, {"starmoneySpent", chest["starmoneySpent"]}});
}

/// The price of so many openings; as the client works it out, the hundred always take gems. A running
/// artifact chest sale may sell any opening cheaper.
Json priceOf(const Call& call, int amount, bool keys) {
    const Json cost = call.rule("artifactChest")["openCost"];
    if (amount == 100)
        return offerPrice(call, "artifactChest", "x100", cost["paid"]["x100"]);
    if (amount == 10)
        return keys ? offerPrice(call, "artifactChest", "x10Free", cost["free"]["x10"])
                    : offerPrice(call, "artifactChest", "x10", cost["paid"]["x10"]);
    return offerPrice(call, "artifactChest", "x1", cost["free"]["x1"]);
}

/// The drops of the presentation that the chest's level allows, each as likely as the others.
Json dropTable(const Call& call, int level) {
    Json table = Json::array();
    for (const Json& item : call.rule("artifactChest_rewardPresentation")["items"].items()) {
        if (item["level"].asInt() > level)
            continue;
        Json reward = item.clone();
        reward.remove("level");
        reward.remove("multiplier");
        table.push(Json::object(
            {{"chance", 1}, {"reward", times(reward, std::max(1, item["multiplier"].asInt()))}}));
    }
    return table;
}

/// The highest level whose experience the chest has reached.
int levelAt(const Call& call, int xp) {
    int level = 1;
    for (const auto& entry : call.rule("artifactChest")["chestLevel"].members())
        if (xp >= entry.value["chestExp"].asInt())
            level = std::max(level, Json(entry.key).asInt());
    return level;
}

Json artifactChestOpen(Call& call) {
    requireMechanic(call, "artifact_chest");
    const int amount = call.intArg("amount");
    require(amount == 1 || amount == 10 || amount == 100, "InvalidArgument",
            "the chest opens 1, 10 or 100 times");
    Json chest = chestOf(call);
    // The hundred open to whom has spent their gem price on the chest, as the data gives it before any sale.
    require(amount != 100 || chest["starmoneySpent"].asInt() >=
                                 call.rule("artifactChest")["openCost"]["paid"]["x100"]["starmoney"].asInt(),
            "NotAvailable", "the hundred openings are not open yet");
    const Json price = priceOf(call, amount, call.optionalFlagArg("free"));
    require(price.hasValue(), "InvalidArgument", "the chest has no such price");
    charge(call, price);

    chest.set("starmoneySpent", chest["starmoneySpent"].asInt() + price["starmoney"].asInt());
    const int level = chest["level"].asInt();
    const Json rewards = grantDrops(call, dropTable(call, level), amount);

    const int xp = chest["xp"].asInt() + amount;
    const int reached = levelAt(call, xp);
    chest.set("xp", xp);
    Json levelUps = Json::object();
    for (int next = level + 1; next <= reached; ++next) {
        const Json reward = call.rule("artifactChest")["chestLevel"][toText(next)]["levelUpReward"];
        grant(call, reward);
        levelUps.set(toText(next), reward);
    }
    chest.set("level", reached);
    return Json::object({{"starmoneySpent", chest["starmoneySpent"]},
                         {"xp", xp},
                         {"newLevel", reached > level ? reached : 0},
                         {"chestReward", rewards},
                         {"levelUpReward", levelUps},
                         {"cost", price.clone()}});
}

/// The veteran has ten keys and has spent nearly enough gems for the hundred openings.
void startArtifactChest(Call& call, Profile profile) {
    if (profile == Profile::New)
        return;
    chestOf(call).set("xp", 5).set("starmoneySpent", 3600);
    const int key =
        findRecord(call.lib()["inventoryItem"]["consumable"], "rewardType", "artifactChestKey")["id"].asInt();
    setOwned(call, "consumable", key, 10);
}

} // namespace

void registerArtifactChest(Registry& registry) {
    registry.profile(startArtifactChest);
    registry.on("artifactGetChestLevel", state);
    registry.on("artifactChestOpen", artifactChestOpen);
}

} // namespace velmora::sandbox
