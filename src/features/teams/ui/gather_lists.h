#pragma once

// The grid and the strip of a team picker.

#include "controls/list.h"
#include "features/teams/ui/gather_tile.h"

namespace velmora {

class HeroPortrait;
class TeamGatherTileClip;

/// A row of the grid or of the strip, between which a unit's portrait flies.
class TeamGatherRendererBase : public ListItemRenderer<Ref<TeamGatherTile>> {
public:
    HeroPortrait& portrait() const { return *_portrait; }

protected:
    Ref<HeroPortrait> _portrait;
};

/// A candidate in the grid. A game mode that shows more derives from it, and calls the base first.
class TeamGatherPopupHeroRenderer : public TeamGatherRendererBase {
protected:
    void initialize() override;
    void commitData() override;
    void releaseData() override;
    /// Shows whether the unit is picked or blocked.
    virtual void updateState();
    /// Marks a picked unit with a text in place of the tick; `here` is whether it stands in the strip.
    void showTeamMark(const std::string& text, bool here);
    /// A line in place of the unit's roles, such as why it cannot be picked.
    void showNote(const std::string& text);

private:
    Ref<TeamGatherTileClip> _clip;
};

/// A candidate that shows the number of its team.
class MultiTeamGatherPopupHeroRenderer : public TeamGatherPopupHeroRenderer {
protected:
    void updateState() override;
};

/// A slot of the strip; a tap takes its unit out of the team.
class TeamGatherPopupTeamMemberRenderer : public TeamGatherRendererBase {
public:
    /// Keeps the slot empty for as long as its unit is in flight.
    void animateSelection(double seconds);

protected:
    void initialize() override;
    void commitData() override;
};

/// The five slots of the team being gathered.
class TeamGatherPopupTeamList : public List {
public:
    explicit TeamGatherPopupTeamList(TeamGatherPopupMediator& mediator);
};

/// Flies a unit's portrait between the grid and the strip as it is picked and unpicked.
class TeamGatherFlyingHeroController : public Object {
public:
    TeamGatherFlyingHeroController(List& heroList, List& teamList);

    void setup(TeamGatherPopupMediator& mediator);
    /// Goes above both lists.
    Sprite* graphics() const { return _layer; }

private:
    void onPick(TeamGatherTile& tile, double seconds);
    void fly(UnitEntryValueObject* unit, const DisplayObject& from, const DisplayObject& to, double seconds);

    Ref<List> _heroList;
    Ref<List> _teamList;
    Ref<Sprite> _layer = make<Sprite>();
};

} // namespace velmora
