#pragma once

#include "features/arena/model/player_arena_data.h"
#include "features/teams/ui/gather_mediator.h"
#include "features/teams/ui/gather_popups.h"

namespace velmora {

/// The classic arena's defence: the heroes at the arena's level, starting with the present defenders.
class ArenaDefenderTeamGatherPopupMediator : public TeamGatherPopupMediator {
public:
    explicit ArenaDefenderTeamGatherPopupMediator(UnitList playerTeam);

    std::optional<std::string> getWindowName() const override { return "team_gather:arena_defense"; }
    void action_pick(TeamGatherTile& tile, double animationDuration = ANIMATION_DURATION_SELECT) override;

protected:
    BlockReason isHeroUnavailable(const TeamGatherTile& tile) const override;

private:
    TeamGatherHeroBlockReason _blockReason;
};

/// The team of one classic attack, under the enemy's defence.
class ArenaAttackTeamGatherPopupMediator : public SingleTeamGatherWithEnemyPopupMediator {
public:
    explicit ArenaAttackTeamGatherPopupMediator(Ref<PlayerArenaEnemy> enemy);

    const Ref<PlayerArenaEnemy>& enemy() const { return _enemy; }
    std::vector<Ref<UnitEntryValueObject>> enemyTeam() const override { return _enemy->getTeam(0); }
    int enemyTeamPower() const override { return _enemy->power(); }
    TutorialNode tutorialNode() const override { return TutorialNodes::TEAM_GATHER_ARENA; }
    TutorialNode tutorialStartAction() const override { return TutorialNodes::ACTION_START_ARENA_BATTLE; }

private:
    Ref<PlayerArenaEnemy> _enemy;
};

/// The three grand defences. It works on copies of the teams it is given.
class GrandDefendersTeamGatherPopupMedaitor : public MultiTeamGatherPopupMediator {
public:
    explicit GrandDefendersTeamGatherPopupMedaitor(std::vector<UnitList> teams);

    Ref<PopupBase> createPopup() override;

protected:
    /// The teams without the heroes that may not enter the grand arena.
    static std::vector<UnitList> cut(std::vector<UnitList> teams);
    BlockReason isHeroUnavailable(const TeamGatherTile& tile) const override;

private:
    TeamGatherHeroBlockReason _blockReason;
};

/// The three teams of a grand attack, each under the enemy's team that it will fight.
class GrandAttackTeamGatherPopupMediator : public GrandDefendersTeamGatherPopupMedaitor,
                                           public IGrandGatherEnemy {
public:
    /// Starts with the saved attack teams, which only a confirmation changes.
    explicit GrandAttackTeamGatherPopupMediator(Ref<PlayerArenaEnemy> enemy);

    Ref<PopupBase> createPopup() override;

    const Ref<PlayerArenaEnemy>& enemy() const { return _enemy; }
    int enemyPower() const override { return _enemy->power(); }
    UnitValueObjects enemyHeroes() const override { return _enemy->getTeam(selectedTeam().value()); }
    /// Why teams are hidden: the same for every team.
    std::string enemyTeamTooltip() const override;

private:
    Ref<PlayerArenaEnemy> _enemy;
};

} // namespace velmora
