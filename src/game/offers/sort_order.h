#pragma once

#include "base/json.h"
#include "game/data/inventory.h"

#include <string>
#include <vector>

namespace velmora {

class RewardData;

/// Orders a reward's items by the list of keys that an offer's client data gives: a kind ("coin"), a key of
/// its kind ("starmoney", a consumable's reward type, a coin's ident, "fragmentHero"), or either followed by
/// an item's id. What the list names nowhere comes first.
class InventoryItemSortOrder {
public:
    explicit InventoryItemSortOrder(const Json& rawOrder) : _order(rawOrder.asStrings()) {}

    /// The reward's display list, sorted.
    InventoryItemList sortReward(const RewardData& reward) const;
    /// The weight of a minus that of b: the lower weight first.
    int sort(const InventoryItem& a, const InventoryItem& b) const { return weight(a) - weight(b); }
    /// A sorted copy; the given list stays as it is.
    InventoryItemList sortFastWithCopy(const InventoryItemList& items) const;

    /// The position in the list that decides the item's place; -1 for an item that it names nowhere.
    int weight(const InventoryItem& item) const;

private:
    int position(const std::string& key) const;

    std::vector<std::string> _order;
};

} // namespace velmora
