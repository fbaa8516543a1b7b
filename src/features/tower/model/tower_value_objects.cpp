/*
 * Answers what the chest and buff windows ask by reading the player, the floor, the entries and
 * the static data anew at each call, so a changed entry shows at the next read. A missing floor or
 * buff description gives no price, empty text or zero.
 */
#include "features/tower/model/tower_value_objects.h"

#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"

namespace velmora {

TowerChestValueObject::TowerChestValueObject(const Player& player, PlayerTowerChestEntry& entry,
                                             PlayerTowerChestFloor& floor)
    : _player(player), _entry(&entry), _floor(&floor) {}

int TowerChestValueObject::vipLevel() const {
    return DataStorage::rule().vipRule->tower3rdChest;
}

bool TowerChestValueObject::vipLocked() const {
    const VIPLevel* vip = _player.vipLevel();
    // Only the third chest is locked, when exactly two are open. A player without a VIP level
    // counts as 0, so a needed level of 5 locks it for them and level 5 itself does not.
    return _floor->chestsOpened() == 2 && (vip ? vip->level : 0) < vipLevel();
}

std::optional<ResourceListData> TowerChestValueObject::cost() const {
    const TowerFloorDescription* floor = _floor->description();
    // The count of opened chests selects the price: 0 before the first opening, 2 before the
    // third.
    const ResourceListData* price = floor ? floor->getChestCost(_floor->chestsOpened()) : nullptr;
    return price ? std::optional(*price) : std::nullopt;
}

Ref<InventoryItem> TowerChestValueObject::costItem() const {
    const std::optional<ResourceListData> price = cost();
    return price ? price->outputDisplayFirst() : nullptr;
}

void TowerChestValueObject::select() {
    if (!opened())
        signal_selected.dispatch(*this);
}

std::string TowerBuffValueObject::name() const {
    return libDesc() ? libDesc()->name() : std::string();
}

std::string TowerBuffValueObject::desc() const {
    return libDesc() ? libDesc()->descText() : std::string();
}

std::string TowerBuffValueObject::message() const {
    return libDesc() ? libDesc()->message() : std::string();
}

Ref<InventoryItem> TowerBuffValueObject::cost() const {
    return libDesc() ? libDesc()->cost.outputDisplayFirst() : nullptr;
}

int TowerBuffValueObject::skullCost() const {
    const CoinDescription* skull = DataStorage::coin().getById(towerRule().buffCoinId);
    return libDesc() && skull ? libDesc()->cost.inventoryCollection.getItemCount(skull) : 0;
}

} // namespace velmora
