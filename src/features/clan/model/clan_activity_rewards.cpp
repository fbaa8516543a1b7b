/*
 * Turns the clan's activity thresholds from JSON into a map ordered by points and answers lookups
 * from it. init fills the map; the list, the maximum and the next threshold all rely on its
 * ascending order, and the dungeon's storage builds on nextAbove.
 */
#include "features/clan/model/clan_activity_rewards.h"

#include "game/data/data_storage.h"
#include "game/data/description.h"
#include "game/data/item_storages.h"

namespace velmora {

ClanActivityRewardDescription::ClanActivityRewardDescription(const Json& data)
    : activityPoints(data["activityPoints"].asInt()),
      reward(data["reward"]),
      clanGifts(data["clanGifts"].asInt()) {
    // With no gifts and two reward items the display holds two entries; with 5 gifts it holds
    // three, the first being the gifts with amount 5.
    if (clanGifts != 0)
        rewardDisplay.push_back(make<InventoryItem>(DataStorage::pseudo().CLAN_GIFT, clanGifts));
    for (const Ref<InventoryItem>& item : reward.outputDisplay())
        rewardDisplay.push_back(item);
}

void ClanActivityRewardStorage::init(const Json& data) {
    for (const Json& entry : tableRows(data)) {
        ClanActivityRewardDescription threshold(entry);
        _byPoints.insert_or_assign(threshold.activityPoints, std::move(threshold));
    }
}

std::vector<const ClanActivityRewardDescription*> ClanActivityRewardStorage::getList() const {
    std::vector<const ClanActivityRewardDescription*> list;
    // The pointers lead into the map itself, so they must not outlive this storage.
    for (const auto& [points, threshold] : _byPoints)
        list.push_back(&threshold);
    return list;
}

int ClanActivityRewardStorage::getMaxPoints() const {
    return _byPoints.empty() ? 0 : _byPoints.rbegin()->first;
}

const ClanActivityRewardDescription* ClanActivityRewardStorage::nextAbove(int points) const {
    // Strictly above: with thresholds 100 and 200, 100 points give 200, and 200 points give null.
    const auto next = _byPoints.upper_bound(points);
    return next == _byPoints.end() ? nullptr : &next->second;
}

int ClanDungeonActivityRewardStorage::getPointsForNextKey(int points) const {
    const ClanActivityRewardDescription* next = nextAbove(points);
    return next ? next->activityPoints : getMaxPoints();
}

Ref<InventoryItem> ClanDungeonActivityRewardStorage::getNextRewardItem(int points) const {
    const ClanActivityRewardDescription* next = nextAbove(points);
    return next ? next->reward.outputDisplayFirst() : nullptr;
}

} // namespace velmora
