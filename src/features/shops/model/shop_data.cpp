/*
 * Turns static shop rows into descriptions and server answers into live assortments. ShopLib owns
 * the descriptions; ShopsModel builds one ShopModel for each and keeps a borrowed pointer, so the
 * library must be filled first and outlive the models. New goods enter through ShopModel::update,
 * which replaces the slots, rebuilds the index by item and signals; ShopsModel passes that signal
 * on, so one listener can follow all shops. Assortments fetched ahead wait apart in ShopsModel
 * until they are taken.
 */
#include "features/shops/model/shop_data.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/skins/model/skin_description.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/requirements/requirements.h"

#include <algorithm>

namespace velmora {

namespace {

// Each entry returned has a non-null item; ShopUtils::getShopsByCurrency dereferences it
// unchecked.
std::vector<ShopCurrencyData> readCurrencies(const Json& list) {
    std::vector<ShopCurrencyData> currencies;
    for (const Json& entry : list.items()) {
        const Json currency = entry["currency"];
        if (const InventoryItemDescription* item =
                findItem(currency["type"].asString(), currency["id"].asInt()))
            currencies.push_back({item, entry["canRefill"].asBool()});
    }
    return currencies;
}

// Groups ids by kind, without duplicates and in the order met: ids 3, 5, 3 of one kind leave a
// single entry holding 3 and 5.
void addId(std::vector<std::pair<InventoryItemType, std::vector<int>>>& types, InventoryItemType type,
           int id) {
    auto found = std::ranges::find(types, type, &std::pair<InventoryItemType, std::vector<int>>::first);
    // Inserting may reallocate the vector, so the iterator is taken from the insert's result.
    if (found == types.end())
        found = types.insert(types.end(), {type, {}});
    if (std::ranges::count(found->second, id) == 0)
        found->second.push_back(id);
}

} // namespace

// Without a name key the name comes from the row's id: id 7 gives "LIB_SHOP_NAME_7". For a shop
// without a mechanic, an unlock level of 0 or less means closed, not open to everyone; see
// ShopUtils::isShopAvailable.
ShopDescription::ShopDescription(const Json& row)
    : ident(row["ident"].asString()),
      resettable(row["resetTimes"].hasValue()),
      resetRefillableId(row["resetRefillableId"].asInt()),
      vipLevelPermanent(row["vipLevelPermanent"].asInt()),
      staticSlots(row["staticSlots"].asNumber() > 0),
      levelRequirement(std::make_shared<LevelRequirement>(
          Json::object({{"teamLevel", row["teamLevelToUnlock"].asInt()}}))),
      mechanicIdent(row["mechanic"].asString()),
      requirements(core().requirements->parse(row["requirements"])),
      _nameKey(row.has(NAME_KEY) ? row[NAME_KEY].asString() : concat("LIB_SHOP_NAME_", row["id"].asUint())),
      _currencies(readCurrencies(row["currencyData"])),
      _slots(row["slots"]) {
    id = static_cast<int>(row["id"].asUint());
}

std::string ShopDescription::name() const {
    return Translate::translate(_nameKey);
}

// When this is not null, ShopUtils::isShopAvailable takes the team level from the mechanic and
// ignores the shop's own levelRequirement.
const MechanicDescription* ShopDescription::mechanic() const {
    return mechanicIdent.empty() ? nullptr : DataStorage::mechanic().getByType(mechanicIdent);
}

const ShopDescription::ShopSlotsTypes& ShopDescription::slotTypesIds() const {
    if (_slotTypes)
        return *_slotTypes;
    // The cache is filled in place, so even a shop whose templates yield nothing is parsed only
    // once.
    ShopSlotsTypes& types = _slotTypes.emplace();
    for (const Json& templates : _slots.items())
        for (const Json& slot : templates.items()) {
            if (slot.has("type"))
                for (const Json& id : slot["id"].items())
                    addId(types, itemTypeOf(slot["type"].asString()), id.asInt());
            // A reward is expanded into its displayed items, so one slot can add several kinds; a
            // slot with both "type" and "reward" adds from both.
            if (slot.has("reward"))
                for (const Ref<InventoryItem>& item : RewardData(slot["reward"]).outputDisplay())
                    addId(types, item->item()->type, item->id());
        }
    return types;
}

std::vector<InventoryItemType> ShopDescription::getAllSlotTypes() const {
    std::vector<InventoryItemType> types;
    for (const auto& [type, ids] : slotTypesIds())
        types.push_back(type);
    return types;
}

std::vector<int> ShopDescription::getSlotTypeIds(InventoryItemType type) const {
    for (const auto& [slotType, ids] : slotTypesIds())
        if (slotType == type)
            return ids;
    return {};
}

void ShopLib::init(const Json& libData) {
    for (const Json& row : tableRows(libData["shop"])) {
        auto description = std::make_unique<ShopDescription>(row);
        // Copied because the description is moved into the map below while the ident is still
        // needed as its key.
        const std::string ident = description->ident;
        // Must be checked before the assignment below, which creates the key; otherwise no ident
        // would reach the order.
        if (!_shops.contains(ident))
            _order.push_back(ident);
        _shops[ident] = std::move(description);
    }
}

const ShopDescription* ShopLib::getShopByType(std::string_view type) const {
    auto found = _shops.find(type);
    return found != _shops.end() ? found->second.get() : nullptr;
}

InventoryFragmentSkinItem::InventoryFragmentSkinItem(const SkinDescription* skin, int amount)
    : InventoryFragmentItem(skin, amount), _skin(skin) {}

// With the hero present, a skin level above 0 counts as owned. Without the hero, owned fragments
// decide, and only a player with neither is told that the hero is lacking.
std::string InventoryFragmentSkinItem::descText() const {
    const Player& player = GameModel::player();
    if (const PlayerHeroEntry* hero = player.heroes->getById(_skin->heroId))
        return Translate::translate(hero->skinData().getSkinLevelByID(_skin->id) > 0
                                        ? "UI_TRIPLE_SKI_BUNDLE_RENDERER_TF_SKIN_OWNED"
                                        : "UI_DIALOG_NEW_SKIN_TITLE");
    if (player.inventory->getFragmentCount(_skin) > 0)
        return Translate::translate("UI_TRIPLE_SKI_BUNDLE_RENDERER_TF_SKIN_OWNED");
    return concat(Translate::translate("UI_TRIPLE_SKI_BUNDLE_RENDERER_MSG_NO_HERO_HEADER"), "\n\n",
                  Translate::translate("UI_TRIPLE_SKI_BUNDLE_RENDERER_MSG_NO_HERO_TEXT"));
}

// The item is read from the reward, so the reward must stay declared before it in the class.
ShopSlotValueObject::ShopSlotValueObject(const Json& record)
    : id(record["id"].asInt()),
      cost(record["cost"]),
      reward(record["reward"]),
      item(reward.outputDisplayFirst()),
      bought(record["bought"].asBool() || record["bought"].asNumber() > 0) {
    // The skin form also matters to lookups: the shop manager compares dynamic types, so a plain
    // fragment item of the same skin does not match this slot.
    if (item)
        if (const auto* skin = item->item()->as<SkinDescription>())
            item = make<InventoryFragmentSkinItem>(skin, item->amount());
    if (const Json type = record["clientData"]["slotType"]; type.hasValue())
        slotType = type.asString();
}

ShopSlots readShopSlots(const Json& slots) {
    ShopSlots read;
    for (const Json& record : tableRows(slots))
        read.push_back(make<ShopSlotValueObject>(record));
    return read;
}

ShopModel::ShopModel(std::string shopType, const ShopDescription* description)
    : type(std::move(shopType)), desc(description) {}

// ShopController::arm takes 0 as already expired and renews the shop at once.
int ShopModel::getTimeLeft() const {
    return secondsUntil(_refreshTime);
}

// Returns a copy, which callers may filter without harming the index. Descriptions are matched by
// pointer, not by id.
ShopSlots ShopModel::getSlotsByDescription(const InventoryItemDescription* description) const {
    auto found = _byItem.find(description);
    return found != _byItem.end() ? found->second : ShopSlots();
}

void ShopModel::update(ShopSlots slots, int64_t refreshTime) {
    _slots = std::move(slots);
    _byItem.clear();
    for (const Ref<ShopSlotValueObject>& slot : _slots) {
        // ShopController::onBought finds the shop again through this name.
        slot->setShopType(type);
        if (slot->item)
            _byItem[slot->item->item()].push_back(slot);
    }
    _refreshTime = refreshTime;
    // Listeners may read the shop or even update it again from here, so slots, index and refresh
    // time are all set before. Those waiting for readiness are called after the listeners.
    updateSignal.dispatch(*this);
    _ready.setReady();
}

void ShopModel::reset() {
    _slots.clear();
    _byItem.clear();
    _refreshTime = 0;
    // A fresh Expectant makes the shop unready again, which is what lets
    // ShopController::checkAvailable request it.
    _ready = Expectant();
}

// Meant to run once: a second call would append every name to the order again.
void ShopsModel::init(const ShopLib& lib) {
    for (const std::string& type : lib.getShopsTypes()) {
        const Ref<ShopModel> shop = make<ShopModel>(type, lib.getShopByType(type));
        shop->updateSignal.add(this, [this](ShopModel& changed) { updateSignal.dispatch(changed); });
        _shops[type] = shop;
        _order.push_back(type);
    }
}

ShopModel* ShopsModel::getShopByType(std::string_view type) const {
    auto found = _shops.find(type);
    return found != _shops.end() ? found->second.get() : nullptr;
}

const NextShopData* ShopsModel::nextShop(std::string_view type) const {
    auto found = _next.find(type);
    return found != _next.end() ? &found->second : nullptr;
}

std::optional<NextShopData> ShopsModel::takeNextShop(std::string_view type) {
    auto found = _next.find(type);
    if (found == _next.end())
        return std::nullopt;
    NextShopData next = std::move(found->second);
    // Once the entry is gone, ShopController::arm can schedule the next early fetch; it skips that
    // while one is held.
    _next.erase(found);
    return next;
}

} // namespace velmora
