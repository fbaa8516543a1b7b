#pragma once

// Small parts that the windows of heroes, titans and the forge share.

#include "display/texture.h"
#include "features/heroes/model/battle_stat_line.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/clip_list.h"

#include <functional>

namespace velmora {

class UnitDescription;
struct HeroColor;
class HeroPreviewWithSpinner;
class HeroPopupFloatingTextContainer;
template <class T>
class TimerQueueDispenser;

/// Counts a label up to a unit's new power.
class HeroPopupPowerAnimation : public Object {
public:
    explicit HeroPopupPowerAnimation(Ref<GameLabel> label) : _label(std::move(label)) {}

    void setValue(int value);
    void setValueWithoutAnimation(int value);
    double tweenableValue() const { return _tweenableValue; }
    void setTweenableValue(double value);
    void dispose() override;

private:
    Ref<GameLabel> _label;
    double _tweenableValue = 0;
};

/// "Armor +12", or "Armor -3" for a loss.
std::string statGainText(const BattleStatValueObject& gain);

/// What the hero window, the titan window and the forge's symbols page show of a unit alike: its animated
/// figure, its power counting up, and its stat gains rising one at a time, 400 ms apart.
class UnitShowcase : public Object {
public:
    /// Where a gain rises, 300 wide, centred on the anchor and `dy` below its top, and how it reads.
    struct Gains {
        const DisplayObject* anchor;
        double dy;
        std::function<std::string(const BattleStatValueObject&)> text = statGainText;
    };

    /// The figure goes into `place` and takes no touches, the counter drives `power`, and the gains rise in a
    /// layer added on top of `window`'s children.
    UnitShowcase(Sprite& place, Ref<GameLabel> power, Sprite& window, Gains gains);
    ~UnitShowcase() override;

    HeroPreviewWithSpinner& figure() const { return *_figure; }
    HeroPopupPowerAnimation& power() const { return *_power; }
    /// Behind those still waiting; the first of a burst shows at once.
    void showGains(const BattleStatList& gains);
    /// Drops the gains still waiting, as for another unit.
    void dropGains();
    void dispose() override;

private:
    static constexpr int GAIN_PACE_MS = 400;
    static constexpr double GAIN_WIDTH = 300;

    void showGain(const BattleStatValueObject& gain);

    Gains _gains;
    Ref<HeroPreviewWithSpinner> _figure;
    Ref<HeroPopupPowerAnimation> _power;
    Ref<HeroPopupFloatingTextContainer> _texts;
    Ref<TimerQueueDispenser<BattleStatValueObject>> _queue;
};

/// The ribbon under a hero's name in the colour of its rank, named after the rank's level plate; white where
/// the theme has no ribbon of that name.
Scale3Textures heroColorRibbon(const HeroColor& color);

/// The plate beside a hero's name that reads "+2" for a colour with plus marks.
class HeroColorNumberClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_number{this, "tf_number", make<ClipLabel>(false, true)};

    /// Null for no colour, and for one without plus marks.
    static Ref<HeroColorNumberClip> create(const HeroColor* color, bool small = true);
    /// "Blue +2" in that colour; null for no colour.
    static Ref<GameLabel> createAutoSize(const HeroColor* color, bool small = true);
    void dispose() override { graphics()->removeFromParent(true); }
};

/// Where a hero stands in battle, its roles and its main stat: `<hero_roles>`.
class HeroDescriptionClip : public GuiClipNestedContainer {
public:
    HeroDescriptionClip();

    Child<ClipLabel> tf_line{this, "tf_line", make<ClipLabel>()};
    Child<SpecialClipLabel> tf_roleExtended{this, "tf_roleExtended", make<SpecialClipLabel>()};
    Child<SpecialClipLabel> tf_main_stat{this, "tf_main_stat", make<SpecialClipLabel>()};

    virtual void setData(const UnitDescription& hero);
};

/// A row of a `ClipList` that reads "Armor +12".
class ClipListItemBattleStat : public ClipListItem<BattleStatValueObject> {
public:
    Child<SpecialClipLabel> stat_name{this, "stat_name", make<SpecialClipLabel>()};
    void setData(const BattleStatValueObject& stat) override;
};

/// A stat's name with its value at the right, the way the hero window and the titan window list stats:
/// `<stat_line>`.
class HeroPopupStatListItemRenderer : public GuiClipNestedContainer {
public:
    HeroPopupStatListItemRenderer();

    Child<GuiClipScale9Image> stripe{this, "stripe"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_value{this, "tf_value"};

    /// Names the line after the stat, and gives it the stat's description as its hint.
    void setData(const BattleStatValueObject& stat);
    void setStriped(bool striped);
};

} // namespace velmora
