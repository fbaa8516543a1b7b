#pragma once

#include "clip/gui/gui_animation.h"
#include "game/ui/widgets/popup_clip_base.h"

#include <cmath>

namespace velmora {

/// Stands in for a window whose assets are on their way.
class BattlePreloaderPopupClip : public PopupClipBase {
public:
    Child<GuiAnimation> animation{this, "animation"};
    Child<GuiClipScale3Image> progress_bg{this, "progress_bg"};
    Child<GuiClipScale3Image> progress_bar{this, "progress_bar"};

    /// From 0 to 1.
    void setProgress(double fraction) {
        constexpr double STUB = 4;
        const double full = progress_bg->image()->width() - 10;
        progress_bar->image()->setWidth(std::trunc(STUB + (full - STUB) * fraction));
    }
};

} // namespace velmora
