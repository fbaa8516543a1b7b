/*
 * Presents the gear slots of an owned hero as objects that a window can watch. The proxy takes
 * each slot's item from the hero's present colour and its state from the hero's watcher entry. A
 * promotion rebuilds the whole list, while a change of states updates the existing slot objects.
 * Whoever holds a proxy must dispose it to end its subscriptions.
 */
#include "features/heroes/model/hero_inventory.h"

#include "features/gear/model/gear_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/data/enum_storage.h"
#include "game/player/player.h"

namespace velmora {

HeroInventorySlotValueObject::HeroInventorySlotValueObject(const GearItemDescription* item,
                                                           PlayerHeroEntry& hero, int slot,
                                                           HeroInventorySlotState state)
    : _item(item), _hero(&hero), _slot(slot), _slotState(state) {}

// The exchange yields the former state, so listeners hear of real changes and not of repeated
// ones.
void HeroInventorySlotValueObject::setSlotState(HeroInventorySlotState state) {
    if (std::exchange(_slotState, state) != state)
        signal_updateSlotState.dispatch();
}

std::string HeroInventorySlotValueObject::name() const {
    return _item->name();
}

Texture* HeroInventorySlotValueObject::qualityFrame() const {
    return _item->color ? _item->color->frameAsset() : InventoryItemColor::defaultFrameAsset();
}

int HeroInventorySlotValueObject::enchantValue() const {
    return _hero->getSlotEnchant(_slot);
}

int HeroInventorySlotValueObject::requiredLevel() const {
    return _item->heroLevel;
}

HeroInventoryProxy::HeroInventoryProxy(Player& player, PlayerHeroEntry& hero)
    : _player(player), _hero(&hero), _watch(&player.heroes->watcher->getHeroWatch(hero.hero())) {
    hero.signal_promote.add(this, &HeroInventoryProxy::build);
    _watch->signal_updateInventorySlotActionAvailable.add(this, &HeroInventoryProxy::updateStates);
    build();
}

void HeroInventoryProxy::build() {
    // Right after a promotion the watcher still describes the slots of the former colour.
    PlayerHeroWatcher& watcher = *_player.heroes->watcher;
    // The first build finds an empty list and skips this. Later ones mark the hero stale, so that
    // the look-up below recomputes its slots at once.
    if (!std::exchange(_inventory, {}).empty())
        watcher.invalidate(_hero->hero());
    // This can fire the slot signal and so run updateStates in the middle of the build. The list
    // is already empty by then, so no slot of the former colour receives a state of the new one.
    const PlayerHeroWatcherEntry& watch = watcher.getHeroWatch(_hero->hero());

    for (int slot = 0; _hero->color() && slot < HeroColorData::SLOTS_COUNT; ++slot)
        if (const GearItemDescription* item = _hero->color()->itemList[slot])
            _inventory.push_back(
                make<HeroInventorySlotValueObject>(item, *_hero, slot, watch.inventorySlotState(slot)));
    signal_reset.dispatch();
}

void HeroInventoryProxy::updateStates() {
    // Loops over a copy, since a listener may cause a rebuild that replaces the list during the
    // loop.
    for (const auto& slot : HeroSlotList(_inventory))
        slot->setSlotState(_watch->inventorySlotState(slot->slot()));
    signal_slotStatesUpdate.dispatch();
}

void HeroInventoryProxy::dispose() {
    _hero->signal_promote.removeAll(this);
    _watch->signal_updateInventorySlotActionAvailable.removeAll(this);
    // The list is taken out of the member first, so the proxy no longer shows slots that are being
    // disposed.
    for (const auto& slot : std::exchange(_inventory, {}))
        slot->dispose();
    signal_reset.clear();
    signal_slotStatesUpdate.clear();
}

} // namespace velmora
