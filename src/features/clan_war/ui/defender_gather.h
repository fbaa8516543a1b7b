#pragma once

#include "features/teams/ui/gather_mediator.h"

namespace velmora {

class RPCCommandBase;

/// Gathers one of the player's two defence teams and, once the server has taken it, saves it.
class ClanWarDefenderTeamGatherPopupMediator : public TeamGatherPopupMediator {
public:
    ClanWarDefenderTeamGatherPopupMediator(Player& player, UnitList playerTeam, bool isTitanTeam);

    bool isTitanTeam() const { return _isTitanTeam; }
    std::optional<std::string> getWindowName() const override { return "team_gather:arena_defense"; }
    void action_pick(TeamGatherTile& tile, double animationDuration = ANIMATION_DURATION_SELECT) override;
    /// Sends the team once: after a request, refused or not, the button sends nothing more.
    void action_complete() override;
    void dispose() override;

protected:
    UnitList getAllHeroes() const override;
    /// The owned units alone: the list has no grid to fill.
    TeamGatherTiles createHeroList() override { return createOwnedHeroList(); }
    /// A hero carries its state in the clan dungeon, where a fallen one cannot be picked.
    Ref<TeamGatherTile> createTile(Ref<UnitEntryValueObject> unit) override;
    BlockReason isHeroUnavailable(const TeamGatherTile& tile) const override;

private:
    void onAccepted();
    void onClanUpdate();

    bool _isTitanTeam;
    Ref<RPCCommandBase> _request;
};

} // namespace velmora
