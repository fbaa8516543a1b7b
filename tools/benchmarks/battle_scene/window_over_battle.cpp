#include "benchmarks/figure.h"
#include "display/render/painter.h"
#include "display/render/renderer.h"
#include "display/stage.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/hud/pause_popup.h"
#include "platform/window.h"
#include "support/battle/roster.h"
#include "support/client/battle_fixture.h"
#include "support/client/client_fixture.h"
#include "support/display/stage_fixture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <ctime>

namespace velmora::bench {
namespace {

constexpr int FRAMES = 120;

/// The CPU time of the whole process, so that the threads of a software renderer count too.
double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/// Frames of a window over a battle just won, whose scene is blurred behind it, drawn on the GPU as the
/// window's are: the scene, the HUD, painting, and drawing into the window's frame until it is done.
double windowOverBattleMs() {
    test::TestClient client;
    client.login();
    const test::Roster roster;
    const Ref<BattleThread> thread =
        test::showBattle(client, test::expectantOf(roster.battleRecord(2).set("config", "pve")));
    thread->controller()->toggleAutoBattle();
    while (!thread->completed())
        test::StageDriver::frames();
    BattleScreen* screen = battleWithScene();
    if (!screen)
        throw std::runtime_error("The battle's scene is gone");
    const Ref<PopupBase> window =
        make<BattlePausePopupMediator>(BattlePausePopupMediator::Leaving::Retreat)->createPopup();
    showOverBattle(*screen, *window);

    test::offscreenWindow();
    Renderer renderer;
    Painter painter;
    const auto frame = [&] {
        test::StageDriver::frames();
        renderer.drawToWindow(painter.paint(test::StageDriver::stage()), COLOR_BLACK, true,
                              test::offscreenWindow().keepsPicture() ? WindowPicture::Kept
                                                                     : WindowPicture::Lost);
        glFinish();
    };
    for (int i = 0; i < 10; ++i)
        frame();
    std::vector<double> times;
    for (int i = 0; i < FRAMES; ++i) {
        const double start = processCpuMs();
        frame();
        times.push_back(processCpuMs() - start);
    }
    closeBattleScreen();
    std::ranges::sort(times);
    return times[times.size() / 2];
}

const Figure windowOverBattle("window_over_battle_cpu", "ms a frame, the median", windowOverBattleMs);

} // namespace
} // namespace velmora::bench
