#pragma once

#include "controls/scroller.h"

namespace velmora {

/// A scroll container that stands still while the tutorial blocks input, so that its target stays in place.
class StopScrollContainer : public ScrollContainer {
protected:
    void construct() override;

private:
    void stopIfBlocked();
};

} // namespace velmora
