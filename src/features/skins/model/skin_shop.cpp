/*
 * Runs skin purchases paid in coins that may first have to be bought from the store. A buy saves
 * the skin's id, then either sends the command at once or starts a billing purchase and sends it
 * after the success signal. The purchase object returned to the caller is shared by those steps
 * and carries the sending state, the reward and the completion. A completed command clears the
 * saved id and announces the skin.
 */
#include "features/skins/model/skin_shop.h"

#include "base/strings.h"
#include "base/translate.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/billing_library.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/store.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/skins/model/skin_description.h"
#include "game/config/player_settings.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/obtain_type.h"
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

// The id is kept both in the model and in the player's settings; 0 is what removeCommand leaves in
// both.
void SkinShopModel::saveCommand(const SkinDescription& skin) {
    _currentSkinId = skin.id;
    GameModel::player().settings->skinShopSavedSkin->setValue(skin.id);
}

void SkinShopModel::removeCommand() {
    _currentSkinId = 0;
    GameModel::player().settings->skinShopSavedSkin->setValue(0);
}

namespace {

/// Calls `visit(item, billingIds)` for each coin of the skin's price that the store sells.
template <class Visit>
void forEachStoreCoin(const SkinDescription& skin, Visit&& visit) {
    if (!skin.skinShopCost)
        return;
    for (const Ref<InventoryItem>& item : skin.skinShopCost->outputDisplay()) {
        const auto& hint = item->item()->obtainNavigatorData;
        // The hint lists product ids by coin amount: a price of 50 coins reads the entry under
        // "50".
        if (hint && hint->target == SkinShopManager::BILLING_OBTAIN_TARGET)
            visit(*item, hint->data[toText(item->amount())].asInts());
    }
}

} // namespace

// Walks the skins once, so DataStorage must be filled before this; later successes are matched
// against the ids gathered here.
void SkinShopController::init() {
    for (const SkinDescription* skin : DataStorage::skin().getSkins())
        forEachStoreCoin(*skin, [this](const InventoryItem&, const std::vector<int>& ids) {
            _coinBillingIds.insert(ids.begin(), ids.end());
        });
    core().billing->model()->billingSuccess.add(this, &SkinShopController::onBillingSuccess);
}

void SkinShopController::onBillingSuccess(const ProductId* product) {
    const PlayerBillingDescription* bought =
        GameModel::player().billingData->getByProductId(product->alias());
    // Fires for these products whether or not a skin purchase is waiting.
    if (bought && _coinBillingIds.contains(bought->id))
        _model->skinCoinBought.dispatch(bought->id);
}

Ref<SkinShopData> SkinShopService::buySkin(const SkinDescription* skin) {
    const Ref<SkinShopData> purchase = make<SkinShopData>(skin);
    // Saved before the branches, so the skin stays remembered when the coins are not bought or the
    // buy is refused.
    _model->saveCommand(*skin);
    const PlayerBillingDescription* product = SkinShopUtils::billingGet(*skin);
    // Enough coins skip the store even when a product exists. The price is set here, because
    // billingGet finds nothing without one.
    if (product && !GameModel::player().canSpend(*skin->skinShopCost)) {
        awaitCoins(purchase, *product);
        return purchase;
    }
    // Without a product the price check refuses and shows where the coins come from.
    sendBuy(purchase);
    return purchase;
}

void SkinShopService::awaitCoins(const Ref<SkinShopData>& purchase, const PlayerBillingDescription& product) {
    // The purchase is neither sent nor kept waiting here, and the saved skin id stays.
    if (!core().billing->model()->billingsAvailable()) {
        PopupList::instance().message(
            Translate::translate("LIB_NOTIFICATION_UI_DIALOG_BILLING_NOGOOGLEACCOUNT_DESC"));
        return;
    }
    // One wait at a time. A cancel keeps it, so that buying these coins later in this run still ends here.
    if (!_waitingFor)
        core().billing->model()->billingSuccess.add(this, &SkinShopService::onBillingSuccess);
    // A later buy replaces the awaited purchase and product, while the one subscription stays.
    _waiting = purchase;
    _waitingFor = ProductId::valueOf(product.productId);
    core().billing->service()->billingBuy(make<BillingPopupValueObject>(product, GameModel::player()));
}

void SkinShopService::onBillingSuccess(const ProductId* product) {
    if (product != _waitingFor)
        return;
    // The subscription and the awaited product are cleared together, because awaitCoins subscribes
    // again when no product is awaited.
    core().billing->model()->billingSuccess.removeAll(this);
    _waitingFor = nullptr;
    const Ref<SkinShopData> purchase = std::move(_waiting);
    const PlayerBillingDescription* bought =
        GameModel::player().billingData->getByProductId(product->alias());
    const ResourceListData& cost = *purchase->skin->skinShopCost;
    // The skin may have been unlocked another way meanwhile, and then the coins stay the player's.
    const PlayerHeroEntry* hero = GameModel::player().heroes->getById(purchase->skin->heroId);
    // Level 0 means the skin is not owned, so a higher level ends the purchase without spending.
    if (hero && hero->skinData().getSkinLevelByID(purchase->skin->id) > 0)
        return _model->removeCommand();
    // The wait is already over here, so coins that still fall short leave the purchase unsent.
    if (!bought || !GameModel::player().canSpend(cost))
        return;
    // What the store brought, less the coins that the skin takes.
    purchase->reward.add(bought->reward);
    // A pack of 500 coins bought for a skin costing 450 leaves 50 in the reward.
    purchase->reward.inventoryCollection.subtract(cost.inventoryCollection);
    purchase->reward.fragmentCollection.subtract(cost.fragmentCollection);
    sendBuy(purchase);
}

void SkinShopService::sendBuy(const Ref<SkinShopData>& purchase) {
    const Ref<CommandSkinShopBuy> command = sendCommand<CommandSkinShopBuy>(purchase->skin);
    // A buy that its price check keeps back is refused at once, and never sent.
    purchase->_sending = !command->isAnswered();
    command->onRefused(this, [purchase] { purchase->_sending = false; });
    command->onComplete(this, [this, purchase](RPCCommandBase& command) {
        purchase->_sending = false;
        // Cleared before the signal, so listeners find no saved skin.
        _model->removeCommand();
        purchase->reward.add(ResourceListData(command.body()["reward"]));
        purchase->_completed.setReady();
        _model->skinBought.dispatch(*purchase);
    });
}

const PlayerBillingDescription* SkinShopUtils::billingGet(const SkinDescription& skin) {
    const PlayerBillingData& catalogue = *GameModel::player().billingData;
    const PlayerBillingDescription* found = nullptr;
    forEachStoreCoin(skin, [&](const InventoryItem&, const std::vector<int>& ids) {
        // The first id that the catalogue knows wins: with ids 7 and 9 and just 9 listed, 9 is
        // returned. Once one is found, later coins are skipped.
        for (auto id = ids.begin(); !found && id != ids.end(); ++id)
            found = catalogue.getById(*id);
    });
    return found;
}

std::optional<SkinShopProduct> SkinShopUtils::productOffer(const SkinDescription& skin) {
    const PlayerBillingDescription* product = billingGet(skin);
    if (!product)
        return std::nullopt;
    const Ref<InventoryItem> vip = getBillingRewardVIPPointsItem(skin);
    // A VIP item in the product's reward takes precedence: an amount of 20 there is used instead
    // of the product's own vipPoints.
    return SkinShopProduct{product->costString(), vip ? vip->amount() : product->vipPoints};
}

namespace {

Ref<InventoryItem> firstOfType(const RewardData& reward, InventoryItemType type) {
    for (const Ref<InventoryItem>& entry : reward.outputDisplay())
        if (entry->item()->type == type)
            return entry;
    return nullptr;
}

} // namespace

// Reads the skin's own shop reward, not the store product's as the VIP lookup does.
Ref<InventoryItem> SkinShopUtils::getBillingRewardCoinItem(const SkinDescription& skin) {
    return skin.skinShopReward ? firstOfType(*skin.skinShopReward, InventoryItemType::COIN) : nullptr;
}

Ref<InventoryItem> SkinShopUtils::getBillingRewardVIPPointsItem(const SkinDescription& skin) {
    const PlayerBillingDescription* product = billingGet(skin);
    return product ? firstOfType(product->reward, InventoryItemType::PSEUDO) : nullptr;
}

} // namespace velmora
