#pragma once

#include "game/data/inventory.h"

#include <map>

namespace velmora {

class InventoryItemCountProxy;
class Player;

/// The most boxes, summons, raid runs or the like that one call takes, each drawn on its own; the server
/// takes no more.
constexpr int MAX_DRAWS_AT_ONCE = 1000;

/// The items and fragments that the player owns.
class PlayerInventory : public Object {
public:
    /// An entry has appeared in one of the two inventories, or gone. To follow an amount, use a counter.
    Signal<const Inventory&, InventoryItem&> signal_update;

    PlayerInventory();

    /// Replaces everything with the result of "inventoryGet". The counters follow; `signal_update` is silent.
    void init(const Json& data);

    Inventory& getItemCollection() { return _items; }
    Inventory& getFragmentCollection() { return _fragments; }
    void addItem(const InventoryItemDescription* item, int amount) { _items.addItem(item, amount); }
    int getItemCount(const InventoryItemDescription* item) const { return _items.getItemCount(item); }
    int getFragmentCount(const InventoryItemDescription* item) const { return _fragments.getItemCount(item); }

    /// A counter that works for as long as its caller keeps it.
    Ref<InventoryItemCountProxy> getItemCounterProxy(const InventoryItemDescription* item,
                                                     bool fragment = false);

private:
    friend class InventoryItemCountProxy;
    using CounterKey = std::pair<const InventoryItemDescription*, bool>;

    void onPresenceChange(InventoryItem& entry);

    Inventory _items;
    FragmentInventory _fragments;
    /// Tells the counters of one description to look for its entry again.
    std::map<CounterKey, Signal<>> _entryReplaced;
    bool _filling = false;
};

/// Follows the owned amount of one description, whether or not the player has any at the moment.
class InventoryItemCountProxy : public Object {
public:
    Signal<InventoryItemCountProxy&> signal_update;

    InventoryItemCountProxy(PlayerInventory& inventory, const InventoryItemDescription* item, bool fragment);

    const InventoryItemDescription* item() const { return _item; }
    bool fragment() const { return _fragment; }
    int amount() const { return _entry ? _entry->amount() : 0; }

    void dispose() override;

private:
    void bind();
    void setInventoryItem(InventoryItem* entry);
    void announce() { signal_update.dispatch(*this); }

    WeakRef<PlayerInventory> _inventory;
    const InventoryItemDescription* _item;
    bool _fragment;
    Ref<InventoryItem> _entry;
};

/// A row of a list of needed items: how many are needed and how many the player has.
class InventoryItemValueObject : public Object {
public:
    Signal<> signal_amountUpdate;

    InventoryItemValueObject(Player& player, Ref<InventoryItem> entry);

    InventoryItem& inventoryItem() const { return *_entry; }
    const InventoryItemDescription* item() const { return _entry->item(); }
    std::string name() const { return _entry->name(); }
    int amount() const { return _entry->amount(); }
    /// 0 for a pseudo-resource, which the inventory does not hold.
    int ownedAmount() const { return _counter ? _counter->amount() : 0; }
    bool owned() const { return amount() <= ownedAmount(); }

    void dispose() override;

private:
    Ref<InventoryItem> _entry;
    Ref<InventoryItemCountProxy> _counter;
};

} // namespace velmora
