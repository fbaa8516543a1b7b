/*
 * Passes HUD clicks, keys and changes of the application's activity on to the BattleController,
 * and puts up or takes down the pause window as the battle's onPause setting changes. The view
 * subscribes to this object during construct and is released again in dispose. Once
 * onBattleComplete has set _completed it stays set, and pausing, key presses and the activity
 * handlers do nothing from then on. The two subclasses change only which pause window is made.
 */
#include "features/battles/ui/hud/battle_gui_mediator.h"

#include "base/global.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/hud/battle_gui_view.h"
#include "features/battles/ui/hud/pause_popup.h"
#include "features/billing/model/subscription.h"
#include "features/billing/ui/subscription_popups.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_list.h"
#include "platform/application.h"

namespace velmora {
namespace {

using Leaving = BattlePausePopupMediator::Leaving;

struct TestSpeedUp {
    BooleanProperty enabled;
};

bool hasSubscription() {
    return GameModel::player().subscription->subscriptionInfo().isActive();
}

} // namespace

BooleanProperty& BattleGuiMediator::enableTestSpeedUp() {
    return global<TestSpeedUp>().enabled;
}

BattleGuiMediator::BattleGuiMediator(BattleGuiViewBase& view, BattleController& controller)
    : _view(&view), _controller(&controller) {}

// The debug switch and the subscription both feed updateSpeedUp, so the speed-up can unlock or
// lock in the middle of a battle.
void BattleGuiMediator::construct() {
    enableTestSpeedUp().onValue(this, &BattleGuiMediator::updateSpeedUp);
    GameModel::player().subscription->signal_updated.add(this, &BattleGuiMediator::updateSpeedUp);
    _view->subscribeMediator(*this);
    _controller->battleSettings().onPause.onValue(this, &BattleGuiMediator::handler_onPause);
    Application::instance().signal_activate.add(this, &BattleGuiMediator::onActivate);
    Application::instance().signal_deactivate.add(this, &BattleGuiMediator::onDeactivate);
}

void BattleGuiMediator::updateSpeedUp() {
    _speedUpIsAvailable.setValue(hasSubscription() || enableTestSpeedUp().value());
}

// Without a SUBSCRIPTION mechanic only the second condition counts. If the mechanic asks for team
// level 20, a player at 20 sees the button even without a subscription, while one at 19 needs an
// active subscription and auto battle.
bool BattleGuiMediator::showSpeedUpButton() const {
    const MechanicDescription* subscription = MechanicStorage::SUBSCRIPTION;
    return (subscription && GameModel::player().teamLevel() >= subscription->teamLevel) ||
           (hasSubscription() && Tutorial::flags().autoBattleAvailable());
}

void BattleGuiMediator::action_pause() {
    if (!_completed)
        _controller->action_pause(this);
}

void BattleGuiMediator::action_toggleSoundFromScreen() {
    _controller->action_toggleAllSounds();
}

void BattleGuiMediator::action_toggleAutoBattle() {
    _controller->action_toggleAutoBattle();
}

void BattleGuiMediator::action_toggleSpeed() {
    _controller->action_toggleSpeed();
}

void BattleGuiMediator::action_clickScene() {
    _controller->action_clickScene();
}

void BattleGuiMediator::action_toggleSpeedUp() {
    if (_speedUpIsAvailable.value())
        return _controller->action_toggleSpeedUp();
    if (_completed)
        return;
    // Paused first, so that the battle does not run on behind the subscription window.
    _controller->pause(this, false);
    make<SubscriptionPopupMediator>()->open(PopupStashEventParams("battle_speed_up"));
}

void BattleGuiMediator::action_keyDown(const KeyEvent& event) {
    if (Tutorial::inputIsBlocked() || Tutorial::flags().hideBattlePauseButton() || _completed)
        return;
    // Not part of the chain below, so Shift together with another key does both.
    if (event.shift)
        holdSpeedUp(true);
    if (event.key == Key::F1 || event.key == Key::Back)
        action_pause();
    else if (event.key == Key::Space)
        togglePauseWithoutPopup();
    else if (event.key == keyOf('A'))
        action_toggleAutoBattle();
    else if (event.key == keyOf('Q'))
        _view->action_toggleTeamSkill();
    else if (event.key >= keyOf('1') && event.key <= keyOf('5'))
        _controller->action_toggleHero(static_cast<int>(event.key) - '0');
}

void BattleGuiMediator::action_keyUp(const KeyEvent& event) {
    if (!event.shift && !Tutorial::inputIsBlocked())
        holdSpeedUp(false);
}

// Holding Shift repeats key-down events, so the toggle is sent only when the held state changes:
// once on press and once on release. While the speed-up is unavailable _shiftDown is left as it
// was.
void BattleGuiMediator::holdSpeedUp(bool held) {
    if (_speedUpIsAvailable.value() && held != std::exchange(_shiftDown, held))
        _controller->action_toggleSpeedUp();
}

// If the battle is still paused after action_pause, the window's presence is flipped: a window
// that has just come up is taken away and the battle stands still in plain view.
void BattleGuiMediator::togglePauseWithoutPopup() {
    action_pause();
    if (_pausePopup && _controller->isPaused())
        handler_onPause(!_pausePopup->parent());
}

Ref<BattlePausePopupMediator> BattleGuiMediator::createPausePopup() const {
    return make<BattlePausePopupMediator>(_controller->presets.isReplay ? Leaving::Replay : Leaving::Retreat);
}

// The window is made on the first pause and reused; hiding only detaches it, and dispose destroys
// it.
void BattleGuiMediator::handler_onPause(bool shown) {
    if (shown && !_pausePopup) {
        const Ref<BattlePausePopupMediator> window = createPausePopup();
        window->signal_continue.add(this, &BattleGuiMediator::handler_pausePopupContinue);
        window->signal_retreat.add(_controller, &BattleController::action_retreat);
        _pausePopup = window->createPopup();
    }
    if (shown)
        _view->addBattlePopup(*_pausePopup);
    else if (_pausePopup)
        _pausePopup->removeFromParent();
}

void BattleGuiMediator::handler_pausePopupContinue() {
    _controller->play(this);
    handler_onPause(false);
}

// Coming back does not resume the battle, except where onActivate finds the pause button hidden.
void BattleGuiMediator::onDeactivate() {
    if (!_completed)
        _controller->pause(this, false);
}

void BattleGuiMediator::onActivate() {
    // Without a pause button the player would be left with a battle that stands still.
    if (!_completed && Tutorial::flags().hideBattlePauseButton())
        handler_pausePopupContinue();
}

void BattleGuiMediator::onBattleComplete() {
    _completed = true;
    handler_onPause(false);
}

// Ending the battle first detaches the window from the view before it is destroyed.
void BattleGuiMediator::dispose() {
    onBattleComplete();
    _view->unsubscribeMediator();
    _controller->battleSettings().onPause.signal_update.removeAll(this);
    if (const Ref<PopupBase> window = std::exchange(_pausePopup, nullptr))
        window->dispose();
}

Ref<BattlePausePopupMediator> BattleGuiClanWarMediator::createPausePopup() const {
    return make<BattlePausePopupMediator>(Leaving::FinishOnAuto);
}

// Leaving a league battle fights the rest of it unseen, and its true outcome counts, as in the clan war.
Ref<BattlePausePopupMediator> BattleGuiArenaLeagueMediator::createPausePopup() const {
    return make<BattlePausePopupMediator>(Leaving::FinishOnAuto);
}

} // namespace velmora
