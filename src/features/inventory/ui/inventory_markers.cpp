/*
 * Decides when the inventory shows a marker and when that marker goes out. The model keeps a
 * silenced flag for each kind, and the util combines that flag with the items the player holds.
 * The controller flips the flags while it alternates between two states: waiting for the window or
 * a new item, and following the tabs of the open window. The view manager starts the controller,
 * recomputes the button whenever the model, the player or the items signal a change, and then
 * tells its own listeners.
 */
#include "features/inventory/ui/inventory_markers.h"

#include "base/global.h"
#include "features/inventory/ui/inventory_popup.h"
#include "game/data/inventory.h"
#include "game/data/item_storages.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/game_view.h"
#include "game/ui/view_services.h"

#include <algorithm>

namespace velmora {

namespace {

Inventory& items() {
    return GameModel::player().inventory->getItemCollection();
}

} // namespace

InventoryWindowNotifyIconModel::InventoryWindowNotifyIconModel() {
    for (InventoryItemType kind : TYPE_LIST)
        _tabsSilensed.emplace(toString(kind), false);
}

bool InventoryWindowNotifyIconModel::isAwake(std::string_view kind) const {
    auto entry = _tabsSilensed.find(kind);
    return entry != _tabsSilensed.end() && !entry->second;
}

void InventoryWindowNotifyIconModel::silence(const std::string& kind) {
    // The exchange returns the old flag, so listeners hear only a real change. A kind not yet in
    // the map is first inserted as false, so silencing it for the first time also counts as one.
    if (!std::exchange(_tabsSilensed[kind], true))
        signal_update.dispatch();
}

void InventoryWindowNotifyIconModel::wake(std::string_view kind) {
    auto entry = _tabsSilensed.find(kind);
    if (entry != _tabsSilensed.end() && std::exchange(entry->second, false))
        signal_update.dispatch();
}

bool InventoryWindowNotifyIconUtil::itemNotifyProperty(const InventoryItem& item) {
    const auto* consumable = item.item()->as<ConsumableDescription>();
    return consumable && (consumable->rewardType == ConsumableDescriptionStorage::REWARD_TYPE_LOOT_BOX ||
                          consumable->rewardType == ConsumableDescriptionStorage::REWARD_TYPE_STAMINA);
}

bool InventoryWindowNotifyIconUtil::hasItemNotify(const InventoryItem& item) const {
    return _model.isAwake(toString(item.item()->type)) && itemNotifyProperty(item);
}

bool InventoryWindowNotifyIconUtil::hasNotifyByItemType(InventoryItemType type) const {
    const InventoryCollection* collection = items().getCollectionByType(type);
    // An entry whose amount is 0 does not count, and a type without a collection has nothing to
    // mark.
    return collection && std::ranges::any_of(collection->getArray(), [this](const Ref<InventoryItem>& entry) {
               return entry->amount() > 0 && hasItemNotify(*entry);
           });
}

bool InventoryWindowNotifyIconUtil::hasTabNotifyByID(std::string_view id) const {
    return id == toString(InventoryItemType::CONSUMABLE) &&
           hasNotifyByItemType(InventoryItemType::CONSUMABLE);
}

bool InventoryWindowNotifyIconUtil::hasInventoryNotify() const {
    return std::ranges::any_of(TYPE_LIST,
                               [this](InventoryItemType kind) { return hasTabNotifyByID(toString(kind)); });
}

void InventoryWindowNotifyIconController::init() {
    view().available().isReady(this, &InventoryWindowNotifyIconController::wait);
}

void InventoryWindowNotifyIconController::wait() {
    // This is the waiting state, entered at the start and again after each closing. onPopupOpen()
    // removes both handlers, so that entering it again does not register them twice.
    view().dialogManager->popupOpen.add(this, &InventoryWindowNotifyIconController::onPopupOpen);
    items().addSignal().add(this, &InventoryWindowNotifyIconController::onItemAdded);
}

void InventoryWindowNotifyIconController::onItemAdded(InventoryItem& item) {
    if (InventoryWindowNotifyIconUtil::itemNotifyProperty(item))
        _model.wake(toString(item.item()->type));
}

void InventoryWindowNotifyIconController::onPopupOpen(PopupBase& popup) {
    auto* window = as<PlayerInventoryPopup>(&popup);
    if (!window)
        return;
    _window = window;
    _selectedTab.clear();
    // With the item handler gone, a box that arrives while the window is open does not wake its
    // kind.
    view().dialogManager->popupOpen.removeAll(this);
    items().addSignal().removeAll(this);
    view().dialogManager->popupClose.add(this, &InventoryWindowNotifyIconController::onPopupClose);
    window->tabSelectedSignal.add(this, &InventoryWindowNotifyIconController::onTabSelected);
}

void InventoryWindowNotifyIconController::onPopupClose(PopupBase& popup) {
    // The window itself is gone by the time that its closing is told.
    if (_window && &popup != _window.get())
        return;
    // Reached when the followed window closes, or at the next closing of any popup once the weak
    // reference has expired. Closing another popup while the window still lives changes nothing.
    view().dialogManager->popupClose.removeAll(this);
    _window.reset();
    wait();
    // Closing counts as leaving the last tab. The exchange hands over its name and empties the
    // field in one step.
    if (!_selectedTab.empty())
        _model.silence(std::exchange(_selectedTab, {}));
}

void InventoryWindowNotifyIconController::onTabSelected(const std::string& id) {
    // A tab is put out by leaving it, so that its items still show what is new while it is looked at.
    if (!_selectedTab.empty() && !id.empty())
        _model.silence(_selectedTab);
    // Going from gear to coins has just silenced gear; coins is now remembered, to be silenced by
    // the next change or by closing.
    _selectedTab = id;
}

void InventoryWindowNotifyIconViewManager::init() {
    _controller->init();
    // Silencing a tab changes no item, so the item signals below would miss it. This also catches
    // a kind that is woken after update() has already run for the same added item.
    model->signal_update.add(this, &InventoryWindowNotifyIconViewManager::update);
    GameModel::player().signal_update.initSignal.add(this, &InventoryWindowNotifyIconViewManager::update);
    items().updateSignal().add(this, [this](InventoryItem&) { update(); });
    items().addSignal().add(this, [this](InventoryItem&) { update(); });
    // Gives the button its first value without waiting for a signal.
    update();
}

void InventoryWindowNotifyIconViewManager::update() {
    // The button is set before the dispatch, so that listeners already read its new value.
    button.setValue(util.hasInventoryNotify());
    signal_update.dispatch();
}

InventoryWindowNotifyIconViewManager& inventoryMarkers() {
    return global<InventoryWindowNotifyIconViewManager>();
}

} // namespace velmora
