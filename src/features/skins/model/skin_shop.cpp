#include "features/skins/model/skin_shop.h"

#include "base/translate.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/skins/model/skin_description.h"
#include "game/config/player_settings.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_list.h"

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
    if (!GameModel::player().canSpend(*skin->skinShopCost)) {
        // The price comes from the store, and a device without one sells nothing: the purchase never ends.
        // TODO(billing): buy billingGet(skin) in the store, and go on at the success of that product only,
        // one purchase waiting at a time
        PopupList::instance().message(Translate::translate("UI_SKIN_SHOP_STORE_UNAVAILABLE"));
        return purchase;
    }
    _model->remember(skin->id);
    sendCommand<CommandSkinShopBuy>(skin)->onComplete(this, [this, purchase](RPCCommandBase& command) {
        _model->remember(0);
        purchase->reward.add(ResourceListData(command.body()["reward"]));
        purchase->_completed.setReady();
        _model->skinBought.dispatch(*purchase);
    });
    return purchase;
}

std::optional<SkinShopProduct> SkinShopUtils::billingGet(const SkinDescription&) {
    // TODO(billing): the first product of the catalogue that the price's "skinShopBilling" navigation data
    // names
    return {};
}

Ref<InventoryItem> SkinShopUtils::getBillingRewardCoinItem(const SkinDescription& skin) {
    if (skin.skinShopReward)
        for (const Ref<InventoryItem>& entry : skin.skinShopReward->outputDisplay())
            if (entry->item()->type == InventoryItemType::COIN)
                return entry;
    return nullptr;
}

} // namespace velmora
