#pragma once

#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/popup_clip_base.h"

namespace velmora {

class ClipLabel;

/// Up to five reward chips, side by side in the room of `reward_layout`; hidden ones leave no gap.
class RulesRewardItems : public GuiClipNestedContainer {
public:
    Children<QuestRewardItemRenderer> reward_item{this, "reward_item"};
    Child<ClipLayout> reward_layout{this, "reward_layout",
                                    ClipLayout::horizontalMiddleCentered(8, reward_item)};

    /// The first items; the chips beyond them are hidden, and items beyond the chips are not shown.
    void show(const InventoryItemList& items);
    void dispose() override;
};

/// A row of a rules window: a place, or a number of points, and what it earns.
class ArenaRulesPlaceRewardClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<RulesRewardItems> reward_items{this, "reward_items"};
};

/// The row of the arena's and the tower's rules.
Ref<ArenaRulesPlaceRewardClip> create_renderer_arena_rules();
/// The row of the grand arena's rules.
Ref<ArenaRulesPlaceRewardClip> create_grand_arena_rules();

/// A titled window with a caption over the place of a scrolling list: the window puts its list into
/// `list_container` and the list's scroll bar into `scroll_slider_container`.
class DailyBonusPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_caption{this, "tf_caption"};
    Child<GuiClipLayoutContainer> scroll_slider_container{this, "scroll_slider_container"};
    Child<GuiClipLayoutContainer> list_container{this, "list_container"};
    Child<ClipSpriteUntouchable> gradient_top{this, "gradient_top"};
    Child<ClipSpriteUntouchable> gradient_bottom{this, "gradient_bottom"};

    DailyBonusPopupClip();
};

Ref<DailyBonusPopupClip> create_dialog_daily_bonus();

} // namespace velmora
