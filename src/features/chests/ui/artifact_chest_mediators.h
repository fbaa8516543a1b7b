#pragma once

#include "features/chests/model/artifact_chest.h"
#include "game/data/inventory.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class InventoryItemCountProxy;
class RewardValueObjectList;

/// What the artifact chest's window needs to know of one open level: its own experience and the next's.
struct ArtifactChestProgress {
    int level;
    int artifactChestLevelExp;
    /// The current level's at the last level.
    int artifactChestNextLevelExp;
};

ArtifactChestProgress artifactChestProgress(const PlayerArtifactChest& chest);

/// The artifact chest: its level, its best drops, and the four ways to open it.
class ArtifactChestPopupMediator : public PopupMediator {
public:
    static constexpr const char* WINDOW_NAME = "artifactChest";

    Signal<> signal_chestExperienceChange;
    Signal<> signal_starmoneySpent;
    Signal<> signal_artifactChestKeysUpdate;

    ArtifactChestPopupMediator();
    ArtifactChestPopupMediator(Player& player, const ArtifactChestRule& rule);

    /// Opens the window through the mechanic, which checks the team level.
    static NavigateExecutor getExecutor();

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    const ArtifactChestRule& rule() const { return _rule; }
    PlayerArtifactChest& artifactChest() const;
    ResourceListData openCostX1() const;
    ResourceListData openCostX10() const;
    ResourceListData openCostX100() const;
    ResourceListData openCostX10Free() const;
    ArtifactChestProgress progress() const { return artifactChestProgress(artifactChest()); }
    bool x100Avaliable() const;
    int artifactChestKeysAmount() const;
    /// The coin, the evolution, the artifact two or three times, then the experience; null where the level
    /// allows nothing of a kind.
    std::vector<const ArtifactChestDropItem*> getMiniDropList() const;

    void action_open(int amount, bool free);

private:
    void onOpened(CommandArtifactChestOpen& command);

    const ArtifactChestRule& _rule;
    Ref<InventoryItemCountProxy> _keys;
    WeakRef<class ArtifactChestRewardPopupMediator> _rewardWindow;
    Ref<CommandArtifactChestOpen> _opening;
};

/// What one opening gave, with the way to open the same way again.
class ArtifactChestRewardPopupMediator : public PopupMediator {
public:
    Signal<int, bool> signal_reOpen;

    ArtifactChestRewardPopupMediator(Player& player, Ref<RewardValueObjectList> reward, int openAmount,
                                     bool free,
                                     std::optional<std::vector<ArtifactChestLevelUpRewardVO>> levelUpRewards);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    RewardValueObjectList& reward() const { return *_reward; }
    int openAmount() const { return _openAmount; }
    bool free() const { return _free; }
    bool reOpen() const { return _reOpen; }
    void setReOpen() { _reOpen = true; }
    PlayerArtifactChest& artifactChest() const;
    /// The price of opening the same way again.
    ResourceListData reOpenCost() const;
    /// The drops added up: the coin, evolution, artifacts by amount, then the rest by colour.
    InventoryItemList mergedRewardsList() const;
    /// Highest level first.
    const std::vector<ArtifactChestLevelUpRewardVO>& levelUpRewards() const { return _levelUpRewards; }
    ArtifactChestProgress progress() const { return artifactChestProgress(artifactChest()); }
    /// The experience at which the level below began, or the current level's.
    int artifactChestPrevLevelExp() const;

    void action_reOpen();
    /// Shows the lowest level's reward, and the next when that window closes.
    void action_showLevelUpReward();
    void action_showX100Rewards();

private:
    Ref<RewardValueObjectList> _reward;
    int _openAmount;
    bool _free;
    std::vector<ArtifactChestLevelUpRewardVO> _levelUpRewards;
    bool _reOpen = false;
};

/// The reward of one chest level.
class ArtifactChestLevelUpRewardPopupMediator : public PopupMediator {
public:
    ArtifactChestLevelUpRewardPopupMediator(Player& player, RewardData reward, int level)
        : PopupMediator(player), reward(std::move(reward)), level(level) {}

    Ref<PopupBase> createPopup() override;

    const RewardData reward;
    const int level;
};

/// Everything that a hundred openings gave, one by one.
class ArtifactChestx100RewardsPopupMediator : public PopupMediator {
public:
    ArtifactChestx100RewardsPopupMediator(Player& player, InventoryItemList items)
        : PopupMediator(player), items(std::move(items)) {}

    Ref<PopupBase> createPopup() override;

    const InventoryItemList items;
};

} // namespace velmora
