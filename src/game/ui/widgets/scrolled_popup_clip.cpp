/*
 * Fits a scrolling column into the places that a window's clip marks for it: the bar comes first,
 * because the scroller takes it, and its visibility last, once both are sized.
 */
#include "game/ui/widgets/scrolled_popup_clip.h"

namespace velmora {

GameScrollContainer* ScrolledPopupClip::addScroller(const Layout& layout) {
    auto* bar = scroll_slider_container->container()->add<GameScrollBar>();
    bar->setHeight(scroll_slider_container->graphics()->height());
    auto* scroller =
        list_container->add<GameScrollContainer>(bar, gradient_top->graphics(), gradient_bottom->graphics());
    scroller->setLayout(layout);
    scroller->setSize(list_container->width(), list_container->height());
    showBarWhileScrollable(*scroller, *bar);
    return scroller;
}

} // namespace velmora
