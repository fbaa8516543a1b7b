#pragma once

#include "features/shops/model/special_shop.h"
#include "game/core/core_manager.h"
#include "game/requirements/requirements.h"

#include <map>

namespace velmora {

class HeroInventorySlotValueObject;
class PlayerHeroEntry;

/// The team level is at most `level`, as for a discount that young teams get.
class MaxTeamLevelRequirement : public IRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "maxTeamLevel";

    explicit MaxTeamLevelRequirement(const Json& data) : level(data.asInt()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return std::to_string(level); }
    bool isCondition() const override { return true; }
    bool isCompleted() const override;
    void subscribe(RequirementWatch& watch) const override;

    const int level;
};

/// Which merchant the game runs, by the rule "personalMerchant".
struct MerchantType {
    static constexpr std::string_view PERMANENT = "permanent";
    static constexpr std::string_view TEMPORARY = "temporary";
};

/// One item that the merchant sells, from the static data's "personalMerchant".
struct MerchantItemDescription {
    explicit MerchantItemDescription(const Json& record);

    int id;
    InventoryItemType type;
    int amount;
    int count;
    /// Shown when the team-level discount does not apply.
    int discount;
    ResourceListData cost;
};

/// The merchant's goods and its rule.
class MerchantLib {
public:
    void init(const Json& libData);

    /// Null for an item that the merchant does not sell.
    const MerchantItemDescription* getItem(InventoryItemType type, int id) const;

    std::string merchantType;
    /// What the rule says of the temporary merchant's visits.
    std::optional<PersonalMerchantValueObject> personalMerchantRule;
    Ref<Requirements> requirements;
    Ref<Requirements> discountRequirements;
    /// The percent shown while the team-level discount applies.
    int discount = 0;
    /// The percent taken off the price then.
    int percent = 0;

private:
    std::map<std::pair<InventoryItemType, int>, MerchantItemDescription> _items;
};

/// The permanent merchant's offers: `core().merchant->utils`.
class MerchantUtils : public Object {
public:
    explicit MerchantUtils(const MerchantLib& lib) : _lib(lib) {}

    /// Whether the merchant can equip the hero now.
    bool slotsAvailable(PlayerHeroEntry& hero) const;
    /// An entry for each slot that is not full, in slot order; none at all when the merchant cannot fill
    /// every one of them.
    std::optional<MerchantSlots> getSlots(const std::vector<Ref<HeroInventorySlotValueObject>>& slots) const;
    /// The discount shown for an offer: that of its last slot that can still be bought, 0 when none can.
    int getDiscountAmount(const MerchantSlots& slots) const { return merchantDiscount(slots); }

private:
    /// 0 while the team-level discount does not apply.
    double priceMultiplier() const;

    const MerchantLib& _lib;
};

/// Sells a hero every item that it lacks for its colour, at the merchant's price.
class CommandMerchantEquipHero : public CostCommand {
public:
    static constexpr const char* REQUEST = "personalMerchantEquipHero";

    CommandMerchantEquipHero(int heroId, MerchantSlots slots);

    const int heroId;

    void clientExecute(Player& player) override;

private:
    MerchantSlots _slots;
};

class MerchantService : public Object {
public:
    Ref<CommandMerchantEquipHero> equipHero(int heroId, const MerchantSlots& slots);
};

/// The permanent merchant: `core().merchant`.
class MerchantManager : public CoreManager {
public:
    MerchantManager();

    MerchantLib lib;
    const Ref<MerchantService> service = make<MerchantService>();
    const Ref<MerchantUtils> utils = make<MerchantUtils>(lib);

private:
    void init(const Json& libData) override { lib.init(libData); }
};

} // namespace velmora
