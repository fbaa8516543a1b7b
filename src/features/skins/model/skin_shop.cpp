#include "features/skins/model/skin_shop.h"

#include "base/strings.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/store.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/skins/model/skin_description.h"
#include "game/config/player_settings.h"
#include "game/core/game_core.h"
#include "game/data/obtain_type.h"
#include "game/player/game_model.h"
#include "game/player/player.h"

namespace velmora {

CommandSkinShopBuy::CommandSkinShopBuy(const SkinDescription* skin)
    : CostCommand(HERO_SKIN_BUY, Json::object({{"skinId", skin->id}})), _skin(skin) {
    _cost = skin->skinShopCost;
}

void CommandSkinShopBuy::clientExecute(Player& player) {
    _reward.emplace(body()["reward"]);
    // Looked up first: a hero that the reward itself brings keeps its own look.
    PlayerHeroEntry* hero = player.heroes->getById(_skin->heroId);
    CostCommand::clientExecute(player);
    if (hero)
        player.heroes->heroChangeSkin(*hero, _skin);
}

int SkinShopModel::getLastSkinId() const {
    return static_cast<int>(GameModel::player().settings->skinShopSavedSkin->getValue());
}

void SkinShopModel::remember(int skinId) {
    _currentSkinId = skinId;
    GameModel::player().settings->skinShopSavedSkin->setValue(skinId);
}

Ref<SkinShopData> SkinShopService::buySkin(const SkinDescription* skin) {
    const Ref<SkinShopData> purchase = make<SkinShopData>(skin);
    _model->remember(skin->id);
    const PlayerBillingDescription* product = SkinShopUtils::billingProduct(*skin);
    if (product && !GameModel::player().canSpend(*skin->skinShopCost)) {
        // The coins of the price come from the store first; a purchase that fails buys nothing.
        const auto entry = make<BillingPopupValueObject>(*product, GameModel::player());
        core().billing->service()->billingBuy(entry)->signal_paymentSuccess.add(
            this, [this, purchase](BillingBuyCommandBase&) { sendBuy(purchase); });
        return purchase;
    }
    sendBuy(purchase);
    return purchase;
}

void SkinShopService::sendBuy(const Ref<SkinShopData>& purchase) {
    sendCommand<CommandSkinShopBuy>(purchase->skin)
        ->onComplete(this, [this, purchase](RPCCommandBase& command) {
            _model->remember(0);
            purchase->reward.add(ResourceListData(command.body()["reward"]));
            purchase->_completed.setReady();
            _model->skinBought.dispatch(*purchase);
        });
}

const PlayerBillingDescription* SkinShopUtils::billingProduct(const SkinDescription& skin) {
    if (!skin.skinShopCost)
        return nullptr;
    const PlayerBillingData& catalogue = *GameModel::player().billingData;
    for (const Ref<InventoryItem>& item : skin.skinShopCost->outputDisplay()) {
        const auto& hint = item->item()->obtainNavigatorData;
        if (!hint || hint->target != "skinShopBilling")
            continue;
        for (int id : hint->data[toText(item->amount())].asInts())
            if (const PlayerBillingDescription* product = catalogue.getById(id))
                return product;
    }
    return nullptr;
}

std::optional<SkinShopProduct> SkinShopUtils::billingGet(const SkinDescription& skin) {
    const PlayerBillingDescription* product = billingProduct(skin);
    if (!product)
        return std::nullopt;
    return SkinShopProduct{product->costString(), product->vipPoints};
}

Ref<InventoryItem> SkinShopUtils::getBillingRewardCoinItem(const SkinDescription& skin) {
    if (skin.skinShopReward)
        for (const Ref<InventoryItem>& entry : skin.skinShopReward->outputDisplay())
            if (entry->item()->type == InventoryItemType::COIN)
                return entry;
    return nullptr;
}

} // namespace velmora
