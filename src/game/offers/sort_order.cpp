/*
 * Gives each item a weight, its index in the offer's list of keys, and sorts by that weight. Both
 * sorts are stable, so items of equal weight keep the order in which they came. One sort works the
 * weights out again in its comparisons, the other once per item.
 */
#include "game/offers/sort_order.h"

#include "base/strings.h"
#include "game/data/data_storage.h"
#include "game/data/item_description.h"
#include "game/data/item_storages.h"
#include "game/data/reward.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace velmora {

namespace {

/// The key of an item's kind that a sort order may name; empty for none.
std::string keyOf(const InventoryItemDescription& item) {
    const std::string typeName(toString(item.type));
    switch (item.type) {
    case InventoryItemType::PSEUDO: {
        const PseudoResourceStorage& pseudo = DataStorage::pseudo();
        const std::pair<const PseudoResourceDescription*, const char*> keys[] = {
            {pseudo.STARMONEY, "starmoney"},
            {pseudo.COIN, "gold"},
            {pseudo.XP, "teamExp"},
            {pseudo.STAMINA, "stamina"},
            {pseudo.VIP, "vipPoints"},
            {pseudo.CLAN_ACTIVITY, "clanActivity"},
            {pseudo.DUNGEON_ACTIVITY, "dungeonActivity"},
        };
        // Matched by address, so the item must be the storage's own description object. A pseudo
        // resource outside the table gets no key and can still be placed by its type name.
        for (const auto& [resource, key] : keys)
            if (resource == &item)
                return key;
        return {};
    }
    case InventoryItemType::CONSUMABLE: return static_cast<const ConsumableDescription&>(item).rewardType;
    case InventoryItemType::COIN: return static_cast<const CoinDescription&>(item).ident;
    case InventoryItemType::GEAR:
    case InventoryItemType::SCROLL:
    case InventoryItemType::HERO:
    case InventoryItemType::TITAN:
    case InventoryItemType::SKIN: {
        // The prefix "fragment" has 8 characters, so index 8 is the first letter of the type name:
        // "hero" gives "fragmentHero".
        std::string key = concat("fragment", typeName);
        key[8] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[8])));
        return key;
    }
    default: return {};
    }
}

} // namespace

// With a key listed twice, the first place counts.
int InventoryItemSortOrder::position(const std::string& key) const {
    const auto found = std::ranges::find(_order, key);
    return found == _order.end() ? -1 : static_cast<int>(found - _order.begin());
}

int InventoryItemSortOrder::weight(const InventoryItem& item) const {
    const InventoryItemDescription& desc = *item.item();
    const std::string typeName(toString(desc.type));
    const std::string key = keyOf(desc);
    // Names are tried from the narrowest to the widest, whatever their order in the list. With
    // "hero", "fragmentHero", "hero5" as the list, hero 5 misses "fragmentHero5", finds "hero5"
    // and weighs 2, though "hero" stands at 0.
    int withId = position(concat(key, desc.id));
    if (withId < 0)
        withId = position(concat(typeName, desc.id));
    if (withId >= 0)
        return withId;
    if (const int byKey = key.empty() ? -1 : position(key); byKey >= 0)
        return byKey;
    return position(typeName);
}

InventoryItemList InventoryItemSortOrder::sortReward(const RewardData& reward) const {
    InventoryItemList items = reward.outputDisplay();
    std::ranges::stable_sort(
        items, [this](const Ref<InventoryItem>& a, const Ref<InventoryItem>& b) { return sort(*a, *b) < 0; });
    return items;
}

InventoryItemList InventoryItemSortOrder::sortFastWithCopy(const InventoryItemList& items) const {
    std::vector<int> weights;
    for (const Ref<InventoryItem>& item : items)
        weights.push_back(weight(*item));
    // Indices are sorted instead of items, so that each weight still belongs to its item while
    // things move. Weights 2, -1, 0 give the positions 1, 2, 0.
    std::vector<size_t> positions(items.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::ranges::stable_sort(positions, {}, [&weights](size_t index) { return weights[index]; });
    InventoryItemList sorted;
    for (size_t index : positions)
        sorted.push_back(items[index]);
    return sorted;
}

} // namespace velmora
