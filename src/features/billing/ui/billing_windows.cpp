/*
 * Binds string keys to the code that opens each billing window, so that a navigation request needs
 * only the key.
 */
#include "features/billing/ui/billing_windows.h"

#include "features/billing/ui/bank_popup.h"
#include "features/billing/ui/bundle_popups.h"
#include "features/billing/ui/raid_promo_popups.h"
#include "features/billing/ui/subscription_popups.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_base.h"

namespace velmora {

void registerBillingWindows(KeyNavigator& keys) {
    keys.registerExecutor("bank_gems", bankExecutor());
    keys.registerExecutor("subscriptionActivated", SubscriptionActivateRewardPopupMediator::getExecutor());
    // Builds its window directly in the lambda and forwards the request's source; the other keys
    // take a ready executor from the window's own code.
    keys.registerExecutor("GoldRaidTicketPromo", [](const Navigation& request) {
        openPopup<GoldRaidTicketInfoPopup>(request.source);
    });
    keys.registerExecutor("bundle", BundleNavigation::getExecutor());
    keys.registerExecutor("valkyrie_offer_popup", BundleNavigation::getResourceBundleExecutor());
}

} // namespace velmora
