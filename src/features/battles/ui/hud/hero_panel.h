#pragma once

#include "game/ui/widgets/clip_button.h"

namespace velmora {

class BattleHeroControllerWithPanel;
class ClipProgressBar;
class ClipSprite;
class GuiAnimation;
class HeroPortrait;
class LayoutGroup;

namespace battle {
class CustomManualAction;
}

/// A unit's portrait with its health and energy. It glows while a tap would do something.
class BattleHeroPanelClip : public ClipButton {
public:
    explicit BattleHeroPanelClip(Ref<BattleHeroControllerWithPanel> hero) : _hero(std::move(hero)) {}

    void bind(ClipBinder& clip) override;
    void setNode(const Node& node) override;

    BattleHeroControllerWithPanel& hero() const { return *_hero; }
    /// Follows the unit. The bars slide to their values in real time.
    void update(double seconds, bool interactive);
    /// The available action of the highest priority, the ultimate among them.
    void use();
    void addCustomManualAction(battle::CustomManualAction& action) { _actions.push_back(&action); }
    /// For a unit whose energy bar stands for something else.
    void setEnergyAltered(bool altered) { _energyAltered = altered; }

private:
    const battle::CustomManualAction* availableAction() const;
    void onUltCast();

    Ref<BattleHeroControllerWithPanel> _hero;
    std::vector<const battle::CustomManualAction*> _actions;
    bool _energyAltered = false;
    bool _shownDead = false;
    bool _wasReady = false;
    double _time = 0;

    Ref<HeroPortrait> portrait;
    Ref<GuiClipScale9Image> glow;
    Ref<ClipProgressBar> hp;
    Ref<ClipProgressBar> energy;
    Ref<ClipProgressBar> energy_altered;
    Ref<ClipSprite> icon_action;
    Ref<ClipSprite> icon_dead;
    Ref<GuiAnimation> flash;
};

/// The panels of one team, in the order in which its units stand on the field.
class BattleHeroPanelRow : public Object {
public:
    static constexpr double PANEL_WIDTH = 96;
    static constexpr double PANEL_HEIGHT = 126;

    const Ref<LayoutGroup> graphics;

    /// `direction` is the team's: with 1 its front line is at the right.
    BattleHeroPanelRow(int direction, double gap);

    BattleHeroPanelClip& add(BattleHeroControllerWithPanel& hero);

private:
    std::vector<Ref<BattleHeroPanelClip>> _panels;
    int _direction;
};

} // namespace velmora
