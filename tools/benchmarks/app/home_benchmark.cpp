#include "base/global.h"
#include "base/progress.h"
#include "base/scheduler.h"
#include "benchmarks/figure.h"
#include "display/bitmap.h"
#include "display/screen.h"
#include "display/stage.h"
#include "platform/http.h"
#include "platform/platform.h"
#include "platform/web_socket.h"
#include "platform/window.h"
#include "sandbox/listener.h"
#include "support/client/client_fixture.h"
#include "support/display/stage_fixture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <ctime>
#include <fstream>

namespace velmora::bench {
namespace {

using test::StageDriver;

/// The advanced account's home screen, drawn once into a window. Drawing is what unpacks and uploads its
/// pictures, and the screen's renderer keeps them as long as the game's does.
class Home : public test::TestClient {
public:
    Home() {
        login(test::Profile::Veteran);
        wait(2000);
        screen = make<Screen>(window, &StageDriver::stage());
        StageDriver::stage().setViewport(Stage::DESIGN_WIDTH, Stage::DESIGN_HEIGHT);
        paint();
        // Buildings are hit by their pixels, which brings those back into memory.
        StageDriver::hover({568, 420});
    }

    void paint() { window.signal_paint.dispatch(); }

    Window& window = test::offscreenWindow();
    Ref<Screen> screen;
};

/// From a launch with a warm cache until the home screen is ready and drawn, on real time and real sockets.
double startToHomeMs() {
    Scheduler& scheduler = Scheduler::instance();
    scheduler.useRealClock();
    test::TestClient client;
    sandbox::Listener listener(client.server(), 0);
    const Delegate<> serve(nullptr, [&] { listener.poll(); });
    scheduler.signal_poll.add(serve);
    client.prepareDevice = [](Platform& platform) {
        platform.http = makeNetworkHttpClient();
        platform.webSockets = makeNetworkWebSocketClient();
    };
    client.login(test::Profile::Veteran);
    client.quit();
    test::offscreenWindow();

    const int64_t start = scheduler.now();
    client.launch();
    IExpectant homeReady;
    global<ProgressPackEvent>().withExpectant.add(nullptr,
                                                  [&](const IExpectant& latch) { homeReady = latch; });
    client.waitUntil([&] { return homeReady.isReady(); });
    StageDriver::picture();
    const int64_t elapsed = scheduler.now() - start;

    client.quit();
    scheduler.signal_poll.remove(serve);
    return static_cast<double>(elapsed);
}

/// Of the whole process, so the sandbox counts too, and so do the textures of a software renderer.
double residentMegabytes() {
    double total = 0;
    double resident = 0;
    std::ifstream("/proc/self/statm") >> total >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// tools/bench runs it in a process of its own, which no other figure has grown.
const Figure homeMemory("home_memory", "MB", [] {
    const Home home;
    return residentMegabytes();
});

const Figure homeDrawCalls("home_draw_calls", "calls", [] {
    Home home;
    // Only a screen counts its draw calls.
    home.paint();
    return StageDriver::stage().renderStats().drawCalls;
});

/// The CPU time of the whole process, so that the threads of a software renderer count too.
double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/// Frames of the advanced account's home screen left alone, drawn into a window as the game draws them.
double idleTownMs() {
    Home home;
    const auto frame = [&] {
        StageDriver::frames();
        home.paint();
        glFinish();
    };
    for (int i = 0; i < 10; ++i)
        frame();
    std::vector<double> times;
    for (int i = 0; i < 120; ++i) {
        const double start = processCpuMs();
        frame();
        times.push_back(processCpuMs() - start);
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

const Figure idleTown("idle_town_cpu", "ms a frame, the median", idleTownMs);

const Figure startToHome("start_to_home", "ms", startToHomeMs);

} // namespace
} // namespace velmora::bench
