/*
 * Builds the windows in which a player gathers one or several teams, and keeps them in step with
 * the mediator, which holds the state. `load` makes the clip, lays out the grid and the strip,
 * lets the derived window fill in its own parts through `build`, then subscribes to the mediator.
 * Clicks travel the other way, as mediator actions, whose signals and properties bring the result
 * back to the labels and buttons. The functions at the end create the clips by name from the popup
 * theme.
 */
#include "features/teams/ui/gather_popups.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "features/teams/ui/gather_lists.h"
#include "game/assets/popup_theme.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tooltips/tooltip.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

constexpr double TILE_GAP = 6;

} // namespace

/// One team of the selector.
class MultiTeamGatherTeamLabel : public ClipButton {
public:
    Child<GuiClipScale9Image> bg_selected{this, "bg_selected"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_size{this, "tf_size"};
};

/// A button for each team, and between each two a button that swaps them.
class GrandTeamSelectorClip : public GuiClipNestedContainer {
public:
    Children<MultiTeamGatherTeamLabel> team{this, "team"};
    Children<ClipButton> button_swap{this, "button_swap"};

    // Call it once for a clip, since it adds click handlers and subscriptions. Buttons beyond the
    // mediator's team count are hidden rather than removed.
    void follow(MultiTeamGatherPopupMediator& mediator) {
        for (int index = 0; index < std::ssize(team); ++index) {
            team[index]->graphics()->setVisible(index < mediator.teamCount());
            team[index]->tf_name->setText(translateArgs("UI_DIALOG_GRAND_GATHER_TEAM", index + 1));
            team[index]->signal_click.add(&mediator,
                                          [&mediator, index] { mediator.action_selectTeam(index); });
        }
        // Swap button `index` stands between teams `index` and `index + 1`, so it needs both. With
        // two teams, button 0 shows (1 < 2) and button 1 is hidden (2 < 2 fails).
        for (int index = 0; index < std::ssize(button_swap); ++index) {
            button_swap[index]->graphics()->setVisible(index + 1 < mediator.teamCount());
            button_swap[index]->signal_click.add(
                &mediator, [&mediator, index] { mediator.action_changeTeamIndices(index, index + 1); });
        }
        // Both sources are needed: a changed team alters the sizes, while a move to another team
        // alters only which label is marked.
        const auto refresh = [this, &mediator] { update(mediator); };
        mediator.signal_teamUpdate.add(this, refresh);
        mediator.selectedTeam().onValue(this, refresh);
    }

private:
    void update(const MultiTeamGatherPopupMediator& mediator) {
        for (int index = 0; index < std::ssize(team); ++index) {
            team[index]->bg_selected->graphics()->setVisible(index == mediator.selectedTeam().value());
            team[index]->tf_size->setText(concat(mediator.getTeamSize(index), "/", mediator.maxTeamLength()));
        }
    }
};

// Leaves `_factory` null, which makes `load` go through the virtual `createClip` with this name.
TeamGatherPopup::TeamGatherPopup(TeamGatherPopupMediator* owner, std::string clipName)
    : ClipBasedPopup(owner, owner->getWindowName()), mediator(owner), _clipName(std::move(clipName)) {}

TeamGatherPopup::TeamGatherPopup(TeamGatherPopupMediator* owner, ClipFactory factory)
    : ClipBasedPopup(owner, owner->getWindowName()), mediator(owner), _factory(factory) {}

TutorialActionsHolder TeamGatherPopup::registerTutorial(const TutorialTarget&) {
    return TutorialActionsHolder::create(this)
        .addCloseButton(clip->button_close)
        .addButton(mediator->tutorialStartAction(), clip->button_start);
}

Ref<TeamGatherPopupGuiClip> TeamGatherPopup::createClip(const std::string& name) {
    return setupClip<TeamGatherPopupGuiClip>(name);
}

List::RendererFactory TeamGatherPopup::heroListItemRendererFactory() const {
    return [] { return make<TeamGatherPopupHeroRenderer>(); };
}

// The order matters: the lists, the labels and `build` all use `clip`, so it is made first.
// `build` precedes the subscriptions, so the window's own parts are in place when the handlers
// added here refresh it.
void TeamGatherPopup::load() {
    if (_factory) {
        clip = _factory();
        showClip(*clip);
    } else {
        clip = createClip(_clipName);
    }
    createLists();
    clip->tf_label_my_power->setText(translate("UI_COMMON_HERO_POWER_COLON"));
    clip->tf_label_empty_team->setText(mediator->emptyTeamString());
    clip->tf_label_empty_team->setTouchable(false);
    clip->button_start->initialize(mediator->startButtonLabel,
                                   {mediator, &TeamGatherPopupMediator::action_complete});
    build();

    mediator->currentTeamPower().onValue(
        this, [this](int power) { clip->tf_my_power->setText(NumberUtils::numberToString(power)); });
    // The property serves only as a trigger. Whether the note shows is decided by `asksForHeroes`,
    // which can be false for an empty team that needs no heroes.
    mediator->currentTeamEmpty().onValue(this, [this] { updateEmptyTeamNote(); });
    mediator->signal_teamUpdate.add(this, &TeamGatherPopup::updateStartButton);
    // Adding a handler to the signal does not run it, so the button's first state is set here.
    updateStartButton();
}

// The grid shows the mediator's own `heroList`, so changes to that collection need no copying
// here. The flight controller takes both lists and therefore comes last; its graphics go on the
// popup itself, not inside either list.
void TeamGatherPopup::createLists() {
    List& grid = *clip->list_clip->list;
    grid.setLayout(Layout::tiledRows(TILE_GAP)
                       .withTilesPerLine(TeamGatherPopupMediator::HEROES_IN_A_ROW)
                       .padded({.top = TILE_GAP, .bottom = TILE_GAP}));
    grid.setItemRendererFactory(heroListItemRendererFactory());
    grid.setDataProvider(mediator->heroList);

    LayoutGroup& place = *clip->team_list_container->layoutGroup();
    List* strip = place.add<TeamGatherPopupTeamList>(*mediator);
    strip->setSize(place.width(), place.height());

    _flights = make<TeamGatherFlyingHeroController>(grid, *strip);
    _flights->setup(*mediator);
    addChild(_flights->graphics());
}

// An empty team disables the button outright. A team that is not ready leaves it enabled but
// looking disabled, and a ready one clears both.
void TeamGatherPopup::updateStartButton() {
    const bool isEmpty = mediator->isEmptyTeam();
    clip->button_start->setEnabled(!isEmpty);
    clip->button_start->showAsDisabled(!isEmpty && !mediator->isTeamReady());
}

void TeamGatherPopup::updateEmptyTeamNote() {
    clip->tf_label_empty_team->setVisible(mediator->asksForHeroes());
}

// Call it only with a clip that has the enemy's fields: they are optional children, null
// elsewhere, and are used here unchecked.
void TeamGatherPopup::showEnemy(const std::string& caption, int power, UnitValueObjects team,
                                const std::string& hiddenText) {
    clip->tf_label_enemy_team->setText(caption);
    clip->tf_enemy_power->setText(NumberUtils::numberToString(power));
    clip->tf_label_enemy_team_hidden->setText(hiddenText);
    // Must come before the move below, after which `team` can no longer tell whether there were
    // units.
    clip->tf_label_enemy_team_hidden->setVisible(team.empty());
    clip->enemy_team_list->setUnitTeam(std::move(team));
}

void TeamGatherRSXPopup::build() {
    clip->setTitle(translate("UI_DIALOG_TEAM_GATHER_TITLE"));
}

// The enemy is read once, when the window is built; nothing here refreshes it later.
void ArenaAttackTeamGatherPopupWithEnemyTeam::build() {
    clip->setTitle(mediator->text_dialogCaption());
    showEnemy(translate("UI_TOWER_ENEMY_TEAM"), _attack.enemyTeamPower(), _attack.enemyTeam());
}

// Replaces the base's holder, so neither the close button nor the start button is registered for
// the tutorial.
TutorialActionsHolder MultiTeamGatherPopup::registerTutorial(const TutorialTarget&) {
    return TutorialActionsHolder::create(this);
}

List::RendererFactory MultiTeamGatherPopup::heroListItemRendererFactory() const {
    return [] { return make<MultiTeamGatherPopupHeroRenderer>(); };
}

// Needs a clip with a `team_selector`. A derived window that overrides this must still call it, or
// the selector and the refreshes below are never connected.
void MultiTeamGatherPopup::build() {
    clip->setTitle(title());
    clip->team_selector->follow(multiMediator);
    multiMediator.selectedTeam().signal_update.add(this, &MultiTeamGatherPopup::updateStartButton);
    // The emptiness property alone would not cover this: going from one empty team to another
    // leaves it true, yet `asksForHeroes` may differ, as it asks `needsTeam` about the selected
    // index.
    multiMediator.selectedTeam().signal_update.add(this, &MultiTeamGatherPopup::updateEmptyTeamNote);
}

// With three teams, indices 0 and 1 read "next" and look enabled even while empty. Index 2 takes
// the completing label and looks enabled only if `canComplete` holds. Unlike the base, it never
// calls `setEnabled`.
void MultiTeamGatherPopup::updateStartButton() {
    const bool isLast = multiMediator.isLastTeamSelected();
    const bool isEnabled = !isLast || mediator->canComplete().value();
    ClipButtonLabeled& button = *clip->button_start;
    button.setLabel(isLast ? completeLabel() : translate("UI_DIALOG_GRAND_GATHER_NEXT"));
    // The label has just changed, so its size is fitted again to the width.
    button.guiClipLabel->adjustSizeToFitWidth();
    // It keeps taking touches, so that its hint can say what is missing, and looks as a single team's start
    // button does while its team is empty.
    button.showAsDisabled(!isEnabled);
    // Set again on each refresh because the hint contains the current number of heroes.
    TooltipHelper::setTooltip(button.graphics(), TooltipVO::text(getCompleteButtonHint()));
}

// Judges all the teams together, whichever is being edited. With three teams of five slots and 12
// heroes placed, the arguments are 12 and 15.
std::string MultiTeamGatherPopup::getCompleteButtonHint() const {
    if (!mediator->canComplete().value())
        return translate("UI_DIALOG_GRAND_GATHER_NOT_SELECTED_HEROES");
    return translateArgs("UI_DIALOG_GRAND_GATHER_SELECTED_HEROES", multiMediator.selectedHeroesCount(),
                         multiMediator.teamCount() * mediator->maxTeamLength());
}

std::string GrandDefendersTeamGatherPopup::title() const {
    return translate("UI_DIALOG_GRAND_GATHER_DEFENDERS_TITLE");
}

// Replaces the mediator's `startButtonLabel`, which `load` puts on the button before
// `updateStartButton` relabels it.
std::string GrandDefendersTeamGatherPopup::completeLabel() const {
    return translate("UI_DIALOG_GRAND_GATHER_DEFENDERS_SAVE");
}

// The opponent's team depends on the team being edited, so power, units and hidden text are all
// read again when the selection changes.
void GrandAttackTeamGatherPopup::build() {
    MultiTeamGatherPopup::build();
    multiMediator.selectedTeam().onValue(this, [this] {
        showEnemy(translate("UI_DIALOG_GRAND_GATHER_ATTACKERS_ENEMY_POWER"), _enemy.enemyPower(),
                  _enemy.enemyHeroes(), _enemy.enemyTeamTooltip());
    });
}

std::string GrandAttackTeamGatherPopup::title() const {
    return translate("UI_DIALOG_GRAND_GATHER_ATTACKERS_TITLE");
}

std::string GrandAttackTeamGatherPopup::completeLabel() const {
    return translate("UI_DIALOG_GRAND_ARENA_TO_BATTLE");
}

// Defined here because the header only forward-declares `GrandTeamSelectorClip`, whose full
// definition the `team_selector` child can use in this file.
TeamGatherPopupGuiClip::TeamGatherPopupGuiClip() = default;

Ref<TeamGatherPopupGuiClip> create_dialog_hero_select() {
    return popupTheme().create<TeamGatherPopupGuiClip>("dialog_hero_select");
}

Ref<TeamGatherPopupGuiClip> create_dialog_tower_team_gather() {
    return popupTheme().create<TowerTeamGatherClip>("dialog_tower_team_gather");
}

// Shares its class with the tower's clip; the enemy's fields, being optional, are filled only
// where the clip has them.
Ref<TeamGatherPopupGuiClip> create_dialog_arena_team_gather() {
    return popupTheme().create<TowerTeamGatherClip>("dialog_arena_team_gather");
}

Ref<TeamGatherPopupGuiClip> create_dialog_dialog_grand_team_gather() {
    return popupTheme().create<GrandTeamGatherAttackPopupGuiClip>("dialog_grand_team_gather");
}

Ref<TeamGatherPopupGuiClip> create_dialog_dialog_grand_team_gather_defenders() {
    return popupTheme().create<GrandTeamGatherPopupGuiClip>("dialog_grand_team_gather_defenders");
}

Ref<MultiTeamGatherTeamLabel> grand_team_gather_team_label() {
    return popupTheme().create<MultiTeamGatherTeamLabel>("grand_team_gather_team_label");
}

Ref<GuiClipNestedContainer> grand_team_gather_hero_selector() {
    return popupTheme().create<GuiClipNestedContainer>("grand_team_gather_hero_selector");
}

} // namespace velmora
