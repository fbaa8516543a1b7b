#pragma once

#include "base/object.h"

namespace velmora {

class MobileLoader;
class MobileRegistrationController;
class Stage;

/// One run of the client on a stage: what `main` and the tests start.
class Startup : public Object {
public:
    /// Makes the core and the view. There must be a `Platform`, a client configuration and a viewport.
    explicit Startup(Stage& stage);

    /// Puts up the preloader, behind which the client loads, logs in and builds the game.
    void run();
    /// Takes everything off the stage, while the globals still stand.
    void dispose() override;

    MobileLoader& loader() const { return *_loader; }
    /// Exists from `run` on.
    MobileRegistrationController& registration() const;

private:
    Ref<MobileLoader> _loader;
};

} // namespace velmora
