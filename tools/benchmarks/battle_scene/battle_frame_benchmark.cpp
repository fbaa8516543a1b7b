#include "benchmarks/figure.h"
#include "display/render/painter.h"
#include "display/stage.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_controller.h"
#include "support/battle/roster.h"
#include "support/client/battle_fixture.h"
#include "support/client/client_fixture.h"
#include "support/display/stage_fixture.h"

#include <algorithm>

namespace velmora::bench {
namespace {

struct Frames {
    /// The engine, the scene, the HUD, and painting up to the list that goes to the GPU.
    std::vector<double> cpuMs;
    std::size_t mostDrawCalls = 0;
};

/// Every frame of some battles of five against five, heroes and titans, on auto at the usual speed.
Frames playBattles() {
    test::TestClient client;
    client.login();
    const test::Roster roster;
    Painter painter;
    Frames frames;
    for (const std::uint32_t seed : {2, 3, 4, 6, 7, 8}) {
        const Ref<BattleThread> thread =
            test::showBattle(client, test::expectantOf(roster.battleRecord(seed).set("config", "pve")));
        thread->controller()->toggleAutoBattle();
        while (!thread->completed()) {
            frames.cpuMs.push_back(cpuMs([&] {
                test::StageDriver::frames();
                frames.mostDrawCalls =
                    std::max(frames.mostDrawCalls, painter.paint(test::StageDriver::stage()).calls.size());
            }));
        }
        closeBattleScreen();
    }
    return frames;
}

const Figure frameCpu("battle_frame_cpu", "ms at the 99th percentile", [] {
    std::vector<double> times = playBattles().cpuMs;
    std::ranges::sort(times);
    return times[times.size() * 99 / 100];
});

const Figure drawCalls("battle_draw_calls", "calls at most",
                       [] { return double(playBattles().mostDrawCalls); });

} // namespace
} // namespace velmora::bench
