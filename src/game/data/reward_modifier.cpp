/*
 * Decides which actions and which items a reward multiplier applies to, and finds the modifiers of
 * a VIP level. An item is first turned into a reward-type key, which is then matched against the
 * modifier's raw `rewardTypes`. The multiplier is only stored here, so applying it is up to the
 * caller.
 */
#include "game/data/reward_modifier.h"

#include "base/collections.h"
#include "base/strings.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"

namespace velmora {

namespace {

// Heroes take the fragment key whether or not the entry is a fragment; gear and scrolls take it
// only when it is. Any other type uses its plain key, even for a fragment.
std::string rewardTypeKey(const InventoryItem& entry) {
    const InventoryItemType type = entry.item()->type;
    const bool gearOrScroll = type == InventoryItemType::GEAR || type == InventoryItemType::SCROLL;
    const bool asFragment = type == InventoryItemType::HERO || (gearOrScroll && entry.isFragment());
    return std::string(asFragment ? fragmentKey(type) : toString(type));
}

} // namespace

RewardModifierDescription::RewardModifierDescription(const Json& data)
    : multiplier(data["multiplier"].asNumber(1)),
      actionTypes(data["actionTypes"].asStrings()),
      rewardTypes(data["rewardTypes"]),
      additionalReward(data["additionalReward"]) {
    id = data["id"].asInt();
    _name = join(actionTypes, ",");
}

bool RewardModifierDescription::isOn(std::string_view action) const {
    return contains(actionTypes, action);
}

// In the list form the key alone decides and the id is ignored. In the object form the id must be
// listed too: `{"coin": [5]}` covers coin 5 but not coin 6.
bool RewardModifierDescription::affectsItem(const InventoryItem& item) const {
    const std::string key = rewardTypeKey(item);
    return rewardTypes.isArray() ? contains(rewardTypes.asStrings(), key)
                                 : contains(rewardTypes[key].asInts(), item.id());
}

// Compares the whole list, so the guild coin listed beside another coin, or listed twice, gives
// false.
bool RewardModifierDescription::affectsClanCoins() const {
    const CoinDescription* guildCoin = DataStorage::coin().getByIdent(CoinDescription::GUILD);
    return guildCoin && rewardTypes["coin"].asInts() == std::vector{guildCoin->id};
}

std::vector<const RewardModifierDescription*>
RewardModifierStorage::getByVipLevel(const VIPLevel* vipLevel) const {
    if (!vipLevel)
        return {};
    return mapped(vipLevel->rewardModifier, [this](int id) { return getById(id); });
}

} // namespace velmora
