/*
 * Builds and runs the battle's HUD: the anchored controls, the hero portraits, the captions and
 * bars, and the popups laid over a dark screen. BattleGuiViewBase holds what the HUDs share,
 * BattleGuiView adds the controls of a battle being played, and BattleReplayGuiView lays out two
 * teams and the replay controls. Input goes to the BattleGuiMediator, and the controller's
 * settings come back through subscriptions that set the buttons. Those subscriptions belong to
 * _subscriber, so dropping it cuts the view off from the mediator in one step. A subclass has to
 * call setAutoButton in construct, before subscribeMediator uses that button. advanceTime drives
 * tweens, portraits and effect bars.
 */
#include "features/battles/ui/hud/battle_gui_view.h"

#include "battle/data/hero_description.h"
#include "battle/engine/hero.h"
#include "battle/engine/team.h"
#include "battle/skills/effect.h"
#include "battle/view/display_events.h"
#include "battle/view/manual_action.h"
#include "clip/gui/gui_animation.h"
#include "controls/layout.h"
#include "display/stage.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/battles/ui/hud/hero_panel.h"
#include "features/battles/ui/hud/hud_elements.h"
#include "features/battles/ui/scene/battle_hero.h"
#include "features/battles/ui/scene/battle_mediator_objects.h"
#include "features/heroes/model/hero_description.h"
#include "game/data/data_storage.h"
#include "game/data/reward.h"
#include "game/server/stash.h"
#include "game/ui/popups/popup.h"
#include "game/ui/screen_data.h"

#include <algorithm>

namespace velmora {
namespace {

constexpr double GRADIENT_HEIGHT = 150;
// Inclusive: the glow behind the clock changes colour when exactly 10 seconds are left.
constexpr int HURRY_SECONDS = 10;
/// Five panels a side at this scale fill the places of the replay's teams.
constexpr double REPLAY_PANEL_SCALE = 0.76;
constexpr double REPLAY_PANEL_GAP = 6;
// Serves both as the gap between the portraits and as the clearance between their row and the
// control column.
constexpr double HERO_BUTTON_GAP = 14;
constexpr double CONTROL_COLUMN_RIGHT = 17;

/// Only there to own subscriptions.
class Subscriber : public Object {};

/// Tells when a child has gone, however it was taken away.
class WatchfulGroup : public LayoutGroup {
public:
    explicit WatchfulGroup(const Delegate<const DisplayObject&>& onRemoved)
        : LayoutGroup(Layout::anchor()), _onRemoved(onRemoved) {}

private:
    // The base class finishes its own work first, so the listener finds the child already handled
    // by the group.
    void onChildRemoved(DisplayObject& child) override {
        LayoutGroup::onChildRemoved(child);
        _onRemoved(child);
    }

    Delegate<const DisplayObject&> _onRemoved;
};

// One unit wide, because resize stretches it to the screen. Only the top corners are transparent,
// which makes it fade out upwards, and it ignores touches so that taps reach the field behind.
Ref<Quad> createBottomGradient() {
    auto gradient = make<Quad>(1, GRADIENT_HEIGHT, 0x080B17);
    gradient->setCornerAlpha(Quad::TopLeft, 0);
    gradient->setCornerAlpha(Quad::TopRight, 0);
    gradient->setAlpha(0.7);
    gradient->setTouchable(false);
    return gradient;
}

/// Hidden until it has something to say.
template <class Caption>
Ref<Caption> quiet(Ref<Caption> caption) {
    // Touch stays off for good; only the visibility is changed later, by whoever fills the
    // caption.
    caption->graphics()->setTouchable(false);
    caption->graphics()->setVisible(false);
    return caption;
}

} // namespace

// The root has to be a WatchfulGroup: _popups and the dark screen are kept right only by its
// report of removed children.
BattleGuiViewBase::BattleGuiViewBase()
    : graphics(
          make<WatchfulGroup>(Delegate<const DisplayObject&>(this, &BattleGuiViewBase::onWindowRemoved))) {}

void BattleGuiViewBase::construct() {
    _bottomGradient = createBottomGradient();
    // Added before the controls, so that it is drawn beneath them.
    graphics->addChild(_bottomGradient);
    graphics->addChild(_controls);

    _ultTitle = quiet(battleInterface().create_ultTitle());
    addAnchoredObject(_ultTitle->graphics(), {.top = ULT_TITLE_TOP, .horizontalCenter = 0});
    _loot = quiet(battleInterface().create<BattleGuiCaption>("loot_counter"));
    addAnchoredObject(_loot->graphics(), {.top = 16, .left = 16});
    _attackersEffects = make<BattleTeamEffectBar>();
    addAnchoredObject(_attackersEffects->graphics, {.top = 92, .left = 16});
    _defendersEffects = make<BattleTeamEffectBar>();
    addAnchoredObject(_defendersEffects->graphics, {.top = 92, .right = 16});

    _topRight = battleInterface().create<BattleGuiTopRight>("gui_top_right");
    // Just one of the two buttons is shown: where the tutorial hides the pause button, the sound
    // button appears instead.
    const bool canPause = !Tutorial::flags().hideBattlePauseButton();
    _topRight->button_pause->graphics()->setVisible(canPause);
    _topRight->button_sound->graphics()->setVisible(!canPause);
    addAnchoredObject(_topRight->graphics(), {.top = 10, .right = 12});

    // The switch is read only here. Without it _inspectorLog stays null, which is what advanceTime
    // tests.
    if (global<BattleViewSwitches>().inspector) {
        _inspectorLog = GameLabel::size16();
        _inspectorLog->setTouchable(false);
        addAnchoredObject(_inspectorLog, {.top = 92, .left = 90});
    }

    // Made here but not added to the screen; addBattlePopup puts it under the first popup. The
    // click handler is tied to the view and not to _subscriber, so it can fire after the mediator
    // has gone and has to check for that.
    _darkScreen = make<Quad>(1, 1, COLOR_BLACK);
    _darkScreen->setName("dark_screen");
    TouchClickController::attachTo(*_darkScreen).onClick.add(this, [this] {
        if (_mediator)
            _mediator->action_continue();
    });
    screenData().resize.add(this, &BattleGuiViewBase::resize);
    // Nothing has a size until this first call, as the signal only reports later changes.
    resize();
}

// The root, the dark screen and the gradient cover the whole application area, while the controls
// keep within the insets of the UI area.
void BattleGuiViewBase::resize() {
    const ScreenArea& screen = screenData().appArea();
    const UiScreenArea& safe = screenData().uiArea();
    graphics->setSize(screen.width, screen.height);
    _controls->setAnchors({1.0 * safe.top, 1.0 * safe.right, 1.0 * safe.bottom, 1.0 * safe.left});
    _darkScreen->setSize(screen.width, screen.height);
    _bottomGradient->setWidth(screen.width);
    // Keeps the gradient's foot on the screen's lower edge: at a height of 768 it starts at 618.
    _bottomGradient->setY(screen.height - GRADIENT_HEIGHT);
}

// Anchors can only be set on a Control, so any other object is wrapped in a LayoutGroup of its
// own. The object's parent is then that wrapper and not _controls, which addBossHpBar depends on.
void BattleGuiViewBase::addAnchoredObject(Ref<DisplayObject> object, const Anchors& anchors) {
    Ref<Control> control = as<Control>(object);
    if (!control) {
        control = make<LayoutGroup>();
        control->addChild(object);
    }
    control->setAnchors(anchors);
    _controls->addChild(control);
}

// The handlers below use _mediator without a check. That holds because they live no longer than
// _subscriber, which unsubscribeMediator drops first.
void BattleGuiViewBase::subscribeMediator(BattleGuiMediator& mediator) {
    _mediator = &mediator;
    _subscriber = make<Subscriber>();
    const BattleSettingsModel& settings = mediator.controller().battleSettings();
    Stage::current()->signal_keyDown.add(_subscriber, [this](KeyEvent& event) { onKey(event, true); });
    Stage::current()->signal_keyUp.add(_subscriber, [this](KeyEvent& event) { onKey(event, false); });
    _topRight->button_pause->signal_click.add(_subscriber, [this] { _mediator->action_pause(); });
    _topRight->button_sound->signal_click.add(_subscriber, [this] { onSoundToggled(); });
    _autoButton->signal_click.add(_subscriber, [this] { handler_toggleAutoBattle(); });

    // The setting moves the button, so a change made by key or by the controller shows just as a
    // click does.
    const auto follow = [this](const BooleanProperty& setting, ClipToggleButton* button) {
        setting.onValue(_subscriber, [button](bool on) { button->setIsSelectedSilently(on); });
    };
    follow(settings.onPause, _topRight->button_pause);
    follow(settings.soundEnabled, _topRight->button_sound);
    follow(settings.autoFight, _autoButton);
    mediator.controller().progressInfo.timeLeft().onValue(_subscriber,
                                                          [this](int left) { handler_timeLeft(left); });
}

// The order matters: the handlers go before the pointer they use. A second call does nothing,
// which lets the mediator's dispose, lockAndHideControlls and the view's own dispose all call it.
void BattleGuiViewBase::unsubscribeMediator() {
    _subscriber.reset();
    _mediator.reset();
}

void BattleGuiViewBase::subscribeSceneGraphics(DisplayObject& object) {
    // Indexing the map adds an empty entry for a new object; a filled one means the object is
    // already subscribed, so a tap is never counted twice.
    Ref<TouchClickController>& clicks = _sceneClicks[&object];
    if (clicks)
        return;
    clicks = make<TouchClickController>(&object);
    clicks->onClick.add(this, [this] {
        if (_mediator)
            _mediator->action_clickScene();
    });
}

void BattleGuiViewBase::unsubscribeSceneGraphics(DisplayObject& object) {
    if (const auto found = _sceneClicks.find(&object); found != _sceneClicks.end()) {
        found->second->dispose();
        _sceneClicks.erase(found);
    }
}

// A key release is passed on even off stage or after a window has consumed it, so that letting go
// of Shift can still end a held speed-up.
void BattleGuiViewBase::onKey(KeyEvent& event, bool isDown) {
    // The back key comes by way of the screen, and only when no window has taken it.
    if (!isDown)
        _mediator->action_keyUp(event);
    else if (graphics->stage() && !event.consumed && event.key != Key::Back)
        _mediator->action_keyDown(event);
}

void BattleGuiViewBase::onBackKey() {
    // Once the battle is over its controls are gone, and the window over its end takes the key.
    if (_mediator)
        _mediator->action_keyDown({.key = Key::Back});
    else if (!_popups.empty())
        _popups.back()->backAction();
}

void BattleGuiViewBase::setAutoButton(Ref<BattleGuiToggleButton> button) {
    _autoButton = std::move(button);
    _autoButton->label->setText(Translate::translate("UI_POPUP_BATTLE_AUTO"));
    // Stays disabled until setAutoToggleable allows it.
    _autoButton->setEnabled(false);
}

void BattleGuiViewBase::setAutoToggleable(bool toggleable) {
    _autoButton->setEnabled(toggleable);
    _autoButton->graphics()->setAlpha(toggleable ? 1 : 0.5);
}

void BattleGuiViewBase::handler_toggleAutoBattle() {
    // Toggled before the event is logged, so that the log carries the new state.
    _mediator->action_toggleAutoBattle();
    Stash::click("auto", PopupStashEventParams("battle"),
                 Json::object({{"enabled", _mediator->controller().autoFight()}}));
}

void BattleGuiViewBase::onSoundToggled() {
    _mediator->action_toggleSoundFromScreen();
    // Read after the toggle: switching the sound off logs soundButton_off.
    const bool on = _mediator->controller().battleSettings().soundEnabled.value();
    Stash::queue({StashEventDescription::BUTTON_CLICK,
                  TutorialStashEventParams(on ? "soundButton_on" : "soundButton_off")});
}

// The seconds are padded to two digits and the minutes are not: 65 gives 1:05 and 600 gives 10:00.
void BattleGuiViewBase::handler_timeLeft(int seconds) {
    _topRight->tf_timer->setText(concat(seconds / 60, ':', strPad(toText(seconds % 60), 2, '0')));
    _topRight->clock_glow->graphics()->setColor(seconds <= HURRY_SECONDS ? 0xB3261E : 0x080B17);
}

void BattleGuiViewBase::hidePauseClock() {
    _topRight->clock_icon->graphics()->setVisible(false);
    _topRight->clock_glow->graphics()->setVisible(false);
    _topRight->tf_timer->setVisible(false);
}

// False as well once the mediator has gone, so the portraits stop being usable when the controls
// are locked.
bool BattleGuiViewBase::isInteractive() const {
    return _mediator && _mediator->controller().battleSettings().battleIsInteractive.value();
}

// The HUD's time comes from the caller: tweens on _clock, such as the loot plate's, move only
// through this call. Portraits of the other side are updated too, but never as interactive.
void BattleGuiViewBase::advanceTime(double seconds) {
    _clock->advanceTime(seconds);
    _ultTitle->advanceTime(seconds);
    for (const Ref<BattleHeroPanelClip>& panel : _panels)
        panel->update(seconds, isInteractive() && panel->hero().isPlayerSide);
    _attackersEffects->update();
    _defendersEffects->update();
    if (_bossBar)
        _bossBar->advanceTime(seconds);
    if (_inspectorLog)
        showInspectorLog();
}

// Without battle objects the last text stays on screen.
void BattleGuiViewBase::showInspectorLog() {
    if (BattleMediatorObjects* objects = BattleScreen::instance().objects()) {
        objects->inspector.showLog = true;
        _inspectorLog->setText(objects->inspector.text());
    }
}

void BattleGuiViewBase::cleanUpBattle() {
    _attackersEffects->cleanUpBattle();
    _defendersEffects->cleanUpBattle();
}

// The block is made on first use, so a battle without user details need not have one. Both sides
// start with no user, which leaves a defined state when only one of them is filled in later.
// bindUsers is virtual and picks the clip.
BattleGuiReplayUsersClip& BattleGuiViewBase::users() {
    if (!_users) {
        _users = make<BattleGuiReplayUsersClip>();
        bindUsers(*_users);
        _users->attacker->setUser(nullptr);
        _users->defender->setUser(nullptr);
        addAnchoredObject(_users->graphics(), {.top = 10, .horizontalCenter = -10});
    }
    return *_users;
}

void BattleGuiViewBase::bindUsers(BattleGuiReplayUsersClip& block) const {
    battleInterface().init_block_users(block);
}

// With both users missing the block is not even created; with one missing, that side is explicitly
// set to no user.
void BattleGuiViewBase::setUsers(const UserInfo* attacker, const UserInfo* defender) {
    if (!attacker && !defender)
        return;
    attachUserPanel(attacker, true);
    attachUserPanel(defender, false);
}

void BattleGuiViewBase::attachUserPanel(const UserInfo* user, bool isAttacker) {
    (isAttacker ? users().attacker : users().defender)->setUser(user);
}

// The team's direction picks the row, and the row makes the panel. _panels keeps all of them in
// the order they were attached, whatever their row.
void BattleGuiViewBase::attachHeroPanel(BattleHeroControllerWithPanel& hero) {
    _panels.push_back(&rowFor(hero.hero->team->direction).add(hero));
}

// Compares the address of the description, not its contents, so an equal copy would not match.
// Gives null for a unit without a portrait, and callers have to expect that.
BattleHeroPanelClip* BattleGuiViewBase::panelOf(const battle::BattleHeroDescription* unit) const {
    for (const Ref<BattleHeroPanelClip>& panel : _panels)
        if (panel->hero().hero->desc == unit)
            return panel;
    return nullptr;
}

void BattleGuiViewBase::useHero(const BattleHeroControllerWithPanel& hero) {
    if (BattleHeroPanelClip* panel = panelOf(hero.hero->desc))
        panel->use();
}

void BattleGuiViewBase::addCustomManualActionEvent(const battle::CustomManualActionEvent& event) {
    if (BattleHeroPanelClip* panel = panelOf(event.hero))
        panel->addCustomManualAction(*event.action);
}

// Events without a hero, for a hero without a portrait or for an element outside "heroPanel." are
// ignored. An empty clip name ends the altered state.
void BattleGuiViewBase::alterGuiElement(const battle::AlterGuiEvent& event) {
    BattleHeroPanelClip* panel = event.hero ? panelOf(event.hero->desc) : nullptr;
    if (panel && event.elementType.starts_with("heroPanel."))
        panel->setEnergyAltered(!event.clip.empty());
}

void BattleGuiViewBase::startUlt(const std::string& text) {
    if (!text.empty())
        _ultTitle->addTitle(text);
}

// An effect without a target team goes to the attackers' bar at the left, like one on a team of
// positive direction; a direction of -1 goes to the right.
void BattleGuiViewBase::addTeamEffect(const battle::TeamEffectEvent& event) {
    const battle::Team* team = event.effect->targetTeam;
    (!team || team->direction > 0 ? _attackersEffects : _defendersEffects)->add(*event.effect, event.fx);
}

void BattleGuiViewBase::addTitanArtifactFx(const battle::TitanArtifactGuiFxEvent& event) {
    const std::string clipName = "titan_spirit_fx_" + event.element;
    // An element without a clip of its own is passed over silently.
    if (!battleInterface().getClip(clipName))
        return;
    const auto fx = battleInterface().create<GuiAnimation>(clipName);
    fx->graphics()->setTouchable(false);
    // Places the effect 300 to the team's side of the middle: at a width of 1000, direction 1
    // gives 200 and direction -1 gives 800.
    fx->graphics()->setPosition(_controls->width() / 2 - 300 * event.team->direction, 170);
    // No member keeps the effect, so it has to dispose of itself once it has played.
    fx->setDisposeWhenCompleted(true);
    fx->playOnceAndHide();
    fx->show(_controls);
}

// Counts the entries of the reward, not their amounts: two entries on top of a count of three show
// 5.
void BattleGuiViewBase::addDroppedReward(const RewardData& reward) {
    _lootCount += reward.outputDisplay().size();
    DisplayObject* plate = _loot->graphics();
    _loot->tf_text->setText(toText(_lootCount));
    plate->setVisible(_lootCount > 0);
    // Jumps to the larger size at once and eases back, so each new reward makes the plate pop.
    plate->setScale(1.25);
    _clock->tween(plate, 0.3, Ease::OutBack)->scaleTo(1);
}

void BattleGuiViewBase::addBossHpBar(BattleHero& hero) {
    // Removes the wrapper that addAnchoredObject made, not just the bar, or an empty group would
    // be left behind. This relies on the bar's graphics not being a Control, as the parent would
    // then be _controls itself.
    if (_bossBar)
        _bossBar->graphics()->parent()->removeFromParent(true);
    _bossBar = battleInterface().create<BattleBossHpBar>("boss_hp_bar", &hero);
    addAnchoredObject(_bossBar->graphics(), {.top = 10, .horizontalCenter = 0});
}

void BattleGuiViewBase::addBattlePopup(PopupBase& popup, double darkScreenAlpha) {
    // If the popup is already shown, this takes it off _popups by way of onWindowRemoved, so it is
    // never listed twice and comes back on top.
    popup.removeFromParent();
    // Only the first popup brings the dark screen and sets its alpha; for those stacked above it
    // darkScreenAlpha has no effect.
    if (_popups.empty()) {
        _darkScreen->setAlpha(darkScreenAlpha);
        graphics->addChild(_darkScreen);
    }
    _popups.push_back(&popup);
    popup.setAnchors({.horizontalCenter = 0, .verticalCenter = 0});
    graphics->addChild(&popup);
    popup.validate();
}

// Called for any child of the root. Taking away the dark screen calls it again, but that is not in
// _popups, so it ends there.
void BattleGuiViewBase::onWindowRemoved(const DisplayObject& window) {
    if (removeFirst(_popups, &window) && _popups.empty())
        _darkScreen->removeFromParent();
}

void BattleGuiViewBase::lockAndHideControlls() {
    // Loops over a copy, because each removal erases the popup from _popups through
    // onWindowRemoved.
    for (const Ref<PopupBase>& popup : std::vector(_popups))
        popup->removeFromParent();
    _controls->setVisible(false);
    _bottomGradient->setVisible(false);
    unsubscribeMediator();
}

void BattleGuiViewBase::dispose() {
    unsubscribeMediator();
    // The map is emptied before the controllers are disposed of, so nothing can find a disposed
    // one in it.
    for (const auto& [object, clicks] : std::exchange(_sceneClicks, {}))
        clicks->dispose();
    _clock->purge();
    // Disposed of by itself, since it is a child of the root only while a popup is open.
    _darkScreen->dispose();
    graphics->removeFromParent();
    graphics->dispose();
    screenData().resize.removeAll(this);
}

// The base has to be built first: it fills the layers and sizes that the controls here are
// anchored in.
void BattleGuiView::construct() {
    BattleGuiViewBase::construct();
    _heroButtons = make<BattleHeroPanelRow>(1, HERO_BUTTON_GAP);
    _heroButtons->graphics->setName("hero_buttons");
    addAnchoredObject(_heroButtons->graphics, {.bottom = 12, .horizontalCenter = 0});
    _waveCounter = quiet(battleInterface().create_waveCounter());
    addAnchoredObject(_waveCounter->graphics(), {.top = 16, .horizontalCenter = 0});
    // A fixed place at the left that stays empty until addTeamSkill; the icon in it can be
    // replaced without anchoring anew.
    _teamSkillPlace = make<LayoutGroup>();
    addAnchoredObject(_teamSkillPlace, {.bottom = 10, .left = 20});

    const auto autoButton = battleInterface().create_toggleLabeledButton();
    autoButton->graphics()->setName("button_auto");
    autoButton->graphics()->setVisible(Tutorial::flags().autoBattleAvailable());
    setAutoButton(autoButton);
    _speedUpButton = battleInterface().create_toggleSpeedUpButton();
    _speedUpButton->graphics()->setName("button_speed_up");
    _controlColumn = LayoutFactory::vertical(6);
    _controlColumn->addChild(autoButton->graphics());
    _controlColumn->addChild(_speedUpButton->graphics());
    addAnchoredObject(_controlColumn, {.right = CONTROL_COLUMN_RIGHT, .bottom = 17});
    // A second handler on the same signal as the base's resize; the base's dispose removes both,
    // as they share the subscriber.
    screenData().resize.add(this, &BattleGuiView::fitHeroButtons);
    fitHeroButtons();
    Tutorial::addActionsFrom(this);
}

void BattleGuiView::fitHeroButtons() {
    // The row stays in the middle, so it keeps as clear of the left edge, where the team skill is, as of
    // the controls at the right.
    _controlColumn->validate();
    // The same margin is kept on both sides: with a column 100 wide it is 17 + 100 + 14 = 131,
    // which leaves 738 of a UI width of 1000.
    const double side = CONTROL_COLUMN_RIGHT + _controlColumn->width() + HERO_BUTTON_GAP;
    _heroButtons->graphics->setScale(_heroButtons->scaleToFit(screenData().uiArea().width - 2 * side, 1));
}

void BattleGuiView::subscribeMediator(BattleGuiMediator& mediator) {
    // Sets _mediator and _subscriber, which everything below uses.
    BattleGuiViewBase::subscribeMediator(mediator);
    const BattleController& controller = mediator.controller();
    _speedUpButton->signal_click.add(_subscriber, [this] { _mediator->action_toggleSpeedUp(); });
    controller.battleSettings().isFast.onValue(
        _subscriber, [this](bool on) { _speedUpButton->setIsSelectedSilently(on); });
    mediator.speedUpIsAvailable().onValue(_subscriber, [this](bool available) {
        _speedUpButton->speedUpIsAvailblele(available);
        // An available speed-up is always shown; a locked one only when the mediator wants it
        // seen, since a click on it then leads to the subscription window.
        _speedUpButton->graphics()->setVisible(available || _mediator->showSpeedUpButton());
    });

    // The count is taken once, at subscription. A battle of one wave hides the counter, one of
    // three shows it.
    const int waves = controller.progressInfo.waveCount();
    _waveCounter->graphics()->setVisible(waves > 1);
    controller.progressInfo.waveIndex().onValue(
        _subscriber, [this, waves](int wave) { _waveCounter->setWaveNumber(wave, waves); });
}

// The base appends the new panel, so back() is the one just attached. A longer row may no longer
// fit, hence the new scaling.
void BattleGuiView::attachHeroPanel(BattleHeroControllerWithPanel& hero) {
    BattleGuiViewBase::attachHeroPanel(hero);
    // The lesson on the ultimate lights the portrait that is ready, not merely the first one.
    _panels.back()->signal_readyChanged.add(this, [this] { Tutorial::updateActionsFrom(this); });
    fitHeroButtons();
    Tutorial::updateActionsFrom(this);
}

// Only the portraits that a tap would act on: a disabled one lets the tap through to the field behind it.
TutorialActionsHolder BattleGuiView::registerTutorial(const TutorialTarget&) {
    TutorialActionsHolder actions = TutorialActionsHolder::create(&BattleScreen::instance());
    for (const Ref<BattleHeroPanelClip>& panel : _panels)
        if (panel->isEnabled())
            actions.addButtonWithKey(TutorialNavigator::ACTION_BATTLE_HERO, panel,
                                     DataStorage::hero().getUnitById(panel->hero().hero->desc->heroId));
    return actions;
}

void BattleGuiView::addBossHpBar(BattleHero& hero) {
    BattleGuiViewBase::addBossHpBar(hero);
    // They share the top of the screen.
    _waveCounter->graphics()->setVisible(false);
}

void BattleGuiView::addTeamSkill(battle::CustomAbilityProxy& ability) {
    const BattleMediatorObjects* objects = BattleScreen::instance().objects();
    // A skill of the other side is ignored and leaves the present icon alone.
    if (!objects || !objects->isPlayerSideTeam(*ability.team))
        return;
    // There is one place for one skill, so a new one replaces the old.
    dropTeamSkill();
    _teamSkill = battleInterface().create<BattleTeamSkillIcon>("team_skill_icon", ability);
    _teamSkill->graphics()->setName("button_team_skill");
    _teamSkillPlace->addChild(_teamSkill->graphics());
}

void BattleGuiView::dropTeamSkill() {
    _teamSkill.reset();
    _teamSkillPlace->removeChildren(true);
}

// Does nothing without a team skill, so the key may be pressed at any time.
void BattleGuiView::action_toggleTeamSkill() {
    if (_teamSkill)
        _teamSkill->tryToActivate();
}

void BattleGuiView::advanceTime(double seconds) {
    BattleGuiViewBase::advanceTime(seconds);
    if (_teamSkill)
        _teamSkill->update(seconds, isInteractive());
}

void BattleGuiView::cleanUpBattle() {
    BattleGuiViewBase::cleanUpBattle();
    dropTeamSkill();
}

void BattleGuiView::dispose() {
    // Withdrawn before the base takes the display down, so that the tutorial does not point at
    // portraits that are going.
    Tutorial::removeActionsFrom(this);
    BattleGuiViewBase::dispose();
}

void BattleGuiViewWithUsers::construct() {
    BattleGuiView::construct();
    // Called only for its side effect: the block is there from the start, with both sides empty
    // until users are set.
    users();
}

void BattleReplayGuiView::construct() {
    BattleGuiViewBase::construct();
    const auto teams = make<BattleGuiReplayTeamsClip>();
    battleInterface().init_block_replay_teams(*teams);
    _attackers = make<BattleHeroPanelRow>(1, REPLAY_PANEL_GAP);
    _defenders = make<BattleHeroPanelRow>(-1, REPLAY_PANEL_GAP);
    // The width of the attackers' place serves for both rows. It has to be known before fitRows
    // runs.
    _rowWidth = teams->layout_attackers->layoutGroup()->explicitWidth();
    teams->layout_attackers->layoutGroup()->addChild(_attackers->graphics);
    teams->layout_defenders->layoutGroup()->addChild(_defenders->graphics);
    fitRows();
    addAnchoredObject(teams->graphics(), {.bottom = 10, .horizontalCenter = -10});

    _replayControls = make<BattleGuiReplayControlsClip>();
    battleInterface().init_block_replay_controls(*_replayControls);
    _replayControls->button_speed->setLabel(Translate::translate("UI_BATTLE_SPEED"));
    setAutoButton(_replayControls->button_auto);
    addAnchoredObject(_replayControls->graphics(), {.right = 16, .bottom = 10});
}

// Each further panel lengthens its row, so both rows are scaled again.
void BattleReplayGuiView::attachHeroPanel(BattleHeroControllerWithPanel& hero) {
    BattleGuiViewBase::attachHeroPanel(hero);
    fitRows();
}

void BattleReplayGuiView::fitRows() {
    // One scale for both, so that the two teams' portraits stay alike.
    const double scale = std::min(_attackers->scaleToFit(_rowWidth, REPLAY_PANEL_SCALE),
                                  _defenders->scaleToFit(_rowWidth, REPLAY_PANEL_SCALE));
    // Each row spans its place at any scale: its panels keep to the middle and to the bottom.
    const double height = BattleHeroPanelRow::PANEL_HEIGHT * REPLAY_PANEL_SCALE;
    for (BattleHeroPanelRow* row : {_attackers.get(), _defenders.get()}) {
        row->graphics->setScale(scale);
        // The size is divided by the scale to cancel it: a place 400 wide at scale 0.5 needs a row
        // of 800, which is then drawn 400 wide.
        row->graphics->setSize(_rowWidth / scale, height / scale);
    }
}

// Reached from users() in the base, so the replay gets its own clip while the lazy creation stays
// shared.
void BattleReplayGuiView::bindUsers(BattleGuiReplayUsersClip& block) const {
    battleInterface().init_block_replay_users(block);
}

void BattleReplayGuiView::subscribeMediator(BattleGuiMediator& mediator) {
    BattleGuiViewBase::subscribeMediator(mediator);
    _replayControls->button_speed->signal_click.add(_subscriber, [this] { _mediator->action_toggleSpeed(); });
    // The setting holds a position in the list of speeds, not the speed itself: if the entry there
    // is 2, the text reads x2.
    mediator.controller().battleSettings().speedToggleIndex.onValue(_subscriber, [this](int index) {
        _replayControls->tf_speed->setText(concat('x', BattlePresets::speedToggleOptions.at(index)));
    });
}

} // namespace velmora
