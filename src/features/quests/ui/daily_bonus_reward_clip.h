#pragma once

#include "clip/gui/gui_elements.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_layout.h"

namespace velmora {

/// A day's reward on its own, with the notice of what a VIP level adds to it. No window of the daily bonus
/// opens it: the calendar's tiles take the rewards themselves.
class DailyBonusRewardPopupClip : public GuiClipNestedContainer {
public:
    Child<ClipButtonLabeled> button_farm{this, "button_farm"};
    Child<ClipLabel> t_vip_info{this, "t_vip_info"};
    Child<ClipLabel> tf_caption{this, "tf_caption"};
    Child<ClipLabel> tf_item_name{this, "tf_item_name"};
    Child<GuiClipScale3Image> alchemy_shinyLine_inst0{this, "alchemy_shinyLine_inst0"};
    Child<ClipSprite> exclamation{this, "exclamation"};
    Child<ClipSprite> glow{this, "glow"};
    Child<PlayerInventoryItemTile> inventory_item{this, "inventory_item"};
    Child<GuiClipScale9Image> PopupBG_12_12_12_12_inst0{this, "PopupBG_12_12_12_12_inst0"};
    Child<GuiClipScale9Image> panel{this, "panel"};
    Child<ClipLayout> layout_reward{this, "layout_reward",
                                    ClipLayout::none(tf_item_name, glow, inventory_item)};
    Child<ClipLayout> layout_vip_notice{this, "layout_vip_notice",
                                        ClipLayout::none(t_vip_info, alchemy_shinyLine_inst0, exclamation)};
    /// Without the notice, the reward stands in the middle on its own.
    Child<ClipLayout> layout_main{this, "layout_main",
                                  ClipLayout::verticalMiddleCenter(4, layout_reward, layout_vip_notice)};
};

Ref<DailyBonusRewardPopupClip> create_popup_daily_bonus_reward();

} // namespace velmora
