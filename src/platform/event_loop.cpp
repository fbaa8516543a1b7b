#include "platform/event_loop.h"

#include "base/scheduler.h"
#include "platform/window.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

constexpr double FRAME_MS = 1000.0 / Scheduler::FRAME_RATE;
/// While minimised, the services that poll are still served this often.
constexpr double IDLE_POLL_MS = 50;

// Never longer than the idle poll, so that no deadline, however far, overflows the window's wait, for which a
// negative time means for ever.
int millisecondsToWait(const Scheduler& scheduler, double deadline) {
    if (const auto due = scheduler.nextDueTime())
        deadline = std::min(deadline, double(*due));
    return int(std::clamp(std::ceil(deadline - double(scheduler.now())), 0.0, IDLE_POLL_MS));
}

} // namespace

ExitRequest runEventLoop(Window& window) {
    Scheduler& scheduler = Scheduler::instance();
    const Application& application = Application::instance();
    const auto now = [&] { return double(scheduler.now()); };

    double nextFrame = now();
    while (application.exitRequest() == ExitRequest::None) {
        window.pumpEvents(
            millisecondsToWait(scheduler, application.isActive() ? nextFrame : now() + IDLE_POLL_MS));
        scheduler.runDue();
        if (application.isActive() && now() >= nextFrame) {
            // Frames that were missed are dropped, not made up for.
            nextFrame = std::max(nextFrame + FRAME_MS, now());
            scheduler.runFrame();
            scheduler.runTurn([&] { window.signal_paint.dispatch(); });
        }
    }
    return application.exitRequest();
}

} // namespace velmora
