/*
 * Forwards each kind of navigation to the helper that handles it. construct fills the helpers'
 * tables and registers the shops that open as single windows, so navigation relies on it having
 * run.
 */
#include "game/ui/navigation/game_navigator.h"

#include "base/strings.h"
#include "features/shops/model/shop_data.h"
#include "features/shops/model/shop_manager.h"
#include "features/shops/model/single_shop_data.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/server/stash.h"
#include "game/ui/game.h"

namespace velmora {

// The helpers receive this navigator while it is still being built. Their constructors may keep
// the reference, but must not use helpers declared after them, nor _player, which is bound last.
GameNavigator::GameNavigator(Player& player)
    : questHelper(*this, player),
      mechanicHelper(*this, player),
      refillableHelper(*this, player),
      shopHelper(*this, player),
      heroObtainTypeHelper(*this, player),
      coinHelper(*this, player),
      _player(player) {}

void GameNavigator::construct() {
    addQuestHelpers();
    addMechanics();
    addRefills();
    addCoins();
    // Shops that the shop window has no tab for open on their own.
    for (const auto& [shop, asset] : {std::pair{"clanWar", "dialog_clan_war_shop.rsx"},
                                      std::pair{"titanSoulShop", "dialog_titan_soul_shop.rsx"}}) {
        // Both shops use the same clip name, each from its own asset file.
        const Ref<SingleShopPopupData> single = make<SingleShopPopupData>(shop);
        single->setAssetData(asset, "dialog_single_shop");
        shopHelper.registerSingleShop(single);
    }
    // This one gets no setAssetData call and so keeps the asset data that SingleShopPopupData
    // starts with.
    shopHelper.registerSingleShop(make<SingleShopPopupData>(std::string(ShopType::ARENA_LEAGUE)));
}

bool GameNavigator::isMechanicEnabled(const MechanicDescription* mechanic) {
    return mechanic && mechanic->enabled;
}

void GameNavigator::navigateToMechanic(const MechanicDescription* mechanic, const Source& source) {
    mechanicHelper.navigate(mechanic, source);
}

Ref<IRefillableNavigatorResult> GameNavigator::navigateToRefillable(const RefillableDescription* refillable,
                                                                    const Source& source) {
    return refillableHelper.navigate(refillable, source);
}

void GameNavigator::navigateToShop(const std::string& shopType, const Source& source,
                                   Ref<ShopSlotValueObject> slot) {
    shopHelper.navigate(shopType, source, std::move(slot));
}

void GameNavigator::navigateToShopFrom(const std::string& shopType, const Source& window) {
    const ShopDescription* shop = core().shop->lib.getShopByType(shopType);
    // An unknown type is logged with id 0 and still passed on to the shop helper. A shop with id 4
    // gives "store:4" and a shopId of 4.
    const int id = shop ? shop->id : 0;
    navigateToShop(shopType, Stash::click(concat("store:", id), window, Json::object({{"shopId", id}})));
}

void GameNavigator::navigateToCoin(const CoinDescription* coin, const Source& source) {
    coinHelper.navigate(coin, source);
}

void GameNavigator::navigateToMission(const MissionDescription* mission, const Source& source) {
    mechanicHelper.mission_by_desc(mission, source);
}

GameNavigator& gameNavigator() {
    // There is no null test here, so call this only after the first login has set the navigator.
    return *Game::instance().navigator;
}

} // namespace velmora
