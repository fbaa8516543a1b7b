#pragma once

// Small parts that the windows of heroes, titans and the forge share.

#include "features/heroes/model/battle_stat_line.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/clip_list.h"

namespace velmora {

class Tween;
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

/// The plate beside a hero's name that reads "+2" for a colour with plus marks.
class HeroColorNumberClip : public GuiClipNestedContainer {
public:
    Ref<ClipLabel> tf_number = make<ClipLabel>(false, true);

    /// Null for no colour, and for one without plus marks.
    static Ref<HeroColorNumberClip> create(const HeroColor* color, bool small = true);
    /// "Blue +2" in that colour; null for no colour.
    static Ref<GameLabel> createAutoSize(const HeroColor* color, bool small = true);

    void bind(ClipBinder& clip) override { clip.member("tf_number", tf_number); }
    void dispose() override { graphics()->removeFromParent(true); }
};

/// Where a hero stands in battle, its roles and its main stat: `<hero_roles>`.
class HeroDescriptionClip : public GuiClipNestedContainer {
public:
    Ref<ClipLabel> tf_line = make<ClipLabel>();
    Ref<SpecialClipLabel> tf_roleExtended = make<SpecialClipLabel>();
    Ref<SpecialClipLabel> tf_main_stat = make<SpecialClipLabel>();

    void bind(ClipBinder& clip) override;
    virtual void setData(const UnitDescription& hero);
};

/// A row of a `ClipList` that reads "Armor +12".
class ClipListItemBattleStat : public ClipListItem<BattleStatValueObject> {
public:
    Ref<SpecialClipLabel> stat_name = make<SpecialClipLabel>();

    void bind(ClipBinder& clip) override { clip.member("stat_name", stat_name); }
    void setData(const BattleStatValueObject& stat) override;
};

/// A stat's name with its value at the right, the way the hero window and the titan window list stats:
/// `<stat_line>`.
class HeroPopupStatListItemRenderer : public GuiClipNestedContainer {
public:
    Ref<GuiClipScale9Image> stripe;
    Ref<ClipLabel> tf_name;
    Ref<ClipLabel> tf_value;

    void bind(ClipBinder& clip) override;
    /// Names the line after the stat, and gives it the stat's description as its hint.
    void setData(const BattleStatValueObject& stat);
    void setStriped(bool striped);
};

} // namespace velmora
