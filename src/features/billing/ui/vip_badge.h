#pragma once

#include "clip/gui/gui_elements.h"

namespace velmora {

class ClipBinder;

/// "VIP" and up to two digits, which show levels up to 99.
class BillingVipLevelBlock : public GuiClipNestedContainer {
public:
    Ref<GuiClipImage> vip_word;
    Ref<GuiClipImage> vip_first_digit;
    Ref<GuiClipImage> vip_second_digit;

    void bind(ClipBinder& clip) override;
    /// From 10 both digits; from 1 the first; at 0 the word alone.
    void setVip(int level);
};

} // namespace velmora
