#pragma once

#include "base/object.h"

namespace velmora {

class MobileRegistrationController;

/// The half of the start-up that needs no screen: from an empty process to a logged-in player.
class Startup : public Object {
public:
    /// Makes the core and starts the error reports. There must be a `Platform` and a client configuration.
    Startup();

    /// Starts finding the account and loading the content; the login follows by itself.
    void run();
    /// Exists from `run` on.
    MobileRegistrationController& registration() const { return *_registration; }

private:
    void onLibReady();
    void login();

    Ref<MobileRegistrationController> _registration;
};

} // namespace velmora
