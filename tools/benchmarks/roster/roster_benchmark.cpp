#include "benchmarks/figure.h"
#include "support/battle/roster.h"

namespace velmora::bench {
namespace {

// As battle_speed, on random teams of the whole roster: the best of 15 passes over 200 battles.
const Figure speed("battle_speed_roster", "simulated s/s", [] {
    const test::Roster roster;
    std::vector<Json> records;
    for (std::uint32_t seed = 1; seed <= 200; ++seed)
        records.push_back(roster.battleRecord(seed));
    double seconds = 0;
    const double ms = bestCpuMs(15, [&] {
        seconds = 0;
        for (const Json& record : records)
            seconds += battle::runBattleRecord(record, {}, roster.tables).waves[0].duration;
    });
    return seconds / ms * 1000;
});

} // namespace
} // namespace velmora::bench
