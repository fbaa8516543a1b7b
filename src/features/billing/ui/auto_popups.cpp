/*
 * Opens a bundle window or a merchant's welcome popup when the matching model reports an update.
 * `initialize` does the subscribing, so nothing happens before it, and both handlers look at the
 * model's current state, as the signals carry no data.
 */
#include "features/billing/ui/auto_popups.h"

#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundles.h"
#include "features/shops/model/special_shop.h"
#include "features/shops/ui/merchant_windows.h"
#include "game/config/player_shared_object_storage.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/tutorial/flags.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/navigation/game_navigator.h"
#include "platform/platform.h"

namespace velmora {

namespace {

BundlesModel& bundles() {
    return core().billing->bundle().model();
}

} // namespace

AutoPopupMediator::AutoPopupMediator(Player& player) : _player(player) {}

void AutoPopupMediator::initialize() {
    _store = &Platform::instance().stores.open(PlayerSharedObjectStorage::STORE_NAME);
    bundles().update.add(this, &AutoPopupMediator::onBundlesUpdate);
    _player.specialShop->model->signal_update.add(this, &AutoPopupMediator::onMerchantsUpdate);
    // The signals report later changes only, so a bundle that is already active is shown here. The
    // tutorial check guards this first showing alone; the handlers do not repeat it.
    if (Tutorial::flags().mainTutorialCompleted())
        showBundle();
}

// Only a bundle that runs out is worth a window of its own.
void AutoPopupMediator::showBundle() {
    BundleModel* bundle = bundles().getLastActive();
    if (bundle && bundle->desc()->duration != 0)
        gameNavigator().navigateToBundle(bundle, _source, true);
}

void AutoPopupMediator::onBundlesUpdate() {
    if (!bundles().active().empty())
        showBundle();
}

void AutoPopupMediator::onMerchantsUpdate() {
    if (_player.specialShop->model->getAvailableMerchant())
        make<SpecialShopWelcomePopup>()->openDelayed(0);
}

} // namespace velmora
