#pragma once

#include "features/runes/model/rune_enchant.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

class Sprite;
struct RuneTypeDescription;

/// The picture of a rune's stat, from "rune_icons"; empty for a stat without one.
Ref<Sprite> createIconSprite(const RuneTypeDescription& type, bool small = false);

/// One rune slot as a button. Its click tells the slot.
class RuneItemClip : public ClipButton {
public:
    RuneItemClip();

    Child<ClipLabel> tf_level{this, "tf_level"};
    /// The plate under the level, which a locked slot has no use for.
    Child<GuiClipScale9Image> level_plate{this, "level_plate"};
    Child<ClipSprite> lock_icon{this, "lock_icon"};
    Child<GuiClipLayoutContainer> image_container{this, "image_container"};

    void setNode(const Node& node) override;

    /// Null shows a lock and keeps the last icon.
    void setData(PlayerHeroRuneValueObject* slot);
    PlayerHeroRuneValueObject* data() const { return _slot; }

    Signal<PlayerHeroRuneValueObject&> signal_select;

private:
    Ref<PlayerHeroRuneValueObject> _slot;
};

/// A rune slot whose hint tells what the slot gives now; an empty or unknown slot has none.
class RuneItemClipWithHint : public RuneItemClip {
public:
    void setData(PlayerHeroRuneValueObject* slot);
};

/// Two bars in levels: what the rune has, and, behind it in green, what the selection would bring. A
/// selection that crosses levels fills the green bar and says how many.
class HeroRuneProgressClip : public GuiClipNestedContainer {
public:
    HeroRuneProgressClip();

    Child<ClipProgressBar> bar_next{this, "bar_next"};
    Child<ClipProgressBar> bar_current{this, "bar_current"};
    Child<ClipLabel> tf_levels{this, "tf_levels"};

    void setValues(double current, double next);
};

} // namespace velmora
