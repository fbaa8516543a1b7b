/*
 * Scrolls a list of 10,000 rows and one of 100 through the same frames and gives the ratio of
 * their times, which stays near 1 if the cost does not grow with the item count.
 */
#include "controls/list.h"

#include "base/scheduler.h"
#include "benchmarks/figure.h"
#include "display/image.h"
#include "display/stage.h"

#include <numeric>

namespace velmora::bench {
namespace {

constexpr double ROW_HEIGHT = 60;
constexpr int FRAMES = 2000;

class Row : public ListItemRenderer<int> {
    void initialize() override { _plate = add<Quad>(400, ROW_HEIGHT); }
    void commitData() override { _plate->setColor(data()); }

    Ref<Quad> _plate;
};

/// Both lists move at the same speed, the long one far from its start.
double scrollingMs(Stage& stage, int itemCount) {
    std::vector<int> items(itemCount);
    std::iota(items.begin(), items.end(), 0);
    List* list = stage.add<List>();
    list->setSize(400, 600);
    list->setItemRenderer<Row>();
    list->setItems(std::move(items));

    const double start = (itemCount - 100) / 2 * ROW_HEIGHT;
    const double ms = bestCpuMs(15, [&] {
        for (int frame = 0; frame < FRAMES; ++frame) {
            // The offset runs from 5000 down to 0 and back every 400 frames, 25 a frame. The short
            // list is 6000 high in a view of 600, so 5000 is still within its range.
            list->setVerticalScrollPosition(start + std::abs(frame % 400 - 200) * 25);
            stage.advanceTime(1.0 / Scheduler::FRAME_RATE);
        }
    });
    // Both measurements share one stage, and a list left on it would be advanced in the other's
    // frames.
    list->removeFromParent(true);
    return ms;
}

const Figure longList("list_10000_vs_100", "ratio", [] {
    const Ref<Stage> stage = make<Stage>();
    return scrollingMs(*stage, 10000) / scrollingMs(*stage, 100);
});

} // namespace
} // namespace velmora::bench
