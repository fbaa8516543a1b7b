#pragma once

#include "game/data/inventory.h"
#include "game/data/reward.h"

#include <map>

namespace velmora {

/// One threshold of the clan's daily activity, or of its activity in the dungeon.
struct ClanActivityRewardDescription {
    explicit ClanActivityRewardDescription(const Json& data);

    int activityPoints;
    RewardData reward;
    int clanGifts;
    /// The reward's items, after the clan gifts when there are any.
    InventoryItemList rewardDisplay;
};

/// The thresholds by their points; of two with the same points, the later one stays.
class ClanActivityRewardStorage {
public:
    virtual ~ClanActivityRewardStorage() = default;

    void init(const Json& data);
    /// Ascending by points.
    std::vector<const ClanActivityRewardDescription*> getList() const;
    /// 0 without thresholds.
    int getMaxPoints() const;

protected:
    /// The first threshold above the points, or null.
    const ClanActivityRewardDescription* nextAbove(int points) const;

private:
    std::map<int, ClanActivityRewardDescription> _byPoints;
};

class ClanDungeonActivityRewardStorage : public ClanActivityRewardStorage {
public:
    /// The largest threshold once the points have reached it.
    int getPointsForNextKey(int points) const;
    /// The next threshold's first reward item, without its clan gifts; null past the last one.
    Ref<InventoryItem> getNextRewardItem(int points) const;
};

} // namespace velmora
