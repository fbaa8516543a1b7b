#pragma once

#include "base/property.h"
#include "platform/input.h"

namespace velmora {

class BattleController;
class BattleGuiViewBase;
class BattlePausePopupMediator;
class PopupBase;

/// Turns the HUD's buttons and keys into actions of the controller, and shows the pause window.
class BattleGuiMediator : public Object {
public:
    /// For the debug console: while true, the speed-up needs no subscription.
    static BooleanProperty& enableTestSpeedUp();

    BattleGuiMediator(BattleGuiViewBase& view, BattleController& controller);
    void dispose() override;

    BattleController& controller() const { return *_controller; }
    const BooleanProperty& speedUpIsAvailable() const { return _speedUpIsAvailable; }
    /// Whether the button is shown even while it is locked.
    bool showSpeedUpButton() const;

    void action_pause();
    /// A tap on the dark screen under the pause window.
    void action_continue() { action_pause(); }
    void action_toggleSoundFromScreen();
    void action_toggleAutoBattle();
    void action_toggleSpeedUp();
    void action_toggleSpeed();
    void action_keyDown(const KeyEvent& event);
    void action_keyUp(const KeyEvent& event);
    void action_clickScene();
    /// From now on nothing pauses the battle.
    void onBattleComplete();

protected:
    void construct() override;
    virtual Ref<BattlePausePopupMediator> createPausePopup() const;

private:
    void updateSpeedUp();
    void holdSpeedUp(bool held);
    /// Follows the battle's pause: the pause window is shown while paused and taken away otherwise.
    void handler_onPause(bool shown);
    void togglePauseWithoutPopup();
    void handler_pausePopupContinue();
    void onActivate();
    void onDeactivate();

    Ref<BattleGuiViewBase> _view;
    Ref<BattleController> _controller;
    Ref<PopupBase> _pausePopup;
    BooleanProperty _speedUpIsAvailable;
    bool _completed = false;
    bool _shiftDown = false;
};

/// For battles that a retreat finishes on auto, as its pause window says.
class BattleGuiClanWarMediator : public BattleGuiMediator {
public:
    using BattleGuiMediator::BattleGuiMediator;

private:
    Ref<BattlePausePopupMediator> createPausePopup() const override;
};

/// For league battles, whose pause window warns that leaving is losing.
class BattleGuiArenaLeagueMediator : public BattleGuiMediator {
public:
    using BattleGuiMediator::BattleGuiMediator;

private:
    Ref<BattlePausePopupMediator> createPausePopup() const override;
};

} // namespace velmora
