#include "features/quests/ui/daily_bonus_list.h"

namespace velmora {

DailyBonusPopupList::DailyBonusPopupList(GameScrollBar* scrollBar, DisplayObject* gradientTop,
                                         DisplayObject* gradientBottom)
    : GameScrolledList(scrollBar, gradientTop, gradientBottom) {
    setLayout(Layout::tiledRows(GAP).aligned(HAlign::Center).padded({.top = GAP, .bottom = GAP}));
    setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Auto);
}

} // namespace velmora
