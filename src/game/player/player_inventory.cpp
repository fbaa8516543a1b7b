/*
 * Keeps the counters of owned items tied to the right inventory entries. Both inventories report
 * an entry that comes or goes to one handler, which wakes the counters of that description first
 * and the inventory's own listeners second. A counter hears amount changes from its entry and asks
 * for the entry again when woken; dispose() ends both subscriptions.
 */
#include "game/player/player_inventory.h"

#include "base/collections.h"
#include "game/data/item_description.h"
#include "game/player/player.h"

namespace velmora {

PlayerInventory::PlayerInventory() {
    _items.updateSignal().add(this, &PlayerInventory::onPresenceChange);
    _fragments.updateSignal().add(this, &PlayerInventory::onPresenceChange);
}

void PlayerInventory::init(const Json& data) {
    // While this is set, onPresenceChange() drops the reports, so no counter binds to a
    // half-filled inventory. Each group of counters is woken once below.
    _filling = true;
    _items.reset();
    _fragments.reset();
    _items.addRawData(data);
    _fragments.addRawData(data);
    _filling = false;

    for (auto& [key, counters] : _entryReplaced)
        counters.dispatch();
}

void PlayerInventory::onPresenceChange(InventoryItem& entry) {
    if (_filling)
        return;
    if (Signal<>* counters = findValue(_entryReplaced, CounterKey{entry.item(), entry.isFragment()}))
        counters->dispatch();
    signal_update.dispatch(entry.isFragment() ? _fragments : _items, entry);
}

Ref<InventoryItemCountProxy> PlayerInventory::getItemCounterProxy(const InventoryItemDescription* item,
                                                                  bool fragment) {
    return make<InventoryItemCountProxy>(*this, item, fragment);
}

InventoryItemCountProxy::InventoryItemCountProxy(PlayerInventory& inventory,
                                                 const InventoryItemDescription* item, bool fragment)
    : _inventory(&inventory), _item(item), _fragment(fragment) {
    inventory._entryReplaced[{item, fragment}].add(this, &InventoryItemCountProxy::bind);
    bind();
}

void InventoryItemCountProxy::bind() {
    // Read before the entry is exchanged. Replacing an entry of 5 with another of 5 announces
    // nothing; losing it announces 0.
    const int before = amount();
    setInventoryItem((_fragment ? _inventory->_fragments : _inventory->_items).getItem(_item));
    if (amount() != before)
        announce();
}

void InventoryItemCountProxy::setInventoryItem(InventoryItem* entry) {
    if (_entry)
        _entry->signal_update.removeAll(this);
    _entry = entry;
    if (_entry)
        _entry->signal_update.add(this, &InventoryItemCountProxy::announce);
}

void InventoryItemCountProxy::dispose() {
    if (_inventory)
        _inventory->_entryReplaced[{_item, _fragment}].removeAll(this);
    // From here amount() is 0, and a second dispose() skips the unsubscribing.
    _inventory.reset();
    setInventoryItem(nullptr);
    signal_update.clear();
}

InventoryItemValueObject::InventoryItemValueObject(Player& player, Ref<InventoryItem> entry)
    : _entry(std::move(entry)) {
    if (item()->type == InventoryItemType::PSEUDO)
        return;
    // A hero is measured in fragments even when the needed entry is not a fragment itself.
    const bool countsFragments = _entry->isFragment() || item()->type == InventoryItemType::HERO;
    _counter = player.inventory->getItemCounterProxy(item(), countsFragments);
    _counter->signal_update.add(this, [this] { signal_amountUpdate.dispatch(); });
}

void InventoryItemValueObject::dispose() {
    if (_counter)
        _counter->dispose();
}

} // namespace velmora
