#pragma once

#include "features/clan/model/clan_activity_rewards.h"
#include "features/clan/ui/clan_popup_base.h"

namespace velmora {

class RPCCommandBase;
struct QuestGoal;

/// The clan's activity of the day: its thresholds and their rewards, the player's share, and the ways to
/// earn more.
class ClanActivityRewardPopupMediator : public ClanPopupMediatorBase {
public:
    static constexpr int QUEST_FOR_ACTIVITY_ID = 10005;

    Signal<> signal_paidPointsUpdate;
    Signal<> signal_updatePoints;
    Signal<> signal_resetTimeUpdate;

    explicit ClanActivityRewardPopupMediator(Player& player);

    /// Outside a clan the quest leads to the clan's own way in.
    static void helpWithQuest(const QuestGoal& quest, const PopupStashEventParams& source);
    Ref<PopupBase> createPopup() override;

    bool hasClan() const;
    /// Both 0 outside a clan.
    int guildPoints() const;
    int personalPoints() const;
    const InventoryItem* pointsCost() const { return _pointsCost; }
    int paidPoints() const { return _paidPoints; }
    int pointsPerQuest() const;
    bool activityForRuneAvailable() const;
    /// No request buys the points, so the window shows the offer's price on a button that cannot be pressed.
    bool paidPointsAvailable() const { return false; }
    /// Marked by `action_purchasePoints` for as long as the window is open.
    bool paidPointsPurchased() const { return _paidPointsPurchased; }
    const std::vector<const ClanActivityRewardDescription*>& rewardList() const { return _rewardList; }
    const std::string& timeLeft() const { return _timeLeft; }

    void action_itemExchange();
    void action_forge();
    void action_campaign();
    void action_purchasePoints();
    void action_addedToStage();

private:
    void updateTime();

    Ref<InventoryItem> _pointsCost;
    int _paidPoints;
    bool _paidPointsPurchased = false;
    std::vector<const ClanActivityRewardDescription*> _rewardList;
    std::string _timeLeft;
};

/// Hands rune stones in for clan activity, up to the day's cap, for gold on top.
class ClanItemForActivityPopupMediator : public ClanPopupMediatorBase {
public:
    /// The chosen amounts have changed.
    Signal<> signal_update;

    explicit ClanItemForActivityPopupMediator(Player& player);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    /// The rune stones that the player has, with the amount chosen of each.
    const std::vector<Ref<InventoryItem>>& choice() const { return _choice; }
    int owned(const InventoryItem& stone) const;
    static int pointsPerItem(const InventoryItemDescription* stone);
    int points() const;
    int goldCost() const;
    /// What the day's cap still allows.
    int pointsLeftToday() const;
    bool canHandIn() const;
    /// Whether a step of a stone's amount changes it; the window dims the buttons of those that do not.
    bool canChange(size_t index, int step) const;

    void action_change(size_t index, int step);
    void action_handIn();

private:
    std::vector<Ref<InventoryItem>> _choice;
    /// The hand-in until its answer: a second click would hand the same stones in and pay again.
    Ref<RPCCommandBase> _handIn;
};

class ClanItemForActivityPopupClip;

/// The items that count for the clan's activity.
Ref<ClanItemForActivityPopupClip> create_dialog_clan_item_for_activity();

} // namespace velmora
