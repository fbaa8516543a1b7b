/*
 * Binds the offer windows' names to their executors, so that the navigator can open each by key.
 */
#include "features/offers/ui/offer_windows.h"

#include "features/offers/ui/loot_box_shop_popups.h"
#include "features/offers/ui/multi_offer_popup.h"
#include "features/offers/ui/summer_sale_popup.h"
#include "features/offers/ui/triple_skin_bundle_popup.h"
#include "features/offers/ui/welcome_back_popups.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

// Each name is registered with an executor from its own namespace, so the key and the window it
// opens stay paired. The welcome back namespace appears twice, as it has two names with separate
// executors.
void registerOfferWindows(KeyNavigator& keys) {
    keys.registerExecutor(TripleSkinBundleWindows::WINDOW_NAME, TripleSkinBundleWindows::getExecutor());
    keys.registerExecutor(WelcomeBackWindows::WINDOW_NAME, WelcomeBackWindows::getExecutor());
    keys.registerExecutor(WelcomeBackWindows::BONUSES_WINDOW_NAME, WelcomeBackWindows::getBonusesExecutor());
    keys.registerExecutor(LootBoxShopWindows::WINDOW_NAME, LootBoxShopWindows::getExecutor());
    keys.registerExecutor(SimultaneousMultiOfferWindows::WINDOW_NAME,
                          SimultaneousMultiOfferWindows::getExecutor());
    keys.registerExecutor(SummerSaleWindows::WINDOW_NAME, SummerSaleWindows::getExecutor());
}

} // namespace velmora
