#pragma once

// Small parts that the windows of heroes, titans and the forge share.

#include "display/texture.h"
#include "features/heroes/model/battle_stat_line.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/clip_list.h"

namespace velmora {

class UnitDescription;
struct HeroColor;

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

/// The ribbon under a hero's name in the colour of its rank, chosen by the rank's background; white for a
/// background that has no ribbon of its own.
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
