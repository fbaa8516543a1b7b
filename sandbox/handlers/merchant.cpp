#include "sandbox/campaign.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/requirements.h"
#include "sandbox/units.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace velmora::sandbox {
namespace {

Json merchantRule(const Call& call) {
    return call.rule("personalMerchant");
}

/// As the client rounds it: ceil(amount × m) in doubles, with m 0 while the team-level discount is off.
double priceMultiplier(const Call& call) {
    const Json discount = merchantRule(call)["teamLevelDiscount"];
    if (!meets(call, discount["requirements"]))
        return 0;
    return (100 - discount["percent"].asInt()) / 100.0;
}

Json scaled(const Json& cost, double multiplier) {
    Json result = Json::object();
    for (const auto& [key, value] : cost.members())
        result.set(key, value.isObject() ? scaled(value, multiplier)
                                         : Json(std::ceil(value.asNumber() * multiplier)));
    return result;
}

struct OfferSlot {
    int slot;
    int gear;
    Json cost;
    int discount;
};

/// What the merchant sells the hero: each slot that is not full. Empty when some slot cannot be sold.
std::vector<OfferSlot> offerFor(const Call& call, const Json& hero) {
    const Json colour = call.describe("hero", hero["id"].asInt())["color"][hero["color"].asInt()];
    const double multiplier = priceMultiplier(call);
    const int shownDiscount = merchantRule(call)["teamLevelDiscount"]["discount"].asInt();
    std::vector<OfferSlot> offer;
    for (int slot = 0; slot < GEAR_SLOTS; ++slot) {
        if (hero["slots"][slot].hasValue())
            continue;
        const int gear = colour["items"][slot].asInt();
        const Json item = call.lib()["personalMerchant"][gear];
        if (!item.hasValue() || item["type"] != "gear" ||
            describeItem(call, "gear", gear)["heroLevel"].asInt() > hero["level"].asInt())
            return {};
        if (multiplier > 0)
            offer.push_back({slot, gear, scaled(item["cost"], multiplier), shownDiscount});
        else
            offer.push_back({slot, gear, item["cost"].clone(), item["discount"].asInt()});
    }
    return offer;
}

/// A hero below its last colour goes to the next, with empty slots, when the items fill every slot that its
/// own gear leaves empty, as the client's window shows. Otherwise each item goes into its slot if that is
/// still empty: a visit is made for the hero as it was then, and the player may have promoted or equipped it
/// since.
void promoteOrEquip(const Call& call, Json hero, const std::vector<int>& slots) {
    const auto filled = [&](int slot) {
        return hero["slots"][slot].hasValue() || std::ranges::find(slots, slot) != slots.end();
    };
    const int colour = hero["color"].asInt() + 1;
    if (call.describe("hero", hero["id"].asInt())["color"][colour].hasValue() &&
        std::ranges::all_of(std::views::iota(0, GEAR_SLOTS), filled)) {
        hero.set("color", colour).set("slots", Json::object());
        openSkills(call, hero);
        return;
    }
    for (int slot : slots)
        if (!hero["slots"][slot].hasValue())
            hero.objectAt("slots").set(slot, 0);
}

Json personalMerchantEquipHero(Call& call) {
    requireMechanic(call, "personalMerchant");
    const Json rule = merchantRule(call);
    require(rule["type"] == "permanent" && meets(call, rule["requirements"]), "NotAvailable",
            "the merchant does not equip heroes now");
    const Json hero = ownedHero(call, call.intArg("heroId"));
    const std::vector<OfferSlot> offer = offerFor(call, hero);
    require(!offer.empty(), "NotAvailable", "the merchant has nothing for this hero");
    Json total = Json::object();
    std::vector<int> slots;
    for (const OfferSlot& entry : offer) {
        total = sum(total, entry.cost);
        slots.push_back(entry.slot);
    }
    charge(call, total);
    promoteOrEquip(call, hero, slots);
    return Json::object();
}

bool running(const Call& call, const Json& visit) {
    if (visit["availableUntil"].asInt64() <= call.now)
        return false;
    for (const Json& slot : visit["slots"].items())
        if (slot["count"].asInt() > slot["bought"].asInt())
            return true;
    return false;
}

/// The visits that can still be bought; the others are forgotten.
std::vector<Json> runningVisits(Call& call) {
    std::vector<Json> visits;
    for (const Json& visit : call.player["personalMerchant"].items())
        if (running(call, visit))
            visits.push_back(visit);
    call.player.set("personalMerchant", Json(visits));
    return visits;
}

Json personalMerchantGetAll(Call& call) {
    return Json(runningVisits(call)).clone();
}

/// The visit that the client offers: the one that ends first of those whose hero the player has. The item of
/// a slot that the player has filled since the visit came goes to the inventory, and the answer names it.
Json personalMerchantBuy(Call& call) {
    Json chosen;
    for (const Json& visit : runningVisits(call))
        if (call.player["heroes"][visit["heroId"].asInt()].hasValue() &&
            (!chosen.hasValue() || visit["availableUntil"].asInt64() < chosen["availableUntil"].asInt64()))
            chosen = visit;
    require(chosen.hasValue(), "NotAvailable", "no merchant is visiting");
    const Json hero = ownedHero(call, chosen["heroId"].asInt());
    Json total = Json::object();
    Json spare = Json::object();
    std::vector<int> slots;
    for (Json slot : chosen["slots"].items()) {
        if (slot["count"].asInt() <= slot["bought"].asInt())
            continue;
        total = sum(total, slot["cost"]);
        if (hero["slots"][slot["heroSlotId"].asInt()].hasValue())
            spare = sum(spare, slot["reward"]);
        else
            slots.push_back(slot["heroSlotId"].asInt());
        slot.set("bought", slot["count"]);
    }
    charge(call, total);
    promoteOrEquip(call, hero, slots);
    grant(call, spare);
    chosen.set("availableUntil", 0);
    runningVisits(call);
    return spare;
}

/// A won mission may bring a visit for a hero whose missing gear the merchant sells, up to the daily limit,
/// to a player of the rule's VIP level.
void visitAfterWin(Call& call) {
    const Json rule = merchantRule(call);
    if (!missionEndWon(call) || rule["type"] != "temporary")
        return;
    const int visitsToday = call.player["personalMerchantToday"].asInt();
    if (!mechanicOpen(call, "personalMerchant") || visitsToday >= rule["dailyLimit"].asInt() ||
        vipLevel(call) < rule["minVipLevel"].asInt() ||
        call.random(0, 999) >= rule["minChance"].asNumber() * 1000)
        return;
    for (const Json& hero : call.player["heroes"].items()) {
        const std::vector<OfferSlot> offer = offerFor(call, hero);
        if (offer.empty())
            continue;
        Json slots = Json::array();
        for (const OfferSlot& entry : offer)
            slots.push(Json::object({{"id", entry.slot},
                                     {"slotId", entry.slot},
                                     {"heroSlotId", entry.slot},
                                     {"bought", 0},
                                     {"count", 1},
                                     {"discount", entry.discount},
                                     {"cost", entry.cost},
                                     {"reward", resource("gear", entry.gear, 1)}}));
        const Json visit = Json::object({{"id", call.nextId("merchantVisit")},
                                         {"heroId", hero["id"]},
                                         {"availableUntil", call.now + rule["lifetime"].asInt64()},
                                         {"slots", slots}});
        call.player.arrayAt("personalMerchant").push(visit);
        call.player.set("personalMerchantToday", visitsToday + 1);
        call.extras().set("personalMerchant", Json::array({visit.clone()}));
        return;
    }
}

} // namespace

void registerMerchant(Registry& registry) {
    registry.on("personalMerchantGetAll", personalMerchantGetAll);
    registry.on("personalMerchantBuy", personalMerchantBuy);
    registry.on("personalMerchantEquipHero", personalMerchantEquipHero);
    registry.afterCall(visitAfterWin);
    registry.onNewDay([](Call& call) { call.player.set("personalMerchantToday", 0); });
}

} // namespace velmora::sandbox
