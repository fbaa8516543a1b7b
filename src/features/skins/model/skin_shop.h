#pragma once

#include "game/core/core_manager.h"
#include "game/server/cost_command.h"

#include <set>

namespace velmora {

class PlayerBillingDescription;
class ProductId;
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
    /// Its buy has gone to the server and has no answer yet.
    bool isSending() const { return _sending; }

private:
    friend class SkinShopService;

    Expectant _completed;
    bool _sending = false;
};

/// Remembers the skin whose purchase has begun and not ended; 0 stands for none.
class SkinShopModel : public Object {
public:
    Signal<SkinShopData&> skinBought;
    /// The store has sold skin coins; the billing id of the product.
    Signal<int> skinCoinBought;

    /// Outlasts a restart.
    int getLastSkinId() const;
    int getCurrentSkinId() const { return _currentSkinId; }

private:
    friend class SkinShopService;

    void saveCommand(const SkinDescription& skin);
    void removeCommand();

    int _currentSkinId = 0;
};

/// Tells the model when a store purchase has sold the coins of a skin-shop price.
class SkinShopController : public Object {
public:
    explicit SkinShopController(Ref<SkinShopModel> model) : _model(std::move(model)) {}

    /// Run once the static data is in.
    void init();

private:
    void onBillingSuccess(const ProductId* product);

    Ref<SkinShopModel> _model;
    std::set<int> _coinBillingIds;
};

class SkinShopService : public Object {
public:
    explicit SkinShopService(Ref<SkinShopModel> model) : _model(std::move(model)) {}

    /// The skin must have a skin-shop price. Without the coins, they are bought in the store first; a
    /// purchase that fails never completes. A new purchase replaces one that still waits for the store.
    Ref<SkinShopData> buySkin(const SkinDescription* skin);

private:
    void awaitCoins(const Ref<SkinShopData>& purchase, const PlayerBillingDescription& product);
    void onBillingSuccess(const ProductId* product);
    void sendBuy(const Ref<SkinShopData>& purchase);

    Ref<SkinShopModel> _model;
    /// The purchase that waits for the store to sell its coins, and the product that sells them.
    Ref<SkinShopData> _waiting;
    const ProductId* _waitingFor = nullptr;
};

/// The store's product that sells the currency of a skin's price.
struct SkinShopProduct {
    /// As the store writes it: "4,99 USD".
    std::string price;
    int vipPoints = 0;
};

namespace SkinShopUtils {

/// The catalogue's product that sells the coins of the skin's price, as the price's obtain hint names it.
const PlayerBillingDescription* billingGet(const SkinDescription& skin);
/// The product as the unlock window offers it.
std::optional<SkinShopProduct> productOffer(const SkinDescription& skin);
/// The first coins that come with the skin, or null.
Ref<InventoryItem> getBillingRewardCoinItem(const SkinDescription& skin);
/// The VIP points of the product that sells the skin's coins, or null.
Ref<InventoryItem> getBillingRewardVIPPointsItem(const SkinDescription& skin);

} // namespace SkinShopUtils

/// The sale of skins: `core().skinShop`.
class SkinShopManager : public CoreManager {
public:
    /// The obtain hint's target on a coin that the store sells for skins.
    static constexpr const char* BILLING_OBTAIN_TARGET = "skinShopBilling";

    const Ref<SkinShopModel> model = make<SkinShopModel>();
    const Ref<SkinShopService> service = make<SkinShopService>(model);
    const Ref<SkinShopController> controller = make<SkinShopController>(model);

private:
    void init(const Json&) override { controller->init(); }
};

} // namespace velmora
