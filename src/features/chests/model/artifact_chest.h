#pragma once

#include "base/signal.h"
#include "features/chests/model/artifact_chest_drop.h"
#include "game/data/reward.h"
#include "game/offers/cost_replace.h"
#include "game/server/cost_command.h"

#include <map>
#include <optional>

namespace velmora {

class ConsumableDescription;

/// One level of the artifact chest. `chestExp` counts from the first level.
struct ArtifactChestLevel {
    ArtifactChestLevel(int number, const Json& raw);

    int level;
    int chestExp;
    Json coreAmount;
    Json coreChance;
    RewardData levelUpReward;
    RewardData levelUpClanReward;
    std::map<unsigned, int> fragmentChance;
};

/// The prices, levels and possible drops of the artifact chest.
class ArtifactChestRule {
public:
    ArtifactChestRule(const Json& rule, const Json& rewardPresentation);

    const ArtifactChestLevel* getChestLelevById(int level) const;

    // Absent when the rule has no such way to pay.
    std::optional<ResourceListData> openCostX1;
    std::optional<ResourceListData> openCostX10Free;
    std::optional<ResourceListData> openCostX10;
    std::optional<ResourceListData> openCostX100;
    std::vector<ArtifactChestLevel> chestLevels;
    std::vector<ArtifactChestDropItem> dropItems;
    std::map<std::string, double> artifactTypeChance;
    unsigned paidSlotsCount;
    unsigned weightMainOther;
    RewardData core;
};

/// The reward of reaching a chest level.
struct ArtifactChestLevelUpRewardVO {
    ArtifactChestLevelUpRewardVO(int reached, RewardData given) : level(reached), reward(std::move(given)) {}

    int level;
    RewardData reward;
};

/// The player's artifact chest: its level, experience and the gems spent on it.
class PlayerArtifactChest : public Object {
public:
    /// The level or the experience changed; read both again.
    Signal<> signal_experienceChange;
    /// Every write of `starmoneySpent`, changed or not.
    Signal<> signal_starmoneySpent;

    /// Takes the answer of "artifactGetChestLevel"; fires nothing.
    void initialize(const Json& raw);
    /// Takes the answer of an opening.
    void update(const Json& body);

    int level() const { return _level; }
    int experience() const { return _experience; }
    int prevExperienceValue() const { return _prevExperience; }
    int starmoneySpent() const { return _starmoneySpent; }
    void setStarmoneySpent(int value);

    // The prices, as the offers replace them.
    ReplacedCost getOpenCostX1(Player& player) const;
    ReplacedCost getOpenCostX10(Player& player) const;
    ReplacedCost getOpenCostX100(Player& player) const;
    ReplacedCost getOpenCostX10Free(Player& player) const;
    /// The price of opening `amount` times, with keys (`free`) or with gems.
    ReplacedCost openCost(Player& player, int amount, bool free) const;

private:
    int _level = 1;
    int _experience = 0;
    int _prevExperience = 0;
    int _starmoneySpent = 0;
};

/// Opens the artifact chest `amount` times, with keys (`free`) or with gems.
class CommandArtifactChestOpen : public CostCommand {
public:
    CommandArtifactChestOpen(Player& player, int amount, bool free);

    void clientExecute(Player& player) override;

    int amount() const { return _amount; }
    bool free() const { return _free; }
    const std::vector<RewardData>& rewardList() const { return _rewardList; }
    /// Present only when the chest went up a level.
    const std::optional<std::vector<ArtifactChestLevelUpRewardVO>>& levelUpRewards() const {
        return _levelUpRewards;
    }

protected:
    void successHandler() override;

private:
    int _amount;
    bool _free;
    std::vector<RewardData> _rewardList;
    std::optional<std::vector<ArtifactChestLevelUpRewardVO>> _levelUpRewards;
};

/// The key that opens the chest without gems; null when the data has none.
const ConsumableDescription* artifactChestKey();

} // namespace velmora
