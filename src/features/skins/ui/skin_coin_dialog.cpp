#include "features/skins/ui/skin_coin_dialog.h"

#include "features/billing/model/billing_library.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/player_billing_data.h"
#include "features/skins/model/skin_description.h"
#include "features/skins/model/skin_shop.h"
#include "features/skins/ui/skin_unlock_popup.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"

#include <algorithm>

namespace velmora {

namespace {

/// Whether the product sells the coins of a skin-shop price.
bool sellsSkinCoins(const PlayerBillingDescription& product) {
    return std::ranges::any_of(DataStorage::skin().getSkins(), [&](const SkinDescription* skin) {
        return SkinShopUtils::billingProduct(*skin) == &product;
    });
}

} // namespace

StartupDialogController_SkinShopCoin::StartupDialogController_SkinShopCoin(const Json&) {
    core().billing->model()->billingSuccess.add(this,
                                                &StartupDialogController_SkinShopCoin::onBillingSuccess);
}

void StartupDialogController_SkinShopCoin::onBillingSuccess(const ProductId* product) {
    const PlayerBillingDescription* bought =
        GameModel::player().billingData->getByProductId(product->alias());
    const SkinShopModel& shop = *core().skinShop->model;
    if (!bought || !sellsSkinCoins(*bought) || shop.getCurrentSkinId() != 0 || shop.getLastSkinId() == 0)
        return;
    _billingId = bought->id;
    view().startupDialogs->completed().isReady(this, &StartupDialogController_SkinShopCoin::showDialog);
}

void StartupDialogController_SkinShopCoin::showDialog() {
    view().startupDialogs->completed().isReady(this, &StartupDialogController_SkinShopCoin::showDialog,
                                               false);
    if (const PlayerBillingDescription* bought = GameModel::player().billingData->getById(_billingId))
        openPopup<SkinCoinPresentationPopup>({}, bought->reward);
}

} // namespace velmora
