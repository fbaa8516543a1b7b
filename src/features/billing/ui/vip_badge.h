#pragma once

#include "clip/gui/gui_elements.h"

namespace velmora {

/// "VIP" and up to two digits, which show levels up to 99.
class BillingVipLevelBlock : public GuiClipNestedContainer {
public:
    Child<GuiClipImage> vip_word{this, "vip_word"};
    Child<GuiClipImage> vip_first_digit{this, "vip_first_digit"};
    Child<GuiClipImage> vip_second_digit{this, "vip_second_digit"};

    BillingVipLevelBlock();
    /// From 10 both digits; from 1 the first; at 0 the word alone.
    void setVip(int level);
};

} // namespace velmora
