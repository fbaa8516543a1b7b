#pragma once

#include "game/data/description.h"
#include "game/data/reward.h"

namespace velmora {

struct VIPLevel;

/// A VIP benefit that multiplies some of the rewards of some actions.
class RewardModifierDescription : public DescriptionBase {
public:
    static constexpr std::string_view ACTION_END_MISSION = "endMission";
    static constexpr std::string_view ACTION_RAID_MISSION = "raidMission";
    static constexpr std::string_view ACTION_BILLING = "billing";
    static constexpr std::string_view ACTION_QUEST_FARM = "questFarm";
    static constexpr std::string_view ACTION_END_RAID_BATTLE = "endRaidBattle";
    static constexpr std::string_view ACTION_TOWER_CHEST = "towerChest";
    static constexpr std::string_view ACTION_OFFER_END_MISSION = "offer_endMission";

    explicit RewardModifierDescription(const Json& data);

    bool isOn(std::string_view action) const;
    bool isOnMissionEnd() const { return isOn(ACTION_END_MISSION); }
    bool isOnRaidMission() const { return isOn(ACTION_RAID_MISSION); }
    bool isOnBilling() const { return isOn(ACTION_BILLING); }
    bool isOnQuestFarm() const { return isOn(ACTION_QUEST_FARM); }
    bool isOnEndRaidBattle() const { return isOn(ACTION_END_RAID_BATTLE); }
    bool isOnTowerChest() const { return isOn(ACTION_TOWER_CHEST); }

    bool affectsItem(const InventoryItem& item) const;
    /// True when it acts on the guild coin and on no other coin.
    bool affectsClanCoins() const;

    double multiplier;
    std::vector<std::string> actionTypes;
    /// A list of reward-type keys, or an object from such a key to the ids that it covers.
    Json rewardTypes;
    RewardData additionalReward;
};

class RewardModifierStorage : public DescriptionStorage<RewardModifierDescription> {
public:
    const RewardModifierDescription* getRewardModifierById(int id) const { return getById(id); }
    /// One slot per id that the level lists; the slot of an unknown id is null.
    std::vector<const RewardModifierDescription*> getByVipLevel(const VIPLevel* vipLevel) const;
};

} // namespace velmora
