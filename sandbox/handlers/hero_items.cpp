#include "base/strings.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

#include <algorithm>

namespace velmora::sandbox {
namespace {

/// The hero that a call is about: its record, which may be changed, and its description.
struct Hero {
    explicit Hero(const Call& call)
        : record(ownedHero(call, call.intArg("heroId"))),
          description(call.describe("hero", record["id"].asInt())) {}

    int level() const { return record["level"].asInt(); }

    /// The gear item that the hero's colour puts in a slot.
    Json gear(const Call& call, int slot) const {
        return describeItem(call, "gear",
                            description["color"][record["color"].asInt()]["items"][slot].asInt());
    }

    Json record;
    Json description;
};

Json heroInsertItem(Call& call) {
    Hero hero(call);
    const int slot = call.intArg("slot");
    const Json gear = hero.gear(call, slot);
    require(!hero.record["slots"][slot].hasValue(), "NotAvailable", "the slot is full");
    require(hero.level() >= gear["heroLevel"].asInt(), "NotAvailable", "the hero's level is too low");
    charge(call, resource("gear", gear["id"].asInt(), 1));
    hero.record.objectAt("slots").set(slot, 0);
    return {};
}

/// Charges the call's "items", which must all be enchanting materials, for a slot at `points` of `cap`, and
/// returns their points. A veteran's whole stock of stones is worth more points than an int holds. Stones of
/// which the cap would take one for nothing are refused: even the most valuable is not needed to reach it. So
/// are none at all, which the forge never sends: they would raise nothing, and a rune's would count as the
/// day's enchant for the clan.
/// The points are summed as numbers, not whole ones: a forged count that no stock holds is judged before the
/// charge refuses it, and in 64 bits its points would wrap around to a few.
int64_t spendMaterials(Call& call, int points, int cap) {
    const Json items = call.arg("items");
    require(items.size() == 1 && !items["consumable"].empty(), "InvalidArgument", "only consumables enchant");
    double total = 0;
    double largest = 0;
    for (const auto& [id, amount] : items["consumable"].members()) {
        const Json material = describeItem(call, "consumable", Json(id).asInt());
        require(material["rewardType"] == "enchantValue", "InvalidArgument", "that does not enchant");
        total += material["rewardAmount"].asNumber() * amount.asNumber();
        if (amount.asNumber() > 0)
            largest = std::max(largest, material["rewardAmount"].asNumber());
    }
    require(largest > 0, "InvalidArgument", "no stones are handed in");
    require(points + total - largest < cap, "MaxLevel", "fewer stones bring it to its cap");
    charge(call, items);
    return static_cast<int64_t>(total);
}

/// The points at the last enchant step of a gear item's colour: more would raise it no further.
int enchantCap(const Call& call, const Json& gear) {
    const Json steps = findRecord(call.lib()["enum"]["itemColor"], "id", gear["color"])["enchantCost"];
    return steps.empty() ? 0 : steps.items().back()["enchantValue"].asInt();
}

/// Answers with the points that the slot gained, up to the last step of the item's colour.
Json heroEnchantItem(Call& call) {
    Hero hero(call);
    Json slots = hero.record["slots"];
    const int slot = call.intArg("slot");
    require(slots[slot].hasValue(), "NotAvailable", "the slot is empty");
    const int points = slots[slot].asInt();
    const int cap = enchantCap(call, hero.gear(call, slot));
    require(points < cap, "MaxLevel", "the item is at its colour's last enchant step");
    const int total = static_cast<int>(std::min<int64_t>(points + spendMaterials(call, points, cap), cap));
    slots.set(slot, total);
    return total - points;
}

/// The rune slot that a call is about, which must be open and have a level left that the hero may reach.
struct RuneSlot {
    explicit RuneSlot(const Call& call)
        : hero(call), tier(call.intArg("tier")), points(hero.record["runes"][tier].asInt()) {
        const Json tables = call.lib()["rune"];
        require(tables["tier"][tier] && hero.record["color"].asInt() >= tables["tier"][tier]["color"].asInt(),
                "NotAvailable", "the rune slot is closed");
        for (const Json& level : tables["level"].items())
            if (level["heroLevel"].asInt() <= hero.level())
                cap = level["enchantValue"].asInt();
        require(points < cap, "MaxLevel", "the rune is as high as the hero's level allows");
    }

    /// Answers with the points added.
    Json raiseTo(int total) {
        hero.record.arrayAt("runes").set(tier, total);
        return total - points;
    }

    Hero hero;
    int tier;
    int points;
    int cap = 0;
};

int goldUpTo(const Call& call, int points) {
    const Json level = runeLevel(call, points);
    return level["summaryGoldCost"].asInt() +
           level["goldPerEnchantPoint"].asInt() * (points - level["enchantValue"].asInt());
}

// Rune and artifact calls open at their features' team levels, as the windows that send them do.

Json heroEnchantRune(Call& call) {
    requireMechanic(call, "enchant");
    RuneSlot slot(call);
    const int total = static_cast<int>(
        std::min<int64_t>(slot.points + spendMaterials(call, slot.points, slot.cap), slot.cap));
    charge(call, Json::object({{"gold", goldUpTo(call, total) - goldUpTo(call, slot.points)}}));
    return slot.raiseTo(total);
}

Json heroEnchantRuneStarmoney(Call& call) {
    requireMechanic(call, "enchant");
    RuneSlot slot(call);
    const int total =
        call.lib()["rune"]["level"][runeLevel(call, slot.points)["level"].asInt() + 1]["enchantValue"]
            .asInt();
    const int price = (total - slot.points) * call.rule("runeEnchantStarmoney").asInt();
    require(call.intArg("starmoney") == price, "InvalidArgument", concat("the price is ", price));
    charge(call, Json::object({{"starmoney", price}}));
    return slot.raiseTo(total);
}

Json heroTitanGiftLevelUp(Call& call) {
    requireMechanic(call, "titan_gift");
    Json hero = Hero(call).record;
    const Json next = findRecord(call.lib()["titanGift"], "level", hero["titanGiftLevel"].asInt() + 1);
    require(next.hasValue(), "MaxLevel", "the gift is at its last level");
    charge(call, next["cost"]);
    hero.set("titanGiftLevel", next["level"]);
    for (const auto& [type, ids] : call.rule("titanGiftResourceBase").members())
        for (const std::string& id : ids.keys())
            hero.set("titanCoinsSpent",
                     sum(hero["titanCoinsSpent"],
                         resource(type, Json(id).asInt(), next["cost"][type][id].asInt())));
    return {};
}

Json heroTitanGiftDrop(Call& call) {
    requireMechanic(call, "titan_gift");
    Json hero = Hero(call).record;
    const Json refund = Json::object().merge(hero["titanCoinsSpent"]);
    hero.set("titanGiftLevel", 0).remove("titanCoinsSpent");
    grant(call, refund);
    return refund;
}

Json describeArtifact(const Call& call, const Json& id) {
    const Json artifact = id.hasValue() ? findRecord(call.lib()["artifact"]["id"], "id", id) : Json();
    require(artifact.hasValue(), "NotFound", "there is no such artifact");
    return artifact;
}

/// The artifact that a call is about, whose hero must be high enough for its kind.
struct ArtifactSlot {
    explicit ArtifactSlot(const Call& call) {
        requireMechanic(call, "artifact");
        const Hero hero(call);
        const int slot = call.intArg("slotId");
        const Json artifact = describeArtifact(call, hero.description["artifacts"][slot]);
        id = artifact["id"].asInt();
        kind = call.lib()["artifact"]["type"][artifact["type"].asString()];
        state = hero.record["artifacts"][slot];
        require(hero.level() >= kind["minHeroLevel"].asInt(), "NotAvailable", "the hero's level is too low");
    }

    int id;
    Json kind;
    Json state;
};

Json heroArtifactEvolve(Call& call) {
    ArtifactSlot slot(call);
    const Json next = findRecord(slot.kind["evolution"], "star", slot.state["star"].asInt() + 1);
    require(next.hasValue(), "MaxLevel", "the artifact has all its stars");
    charge(call,
           sum(next["costBase"], resource("fragmentArtifact", slot.id, next["costFragmentsAmount"].asInt())));
    slot.state.set("star", next["star"]);
    return {};
}

Json heroArtifactLevelUp(Call& call) {
    ArtifactSlot slot(call);
    const int level = slot.state["level"].asInt() + 1;
    require(slot.state["star"].asBool(), "NotAvailable", "the artifact has not been awakened");
    require(slot.kind["levels"][level].hasValue(), "MaxLevel", "the artifact is at its last level");
    charge(call, slot.kind["levels"][level]["cost"]);
    slot.state.set("level", level);
    return {};
}

Json artifactFragmentBuy(Call& call) {
    requireMechanic(call, "artifact");
    const int id = call.intArg("artifactId");
    const int amount = call.intArg("amount");
    require(amount >= 0, "InvalidArgument", "the amount is negative");
    charge(call, times(describeArtifact(call, id)["fragmentBuyCost"], amount));
    grant(call, resource("fragmentArtifact", id, amount));
    return {};
}

/// Skins open with the hero window's skins tab, from which every skin call comes.
constexpr const char* SKINS = "skin";

Json describeSkin(const Call& call) {
    requireMechanic(call, SKINS);
    const Json skin = call.describe("skin", call.intArg("skinId"));
    require(skin["heroId"].asInt() == call.intArg("heroId"), "InvalidArgument",
            "that is another hero's skin");
    return skin;
}

Json heroSkinUpgrade(Call& call) {
    const Json skin = describeSkin(call);
    Json levels = Hero(call).record.objectAt("skins");
    const Json next = findRecord(skin["statData"]["levels"], "level", levels[skin["id"].asInt()].asInt() + 1);
    require(next.hasValue(), "MaxLevel", "the skin is at its last level");
    charge(call, next["cost"]);
    levels.set(skin["id"].asInt(), next["level"]);
    return {};
}

Json heroSkinChange(Call& call) {
    const Json skin = describeSkin(call);
    Json hero = Hero(call).record;
    require(skin["isDefault"] || hero["skins"][skin["id"].asInt()], "NotAvailable", "the skin is locked");
    hero.set("currentSkin", skin["id"]);
    return {};
}

Json heroSkinBuy(Call& call) {
    requireMechanic(call, SKINS);
    const Json skin = call.describe("skin", call.intArg("skinId"));
    const Json offer = skin["skinShop"];
    require(offer.hasValue(), "NotAvailable", "the skin is not for sale");
    // A skin of a hero not owned waits among the fragments until the hero comes: bought once, it is held.
    require(!call.player["heroes"][skin["heroId"].asInt()]["skins"][skin["id"].asInt()] &&
                !call.player["inventory"]["fragmentSkin"][skin["id"].asInt()],
            "NotAvailable", "the player has the skin already");
    charge(call, offer["cost"]);
    grant(call, offer["reward"]);
    if (Json hero = call.player["heroes"][skin["heroId"].asInt()])
        hero.set("currentSkin", skin["id"]);
    return Json::object({{"reward", offer["reward"]}});
}

void stockArtifacts(Call& call, Profile profile) {
    if (profile == Profile::Veteran)
        for (const Json& artifact : call.lib()["artifact"]["id"].items())
            grant(call,
                  resource("fragmentArtifact", artifact["id"].asInt(), artifact["id"].asInt() % 2 ? 8 : 30));
}

} // namespace

/// What heroes carry: gear, runes, the titans' gift, artifacts and skins.
void registerHeroItems(Registry& registry) {
    registry.profile(stockArtifacts);
    registry.on("heroInsertItem", heroInsertItem);
    registry.on("heroEnchantItem", heroEnchantItem);
    registry.on("heroEnchantRune", heroEnchantRune);
    registry.on("heroEnchantRuneStarmoney", heroEnchantRuneStarmoney);
    registry.on("heroTitanGiftLevelUp", heroTitanGiftLevelUp);
    registry.on("heroTitanGiftDrop", heroTitanGiftDrop);
    registry.on("heroArtifactEvolve", heroArtifactEvolve);
    registry.on("heroArtifactLevelUp", heroArtifactLevelUp);
    registry.on("artifactFragmentBuy", artifactFragmentBuy);
    registry.on("heroSkinUpgrade", heroSkinUpgrade);
    registry.on("heroSkinBuy", heroSkinBuy);
    registry.on("heroSkinChange", heroSkinChange);
}

} // namespace velmora::sandbox
