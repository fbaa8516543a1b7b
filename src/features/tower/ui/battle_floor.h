#pragma once

#include "features/teams/ui/gather_lists.h"
#include "features/teams/ui/gather_mediator.h"
#include "features/tower/model/player_tower.h"
#include "game/player/player.h"

namespace velmora {

/// A hero of the tower's team gathering, with the health and energy that it carries from earlier floors.
class TowerTeamGatherHeroValueObject : public TeamGatherPopupHeroValueObject {
public:
    /// `state` is null for a hero that has not fought today.
    TowerTeamGatherHeroValueObject(TeamGatherPopupMediator* picker, Ref<UnitEntryValueObject> unit,
                                   const TowerHeroState* state);

    double relativeHp() const;
    double relativeEnergy() const;
    bool isDead() const { return _state && _state->isDead; }
    bool isAvailable() const { return TeamGatherPopupHeroValueObject::isAvailable() && !isDead(); }

private:
    std::optional<TowerHeroState> _state;
};

class TowerTeamGatherPopupHeroRendererDeadLabelClip;

/// A tile of a gathering whose units carry health and energy from earlier battles: its bars under it, and
/// the word for a fallen unit.
class TowerTeamGatherHeroRenderer : public TeamGatherPopupHeroRenderer {
protected:
    void initialize() override;
    void updateState() override;

private:
    Ref<TowerTeamGatherPopupHeroRendererDeadLabelClip> _bars;
};

/// Gathers the team for one of a battle floor's enemies, from the heroes still standing.
class TowerTeamGatherPopupMediator : public TeamGatherPopupMediator {
public:
    TowerTeamGatherPopupMediator(Player& player, PlayerTowerBattleEnemy& enemy);

    Ref<PopupBase> createPopup() override;
    std::string text_dialogCaption() const override;
    std::optional<std::string> getWindowName() const override { return "tower_team_gather"; }

    PlayerTowerBattleEnemy& enemy() const { return *_enemy; }
    TowerBattleDifficulty enemyDifficulty() const { return _enemy->difficulty; }

    void action_pick(TeamGatherTile& tile, double animationDuration = ANIMATION_DURATION_SELECT) override;

protected:
    UnitList initialTeam() const override;
    UnitList getAllHeroes() const override;
    Ref<TeamGatherTile> createTile(Ref<UnitEntryValueObject> unit) override;
    BlockReason isHeroUnavailable(const TeamGatherTile& tile) const override;

private:
    Ref<PlayerTowerBattleEnemy> _enemy;
};

/// A battle floor: its two enemies, the fight with either, and the skips.
class TowerBattleFloorPopupMediator : public PopupMediator {
public:
    TowerBattleFloorPopupMediator(Player& player, PlayerTowerBattleFloor& floor);

    Ref<PopupBase> createPopup() override;

    PlayerTowerBattleEnemy* enemyNormal() const { return _floor->normalEnemy(); }
    PlayerTowerBattleEnemy* enemyHard() const { return _floor->hardEnemy(); }
    int floor() const { return player.tower->floor().value(); }
    /// Without the colour of the number.
    std::string floorLabel() const;
    bool completed() const { return _floor->completed(); }
    std::optional<TowerBattleDifficulty> difficulty() const { return _floor->difficulty(); }
    bool difficultySelected() const { return _floor->difficultySelected(); }
    bool canSkip() const { return player.tower->canSkipCurrentFloor() && !completed(); }
    int maySkipUpToFloor() const { return player.tower->maySkipUpToFloor().value(); }
    bool mayBuySkip() const;
    /// "5-15" and the like.
    std::string pointRange() const;
    std::string skullRange(TowerBattleDifficulty difficulty) const;

    void action_chooseDifficulty(TowerBattleDifficulty difficulty);
    void action_gatherTeam(TowerBattleDifficulty difficulty);
    void action_skip();
    void action_nextFloor();
    void action_buySkip();

private:
    void onTeamGathered(TeamGatherPopupMediator& gathering);
    void onClimbRenewed();

    Ref<PlayerTowerBattleFloor> _floor;
    /// The turn of the day after the window opened, when its floor goes with the day's climb.
    int64_t _dayEnd;
    Ref<TowerTeamGatherPopupMediator> _gathering;
};

class TowerBattleFloorPopupClip;

/// A battle floor of the tower.
Ref<TowerBattleFloorPopupClip> create_dialog_tower_battle_floor();
/// A hero's health and energy as the tower carries them over, or the word that it has fallen.
Ref<TowerTeamGatherPopupHeroRendererDeadLabelClip> tower_hero_dead_label();

} // namespace velmora
