#include "benchmarks/figure.h"
#include "features/heroes/ui/hero_list.h"
#include "support/client/player_driver.h"

namespace velmora::bench {
namespace {

/// Lists the sample roster over and over, up to the size of a live game's.
class FullRoster : public HeroListPopupMediator {
    std::vector<const HeroDescription*> getHeroesList() const override {
        const auto sample = HeroListPopupMediator::getHeroesList();
        std::vector<const HeroDescription*> heroes;
        while (heroes.size() < 70)
            heroes.push_back(sample[heroes.size() % sample.size()]);
        return heroes;
    }
};

/// The dearest frame of a scroll from top to bottom, which is one that brings in a row. Drawing is not
/// counted.
const Figure listScroll("hero_list_scroll_cpu", "ms", [] {
    constexpr double STEP = 30;
    constexpr int STEPS = 76;
    test::PlayerDriver client;
    client.login(test::Profile::Veteran);
    make<FullRoster>()->open();
    client.rest();
    List& list = *client.bound<GameScrolledListClip>("list_clip").list;

    double worst = 0;
    for (int step = 1; step <= STEPS; ++step) {
        list.setVerticalScrollPosition(step * STEP);
        worst = std::max(worst, cpuMs([&] { client.frames(); }));
    }
    return worst;
});

} // namespace
} // namespace velmora::bench
