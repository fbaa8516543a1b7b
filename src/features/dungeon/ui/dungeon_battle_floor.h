#pragma once

#include "features/clan/ui/clan_popup_base.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/teams/ui/gather_mediator.h"

namespace velmora {

class DungeonStartBattleRoutine;

/// Gathers the team for one enemy of the current floor, from the units still standing: heroes for a hero
/// floor, and for a titan floor the titans of the enemy's attacker element (all of them against a neutral
/// one). It starts from, and saves to, the dungeon's team of that kind.
class DungeonTeamGatherPopupMediator : public SingleTeamGatherWithEnemyPopupMediator {
public:
    DungeonTeamGatherPopupMediator(Player& player, const PlayerDungeonBattleEnemy& enemy);

    Ref<PopupBase> createPopup() override;
    std::string text_dialogCaption() const override;
    std::optional<std::string> getWindowName() const override { return "dungeon_team_gather"; }

    const PlayerDungeonBattleEnemy& enemy() const { return _enemy; }
    /// The "teamNum" of the start.
    int enemyIndex() const { return _enemy.teamNum; }
    bool isTitanGathering() const { return isTitanBattle(_enemy.floorType); }
    std::vector<Ref<UnitEntryValueObject>> enemyTeam() const override;
    int enemyTeamPower() const override { return _enemy.power; }

    void action_pick(TeamGatherTile& tile, double animationDuration = ANIMATION_DURATION_SELECT) override;
    void action_complete() override;
    void onAuto() override;

protected:
    UnitList getDefaultTeam() const override;
    /// The default team holds only owned units of the offered kind.
    bool filterAvailableHeroes(const UnitDescription*) const override { return true; }
    UnitList getAllHeroes() const override;
    TeamGatherTiles createHeroList() override;
    BlockReason isHeroUnavailable(const TeamGatherTile& tile) const override;

private:
    const PlayerDungeonHeroTeamState& states() const;
    /// "" for heroes, else the enemy's attacker element.
    std::string_view teamElement() const;

    PlayerDungeonBattleEnemy _enemy;
};

/// The titans' gathering is the same picker over the titan list.
using DungeonTitanTeamGatherPopupMediator = DungeonTeamGatherPopupMediator;

/// The current floor's one or two enemy teams; picking one opens its gathering, from which the battle
/// starts on the battle screen or, with enough VIP, at once.
class DungeonBattleFloorPopupMediator : public ClanPopupMediatorBase {
public:
    static constexpr const char* WINDOW_NAME = "dungeon_floor";

    DungeonBattleFloorPopupMediator(Player& player, Ref<PlayerDungeonBattleFloor> battleFloor);
    Ref<PopupBase> createPopup() override;

    const PlayerDungeonBattleEnemy* enemy_1() const { return _floor->enemy_1(); }
    const PlayerDungeonBattleEnemy* enemy_2() const { return _floor->enemy_2(); }
    int floor() const;
    bool canSkip() const;
    bool isTitanFloor() const { return enemy_1() && enemy_1()->defenderType.has_value(); }
    /// "UI_DUNGEON_FLOOR" without its first colour marker.
    std::string floorLabel() const;
    /// Who may fight the team, and what it is.
    static std::string enemyLabel(const PlayerDungeonBattleEnemy& enemy, bool alone);

    void action_chooseDifficulty(int difficulty) { action_gatherTeam(difficulty); }
    /// 1 for the first enemy team, anything else for the second.
    void action_gatherTeam(int difficulty);

    /// The gathering opened last, while it is open.
    DungeonTeamGatherPopupMediator* gathering() const { return _gathering; }

private:
    void onTeamGathered(TeamGatherPopupMediator& gathering);
    void onAuto(TeamGatherPopupMediator& gathering);
    bool isStarting() const;
    Ref<DungeonStartBattleRoutine> makeRoutine(TeamGatherPopupMediator& gathering);
    void onBattleIsInProgress();

    Ref<PlayerDungeonBattleFloor> _floor;
    Ref<DungeonTeamGatherPopupMediator> _gathering;
    Ref<DungeonStartBattleRoutine> _routine;
};

/// What the dungeon is and how it is climbed.
class DungeonRulesPopupMediator : public PopupMediator {
public:
    using PopupMediator::PopupMediator;
    Ref<PopupBase> createPopup() override;
};

} // namespace velmora
