#pragma once

#include "base/scheduler.h"
#include "features/shops/model/shop_service.h"
#include "game/core/core_manager.h"
#include "game/server/account/session_data.h"

namespace velmora {

class PlayerHeroEntry;
class ShopManager;

/// Which shops the player may use, and where an item or a currency is sold.
class ShopUtils : public Object {
public:
    ShopUtils(const ShopLib& lib, Ref<ShopsModel> model) : _lib(lib), _model(std::move(model)) {}

    bool isShopAvailable(std::string_view type) const;
    /// The shops whose open slots sell the item in its form (whole, fragment or skin), in the model's order.
    /// With `canBuyPriority`, those where the player can pay, when there are any.
    std::vector<std::string> getShopsByItem(const InventoryItem& item, bool canBuyPriority = false) const;
    /// Of the shop's open slots that sell the item in its form, the first that the player can pay for, else
    /// the first; null when none sells it.
    Ref<ShopSlotValueObject> getSlotForItem(std::string_view type, const InventoryItem& item) const;
    /// The currencies of the shop's current prices, in display order.
    std::vector<const InventoryItemDescription*> getAllShopCostCurrencies(std::string_view type) const;
    std::vector<std::string> getShopsByCurrency(const InventoryItemDescription* currency) const;

private:
    bool requirementsMet(const ShopDescription& shop) const;

    const ShopLib& _lib;
    Ref<ShopsModel> _model;
};

/// Renews each resettable shop when its assortment expires, with the next one fetched ahead at a random
/// moment before, and fetches a shop when it becomes available.
class ShopController : public Object {
public:
    static constexpr int MIN_DELAY_MS = 16;
    static constexpr int RETRY_MS = 60'000;

    explicit ShopController(ShopManager& manager) : _manager(manager) {}

    void init();
    /// Forgets the timers and what was fetched ahead, and waits anew on the shops' requirements.
    void reset();
    /// Fetches every shop that is available and has had no assortment yet.
    void checkAvailable();
    /// Forgets the goods of each shop that has closed.
    void closeUnavailable();
    /// Re-arms the shop's timers after a change of its model.
    void arm(ShopModel& shop);

private:
    /// Fetches ahead anew when the goods held ahead may be the bought slot's own goods going on.
    void onBought(ShopSlotValueObject& bought);
    void renew(ShopModel& shop, bool retry);
    void renewPast(ShopModel& shop);
    void renewAvailable();
    void awaitRequirements();
    void awaitRequirements(const ShopDescription& shop);

    ShopManager& _manager;
    std::map<std::string, Timer, std::less<>> _refreshTimers;
    std::map<std::string, Timer, std::less<>> _prefetchTimers;
    /// How often each shop has been found past its refresh time since it last had time left.
    std::map<std::string, int, std::less<>> _pastRenewals;
};

/// Fetches an adventure's shop again when the player gets or evolves a hero that the shop sells, since its
/// offer for that hero changes then.
class AdventureShopUpdateController : public Object {
public:
    explicit AdventureShopUpdateController(ShopManager& manager) : _manager(manager) {}

    void init();
    /// Forgets every hero that it follows.
    void reset();

private:
    void follow(ShopModel& shop);
    void onNewHero(PlayerHeroEntry& hero);
    void onEvolve(PlayerHeroEntry& hero);
    void fetchShopOf(int heroId);

    ShopManager& _manager;
    /// The adventure shop that sells each hero; a hero stays until the user changes.
    std::map<int, std::string> _followed;
    /// The followed heroes that the player owns, whose evolution is listened to.
    std::map<int, Ref<PlayerHeroEntry>> _held;
};

/// The slot shops: `core().shop`.
class ShopManager : public CoreManager, public ISessionDataItem {
public:
    ShopManager();

    ShopLib lib;
    const Ref<ShopsModel> model = make<ShopsModel>();
    const Ref<ShopService> service = make<ShopService>(model);
    const Ref<ShopUtils> utils = make<ShopUtils>(lib, model);
    const Ref<ShopController> controller = make<ShopController>(*this);
    const Ref<AdventureShopUpdateController> adventureController = make<AdventureShopUpdateController>(*this);

    void onUser(const UserId& uid) override;

private:
    void construct() override;
    void init(const Json& libData) override;
};

} // namespace velmora
