/*
 * Shows the classic arena's window and keeps it in step with its mediator. While being built, the
 * window wires its buttons to the mediator's actions, asks for enemies and subscribes to the
 * mediator's updates; after that each signal leads to one small method that redraws its own part.
 * The tries, the wait and the lock during a command come from ArenaMainWindow. An enemy picked on
 * a panel travels through signal_pick to action_attack.
 */
#include "base/formatters.h"
#include "display/tween.h"
#include "features/arena/ui/arena_panels.h"
#include "features/arena/ui/arena_popup_mediator.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/requirements/requirements.h"
#include "game/tutorial/actions.h"
#include "game/tutorial/nodes.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/tiles/hero_portrait.h"

namespace velmora {

using Translate::translate;

namespace {

constexpr double REROLL_FADE_SECONDS = 0.4;
constexpr double REROLL_DISABLED_ALPHA = 0.5;

} // namespace

// ArenaMainWindow reaches battle_count_panel, cooldowns_panel and setSkipAvailable by these names,
// so they can't be renamed here alone.
class ArenaPopupClip : public PopupClipBase {
public:
    Child<ClipButtonLabeled> btn_team{this, "btn_team"};
    Child<ClipButtonLabeled> btn_logs{this, "btn_logs"};
    Child<ClipButtonLabeled> btn_shop{this, "btn_shop"};
    Child<ClipButtonLabeled> btn_rules{this, "btn_rules"};
    Child<ClipButtonLabeled> btn_leagues{this, "btn_leagues"};
    Child<ClipLabel> tf_label_my_team{this, "tf_label_my_team"};
    Child<TeamView> team_list_container{this, "team_list_container"};
    Child<ClipLabel> tf_label_my_power{this, "tf_label_my_power"};
    Child<ClipLabel> tf_my_power{this, "tf_my_power"};
    Child<ClipLabel> tf_label_place{this, "tf_label_place"};
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<ArenaBattleCountClip> battle_count_panel{this, "battle_count_panel"};
    Child<ArenaCooldownsClip> cooldowns_panel{this, "cooldowns_panel"};
    Child<ClipButtonLabeled> button_rerollEnemies{this, "button_rerollEnemies"};
    Child<ArenaEnemyPanelClip> player_1{this, "player_1"};
    Child<ArenaEnemyPanelClip> player_2{this, "player_2"};
    Child<ArenaEnemyPanelClip> player_3{this, "player_3"};

    // The order decides which panel shows which enemy: the first of the mediator's list goes to
    // player_1.
    std::array<ArenaEnemyPanelClip*, 3> enemies() const { return {player_1, player_2, player_3}; }

    bool skipAvailable() const { return _skipAvailable; }
    /// Either the wait with its skip, or the button for new enemies: they share one place.
    void setSkipAvailable(bool available) {
        _skipAvailable = available;
        cooldowns_panel->graphics()->setVisible(available);
        button_rerollEnemies->graphics()->setVisible(!available);
    }

private:
    // Matches what is on screen only after the first setSkipAvailable, which buildTries brings
    // about through its first tick.
    bool _skipAvailable = false;
};

Ref<ArenaPopupClip> create_dialog_arena() {
    return popupTheme().create<ArenaPopupClip>("dialog_arena");
}

namespace {

/// The classic arena: the player's defence and place, the tries and the wait, and three enemies.
class ArenaPopup : public ArenaMainWindow<ArenaPopupClip, ArenaPopupMediator>,
                   public ITutorialNodePresenter,
                   public ITutorialActionProvider {
public:
    explicit ArenaPopup(ArenaPopupMediator* owner) : ArenaMainWindow(owner, create_dialog_arena, "arena") {}

    TutorialNode tutorialNode() const override { return TutorialNodes::ARENA; }
    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        // The attack actions are bound to the panels and not to enemies, so after a reroll each
        // still points at the same button, whoever is shown there.
        return TutorialActionsHolder::create(this)
            .addButton(TutorialNodes::ACTION_ARENA_ATTACK_1, clip->player_1->button_attack)
            .addButton(TutorialNodes::ACTION_ARENA_ATTACK_2, clip->player_2->button_attack)
            .addButton(TutorialNodes::ACTION_ARENA_ATTACK_3, clip->player_3->button_attack)
            .addButton(TutorialNodes::ACTION_ARENA_CHANGE_DEFENDERS, clip->btn_team)
            .addCloseButton(clip->button_close);
    }

private:
    void build() override {
        ArenaPopupMediator& arena = *mediator;
        clip->setTitle(translate("UI_DIALOG_ARENA_NAME"));
        clip->tf_label_my_team->setText(translate("UI_DIALOG_ARENA_MY_TEAM"));
        clip->tf_label_my_power->setText(translate("UI_DIALOG_ARENA_POWER"));
        clip->tf_label_place->setText(translate("UI_DIALOG_ARENA_MY_PLACE"));
        for (ArenaEnemyPanelClip* panel : clip->enemies()) {
            panel->signal_pick.add(
                this, [this](const Ref<PlayerArenaEnemy>& enemy) { mediator->action_attack(enemy); });
            // Keeps the panel hidden until updateEnemies finds an enemy for it.
            panel->setData(nullptr);
        }
        clip->btn_team->initialize(translate("UI_DIALOG_ARENA_MY_TEAM_SETUP"),
                                   {&arena, &ArenaPopupMediator::action_setupTeam});
        clip->btn_logs->initialize(translate("UI_DIALOG_ARENA_LOGS"),
                                   {&arena, &ArenaPopupMediator::action_toLogs});
        clip->btn_shop->initialize(translate("UI_DIALOG_ARENA_SHOP"),
                                   {&arena, &ArenaPopupMediator::action_toShop});
        clip->btn_rules->initialize(translate("UI_DIALOG_ARENA_RULES"),
                                    {&arena, &ArenaPopupMediator::action_toRules});
        // The leagues have no building of their own: they are entered from here, from their team level on.
        clip->btn_leagues->initialize(
            translate("UI_MAINMENU_ARENA_LEAGUES"),
            {this, [this] { view().navigator->navigateTo("arena_main", stashClick("leagues")); }});
        // Looked at only while the window is built. The button is hidden when the mechanic is
        // missing or its requirements are not met; the null test comes first because the
        // requirements are read through the pointer.
        const MechanicDescription* leagues = MechanicStorage::ARENA_LEAGUE;
        clip->btn_leagues->graphics()->setVisible(leagues &&
                                                  core().requirements->isMet(*leagues->requirements));
        clip->button_rerollEnemies->initialize(translate("UI_DIALOG_ARENA_REROLL_ENEMIES"),
                                               {&arena, &ArenaPopupMediator::action_rerollEnemies});

        // Also draws the tries and runs one tick at once, so the choice between the wait and the
        // reroll button is made without waiting for the clock's first second.
        buildTries();
        updatePlace();
        updateDefenders();
        // Asked for before updateEnemies is subscribed, so a list that is already there by the end
        // of this method is drawn by the direct call below, and the signal covers later changes.
        arena.action_rerollEnemies();

        arena.onEnemiesUpdate().add(this, &ArenaPopup::updateEnemies);
        arena.onDefendersUpdate().add(this, &ArenaPopup::updateDefenders);
        arena.onPlaceUpdate().add(this, &ArenaPopup::updatePlace);
        arena.property_rerollBlocked().onValue(this, &ArenaPopup::updateReroll);
        updateEnemies();
    }

    void updateDefenders() {
        clip->team_list_container->setTeam(mediator->defenders());
        clip->tf_my_power->setText(NumberUtils::numberToString(mediator->defenderTeamPower()));
    }

    void updateEnemies() {
        const ArenaEnemies enemies = mediator->enemies();
        const auto panels = clip->enemies();
        // Goes over the panels and not the enemies, so a short list clears the rest: with two
        // enemies, panels 0 and 1 are filled and panel 2 gets null and hides. Enemies beyond the
        // third are not shown.
        for (size_t index = 0; index < panels.size(); ++index)
            panels[index]->setData(index < enemies.size() ? enemies[index] : nullptr);
    }

    void updatePlace() { clip->tf_place->setText(placeText(mediator->place())); }

    void updateReroll(bool blocked) {
        DisplayObject* button = clip->button_rerollEnemies->graphics();
        // Its fade is its disabled look.
        clip->button_rerollEnemies->keepColoursWhenDisabled();
        clip->button_rerollEnemies->setEnabled(!blocked);
        // A fade still running would go on pulling the alpha towards its old target. When the
        // block is lifted within 0.4 seconds of being set, the fade to 0.5 is dropped here and
        // only the one back to 1 runs.
        animationClock().removeTweens(button);
        tween(button, REROLL_FADE_SECONDS)->fadeTo(blocked ? REROLL_DISABLED_ALPHA : 1);
    }
};

} // namespace

// The window gets this mediator as its owner and reads the enemies, defenders, place and tries
// from it at each redraw.
Ref<PopupBase> ArenaPopupMediator::createPopup() {
    return make<ArenaPopup>(this);
}

} // namespace velmora
