#pragma once

#include "base/object.h"

namespace velmora {

class Directory;
class MobileLoader;
class MobileRegistrationController;
class PushAnalyticsService;
class Stage;

/// The push and analytics service's configuration among the files shipped with the program.
inline constexpr const char* PUSH_ANALYTICS_CONFIG = "push_analytics.json";

/// On a phone's system, starts the device's push and analytics service from its configuration in `shipped`,
/// and logs its answer, for as long as `owner` lives. Without the file the client runs without the service.
void startPushAnalytics(const Directory& shipped, PushAnalyticsService& service, Object& owner);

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
