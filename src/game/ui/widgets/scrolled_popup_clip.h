#pragma once

#include "game/ui/widgets/popup_clip_base.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

/// A window's clip with one scrolling column: the list's place, its scroll bar's and the fades at its ends.
class ScrolledPopupClip : public PopupClipBase {
public:
    Child<ClipSpriteUntouchable> gradient_top{this, "gradient_top"};
    Child<ClipSpriteUntouchable> gradient_bottom{this, "gradient_bottom"};
    Child<ClipLayout> list_container{this, "list_container", ClipLayout::vertical(4)};
    Child<GuiClipLayoutContainer> scroll_slider_container{this, "scroll_slider_container"};

    /// Fills the list's place with a column laid out by `layout`, its bar in the slider's place; what goes
    /// into the column goes into the scroller's `viewPort()`.
    GameScrollContainer* addScroller(const Layout& layout);
};

} // namespace velmora
