/*
 * Polls the tutorial on every frame, so that a block that begins in mid-scroll also stops the
 * movement.
 */
#include "game/ui/widgets/stop_scroll_container.h"

#include "game/tutorial/tutorial.h"

namespace velmora {

void StopScrollContainer::construct() {
    ScrollContainer::construct();
    signal_enterFrame.add(this, &StopScrollContainer::stopIfBlocked);
}

void StopScrollContainer::stopIfBlocked() {
    if (Tutorial::inputIsBlocked())
        stopScrolling();
}

} // namespace velmora
