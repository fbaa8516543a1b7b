#include "sandbox/economy.h"
#include "sandbox/registry.h"

namespace velmora::sandbox {

namespace {

/// The item, and the amount of it, that a call is about.
struct Order {
    Order(Call& call, std::string itemType)
        : type(std::move(itemType)),
          id(call.intArg("libId")),
          amount(call.intArg("amount")),
          item(describe(call)) {
        require(amount > 0, "InvalidArgument", "the amount must be positive");
    }
    explicit Order(Call& call) : Order(call, call.textArg("type")) {}

    Json describe(const Call& call) const {
        // Artifacts open with their feature, here as in the artifacts' own calls.
        if (type == "artifact") {
            requireMechanic(call, "artifact");
            return findRecord(call.lib()["artifact"]["id"], "id", id);
        }
        // A titan's prices as an item are those of its record among the heroes, which the client reads too.
        if (type == "titan") {
            const Json unit = call.describe("hero", id);
            require(unit["type"] == "titan", "NotFound", concat("there is no titan ", id));
            return unit;
        }
        return call.lib()["inventoryItem"].has(type) ? describeItem(call, type, id) : call.describe(type, id);
    }
    Json items() const { return resource(type, id, amount); }
    Json fragments(int each = 1) const {
        return times(resource("fragment" + upperFirst(type), id, amount), each);
    }
    /// One of the record's prices, for the whole amount. Refuses the call when the record has none.
    Json price(std::string_view key) const {
        require(item[key].hasValue(), "NotAvailable", concat(type, " ", id, " has no ", key));
        return times(item[key], amount);
    }

    std::string type;
    int id;
    int amount;
    Json item;
};

Json inventoryBuy(Call& call) {
    const Order order(call);
    const bool fragment = call.optionalFlagArg("fragment");
    charge(call, order.price(fragment ? "fragmentBuyCost" : "buyCost"));
    grant(call, fragment ? order.fragments() : order.items());
    return {};
}

Json inventorySell(Call& call) {
    const Order order(call);
    const bool fragment = call.optionalFlagArg("fragment");
    charge(call, fragment ? order.fragments() : order.items());
    grant(call, order.price(fragment ? "fragmentSellCost" : "sellCost"));
    return {};
}

Json inventoryCraftRecipe(Call& call) {
    const Order order(call);
    charge(call, order.price("craftRecipe"));
    grant(call, order.items());
    return {};
}

Json inventoryCraftFragments(Call& call) {
    const Order order(call);
    charge(call, order.price("fragmentMergeCost"));
    charge(call, order.fragments(order.item["fragmentMergeCost"]["fragmentCount"].asInt()));
    grant(call, order.items());
    return {};
}

Json consumableUseStamina(Call& call) {
    const Order order(call, "consumable");
    require(order.item["rewardType"] == "stamina", "InvalidArgument", "that is no energy potion");
    charge(call, order.items());
    grant(call, times(Json::object({{"stamina", order.item["rewardAmount"]}}), order.amount));
    return {};
}

Json consumableUseLootBox(Call& call) {
    const Order order(call, "consumable");
    const Json effect = order.item["effectDescription"];
    require(effect["lootBox"].hasValue(), "InvalidArgument", "that is no loot box");
    require(order.amount <= MAX_DRAWS_AT_ONCE, "InvalidArgument", "too many boxes at once");
    charge(call, order.items());

    const Json drops = findRecord(call.lib()["lootBox"], "ident", effect["lootBox"])["dropTable"];
    // Each box is granted before the next is drawn, so that an avatar that one gives is not drawn again.
    Json rewards = Json::array();
    for (int box = 0; box < order.amount; ++box) {
        const Json reward = effect["playerChoice"] ? drops[call.intArg("playerRewardChoiceIndex")]["reward"]
                                                   : rollDrop(call, drops);
        require(reward.hasValue(), "InvalidArgument", "the box holds no such choice");
        grant(call, reward);
        rewards.push(reward);
    }
    return rewards;
}

/// Plenty of each coin but the summoning keys, and the intelligence coins that his skins took: enough for
/// their levels and short of a skin's price in the skin shop, whose store sells the rest.
int veteransCoins(const std::string& ident) {
    if (ident == "summon_key")
        return 30;
    return ident == "skin_coin_int" ? 700 : 5000;
}

void stockVeteran(Call& call) {
    const Json items = call.lib()["inventoryItem"];
    for (const char* type : {"gear", "scroll"}) {
        for (const Json& item : items[type].items()) {
            const int id = item["id"].asInt();
            // Plenty of the common, none of the rarest, and fragments enough for one more.
            grant(call, resource(type, id, std::max(0, 13 - 3 * item["color"].asInt())));
            if (const int fragments = item["fragmentMergeCost"]["fragmentCount"].asInt())
                grant(call, resource("fragment" + upperFirst(type), id, fragments + id % 5));
        }
    }
    for (const Json& item : items["consumable"].items()) {
        const std::string use = item["rewardType"].asString();
        const bool bulk =
            use.starts_with("titan") || use == "artifactExperience" || use == "artifactEvolution";
        grant(call, resource("consumable", item["id"].asInt(), bulk ? 5000 : 200 / item["color"].asInt(1)));
    }
    for (const Json& coin : items["coin"].items())
        grant(call, resource("coin", coin["id"].asInt(), veteransCoins(coin["ident"].asString())));
}

} // namespace

void registerInventory(Registry& registry) {
    registry.profile([](Call& call, Profile profile) {
        if (profile == Profile::Veteran)
            stockVeteran(call);
        else
            grant(call,
                  Json::parse(
                      R"({"gear": {"1": 1, "2": 1, "3": 1}, "consumable": {"1": 5, "8": 1, "14": 1}})"));
    });
    registry.on("inventoryGet", [](Call& call) { return call.player.objectAt("inventory"); });
    registry.on("inventoryBuy", inventoryBuy);
    registry.on("inventorySell", inventorySell);
    registry.on("inventoryCraftRecipe", inventoryCraftRecipe);
    registry.on("inventoryCraftFragments", inventoryCraftFragments);
    registry.on("consumableUseStamina", consumableUseStamina);
    registry.on("consumableUseLootBox", consumableUseLootBox);
}

} // namespace velmora::sandbox
