#pragma once

#include "features/battles/model/battle_results.h"
#include "game/data/inventory.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class CommandTowerEndBattle;
class RewardPopupStarAnimator;
struct TowerRewardDescription;

/// After a won battle: the points and skull coins that it brought, per star and in all.
class TowerRewardPopupMediator : public PopupMediator {
public:
    static constexpr int64_t STAR_INTERVAL_MS = 400;

    TowerRewardPopupMediator(Player& player, const CommandTowerEndBattle& end);

    /// Takes the end command.
    static NavigateExecutor getExecutor();
    Ref<PopupBase> createPopup() override;
    void dispose() override;

    const TowerBattleResultValueObject& battleResult() const { return *_result; }
    int reward_pointsTotal() const { return _pointsTotal; }
    int reward_skullsTotal() const { return _skullsTotal; }
    int reward_starCount() const { return _result->stars; }
    int reward_pointsBase() const { return _result->stars > 0 ? _pointsTotal / _result->stars : 0; }
    int reward_skullsBase() const { return _result->stars > 0 ? _skullsTotal / _result->stars : 0; }
    /// Carries the star's number, from 1.
    Signal<int>& signal_starAnimation() const;

    void action_animateStars();
    void action_showStats();

private:
    Ref<TowerBattleResultValueObject> _result;
    int _pointsTotal;
    int _skullsTotal;
    Ref<RewardPopupStarAnimator> _stars;
};

/// Everything that the day's climb has paid out, one entry per item of each reward.
class TowerCompleteRewardPopupMediator : public PopupMediator {
public:
    explicit TowerCompleteRewardPopupMediator(Player& player) : PopupMediator(player) {}

    Ref<PopupBase> createPopup() override;
    InventoryItemList rewardsList() const;
};

/// The rules, the player's points, what they earn, and what each tier of points earns.
class TowerRulesPopupMediator : public PopupMediator {
public:
    explicit TowerRulesPopupMediator(Player& player);

    Ref<PopupBase> createPopup() override;

    const std::vector<TowerRewardDescription>& rewardsByPlace() const;
    int myPoints() const;
    /// Taken when the window opens; none below every tier.
    const std::optional<InventoryItemList>& myReward() const { return _myReward; }

private:
    std::optional<InventoryItemList> _myReward;
};

} // namespace velmora
