#pragma once

#include "base/property.h"
#include "clip/gui/gui_elements.h"
#include "game/assets/battle_gui_asset.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_progress_bar.h"
#include "game/ui/widgets/popup_clip_base.h"

namespace velmora {

class AnimationClock;
class BattleHero;
class HeroPortrait;
class LayoutGroup;
class PlayerPortraitClip;
class UserInfo;

namespace battle {
class CustomAbilityProxy;
class TeamEffect;
} // namespace battle

/// The mandatory asset that holds the HUD's clips.
BattleGUIAsset& battleInterface();
/// Moves a bar some of the way to a value from 0 to 1; one that has no value yet jumps there.
void slideBar(ClipProgressBar& bar, double value, double seconds);

/// A toggle with one look for on and one for off, which can be tied to a property.
class BattleGuiToggleButton : public ClipToggleButton {
public:
    BattleGuiToggleButton();

    /// Each of the three may be absent.
    OptionalChild<ClipSprite> toggle_on{this, "toggle_on"};
    OptionalChild<ClipSprite> toggle_off{this, "toggle_off"};
    OptionalChild<ClipLabel> label{this, "label"};

    void initialize(std::string text, const Delegate<IToggleElement&>& onToggle, bool initialValue);
    /// Each follows the other, until null unties them. The property must last that long.
    void setProperty(BooleanProperty* property);
    void setSelected(bool selected) override;
    void dispose() override;

protected:
    void updateViewState() override;

private:
    BooleanProperty* _property = nullptr;
};

/// Shows whether fast mode is on. A click only asks for it, since it may be locked.
class BattleGuiSpeedUpButton : public BattleGuiToggleButton {
public:
    BattleGuiSpeedUpButton();

    void click() override { dispatchClickSignal(); }
    void speedUpIsAvailblele(bool available) { icon_lock->graphics()->setVisible(!available); }

private:
    Child<ClipSprite> icon_lock{this, "icon_lock"};
};

/// The window of a paused battle.
class BattlePausePopupClip : public PopupClipBase {
public:
    Child<BattleGuiToggleButton> button_sounds{this, "button_sounds"};
    Child<BattleGuiToggleButton> button_music{this, "button_music"};
    Child<ClipLabel> tf_notice{this, "tf_notice"};
    Child<ClipButtonLabeled> button_retreat{this, "button_retreat"};
    Child<ClipButtonLabeled> button_continue{this, "button_continue"};
};

class BattleGuiTopRight : public GuiClipNestedContainer {
public:
    BattleGuiTopRight();

    Child<BattleGuiToggleButton> button_pause{this, "button_pause"};
    Child<BattleGuiToggleButton> button_sound{this, "button_sound"};
    Child<ClipSprite> clock_icon{this, "clock_icon"};
    Child<GuiClipScale9Image> clock_glow{this, "clock_glow"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
};

/// A plate with one line of text.
class BattleGuiCaption : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_text{this, "tf_text"};
};

/// Which wave of how many is being fought.
class BattleGUIWaveCounter : public BattleGuiCaption {
public:
    void setWaveNumber(int wave, int waveCount);
};

/// The name of an ultimate, which slides in and out on its own clock, in real time.
class UltTitleView : public BattleGuiCaption {
public:
    UltTitleView();

    void addTitle(const std::string& text);
    void advanceTime(double seconds);

private:
    const Ref<AnimationClock> _clock;
};

/// The plate of a team effect, with the seconds that it has left.
class BattleTeamEffectIconClip : public BattleGuiCaption {
public:
    Child<GuiClipImage> icon{this, "icon"};
};

/// "Your team", over the side of the player.
class BattleGuiYourTeamTextBlockClip : public BattleGuiCaption {
public:
    void setNode(const Node& node) override;
};

/// A green, red or yellow bar of health.
class BattleHpBarClip : public ClipProgressBar {};

/// The health and energy of a unit.
class BattleGUIProgressbarBlock : public GuiClipNestedContainer {
public:
    Child<ClipProgressBar> hp{this, "hp"};
    Child<ClipProgressBar> energy{this, "energy"};
};

/// The theme's block, for a hero's state outside a battle, such as the tower keeps between its battles.
Ref<BattleGUIProgressbarBlock> create_hero_state_bars_block();

/// A unit's portrait on its plate: brown for heroes, blue for titans.
class BattleGUIHeroPortrait : public GuiClipNestedContainer {
public:
    BattleGUIHeroPortrait();

    Child<HeroPortrait> portrait{this, "portrait"};
};

/// What a unit says, in green for the player's side and red for the other.
class BattleSpeechBubble : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_text{this, "tf_text"};
};

/// The two teams of a replay side by side.
class BattleGuiReplayTeamsClip : public GuiClipNestedContainer {
public:
    BattleGuiReplayTeamsClip();

    Child<GuiClipLayoutContainer> layout_attackers{this, "layout_attackers"};
    Child<GuiClipLayoutContainer> layout_defenders{this, "layout_defenders"};
};

class BattleGuiUserPanel : public GuiClipNestedContainer {
public:
    BattleGuiUserPanel();
    /// Null hides the panel.
    void setUser(const UserInfo* user);

private:
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<ClipLabel> tf_name{this, "tf_name"};
};

class BattleGuiReplayUsersClip : public GuiClipNestedContainer {
public:
    BattleGuiReplayUsersClip();

    Child<BattleGuiUserPanel> attacker{this, "attacker"};
    Child<BattleGuiUserPanel> defender{this, "defender"};
};

class BattleGuiReplayControlsClip : public GuiClipNestedContainer {
public:
    BattleGuiReplayControlsClip();

    Child<BattleGuiToggleButton> button_auto{this, "button_auto"};
    Child<ClipButtonLabeled> button_speed{this, "button_speed"};
    Child<ClipLabel> tf_speed{this, "tf_speed"};
};

class BattleBossHpBar : public GuiClipNestedContainer {
public:
    explicit BattleBossHpBar(Ref<BattleHero> boss);

    void advanceTime(double seconds);

private:
    Ref<BattleHero> _boss;
    Child<ClipProgressBar> bar{this, "bar"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_hp{this, "tf_hp"};
};

/// The effects that lie on one whole team, each with the seconds that it has left.
class BattleTeamEffectBar : public Object {
public:
    const Ref<LayoutGroup> graphics;

    BattleTeamEffectBar();

    /// `fx` picks the picture, such as "artifact_armor".
    void add(const battle::TeamEffect& effect, const std::string& fx);
    void update();
    void cleanUpBattle();

private:
    struct Entry {
        const battle::TeamEffect* effect;
        Ref<BattleGuiCaption> icon;
    };

    std::vector<Entry> _entries;
};

/// The button of a team's ability, which fills up until it can be used.
class BattleTeamSkillIcon : public ClipButton {
public:
    explicit BattleTeamSkillIcon(const battle::CustomAbilityProxy& ability);

    void setNode(const Node& node) override;
    void update(double seconds, bool interactive);
    void tryToActivate();

private:
    const battle::CustomAbilityProxy& _ability;
    Child<GuiClipImage> icon{this, "icon"};
    Child<GuiClipScale9Image> glow{this, "glow"};
    Child<ClipProgressBar> progress{this, "progress"};
};

} // namespace velmora
