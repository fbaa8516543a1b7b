#pragma once

#include "base/object.h"
#include "base/signal.h"
#include "game/data/item_type.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velmora {

class Json;
class RewardData;

/// Counters wrap at 32 bits, as the server's do.
inline int wrappingSum(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

/// So many of one thing.
class InventoryItem : public Object {
public:
    explicit InventoryItem(const InventoryItemDescription* item, int amount = 1)
        : _item(item), _amount(amount) {}

    const InventoryItemDescription* item() const { return _item; }
    int id() const;
    int amount() const { return _amount; }
    void setAmount(int amount);

    virtual bool isFragment() const { return false; }
    virtual std::string name() const;
    virtual std::string descText() const;
    /// What selling one gives.
    virtual const RewardData& sellCost() const;
    virtual std::string toString() const;

    /// The amount has changed.
    Signal<InventoryItem&> signal_update;

private:
    const InventoryItemDescription* _item;
    int _amount;
};

/// So many fragments of one thing.
class InventoryFragmentItem : public InventoryItem {
public:
    using InventoryItem::InventoryItem;

    bool isFragment() const override { return true; }
    std::string name() const override;
    std::string descText() const override;
    const RewardData& sellCost() const override;
    std::string toString() const override;
};

using InventoryItemList = std::vector<Ref<InventoryItem>>;

/// Made on demand, since nobody listens to the thousands of inventories inside costs and rewards.
struct InventorySignals {
    Signal<InventoryItem&> update;
    Signal<InventoryItem&> add;
    Signal<InventoryItem&> updateCount;
};

/// The entries of one kind, at most one per description, in the order of their first addition.
class InventoryCollection {
public:
    /// As the amount of `disposeItem`: whatever the entry holds.
    static constexpr int ALL = -1;

    explicit InventoryCollection(bool fragments = false) : _fragments(fragments) {}

    /// False for a null description.
    bool addItem(const InventoryItemDescription* item, int amount = 1);
    /// False, with nothing changed, when the entry holds less. An entry that reaches 0 is removed.
    bool disposeItem(const InventoryItemDescription* item, int amount = ALL);
    /// Fires none of the collection's signals.
    void setItem(const InventoryItemDescription* item, int amount = 1);
    /// Disposes of the entries one by one or, when `full`, drops them without a signal.
    void clear(bool full = false);

    InventoryItem* getItem(const InventoryItemDescription* item) const;
    InventoryItem* getItemById(int id) const;
    int getItemCount(const InventoryItemDescription* item) const;
    bool hasEnough(const InventoryItemDescription* item, int amount = 1) const;
    /// True when no entry holds more than 0.
    bool isEmpty() const;
    /// The sum of all amounts.
    double getLength() const;
    int getUniqueElementsAmount() const { return static_cast<int>(_entries.size()); }
    /// The live list: copy it before a walk that removes entries.
    const InventoryItemList& getArray() const { return _entries; }

    /// True when anything was added.
    bool addCollection(const InventoryCollection& other);
    void setCollection(const InventoryCollection& other);
    /// An entry that holds less than is asked for stays as it is or, when `full`, is emptied.
    void subtractCollection(const InventoryCollection& other, bool full = false);
    /// Leaves what `available` does not cover.
    void getInsufficientItems(const InventoryCollection& available);
    bool contains(const InventoryCollection& other) const;
    bool isEqual(const InventoryCollection& other) const;
    /// Scales every amount, rounding up.
    void applyMultiplier(double factor);
    std::string toString() const;

    /// An entry has appeared or gone.
    Signal<InventoryItem&>& updateSignal() { return signals().update; }
    /// After every addition.
    Signal<InventoryItem&>& addSignal() { return signals().add; }
    /// The amount of an entry that stays has changed.
    Signal<InventoryItem&>& updateCountSignal() { return signals().updateCount; }

private:
    friend class Inventory;
    using IndexEntry = std::pair<int, InventoryItem*>;

    InventorySignals& signals();
    void notify(Signal<InventoryItem&> InventorySignals::* signal, InventoryItem& entry);
    InventoryItem& createEntry(const InventoryItemDescription* item, int amount);
    std::vector<IndexEntry>::const_iterator indexPosition(int id) const;

    bool _fragments;
    InventoryItemList _entries;
    /// Sorted by id.
    std::vector<IndexEntry> _index;
    std::unique_ptr<InventorySignals> _signals;
    InventorySignals* _ownerSignals = nullptr;
};

/// Items of several kinds with their amounts. A copy has entries of its own and no listeners.
class Inventory {
public:
    Inventory() = default;
    Inventory(const Inventory& other);
    Inventory(Inventory&&) noexcept = default;
    Inventory& operator=(const Inventory& other) { return *this = Inventory(other); }
    Inventory& operator=(Inventory&&) noexcept = default;

    std::span<const InventoryItemType> typeList() const;
    /// The kind of `typeList` that `key` names, or `NONE`.
    InventoryItemType getInventoryItemType(std::string_view key) const;

    /// Null for a kind that this inventory cannot hold.
    InventoryCollection* getCollectionByType(InventoryItemType type);
    const InventoryCollection* getCollectionByType(InventoryItemType type) const;

    /// These ignore a null description and one of a kind that this inventory cannot hold.
    void addItem(const InventoryItemDescription* item, int count);
    void removeItem(const InventoryItemDescription* item, int amount);
    bool hasItem(const InventoryItemDescription* item, int amount = 1) const;
    int getItemCount(const InventoryItemDescription* item) const;
    InventoryItem* getItem(const InventoryItemDescription* item) const;

    /// Adds this side's members of a resource object; unknown ids are skipped.
    void addRawData(const Json& raw);
    Json serialize() const;
    void serializeInto(Json& object) const;

    /// True when anything was added.
    bool add(const Inventory& other);
    void subtract(const Inventory& other);
    bool contains(const Inventory& other) const;
    /// What this inventory asks beyond `available`.
    Inventory getInsufficient(const Inventory& available) const;
    /// A copy without the entries of amount 0.
    Inventory clone() const;
    Inventory applyMultiplier(double factor) const;
    bool isEmpty() const;
    /// All entries, kind by kind.
    InventoryItemList toArray() const;
    /// Drops every entry without a signal.
    void reset();
    std::string toString() const;

    /// An entry has appeared or gone; a change of an amount is not relayed.
    Signal<InventoryItem&>& updateSignal() { return signals().update; }
    Signal<InventoryItem&>& addSignal() { return signals().add; }

protected:
    explicit Inventory(bool fragments) : _fragments(fragments) {}

private:
    struct Slot {
        InventoryItemType type;
        std::unique_ptr<InventoryCollection> collection;
    };

    bool canHold(InventoryItemType type) const;
    InventoryCollection* existing(InventoryItemType type) const;
    std::string_view jsonKey(InventoryItemType type) const;
    void addRewardGroups(const Json& groups);
    InventorySignals& signals();

    bool _fragments = false;
    /// Only the kinds that have been used.
    std::vector<Slot> _collections;
    std::unique_ptr<InventorySignals> _signals;
};

/// An inventory that counts fragments and goes by the "fragment..." keys in JSON.
class FragmentInventory : public Inventory {
public:
    FragmentInventory() : Inventory(true) {}
};

} // namespace velmora
