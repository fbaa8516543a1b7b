#pragma once

#include "features/teams/ui/gather_mediator.h"
#include "game/tutorial/actions.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

class GrandTeamSelectorClip;
class GuiClipNestedContainer;
class MultiTeamGatherTeamLabel;
class TeamGatherFlyingHeroController;

/// What every `<team_gather_window>` has. The rest is null in a clip that lacks it.
class TeamGatherPopupGuiClip : public PopupClipBase {
public:
    TeamGatherPopupGuiClip();

    Child<GameScrolledListClip> list_clip{this, "list_clip"};
    Child<GuiClipLayoutContainer> team_list_container{this, "team_list_container"};
    Child<ClipLabel> tf_label_my_power{this, "tf_label_my_power"};
    Child<ClipLabel> tf_my_power{this, "tf_my_power"};
    Child<ClipLabel> tf_label_empty_team{this, "tf_label_empty_team"};
    Child<ClipButtonLabeled> button_start{this, "button_start"};

    // From a `<team_gather_enemy>`.
    OptionalChild<ClipLabel> tf_label_enemy_team{this, "tf_label_enemy_team"};
    OptionalChild<ClipLabel> tf_enemy_power{this, "tf_enemy_power"};
    OptionalChild<ClipLabel> tf_label_enemy_team_hidden{this, "tf_label_enemy_team_hidden"};
    OptionalChild<MiniHeroTeamRenderer> enemy_team_list{this, "enemy_team_list"};

    OptionalChild<GrandTeamSelectorClip> team_selector{this, "team_selector"};
};

/// The tower's gathering, and the arena's, which adds the enemy's team.
class TowerTeamGatherClip : public TeamGatherPopupGuiClip {};
/// The grand arena's defence: the team selector over the grid.
class GrandTeamGatherPopupGuiClip : public TeamGatherPopupGuiClip {};
/// The grand arena's attack: the defence's window with the enemy's teams.
class GrandTeamGatherAttackPopupGuiClip : public TeamGatherPopupGuiClip {};

// The pickers take any of them as a `TeamGatherPopupGuiClip`.
Ref<TeamGatherPopupGuiClip> create_dialog_hero_select();
Ref<TeamGatherPopupGuiClip> create_dialog_tower_team_gather();
Ref<TeamGatherPopupGuiClip> create_dialog_arena_team_gather();
Ref<TeamGatherPopupGuiClip> create_dialog_dialog_grand_team_gather();
Ref<TeamGatherPopupGuiClip> create_dialog_dialog_grand_team_gather_defenders();
/// One team of the grand arena's team selector, as the selector's `team$N` draw it.
Ref<MultiTeamGatherTeamLabel> grand_team_gather_team_label();
/// The mark of the team being edited, as a selector's team draws it over its card.
Ref<GuiClipNestedContainer> grand_team_gather_hero_selector();

/// The base of every picker's window: the grid, the strip, the team's power and the start button.
class TeamGatherPopup : public ClipBasedPopup, public ITutorialNodePresenter, public ITutorialActionProvider {
public:
    using ClipFactory = Ref<TeamGatherPopupGuiClip> (*)();

    TeamGatherPopup(TeamGatherPopupMediator* owner, std::string clipName);
    TeamGatherPopup(TeamGatherPopupMediator* owner, ClipFactory factory);

    TutorialNode tutorialNode() const override { return mediator->tutorialNode(); }
    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override;

protected:
    /// A window with more children makes its own clip class here: `setupClip<BossTeamGatherPopupClip>(name)`.
    virtual Ref<TeamGatherPopupGuiClip> createClip(const std::string& name);
    virtual List::RendererFactory heroListItemRendererFactory() const;
    /// Sets the title and whatever the window adds.
    virtual void build() = 0;
    /// Runs after `build` and whenever the team changes.
    virtual void updateStartButton();
    /// Whenever the team or the one being edited changes.
    void updateEmptyTeamNote();
    /// With no units it shows `hiddenText` in their place.
    void showEnemy(const std::string& caption, int power, UnitValueObjects team,
                   const std::string& hiddenText = {});

    const Ref<TeamGatherPopupMediator> mediator;
    Ref<TeamGatherPopupGuiClip> clip;

private:
    void load() final;
    void createLists();

    std::string _clipName;
    ClipFactory _factory = nullptr;
    Ref<TeamGatherFlyingHeroController> _flights;
};

/// The standard picker of one team.
class TeamGatherRSXPopup : public TeamGatherPopup {
public:
    explicit TeamGatherRSXPopup(TeamGatherPopupMediator* owner)
        : TeamGatherPopup(owner, create_dialog_hero_select) {}

protected:
    void build() override;
};

/// The picker of one team, under the team that it will fight.
class ArenaAttackTeamGatherPopupWithEnemyTeam : public TeamGatherPopup {
public:
    explicit ArenaAttackTeamGatherPopupWithEnemyTeam(SingleTeamGatherWithEnemyPopupMediator* owner)
        : TeamGatherPopup(owner, create_dialog_arena_team_gather), _attack(*owner) {}

protected:
    void build() override;

private:
    SingleTeamGatherWithEnemyPopupMediator& _attack;
};

/// The picker of several teams, whose start button leads from each team to the next.
class MultiTeamGatherPopup : public TeamGatherPopup {
public:
    explicit MultiTeamGatherPopup(MultiTeamGatherPopupMediator* owner,
                                  ClipFactory factory = create_dialog_dialog_grand_team_gather_defenders)
        : TeamGatherPopup(owner, factory), multiMediator(*owner) {}

    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override;

protected:
    List::RendererFactory heroListItemRendererFactory() const override;
    void build() override;
    void updateStartButton() override;
    virtual std::string title() const { return mediator->text_dialogCaption(); }
    /// What the start button reads on the last team.
    virtual std::string completeLabel() const { return mediator->startButtonLabel; }

    MultiTeamGatherPopupMediator& multiMediator;

private:
    std::string getCompleteButtonHint() const;
};

/// Sets the three teams that defend in the grand arena.
class GrandDefendersTeamGatherPopup : public MultiTeamGatherPopup {
public:
    using MultiTeamGatherPopup::MultiTeamGatherPopup;

protected:
    std::string title() const override;
    std::string completeLabel() const override;
};

/// What the grand attack window shows of the opponent.
class IGrandGatherEnemy {
public:
    virtual int enemyPower() const = 0;
    /// The team that faces the one being edited; empty when it is hidden from the attacker.
    virtual UnitValueObjects enemyHeroes() const = 0;
    /// Says why it is hidden.
    virtual std::string enemyTeamTooltip() const = 0;

protected:
    ~IGrandGatherEnemy() = default;
};

/// Sets the three teams of a grand arena attack, each under the team that it will fight.
class GrandAttackTeamGatherPopup : public MultiTeamGatherPopup, public IEscClosable {
public:
    /// The mediator is a `MultiTeamGatherPopupMediator` and an `IGrandGatherEnemy`.
    template <class Mediator>
    explicit GrandAttackTeamGatherPopup(Mediator* owner)
        : MultiTeamGatherPopup(owner, create_dialog_dialog_grand_team_gather), _enemy(*owner) {}

protected:
    void build() override;
    std::string title() const override;
    std::string completeLabel() const override;

private:
    const IGrandGatherEnemy& _enemy;
};

} // namespace velmora
