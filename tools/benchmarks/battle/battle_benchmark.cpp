#include "battle/core/random_sequence.h"
#include "battle/engine/battle_engine.h"
#include "battle/scripts/code_classes.h"
#include "benchmarks/figure.h"
#include "support/battle/sample_battles.h"

#include <algorithm>
#include <malloc.h>
#include <thread>

namespace velmora::bench {
namespace {

using namespace battle;

constexpr std::uint32_t BATTLES = 50;

double heapBytes() {
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

/// Fights a battle and gives the heap's size at its end, when it is largest: nothing is freed before.
double heapAtEndOf(const Json& record, const BattleTables& tables) {
    BattleData data;
    data.attackers = tables.createTeam(record["attackers"], {}, data.v);
    data.defenders = tables.createTeam(record["defenders"][0], {}, data.v);
    RandomSequence random(record["seed"].asUint());

    BattleContext context;
    const BattleScope scope(context);
    data.attackers->initialize(CodeClasses::skillFactory);
    data.defenders->initialize(CodeClasses::skillFactory);
    auto& engine = Context::make<BattleEngine>();
    engine.load(data, {}, CodeClasses::effectFactory,
                [&](int min, int max) { return random.generateInt(min, max); });
    engine.advanceToEnd();
    return heapBytes();
}

std::vector<Json> sampleRecords() {
    std::vector<Json> records;
    for (std::uint32_t seed = 1; seed <= BATTLES; ++seed) {
        records.push_back(test::sampleBattleRecord(seed));
    }
    return records;
}

// Five against five, with building the teams from their records counted in. The best of 15 passes over the
// 50 battles, spread over five seconds: the machine slows down as a whole now and then, by up to a third
// for up to four seconds, and a figure from passes that all fell into such a window would be the machine's.
const Figure speed("battle_speed", "simulated s/s", [] {
    const BattleTables tables(test::sampleBattleStaticData());
    const std::vector<Json> records = sampleRecords();
    double seconds = 0;
    const auto pass = [&] {
        seconds = 0;
        for (const Json& record : records) {
            seconds += runBattleRecord(record, {}, tables).waves[0].duration;
        }
    };
    const double ms = bestCpuMs(15, pass, std::chrono::milliseconds(300));
    return seconds / ms * 1000;
});

// Each battle in a thread of its own, whose free blocks start empty and go back to the heap at its end. In
// this thread the blocks that the speed figure and earlier battles left for reuse are held already, and a
// battle that reuses them would seem to take almost nothing.
const Figure memory("battle_memory", "MB", [] {
    const BattleTables tables(test::sampleBattleStaticData());
    double largest = 0;
    for (const Json& record : sampleRecords()) {
        const double before = heapBytes();
        double atEnd = 0;
        std::thread([&] { atEnd = heapAtEndOf(record, tables); }).join();
        largest = std::max(largest, atEnd - before);
    }
    return largest / 1e6;
});

// The first round fills the script table and the allocator's caches, which count as in use.
const Figure kept("battle_memory_kept", "bytes/battle", [] {
    const BattleTables tables(test::sampleBattleStaticData());
    const std::vector<Json> records = sampleRecords();
    const auto heapAfterRound = [&] {
        for (const Json& record : records) {
            runBattleRecord(record, {}, tables);
        }
        return heapBytes();
    };
    const double before = heapAfterRound();
    return (heapAfterRound() - before) / BATTLES;
});

} // namespace
} // namespace velmora::bench
