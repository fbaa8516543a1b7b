#pragma once

#include "base/signal.h"

namespace velmora {

class DisplayObject;

/// A button as the tutorial sees it: something to let through the input lock, and a click to wait for.
class ITutorialButton {
public:
    /// To tell several buttons apart, listen with a lambda that captures what each stands for.
    Signal<> signal_click;

    virtual ~ITutorialButton() = default;
    virtual DisplayObject* graphics() = 0;
};

} // namespace velmora
