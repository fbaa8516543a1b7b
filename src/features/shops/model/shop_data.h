#pragma once

#include "base/expectant.h"
#include "base/signal.h"
#include "game/data/description.h"
#include "game/data/inventory.h"
#include "game/data/reward.h"

#include <map>
#include <memory>

namespace velmora {

class LevelRequirement;
class MechanicDescription;
class Requirements;
class SkinDescription;

/// The idents of the shops that code names. Which shops exist is the static data's to say, so a shop is
/// named by its ident everywhere: `gameNavigator().navigateToShop(std::string(ShopType::TOWER), source)`.
struct ShopType {
    static constexpr std::string_view MERCHANT = "merchant";
    static constexpr std::string_view GOBLIN = "goblin";
    static constexpr std::string_view GODFATHER = "godfather";
    static constexpr std::string_view ARENA = "arena";
    static constexpr std::string_view ARENA_LEAGUE = "arenaLeague";
    static constexpr std::string_view GRAND_ARENA = "grandArena";
    static constexpr std::string_view TOWER = "tower";
    static constexpr std::string_view GUILD = "guild";
    static constexpr std::string_view SOUL_SHOP = "soulshop";
    static constexpr std::string_view SOCIAL_SHOP = "socialShop";
    static constexpr std::string_view CINEMA = "cinema";
    static constexpr std::string_view BOSS = "boss";
    static constexpr std::string_view TITAN_SOUL_SHOP = "titanSoulShop";
    static constexpr std::string_view CLAN_WAR = "clanWar";
};

/// The kinds of slot by which a shop groups its goods into small tabs.
struct ShopSlotType {
    static constexpr std::string_view ADVENTURE_HERO = "adventureHero";
    static constexpr std::string_view ADVENTURE_KEY = "adventureKey";
    static constexpr std::string_view DEFAULT = "default";
};

/// A currency that a shop's windows put into the resource panel.
struct ShopCurrencyData {
    const InventoryItemDescription* item = nullptr;
    /// The panel offers the way to more of it.
    bool canRefill = false;
};

/// One row of the static data's "shop".
class ShopDescription : public DescriptionBase {
public:
    static constexpr const char* NAME_KEY = "nameKey";

    explicit ShopDescription(const Json& row);

    std::string ident;
    bool resettable = false;
    int resetRefillableId = 0;
    int vipLevelPermanent = 0;
    bool staticSlots = false;
    std::shared_ptr<const LevelRequirement> levelRequirement;
    /// Empty for a shop of no mechanic.
    std::string mechanicIdent;
    Ref<Requirements> requirements;

    /// Translated when asked, so that it follows the locale.
    std::string name() const override;
    /// A currency that the static data does not define is left out.
    const std::vector<ShopCurrencyData>& getCurrencyData() const { return _currencies; }
    /// Null when the shop names no mechanic or the static data lacks it.
    const MechanicDescription* mechanic() const;
    /// The item kinds that the templates of the shop's slots mention, in the order met.
    std::vector<InventoryItemType> getAllSlotTypes() const;
    /// Empty for a kind that no template mentions.
    std::vector<int> getSlotTypeIds(InventoryItemType type) const;

private:
    /// What the shop's slots can hold, by item kind, read from the templates when first asked.
    using ShopSlotsTypes = std::vector<std::pair<InventoryItemType, std::vector<int>>>;

    const ShopSlotsTypes& slotTypesIds() const;

    std::string _nameKey;
    std::vector<ShopCurrencyData> _currencies;
    Json _slots;
    mutable std::optional<ShopSlotsTypes> _slotTypes;
};

/// The shops of the static data, in the order of their rows.
class ShopLib {
public:
    /// A later row with the same ident replaces the earlier one in its place.
    void init(const Json& libData);

    /// Null for a shop that the static data lacks.
    const ShopDescription* getShopByType(std::string_view type) const;
    const std::vector<std::string>& getShopsTypes() const { return _order; }

private:
    std::map<std::string, std::unique_ptr<ShopDescription>, std::less<>> _shops;
    std::vector<std::string> _order;
};

/// A skin on sale, whose text depends on whether the player has its hero and the skin.
class InventoryFragmentSkinItem : public InventoryFragmentItem {
public:
    explicit InventoryFragmentSkinItem(const SkinDescription* skin, int amount = 1);

    std::string descText() const override;

private:
    const SkinDescription* _skin;
};

/// One slot of an assortment, as the server sends it.
class ShopSlotValueObject : public Object {
public:
    Signal<> updateSignal;

    explicit ShopSlotValueObject(const Json& record);

    int id = 0;
    ResourceListData cost;
    RewardData reward;
    /// What the tile shows: the first item of the reward, a skin as a skin.
    Ref<InventoryItem> item;
    bool bought = false;
    /// Its buy is on its way: a buy does not lock the screen, and may wait behind another request, so its
    /// button shows that it waits.
    bool buying = false;
    /// Empty until a shop's model has taken the slot in.
    std::string shopType;
    std::string slotType{ShopSlotType::DEFAULT};

    virtual bool canBuy() const { return !bought; }

    void setBought(bool value) { bought = value; }
    void setBuying(bool value) {
        buying = value;
        update();
    }
    void setShopType(std::string type) { shopType = std::move(type); }
    void update() { updateSignal.dispatch(); }
};

using ShopSlots = std::vector<Ref<ShopSlotValueObject>>;

/// Reads the "slots" of an answer, an array or an object keyed by integers.
ShopSlots readShopSlots(const Json& slots);

/// The assortment of one shop.
class ShopModel : public Object {
public:
    Signal<ShopModel&> updateSignal;

    ShopModel(std::string shopType, const ShopDescription* description);

    const std::string type;
    const ShopDescription* const desc;

    const ShopSlots& getSlots() const { return _slots; }
    /// Server seconds at which the assortment expires; 0 before the first one.
    int64_t refreshTime() const { return _refreshTime; }
    /// Never below 0.
    int getTimeLeft() const;
    /// Set by the first assortment after construction or after a reset.
    IExpectant ready() const { return _ready; }
    /// The slots whose item is of this description.
    ShopSlots getSlotsByDescription(const InventoryItemDescription* description) const;

    void update(ShopSlots slots, int64_t refreshTime);
    /// Empties the shop and waits for a new assortment; earlier waiters are never called.
    void reset();

private:
    ShopSlots _slots;
    std::map<const InventoryItemDescription*, ShopSlots> _byItem;
    int64_t _refreshTime = 0;
    Expectant _ready;
};

/// An assortment fetched ahead of its time.
struct NextShopData {
    ShopSlots slots;
    int64_t refreshTime = 0;
};

/// Every shop's assortment: `core().shop->model`.
class ShopsModel : public Object {
public:
    /// Any shop's model has changed.
    Signal<ShopModel&> updateSignal;
    /// A buy of the slot has completed.
    Signal<ShopSlotValueObject&> boughtSignal;

    void init(const ShopLib& lib);

    const std::vector<std::string>& getShopsTypes() const { return _order; }
    /// Null for a shop that the static data lacks.
    ShopModel* getShopByType(std::string_view type) const;

    // The assortments fetched ahead; at most one per shop.
    const NextShopData* nextShop(std::string_view type) const;
    void setNextShop(const std::string& type, NextShopData next) { _next[type] = std::move(next); }
    std::optional<NextShopData> takeNextShop(std::string_view type);
    void dropNextShops() { _next.clear(); }

private:
    std::map<std::string, Ref<ShopModel>, std::less<>> _shops;
    std::vector<std::string> _order;
    std::map<std::string, NextShopData, std::less<>> _next;
};

} // namespace velmora
