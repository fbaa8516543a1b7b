#pragma once

#include "base/expectant.h"

namespace velmora {

/// Turns the application's going to the background and coming back into a latch.
class AppActivity : public Object {
public:
    AppActivity();

    /// Ready while in the foreground. Each deactivation makes a new latch, so ask anew at every use.
    IExpectant available() const { return _available; }

private:
    void onActivate();
    void onDeactivate();

    Expectant _available;
};

} // namespace velmora
