/*
 * Ties the arena windows to the keys that open them; both arenas are keyed by their coins, looked
 * up in DataStorage, so the coin data has to be loaded before this runs.
 */
#include "features/arena/ui/arena_windows.h"

#include "features/arena/ui/arena_popup_mediator.h"
#include "features/arena/ui/arena_victory.h"
#include "features/arena/ui/grand_popup_mediator.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

void registerArenaWindows(KeyNavigator& keys) {
    keys.registerExecutor(DataStorage::coin().getByIdent("arena"), ArenaPopupMediator::getExecutor());
    keys.registerExecutor(ArenaVictoryPopup::WINDOW_NAME, ArenaVictoryPopup::getExecutor());
    keys.registerExecutor(DataStorage::coin().getByIdent("grand_arena"), GrandPopupMediator::getExecutor());
}

} // namespace velmora
