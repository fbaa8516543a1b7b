#include "features/quests/ui/daily_bonus_list.h"

#include "controls/layout.h"

#include <cmath>

namespace velmora {

DailyBonusPopupList::DailyBonusPopupList(GameScrollBar* scrollBar, DisplayObject* gradientTop,
                                         DisplayObject* gradientBottom)
    : GameScrolledList(scrollBar, gradientTop, gradientBottom) {
    setLayout(Layout::tiledRows(GAP).aligned(HAlign::Center).padded({.top = GAP, .bottom = GAP}));
    setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Auto);
}

void DailyBonusPopupList::scrollToRowOf(int index) {
    scrollToDisplayIndex(index);
    validate();
    const ItemRenderer* tile = rendererAt(index);
    if (!tile)
        return;
    // Rows start a gap below one another, and the first a gap below the top.
    const double pitch = tile->height() + GAP;
    const double top = std::round(verticalScrollPosition() / pitch) * pitch;
    // Within a row of the end, the end itself: no row there is left cut. Not where the end would cut the
    // item's own row at the top, as where the list holds all but part of its last row.
    const double end = maxVerticalScrollPosition();
    setVerticalScrollPosition(end - top < pitch && tile->y() >= end ? end : top);
    validate();
}

} // namespace velmora
