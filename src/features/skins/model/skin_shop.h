#pragma once

#include "game/core/core_manager.h"
#include "game/server/cost_command.h"

namespace velmora {

class PlayerBillingDescription;
class SkinDescription;

/// Buys a skin at its skin-shop price. A hero that the player owns puts it on.
class CommandSkinShopBuy : public CostCommand {
public:
    static constexpr const char* HERO_SKIN_BUY = "heroSkinBuy";

    explicit CommandSkinShopBuy(const SkinDescription* skin);

    void clientExecute(Player& player) override;

private:
    const SkinDescription* _skin;
};

/// One purchase of a skin.
class SkinShopData : public Object {
public:
    explicit SkinShopData(const SkinDescription* bought) : skin(bought) {}

    const SkinDescription* const skin;
    /// What the purchase has brought.
    RewardData reward;

    IExpectant completed() const { return _completed; }

private:
    friend class SkinShopService;

    Expectant _completed;
};

/// Remembers the skin whose purchase has begun and not ended; 0 stands for none.
class SkinShopModel : public Object {
public:
    Signal<SkinShopData&> skinBought;

    /// Outlasts a restart.
    int getLastSkinId() const;
    int getCurrentSkinId() const { return _currentSkinId; }

private:
    friend class SkinShopService;

    void remember(int skinId);

    int _currentSkinId = 0;
};

class SkinShopService : public Object {
public:
    explicit SkinShopService(Ref<SkinShopModel> model) : _model(std::move(model)) {}

    /// The skin must have a skin-shop price. A purchase that fails never completes.
    Ref<SkinShopData> buySkin(const SkinDescription* skin);

private:
    void sendBuy(const Ref<SkinShopData>& purchase);

    Ref<SkinShopModel> _model;
};

/// The store's product that sells the currency of a skin's price.
struct SkinShopProduct {
    /// As the store writes it: "4.99 USD".
    std::string price;
    int vipPoints = 0;
};

namespace SkinShopUtils {

/// The catalogue's product that sells the coins of the skin's price, as the price's obtain hint names it.
const PlayerBillingDescription* billingProduct(const SkinDescription& skin);
std::optional<SkinShopProduct> billingGet(const SkinDescription& skin);
/// The first coins that come with the skin, or null.
Ref<InventoryItem> getBillingRewardCoinItem(const SkinDescription& skin);

} // namespace SkinShopUtils

/// The sale of skins: `core().skinShop`.
class SkinShopManager : public CoreManager {
public:
    const Ref<SkinShopModel> model = make<SkinShopModel>();
    const Ref<SkinShopService> service = make<SkinShopService>(model);
};

} // namespace velmora
