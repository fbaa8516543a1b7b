#include "base/json.h"
#include "benchmarks/figure.h"
#include "display/render/painter.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/dungeon/ui/dungeon_screen.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "support/client/player_driver.h"

#include <algorithm>
#include <stdexcept>

namespace velmora::bench {
namespace {

constexpr int IDLE_FRAMES = 600;
/// More than the walk over a bridge takes.
constexpr int MOST_WALKING_FRAMES = 600;

/// Every frame of the veteran's dungeon screen, with the party standing for ten seconds and then walking over
/// the bridge to the next floor: the screen's clock, the figures, the titans' glows and the scrolls, and
/// painting up to the list that goes to the GPU.
std::vector<double> dungeonFrames() {
    test::PlayerDriver client;
    client.login(test::Profile::Veteran);
    const Ref<DungeonScreenMediator> screen = make<DungeonScreenMediator>(GameModel::player());
    screen->open();
    client.waitUntil([&] {
        return screen->transitionController() && test::PlayerDriver::topWindow() &&
               test::PlayerDriver::topWindow()->loaded().isReady();
    });
    client.rest();

    Painter painter;
    std::vector<double> times;
    const auto frame = [&] {
        times.push_back(cpuMs([&] {
            test::StageDriver::frames();
            painter.paint(test::StageDriver::stage());
        }));
    };
    for (int i = 0; i < IDLE_FRAMES; ++i)
        frame();

    PlayerDungeonData& dungeon = *GameModel::player().dungeon;
    const int next = screen->currentFloor() + 1;
    dungeon.action_parseNewState(Json::object({{"floorNumber", next},
                                               {"floorType", "hero"},
                                               {"respawnFloor", dungeon.respawnFloor().value()},
                                               {"maxFloorReached", next},
                                               {"maxFloorPassed", next - 1},
                                               {"floor", Json::object({{"state", "open"}})}}));
    const auto walking = [&] { return screen->transitionController()->pendingSteps() > 0; };
    bool walked = false;
    for (int i = 0; i < MOST_WALKING_FRAMES && (!walked || walking()); ++i) {
        frame();
        walked = walked || walking();
    }
    if (!walked || walking())
        throw std::runtime_error(walked ? "The party is still walking" : "The party never set out");
    return times;
}

const Figure frameCpu("dungeon_frame_cpu", "ms at the 99th percentile", [] {
    std::vector<double> times = dungeonFrames();
    std::ranges::sort(times);
    return times[times.size() * 99 / 100];
});

} // namespace
} // namespace velmora::bench
