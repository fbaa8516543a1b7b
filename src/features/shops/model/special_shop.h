#pragma once

#include "base/scheduler.h"
#include "features/shops/model/shop_data.h"
#include "game/server/cost_command.h"

namespace velmora {

class PlayerHeroEntry;
class RPCCommandBase;

/// One gear item that a merchant offers for a hero's slot.
class SpecialShopSlotValueObject : public ShopSlotValueObject {
public:
    explicit SpecialShopSlotValueObject(const Json& record);

    int discount = 0;
    int slotId = 0;
    int boughtCount = 0;
    int count = 0;
    /// The hero's gear slot, 0 to 5, that the item fills.
    int heroSlotId = 0;

    bool canBuy() const override { return count > boughtCount; }

private:
    friend class SpecialShopMerchant;

    /// Tells the tile only of a change.
    void setBoughtCount(int value);
};

/// Offer slots by the hero slot that each fills, in the order of the record.
using MerchantSlots = std::vector<Ref<SpecialShopSlotValueObject>>;

/// What an offer costs: the sum of the slots that can still be bought.
ResourceListData merchantTotalCost(const MerchantSlots& slots);
/// The discount of the last slot that can still be bought; 0 when none can.
int merchantDiscount(const MerchantSlots& slots);
/// Whether buying the offer takes the hero to its next colour: there is one, and the offer fills every slot
/// that the hero's own gear leaves empty. A visit is made for the hero as it was then; one whom the player
/// has promoted or equipped since may no longer be completed by it.
bool offerPromotes(const PlayerHeroEntry& hero, const MerchantSlots& slots);
/// Whether a slot of the offer is for sale and its item goes to the hero: the hero's slot is still empty. An
/// item for a slot that the player has filled since the visit came goes to the inventory, as the server's
/// answer to the purchase gives it.
bool fillsHeroSlot(const PlayerHeroEntry& hero, const SpecialShopSlotValueObject& slot);
/// Whether some item of the offer goes to the inventory rather than to the hero.
bool offerHasSpareItems(const PlayerHeroEntry& hero, const MerchantSlots& slots);
/// Promotes the hero where `offerPromotes` says so; otherwise puts each item that `fillsHeroSlot` in its
/// slot. A hero that the player does not own is left alone.
void equipOrPromote(Player& player, int heroId, const MerchantSlots& slots);

/// The rule "personalMerchant" as it describes the server's visits; the client only shows them.
class PersonalMerchantValueObject {
public:
    explicit PersonalMerchantValueObject(const Json& rule);

    /// Seconds that a visit lasts.
    int lifetime() const { return _lifetime; }
    /// Visits a day at most.
    int dailyLimit() const { return _dailyLimit; }
    int minVipLevel() const { return _minVipLevel; }
    /// The chance of a visit after a won mission, from 0 to 1.
    double minChance() const { return _minChance; }
    int chanceDelimiter() const { return _chanceDelimiter; }
    /// Whether a bought set is put on at once.
    bool dressInstantly() const { return _dressInstantly; }

private:
    int _lifetime;
    int _dailyLimit;
    int _minVipLevel;
    double _minChance;
    int _chanceDelimiter;
    bool _dressInstantly;
};

/// A visit of the merchant, for one hero and until a set time.
class SpecialShopMerchant : public Object {
public:
    static constexpr int SLOTS_COUNT = 6;

    /// The time has run out; a dismissal follows.
    Signal<SpecialShopMerchant&> signal_expire;
    Signal<SpecialShopMerchant&> signal_dismiss;

    explicit SpecialShopMerchant(const Json& record);

    const int id;
    const int heroId;
    const int64_t availableUntil;

    const MerchantSlots& slots() const { return _slots; }
    /// Null for a gear slot that the visit does not fill.
    SpecialShopSlotValueObject* getSlotByHeroSlotId(int heroSlotId) const;
    /// Seconds, never below 0.
    int timeLeft() const;
    bool isAvailable() const { return _available; }
    bool canBuy() const;
    ResourceListData getTotalCost() const { return merchantTotalCost(_slots); }
    int discountAmount() const { return merchantDiscount(_slots); }

    void dismiss();

private:
    friend class CommandSpecialShopBuy;

    /// Every slot has been bought as often as it can be.
    void markSold();
    void armExpiry();
    void onExpiryTimer();

    MerchantSlots _slots;
    bool _available = true;
    Timer _expiry;
};

/// The visits that are under way.
class SpecialShopModel : public Object {
public:
    /// The visits have changed.
    Signal<> signal_update;
    /// A command's answer has brought visits.
    Signal<> signal_arrived;

    /// The visit that ends first of those that can be bought and whose hero the player owns; null for none.
    SpecialShopMerchant* getAvailableMerchant() const;
    const std::vector<Ref<SpecialShopMerchant>>& merchants() const { return _merchants; }

    void clear();
    /// A visit already known by its id is replaced.
    void add(const std::vector<Ref<SpecialShopMerchant>>& merchants);

private:
    void remove(SpecialShopMerchant& merchant);

    std::vector<Ref<SpecialShopMerchant>> _merchants;
};

/// Takes up the visits of the login and those that any command's answer brings.
class SpecialShopController : public Object {
public:
    explicit SpecialShopController(Ref<SpecialShopModel> model) : _model(std::move(model)) {}

    void init(const Json& list);
    void onRpc_checkUpdates(RPCCommandBase& command);

private:
    Ref<SpecialShopModel> _model;
};

/// The merchant's visits: `player.specialShop`.
class SpecialShopManager : public Object {
public:
    const Ref<SpecialShopModel> model = make<SpecialShopModel>();
    const Ref<SpecialShopController> controller = make<SpecialShopController>(model);

    /// A value that is not a list gives no visits.
    void init(const Json& data) { controller->init(data); }
};

/// Buys the whole offer of a visit.
class CommandSpecialShopBuy : public CostCommand {
public:
    explicit CommandSpecialShopBuy(SpecialShopMerchant& merchant);

    void clientExecute(Player& player) override;

private:
    Ref<SpecialShopMerchant> _merchant;
};

} // namespace velmora
