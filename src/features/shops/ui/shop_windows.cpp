/*
 * Ties window keys and one item description to executors that open the matching popup, so
 * navigation code can reach them without knowing the popup types.
 */
#include "features/shops/ui/shop_windows.h"

#include "features/shops/model/shop_data.h"
#include "features/shops/ui/merchant_windows.h"
#include "features/shops/ui/shop_popup.h"
#include "features/shops/ui/single_shop_popup.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

void registerShopWindows(KeyNavigator& keys) {
    keys.registerExecutor(ShopPopup::WINDOW_NAME, ShopPopup::getExecutor(std::string(ShopType::MERCHANT)));
    keys.registerExecutor(SingleShopPopup::WINDOW_NAME, SingleShopPopup::getExecutor());
    keys.registerExecutor(EquipShopPopup::WINDOW_NAME, EquipShopPopup::getExecutor());
    // The first raid ticket opens the store on its cinema.
    for (const ConsumableDescription* ticket :
         DataStorage::consumable().getItemsByType(ConsumableDescriptionStorage::RAID_TICKET)) {
        // The key here is the item description itself, not a window name. With no ticket in the
        // data nothing is registered.
        keys.registerExecutor(ticket, ShopPopup::getExecutor(std::string(ShopType::CINEMA)));
        break;
    }
}

} // namespace velmora
