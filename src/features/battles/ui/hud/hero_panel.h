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
    /// A tap on it now would or would no longer do something; sent before the tutorial hears of it.
    Signal<> signal_readyChanged;

    explicit BattleHeroPanelClip(Ref<BattleHeroControllerWithPanel> hero);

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

    Child<HeroPortrait> portrait{this, "portrait"};
    Child<GuiClipScale9Image> glow{this, "glow"};
    Child<ClipProgressBar> hp{this, "hp"};
    Child<ClipProgressBar> energy{this, "energy"};
    Child<ClipProgressBar> energy_altered{this, "energy_altered"};
    Child<ClipSprite> icon_action{this, "icon_action"};
    Child<ClipSprite> icon_dead{this, "icon_dead"};
    Child<GuiAnimation> flash{this, "flash"};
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
    /// The largest scale up to `most` at which all its panels fit in `width`: a summoned unit gets a panel
    /// of its own, so a team may have more of them than it has places.
    double scaleToFit(double width, double most) const;

private:
    std::vector<Ref<BattleHeroPanelClip>> _panels;
    double _gap;
    int _direction;
};

} // namespace velmora
