// Battles whose every logged event is pinned. A digest that changes means that stored battles no longer
// replay: put the new rule behind a version gate instead of updating the digest.

#include "base/codecs.h"
#include "base/strings.h"
#include "battle/log/log_format.h"
#include "support/battle/sample_battles.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

struct RecordedBattle {
    std::uint32_t seed;
    int version;
    /// The attackers' input.
    const char* input;
    /// Winner, events, random numbers, and the MD5 of the uncompressed log and the result.
    const char* digest;
};

constexpr const char* MANUAL_ULTIMATES =
    R"(["auto", 0, 0, "cast", 280, 14.24733260112752, 1, "cast", 347, 16.625361197313836, 3,
        "cast", 382, 18.45107852544078, 2, "cast", 427, 20.476792276193564, 4,
        "cast", 494, 24.379040680282984, 5, "cast", 666, 32.243068878137976, 3,
        "cast", 671, 32.51882273753727, 4, "cast", 680, 33.19538591459751, 2])";

constexpr RecordedBattle BATTLES[] = {
    {1, 159, "[]", "won 1191 165 e19d4effdba73ba5fd137c2db63ebf47"},
    {2, 159, "[]", "won 842 127 bca3196b1eff1288998d83a84f089dbd"},
    {3, 159, MANUAL_ULTIMATES, "won 704 149 20b0e94996f8db1e707d4f8fcb44c447"},
    {4, 150, "[]", "won 805 113 6444cfdd3ecd172c9e0c7f6b6e2950d6"},
    {5, 142, "[]", "lost 703 141 1ccbb6e6cd3a597262da6a7a79d7bd13"},
    {6, 125, "[]", "won 916 237 ab575d4b033914b7c39ce63605c8a1e9"},
    {7, 103, "[]", "lost 808 112 cfab49fd363978196ba4c2fe820df268"},
};

TEST(BattleDigests, RecordedBattlesRunAsTheyDid) {
    const BattleTables tables(test::sampleBattleStaticData());
    for (const RecordedBattle& battle : BATTLES) {
        Json record = test::sampleBattleRecord(battle.seed, battle.version);
        record.set("progress",
                   Json::parse(concat(R"([{"defenders": {}, "attackers": {"input": )", battle.input, "}}]")));

        const WaveOutcome wave =
            runBattleRecord(record, tables.config("pve"), tables, {.log = true}).waves[0];

        EXPECT_EQ(concat(wave.win ? "won " : "lost ", wave.eventIndex, " ", wave.numbersGenerated, " ",
                         md5Hex(BattleLogReader::body(wave.log) + wave.progress.dump())),
                  battle.digest)
            << "seed " << battle.seed;
    }
}

} // namespace
} // namespace velmora::battle
