#pragma once

#include "base/expectant.h"
#include "game/data/reward.h"
#include "game/server/command.h"

#include <map>
#include <optional>

namespace velmora {

class MobilePlatformProductBilling;

/// The texts of a product that the server may give, as translation keys.
struct PlayerBillingLocaleData {
    std::optional<std::string> saleValue;
    std::optional<std::string> saleDescription;
    std::optional<std::string> rewardComment;
    std::optional<std::string> bonusRewardComment;
    std::optional<std::string> orderDuration;
};

/// One product that the server sells this player, with the store's price once it is in.
class PlayerBillingDescription : public Object {
public:
    static constexpr std::string_view TYPE_SERVERTRANSFER = "serverTransfer";
    static constexpr std::string_view TYPE_SKIN = "skin";

    /// Throws for a record without a product id or a reward.
    explicit PlayerBillingDescription(const Json& record);

    void applyLocale();
    /// The store's record of the product; its price and currency apply once it is filled.
    void setProductData(Ref<MobilePlatformProductBilling> record);

    int id = 0;
    std::string productId;
    std::string type;
    bool isTransfer = false;
    bool isSubscription = false;
    int vipPoints = 0;
    RewardData reward;
    /// The items of a reward given as a list of records, in their order; absent for one record.
    std::optional<InventoryItemList> rewardList;
    std::string imageAtlas, imageTexture, backgroundTexture;
    int slot = 0;
    int priority = 0;
    int inSlotPriority = 0;
    std::string productURL;
    int bundleId = 0;
    int subscriptionId = 0;
    int multiplier = 1;
    std::string name;
    PlayerBillingLocaleData localeData;

    double cost() const { return _cost; }
    /// "4,99 USD" once the store has told; before, the server's text or the platform's currency text.
    std::string costString() const;
    /// Empty until the store has told.
    const std::string& currencyCode() const { return _currencyCode; }
    /// The store's price and currency are in.
    IExpectant ready() const { return _ready; }

    /// The gems of the daily reward of the reward's first subscription; 0 without one.
    int subscriptionRewardPerDay() const;
    /// In days; 0 without a subscription.
    int subscriptionDuration() const;

private:
    void applyProductData();

    Json _localeRecord;
    std::string _nameKey;
    double _cost = 0;
    std::optional<std::string> _serverCostString;
    std::string _currencyCode;
    Ref<MobilePlatformProductBilling> _productData;
    Expectant _ready;
};

/// The products that the server sells this player now: `player.billingData`.
class PlayerBillingData : public Object {
public:
    using List = std::vector<Ref<PlayerBillingDescription>>;

    /// Every product of the list has its store price.
    Signal<PlayerBillingData&> signal_updated;
    Signal<const RewardData&> signal_billingSucsess;

    PlayerBillingData();

    /// Replaces the list from a "billingGetAll" answer; nothing changes without one.
    void update(const Json& data);
    /// Appends the records of an answer of the same form and asks the store for their prices.
    void add(const Json& data);
    /// A purchase has been completed: the refreshed list is asked for.
    void buy(const RewardData& reward);
    /// Calls back once every product of the current list has its store price.
    void whenReady(const Delegate<>& callback, bool subscribe = true) const {
        _upToDate.isReady(callback, subscribe);
    }
    bool isUpToDate() const { return _upToDate.isReady(); }
    /// A list has come from the server.
    IExpectant ready() const { return _ready; }
    const List& list() const { return _list; }

    const PlayerBillingDescription* getById(int id) const;
    const PlayerBillingDescription* getByProductId(const std::string& productId) const;
    const PlayerBillingDescription* getBySubscriptionId(int id) const;
    const PlayerBillingDescription* getTransferBilling() const;
    /// The last one of the bundle.
    const PlayerBillingDescription* getByBundleId(int bundleId) const;
    /// The product of the slot with the highest `inSlotPriority`, the later one on a tie.
    const PlayerBillingDescription* getBasicBillingBySlot(int slot) const;

private:
    void onUserChange();
    void onPricesIn();

    List _list;
    std::map<int, Ref<PlayerBillingDescription>> _byId;
    bool _hasList = false;
    Expectant _ready;
    Expectant _upToDate;
};

/// Asks for the player's catalogue in the store's currency, and with `updateOffers` for the offers and the
/// quests that depend on payments as well.
class CommandBillingsGet : public RPCCommandBase {
public:
    explicit CommandBillingsGet(bool updateOffers);

    void clientExecute(Player& player) override;
};

/// When the player last paid.
class CommandBillingGetLast : public RPCCommandBase {
public:
    CommandBillingGetLast() : RPCCommandBase("billingGetLast") {}

    /// 0 when the player never paid.
    int64_t lastUpdateDate() const;
};

} // namespace velmora
