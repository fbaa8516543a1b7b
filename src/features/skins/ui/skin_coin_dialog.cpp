/*
 * Catches skin coins that the store has sold while no skin purchase is running, and presents them
 * once the start-up dialogs are done. The constructor subscribes to the shop model, the handler
 * remembers the product's billing id, and showDialog() turns that id into the reward to show.
 */
#include "features/skins/ui/skin_coin_dialog.h"

#include "features/billing/model/player_billing_data.h"
#include "features/skins/model/skin_shop.h"
#include "features/skins/ui/skin_unlock_popup.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"

namespace velmora {

StartupDialogController_SkinShopCoin::StartupDialogController_SkinShopCoin(const Json&) {
    core().skinShop->model->skinCoinBought.add(this, &StartupDialogController_SkinShopCoin::onSkinCoinBought);
}

void StartupDialogController_SkinShopCoin::onSkinCoinBought(int billingId) {
    // Coins bought for a purchase of this run complete it; these come from an earlier one.
    const SkinShopModel& shop = *core().skinShop->model;
    // Both ids are needed: a current skin means that a running purchase will use the coins itself,
    // and without a saved skin the popup's button would have nowhere to lead.
    if (shop.getCurrentSkinId() != 0 || shop.getLastSkinId() == 0)
        return;
    _billingId = billingId;
    view().startupDialogs->completed().isReady(this, &StartupDialogController_SkinShopCoin::showDialog);
}

void StartupDialogController_SkinShopCoin::showDialog() {
    view().startupDialogs->completed().isReady(this, &StartupDialogController_SkinShopCoin::showDialog,
                                               false);
    // The product is looked up only now, from the remembered id; if the player's catalogue does
    // not have it, no popup opens.
    if (const PlayerBillingDescription* bought = GameModel::player().billingData->getById(_billingId))
        openPopup<SkinCoinPresentationPopup>({}, bought->reward);
}

} // namespace velmora
