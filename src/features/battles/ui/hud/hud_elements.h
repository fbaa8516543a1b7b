#pragma once

#include "base/property.h"
#include "clip/gui/gui_elements.h"
#include "game/assets/rsx_game_asset.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

class BattleHero;
class LayoutGroup;
class PlayerPortraitClip;
class UserInfo;

namespace battle {
class CustomAbilityProxy;
class TeamEffect;
} // namespace battle

/// The mandatory asset that holds the HUD's clips.
RsxGameAsset& battleInterface();
/// Moves a bar some of the way to a value from 0 to 1; one that has no value yet jumps there.
void slideBar(ClipProgressBar& bar, double value, double seconds);

/// A toggle with one look for on and one for off, which can be tied to a property.
class BattleGuiToggleButton : public ClipToggleButton {
public:
    /// Each of the three may be absent.
    Ref<ClipSprite> toggle_on;
    Ref<ClipSprite> toggle_off;
    Ref<ClipLabel> label;

    void bind(ClipBinder& clip) override;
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
    void bind(ClipBinder& clip) override;
    void click() override { dispatchClickSignal(); }
    void setSpeedUpIsAvailable(bool available) { icon_lock->graphics()->setVisible(!available); }

private:
    Ref<ClipSprite> icon_lock;
};

class BattleGuiTopRight : public GuiClipNestedContainer {
public:
    Ref<BattleGuiToggleButton> button_pause;
    Ref<BattleGuiToggleButton> button_sound;
    Ref<ClipSprite> clock_icon;
    Ref<GuiClipScale9Image> clock_glow;
    Ref<ClipLabel> tf_timer;

    void bind(ClipBinder& clip) override;
};

/// A plate with one line of text: the wave counter, the title of an ultimate, the count of the loot.
class BattleGuiCaption : public GuiClipNestedContainer {
public:
    Ref<ClipLabel> tf_text;

    void bind(ClipBinder& clip) override { clip.member("tf_text", tf_text); }
};

class BattleGuiUserPanel : public GuiClipNestedContainer {
public:
    void bind(ClipBinder& clip) override;
    /// Null hides the panel.
    void setUser(const UserInfo* user);

private:
    Ref<PlayerPortraitClip> portrait;
    Ref<ClipLabel> tf_name;
};

class BattleGuiReplayUsersClip : public GuiClipNestedContainer {
public:
    Ref<BattleGuiUserPanel> attacker;
    Ref<BattleGuiUserPanel> defender;

    void bind(ClipBinder& clip) override;
};

class BattleGuiReplayControlsClip : public GuiClipNestedContainer {
public:
    Ref<BattleGuiToggleButton> button_auto;
    Ref<ClipButtonLabeled> button_speed;
    Ref<ClipLabel> tf_speed;

    void bind(ClipBinder& clip) override;
};

class BattleBossHpBar : public GuiClipNestedContainer {
public:
    explicit BattleBossHpBar(Ref<BattleHero> boss) : _boss(std::move(boss)) {}

    void bind(ClipBinder& clip) override;
    void advanceTime(double seconds);

private:
    Ref<BattleHero> _boss;
    Ref<ClipProgressBar> bar;
    Ref<ClipLabel> tf_name;
    Ref<ClipLabel> tf_hp;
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
    explicit BattleTeamSkillIcon(const battle::CustomAbilityProxy& ability) : _ability(ability) {}

    void bind(ClipBinder& clip) override;
    void setNode(const Node& node) override;
    void update(double seconds, bool interactive);
    void tryToActivate();

private:
    const battle::CustomAbilityProxy& _ability;
    Ref<GuiClipImage> icon;
    Ref<GuiClipScale9Image> glow;
    Ref<ClipProgressBar> progress;
};

} // namespace velmora
