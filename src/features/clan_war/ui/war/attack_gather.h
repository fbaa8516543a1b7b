#pragma once

#include "features/clan_war/model/war/clan_war_model.h"
#include "features/teams/ui/gather_mediator.h"
#include "features/teams/ui/gather_popups.h"

namespace velmora {

/// Gathers as many teams as the enemy's slot holds, each under the enemy's team that it will fight.
class ClanWarAttackTeamsGatherPopupMediator : public MultiTeamGatherPopupMediator, public IGrandGatherEnemy {
public:
    /// `teams` starts each of the player's teams; there are as many as `enemies`, and at least one.
    ClanWarAttackTeamsGatherPopupMediator(clan_war::ClanWarTeams enemies, std::vector<UnitList> teams);

    Ref<PopupBase> createPopup() override;
    /// A team against one already beaten would not fight, so it takes no heroes: a pick or a swap that would
    /// put some there is refused with the reason.
    void action_pick(TeamGatherTile& tile, double animationDuration = ANIMATION_DURATION_SELECT) override;
    void action_changeTeamIndices(int from, int to) override;

    /// Nothing stands of a team already beaten: it shows no heroes and no power, and says so.
    int enemyPower() const override;
    UnitValueObjects enemyHeroes() const override;
    std::string enemyTeamTooltip() const override;

protected:
    /// A team that would meet one already beaten is not sent, so it may stay empty.
    bool needsTeam(int index) const override;

private:
    bool isBeaten(size_t index) const;
    bool selectedIsBeaten() const;
    void sayBeaten() const;
    const std::vector<UnitSourceData>& selectedEnemy() const;

    clan_war::ClanWarTeams _enemies;
};

/// Gathers the titans of a titan slot's attack, under the enemy's titans that they will fight.
class ClanWarAttackTitansGatherPopupMediator : public TeamGatherPopupMediator {
public:
    explicit ClanWarAttackTitansGatherPopupMediator(clan_war::ClanWarUnitTeam enemy);

    Ref<PopupBase> createPopup() override;
    int enemyPower() const;
    UnitValueObjects enemyTitans() const;

protected:
    UnitList getAllHeroes() const override { return playableTitans(); }

private:
    clan_war::ClanWarUnitTeam _enemy;
};

} // namespace velmora
