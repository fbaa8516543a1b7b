#pragma once

#include "clip/gui/gui_elements.h"

namespace velmora {

/// "VIP" and up to two digits, which show levels up to 99.
class BillingVipLevelBlock : public GuiClipNestedContainer {
public:
    Child<GuiClipImage> vip_word{this, "vip_word"};
    Child<GuiClipImage> vip_first_digit{this, "vip_first_digit"};
    Child<GuiClipImage> vip_second_digit{this, "vip_second_digit"};

    /// How level 0 shows: the word alone, or with the digit 0 where the badge stands beside another level's.
    enum class Zero { Word, Digit };

    BillingVipLevelBlock();
    /// From 10 both digits; from 1 the first; at 0 the word alone, or the digit 0 as `zero` asks.
    void setVip(int level, Zero zero = Zero::Word);
};

} // namespace velmora
