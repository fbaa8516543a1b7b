#pragma once

#include "controls/list_collection.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/teams/ui/gather_tile.h"
#include "game/tutorial/nodes.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class MechanicDescription;

/// Lets the player gather a team. It sends nothing, saves nothing and stays open: the game mode does all that
/// when `signal_teamGatherComplete` fires.
///
/// The tiles are made in `construct`, so a derived picker's own members are ready for its overrides.
class TeamGatherPopupMediator : public PopupMediator {
public:
    static constexpr int MAX_TEAM_SIZE = 5;
    static constexpr int HEROES_ON_THE_SCREEN = 20;
    static constexpr int HEROES_IN_A_ROW = 5;
    static constexpr double ANIMATION_DURATION_SELECT = 0.2;
    static constexpr double ANIMATION_DURATION_DESELECT = 0.17;

    using TileCollection = ListCollection<Ref<TeamGatherTile>>;

    /// These two carry the seconds that the tile's flight should take.
    Signal<TeamGatherTile&, double> signal_heroSelected;
    Signal<TeamGatherTile&, double> signal_heroDeselected;
    Signal<> signal_teamUpdate;
    Signal<TeamGatherPopupMediator&> signal_teamGatherComplete;

    /// The candidates.
    const Ref<TileCollection> heroList = make<TileCollection>();
    /// Always five slots: the empty ones, then the team from its back line to its front.
    const Ref<TileCollection> teamListDataProvider = make<TileCollection>();
    std::string startButtonLabel;

    explicit TeamGatherPopupMediator(UnitList team = {});
    Ref<PopupBase> createPopup() override;
    void dispose() override;

    /// Puts the unit into the team if there is room, or takes it out. Blocked tiles are the mode's to refuse.
    virtual void action_pick(TeamGatherTile& tile, double animationDuration = ANIMATION_DURATION_SELECT);
    virtual void action_complete();

    // The team, in slot order.
    UnitList descriptionList() const;
    /// Without titans.
    PlayerHeroList playerEntryTeamList() const;
    std::vector<Ref<UnitEntry>> playerUnitEntryTeamList() const;

    int maxTeamLength() const { return MAX_TEAM_SIZE; }
    int heroesSelected() const { return static_cast<int>(descriptionList().size()); }
    bool isEmptyTeam() const { return heroesSelected() == 0; }
    /// Whether the window asks for heroes in the empty team; a team that takes none is left empty unasked.
    virtual bool asksForHeroes() const { return isEmptyTeam(); }
    /// Whether the team may set off. A team that is not empty and not yet ready keeps its start button
    /// touchable, looking disabled, so that the mode can say what is missing.
    virtual bool isTeamReady() const { return !isEmptyTeam(); }
    /// No slot is free, or nobody is left to pick.
    bool isFullTeamSelected() const;
    bool hasTitansToSelect() const;
    const BooleanProperty& currentTeamEmpty() const { return _currentTeamEmpty; }
    const BooleanProperty& canComplete() const { return _canComplete; }
    const IntProperty& currentTeamPower() const { return _currentTeamPower; }

    std::string emptyTeamString() const;
    virtual std::string text_dialogCaption() const;
    virtual std::optional<std::string> getWindowName() const { return {}; }
    virtual TutorialNode tutorialNode() const { return TutorialNodes::TEAM_GATHER; }
    virtual TutorialNode tutorialStartAction() const { return TutorialNodes::ACTION_START_BATTLE; }

protected:
    void construct() override;

    /// The team with which the picker opens.
    virtual UnitList initialTeam() const { return _initialTeam; }
    virtual UnitList getAllHeroes() const;
    /// Every titan that may fight, for a picker of titans in place of heroes.
    static UnitList playableTitans();
    /// The owned units of `getAllHeroes`, strongest first, and empty tiles to fill the grid.
    virtual TeamGatherTiles createHeroList();
    /// The same without the empty tiles, for a mode whose list has no grid to fill.
    TeamGatherTiles createOwnedHeroList();
    /// Null for a unit that the player does not own.
    virtual Ref<TeamGatherTile> createHeroValueObject(const UnitDescription* unit);
    virtual Ref<TeamGatherTile> createEmptyHeroValueObject();
    /// Makes the tile of an owned unit; a mode with its own kind of tile overrides it.
    virtual Ref<TeamGatherTile> createTile(Ref<UnitEntryValueObject> unit);
    virtual BlockReason isHeroUnavailable(const TeamGatherTile&) const { return {}; }
    /// Whether `a` comes first in the grid.
    virtual bool sortTiles(const TeamGatherTile& a, const TeamGatherTile& b) const;

    virtual void selectTeam(const UnitList& team);
    virtual void updateSelection();
    virtual void updateCurrentTeamState();
    virtual int getCurrentTeamPower() const;
    void updateHeroesList() { heroList->updateAll(); }
    void adjustTeamLength();

    BooleanProperty _currentTeamEmpty;
    BooleanProperty _canComplete;
    IntProperty _currentTeamPower;

private:
    /// False when every slot is taken.
    bool placeInTeam(TeamGatherTile& tile);

    UnitList _initialTeam;
};

/// The picker of one game mode: it opens with the mode's saved team, refuses heroes below the mode's level
/// and saves the confirmed team.
class TeamGatherByActivityPopupMediator : public TeamGatherPopupMediator {
public:
    explicit TeamGatherByActivityPopupMediator(const MechanicDescription* activity);

    const MechanicDescription* activity() const { return _activity; }
    const TeamGatherHeroBlockReason& blockReason() const { return _blockReason; }

    std::optional<std::string> getWindowName() const override;
    void action_pick(TeamGatherTile& tile, double animationDuration = ANIMATION_DURATION_SELECT) override;
    void action_complete() override;

protected:
    UnitList initialTeam() const override;
    BlockReason isHeroUnavailable(const TeamGatherTile& tile) const override;
    virtual UnitList getDefaultTeam() const;
    /// Whether a member of the default team is kept.
    virtual bool filterAvailableHeroes(const UnitDescription* unit) const;

private:
    const MechanicDescription* _activity;
    TeamGatherHeroBlockReason _blockReason;
};

/// The picker of a game mode in which the player sees whom they attack.
class SingleTeamGatherWithEnemyPopupMediator : public TeamGatherByActivityPopupMediator {
public:
    /// For a mode whose window offers an automatic battle, which dispatches it in `onAuto`.
    Signal<TeamGatherPopupMediator&> signal_auto;

    using TeamGatherByActivityPopupMediator::TeamGatherByActivityPopupMediator;
    Ref<PopupBase> createPopup() override;

    virtual std::vector<Ref<UnitEntryValueObject>> enemyTeam() const = 0;
    virtual int enemyTeamPower() const = 0;
    virtual void onAuto() {}
};

/// Gathers several teams, one at a time. A hero stands in at most one of them.
class MultiTeamGatherPopupMediator : public TeamGatherPopupMediator {
public:
    static constexpr int MAX_TEAM_COUNT = 3;

    /// Drops the heroes that the player does not own or that are below the level.
    static void filterMultiTeamHeroesByTeamLevel(const Player& player, std::vector<UnitList>& teams,
                                                 int minHeroLevel);

    /// At least one team.
    explicit MultiTeamGatherPopupMediator(std::vector<UnitList> teams);
    Ref<PopupBase> createPopup() override;

    const std::vector<UnitList>& descriptions() const { return _teams; }
    int teamCount() const { return static_cast<int>(_teams.size()); }
    /// The index of the team being edited.
    const IntProperty& selectedTeam() const { return _selectedTeam; }
    bool isLastTeamSelected() const { return _selectedTeam.value() == teamCount() - 1; }
    /// In all teams.
    int selectedHeroesCount() const;
    int getTeamSize(int index) const;

    /// Takes a member of the edited team out, and brings anyone else in, from another team too.
    void action_pick(TeamGatherTile& tile, double animationDuration = ANIMATION_DURATION_SELECT) override;
    /// Moves on to the next team; on the last it completes, unless a team that is needed is empty.
    void action_complete() override;
    void action_selectTeam(int index);
    /// Swaps two teams.
    virtual void action_changeTeamIndices(int from, int to);
    bool asksForHeroes() const override { return isEmptyTeam() && needsTeam(_selectedTeam.value()); }

protected:
    /// Whether the team at the index must have heroes before the gathering completes.
    virtual bool needsTeam(int /*index*/) const { return true; }

    Ref<TeamGatherTile> createTile(Ref<UnitEntryValueObject> unit) override;
    void updateSelection() override;
    void updateCurrentTeamState() override;
    /// Makes the slots show these heroes from the first slot on, keeping their tiles.
    void updateSelectedTeam(const UnitList& team);

private:
    /// The first team that holds the unit, or -1.
    int teamOf(const UnitDescription* unit) const;

    std::vector<UnitList> _teams;
    IntProperty _selectedTeam;
};

} // namespace velmora
