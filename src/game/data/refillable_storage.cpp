/*
 * Reads the refillable counters with their limits and prices, and answers which of them gain from
 * a higher VIP level.
 */
#include "game/data/refillable_storage.h"

#include "game/player/game_model.h"
#include "game/player/player.h"

namespace velmora {

namespace {

// Lets the constructor treat a field that holds something other than an array as if it were
// absent.
Json listOrNothing(const Json& value) {
    return value.isArray() ? value : Json();
}

} // namespace

RefillableDescription::RefillableDescription(const Json& data)
    : ident(data["ident"].asString()),
      refillSeconds(data["refillSeconds"].asNumber()),
      refillAmount(data["refillAmount"].asInt()),
      maxValue(listOrNothing(data["maxValue"]).asInts()),
      maxRefillCount(listOrNothing(data["maxRefillCount"]).asInts()) {
    id = data["id"].asInt();
    for (const Json& cost : listOrNothing(data["refillCost"]).items())
        refillCost.emplace_back(cost);
}

const ResourceListData* RefillableDescription::refillCostByLevel(int level) const {
    const ResourceListData* cost = entryAt(refillCost, level);
    // With three prices, level 5 costs the same as the third; null comes back only when there are
    // no prices at all.
    return cost || refillCost.empty() ? cost : &refillCost.back();
}

void RefillableDescriptionStorage::parseItem(const Json& item) {
    const RefillableDescription& refillable = add(std::make_unique<RefillableDescription>(item));
    // The shortcut is chosen by "constName", not by `ident`, and stays null until such a row is
    // parsed.
    if (item["constName"].asString() == "ALCHEMY")
        ALCHEMY = &refillable;
}

const RefillableDescription* RefillableDescriptionStorage::getByIdent(std::string_view ident) const {
    return findIf([&](const RefillableDescription& refillable) { return refillable.ident == ident; });
}

std::vector<const RefillableDescription*> RefillableDescriptionStorage::getVipUpgradeable() const {
    const bool energyIsLimited = GameModel::player().useEnergyBuyLimit();
    return filter([&](const RefillableDescription& refillable) {
        // Stamina is left out for a player without the energy purchase limit, however many entries
        // its lists have.
        if (refillable.ident == RefillableDescription::STAMINA && !energyIsLimited)
            return false;
        // A single entry serves every level, because lookups past the end repeat the last one;
        // only a second entry can make a difference.
        return refillable.maxValue.size() > 1 || refillable.maxRefillCount.size() > 1;
    });
}

} // namespace velmora
