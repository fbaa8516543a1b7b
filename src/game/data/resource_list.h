#pragma once

#include "game/data/inventory.h"

#include <string>
#include <vector>

namespace velmora {

/// An amount of resources, such as a cost: three currencies, items and fragments. It is a value.
///
/// In JSON: `{"gold": 1500, "gear": {"12": 1}, "fragmentHero": {"4": 30}}`.
class ResourceListData {
public:
    ResourceListData() = default;
    explicit ResourceListData(const Json& rawData) { ResourceListData::addRawData(rawData); }
    ResourceListData(const ResourceListData&) = default;
    ResourceListData(ResourceListData&&) noexcept = default;
    ResourceListData& operator=(const ResourceListData&) = default;
    ResourceListData& operator=(ResourceListData&&) noexcept = default;
    virtual ~ResourceListData() = default;

    virtual void addRawData(const Json& rawData);
    virtual void add(const ResourceListData& other);
    void addItem(const InventoryItem& entry);
    void addInventoryItem(const InventoryItemDescription* item, int amount);
    void addFragmentItem(const InventoryItemDescription* item, int amount);
    void removeInventoryItem(const InventoryItemDescription* item, int amount);
    void removeFragmentItem(const InventoryItemDescription* item, int amount);

    /// A multiplier of 1 or less changes nothing.
    virtual void multiply(int multiplier);
    /// Adds `source` to `target` so many times.
    static void multiply(const ResourceListData& source, ResourceListData& target, int multiplier);
    /// A scaled copy, rounded up.
    ResourceListData applyMultiplier(double multiplier) const;
    /// One list per entry of the resources' display list.
    std::vector<ResourceListData> split() const;
    /// A copy without the entries of amount 0.
    ResourceListData clone() const;

    /// Items, fragments, then stamina, gold and starmoney. The first two are this list's own entries.
    virtual InventoryItemList getOutputDisplay(bool ignoreHidden) const;
    InventoryItemList outputDisplay() const { return getOutputDisplay(false); }
    Ref<InventoryItem> outputDisplayFirst() const;
    /// True when there is nothing to display.
    bool isEmpty() const { return outputDisplay().empty(); }

    Json serialize() const;
    virtual std::string toString() const;

    int gold = 0;
    int starmoney = 0;
    int stamina = 0;
    Inventory inventoryCollection;
    Inventory fragmentCollection = FragmentInventory();
};

} // namespace velmora
