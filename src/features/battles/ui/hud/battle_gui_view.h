#pragma once

#include "controls/layout.h"
#include "controls/layout_group.h"
#include "display/tween.h"
#include "features/battles/ui/scene/battle_hud.h"
#include "game/tutorial/tutorial.h"

#include <map>

namespace velmora {

class BattleBossHpBar;
class BattleGUIWaveCounter;
class BattleGuiCaption;
class BattleGuiMediator;
class BattleGuiReplayControlsClip;
class BattleGuiReplayUsersClip;
class BattleGuiSpeedUpButton;
class BattleGuiToggleButton;
class BattleGuiTopRight;
class BattleHeroPanelClip;
class BattleHeroPanelRow;
class BattleTeamEffectBar;
class BattleTeamSkillIcon;
class GameLabel;
class PopupBase;
class Quad;
class TouchClickController;
class UltTitleView;
class UserInfo;

namespace battle {
class BattleHeroDescription;
}

/// The controls and indicators over a battle, through all its waves. It decides nothing: its controls call
/// the mediator, and its indicators follow the controller.
class BattleGuiViewBase : public Object, public IBattleHud {
public:
    /// As large as the screen.
    const Ref<LayoutGroup> graphics;

    BattleGuiViewBase();
    void dispose() override;
    /// In real time, which goes on during a pause.
    virtual void advanceTime(double seconds);
    /// Drops what belonged to the wave that has ended.
    virtual void cleanUpBattle();

    /// Binds the controls, and lets the indicators follow the mediator's controller.
    virtual void subscribeMediator(BattleGuiMediator& mediator);
    void unsubscribeMediator();
    void onBackKey();
    /// A click that ends on the object, a part of the battlefield, goes to the mediator's
    /// `action_clickScene`.
    void subscribeSceneGraphics(DisplayObject& object);
    void unsubscribeSceneGraphics(DisplayObject& object);

    void setAutoToggleable(bool toggleable);
    virtual void action_toggleTeamSkill() {}
    /// As a tap on the unit's panel.
    void useHero(const BattleHeroControllerWithPanel& hero);
    /// Shows the two players at the top.
    void setUsers(const UserInfo* attacker, const UserInfo* defender);
    void attachUserPanel(const UserInfo* user, bool isAttacker);
    void hidePauseClock();

    /// Shows a window inside the HUD, over a dark screen, until it is taken off its parent.
    void addBattlePopup(PopupBase& popup, double darkScreenAlpha = 0.6);
    /// Leaves only the battlefield, for a result window to be shown over it.
    void lockAndHideControlls();
    /// The anchors count from the edges of the device's safe area.
    void addAnchoredObject(Ref<DisplayObject> object, const Anchors& anchors);

    void attachHeroPanel(BattleHeroControllerWithPanel& hero) override;
    void addCustomManualActionEvent(const battle::CustomManualActionEvent& event) override;
    void addTeamSkill(battle::CustomAbilityProxy&) override {}
    void alterGuiElement(const battle::AlterGuiEvent& event) override;
    void startUlt(const std::string& text) override;
    void addTeamEffect(const battle::TeamEffectEvent& event) override;
    void addTitanArtifactFx(const battle::TitanArtifactGuiFxEvent& event) override;
    void addDroppedReward(const RewardData& reward) override;
    void addBossHpBar(BattleHero& hero) override;

protected:
    void construct() override;
    /// Where the panel of a unit of that side goes.
    virtual BattleHeroPanelRow& rowFor(int direction) = 0;
    BattleGuiReplayUsersClip& users();
    /// To the clip of the players' block.
    virtual void bindUsers(BattleGuiReplayUsersClip& block) const;
    void setAutoButton(Ref<BattleGuiToggleButton> button);
    bool isInteractive() const;

    WeakRef<BattleGuiMediator> _mediator;
    /// Owns the subscriptions that end with `unsubscribeMediator`.
    Ref<Object> _subscriber;
    std::vector<Ref<BattleHeroPanelClip>> _panels;
    /// Holds everything but the windows, inside the safe area.
    const Ref<LayoutGroup> _controls = make<LayoutGroup>(Layout::anchor());

private:
    BattleHeroPanelClip* panelOf(const battle::BattleHeroDescription* unit) const;
    void resize();
    void onWindowRemoved(const DisplayObject& window);
    void onKey(KeyEvent& event, bool isDown);
    void handler_toggleAutoBattle();
    void onSoundToggled();
    void handler_timeLeft(int seconds);
    void showInspectorLog();

    const Ref<AnimationClock> _clock = make<AnimationClock>();
    Ref<Quad> _bottomGradient;
    Ref<Quad> _darkScreen;
    Ref<BattleGuiTopRight> _topRight;
    Ref<UltTitleView> _ultTitle;
    Ref<BattleGuiCaption> _loot;
    Ref<BattleGuiToggleButton> _autoButton;
    Ref<BattleGuiReplayUsersClip> _users;
    Ref<BattleBossHpBar> _bossBar;
    Ref<BattleTeamEffectBar> _attackersEffects;
    Ref<BattleTeamEffectBar> _defendersEffects;
    Ref<GameLabel> _inspectorLog;
    std::vector<Ref<PopupBase>> _popups;
    std::map<const DisplayObject*, Ref<TouchClickController>> _sceneClicks;
    size_t _lootCount = 0;
};

/// The HUD of a battle that the player fights.
class BattleGuiView : public BattleGuiViewBase, public ITutorialActionProvider {
public:
    void dispose() override;
    void advanceTime(double seconds) override;
    void cleanUpBattle() override;
    void subscribeMediator(BattleGuiMediator& mediator) override;
    void attachHeroPanel(BattleHeroControllerWithPanel& hero) override;
    void addBossHpBar(BattleHero& hero) override;
    /// In place of the one shown.
    void addTeamSkill(battle::CustomAbilityProxy& ability) override;
    void action_toggleTeamSkill() override;
    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override;

protected:
    void construct() override;
    BattleHeroPanelRow& rowFor(int) override { return *_heroButtons; }

private:
    void dropTeamSkill();
    /// Shrinks the row once its panels would reach the controls.
    void fitHeroButtons();

    Ref<BattleHeroPanelRow> _heroButtons;
    Ref<LayoutGroup> _controlColumn;
    Ref<BattleGUIWaveCounter> _waveCounter;
    Ref<BattleGuiSpeedUpButton> _speedUpButton;
    Ref<LayoutGroup> _teamSkillPlace;
    Ref<BattleTeamSkillIcon> _teamSkill;
};

/// The same with the two players' panels from the start, for `attachUserPanel` to fill.
class BattleGuiViewWithUsers : public BattleGuiView {
    void construct() override;
};

/// The HUD of a battle that the player watches: both teams' panels, and three speeds.
class BattleReplayGuiView : public BattleGuiViewBase {
public:
    void subscribeMediator(BattleGuiMediator& mediator) override;
    void attachHeroPanel(BattleHeroControllerWithPanel& hero) override;

private:
    void construct() override;
    /// Shrinks both rows alike once a team has more panels than its place holds at full size.
    void fitRows();
    BattleHeroPanelRow& rowFor(int direction) override { return direction > 0 ? *_attackers : *_defenders; }
    void bindUsers(BattleGuiReplayUsersClip& block) const override;

    Ref<BattleHeroPanelRow> _attackers;
    Ref<BattleHeroPanelRow> _defenders;
    /// The width of each team's place.
    double _rowWidth = 0;
    Ref<BattleGuiReplayControlsClip> _replayControls;
};

} // namespace velmora
