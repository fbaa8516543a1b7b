#pragma once

#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

/// A list of day tiles in rows, scrolled by a bar outside it. The calendar of the daily bonus and the tower's
/// reward window use it: `list->setItemRendererFactory(...)`, `setItems(days)`,
/// `scrollToRowOf(today)`.
class DailyBonusPopupList : public GameScrolledList {
public:
    static constexpr double GAP = 8;

    explicit DailyBonusPopupList(GameScrollBar* scrollBar, DisplayObject* gradientTop = nullptr,
                                 DisplayObject* gradientBottom = nullptr);

    /// Makes the list taller, as a taller screen makes its window.
    void growHeight(double delta) { setHeight(actualHeight() + delta); }
    /// Brings the item's row near the middle of the view with a whole row at the top, so that the view does
    /// not open on rows cut at both edges. At the end of the list the last row stays whole instead, unless
    /// that would cut the item's own.
    void scrollToRowOf(int index);
};

} // namespace velmora
