/*
 * Checks that a battle ends the same however it is driven, and that its log agrees with its
 * statistics. A sample record is generated from a seed and a version, computed in one go for
 * reference, then stepped through in frames with or without a view. Ends are compared through
 * their summary text. Recorded player input and packed logs also have to survive being written out
 * and read back.
 */
#include "base/strings.h"
#include "battle/core/random_sequence.h"
#include "battle/log/log_format.h"
#include "battle/log/log_report.h"
#include "battle/scripts/code_classes.h"
#include "battle/skills/scripting.h"
#include "support/battle/recording_scene.h"
#include "support/battle/sample_battles.h"
#include "support/battle/stepped_battle.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using test::SteppedBattle;
using test::summary;

// The parameter is the battle version the sample records are made for.
class Determinism : public testing::TestWithParam<int> {
protected:
    static constexpr std::uint32_t SEEDS = 4;

    // Computes the whole record without frames, view or log; this is the reference for the stepped
    // runs.
    BattleOutcome atOnce(const Json& record) const { return runBattleRecord(record, {}, tables); }

    const BattleTables tables{test::sampleBattleStaticData()};
};

TEST_P(Determinism, FramesAndAViewChangeNothing) {
    for (std::uint32_t seed = 1; seed <= SEEDS; ++seed) {
        SCOPED_TRACE(concat("seed ", seed));
        const Json record = test::sampleBattleRecord(seed, GetParam());
        const std::string expected = summary(atOnce(record).waves[0]);

        EXPECT_EQ(summary(SteppedBattle(record, tables, nullptr, false).run(seed)), expected);

        test::RecordingScene view;
        // Uses the inverted seed, so this run is not driven by the same number as the one above,
        // and draws the view between steps.
        EXPECT_EQ(summary(SteppedBattle(record, tables, &view, false).run(~seed, [&] { view.drawFrame(); })),
                  expected);
        // Guards against an empty proof: the view must really have been shown effects.
        EXPECT_GT(view.count("effect"), 0);
    }
}

TEST_P(Determinism, RecordedInputReplaysToTheSameEnd) {
    for (std::uint32_t seed = 1; seed <= SEEDS; ++seed) {
        SCOPED_TRACE(concat("seed ", seed));
        Json record = test::sampleBattleRecord(seed, GetParam());
        const WaveOutcome played = SteppedBattle(record, tables, nullptr, true).playAtWhim(seed);
        // Without recorded input the replay would prove nothing about it.
        EXPECT_GT(played.progress["attackers"]["input"].size(), 3u);

        // Goes through text and back, so the replay sees only what serialisation preserves. The
        // array holds the progress of the one wave played.
        record.set("progress", Json::parse(Json::array({played.progress}).dump()));
        const BattleOutcome replayed = atOnce(record);
        EXPECT_TRUE(replayed.valid);
        EXPECT_EQ(summary(replayed.waves[0]), summary(played));
        EXPECT_EQ(summary(SteppedBattle(record, tables, nullptr, false).run(~seed)), summary(played));
    }
}

// The parameter's printed value becomes part of the test name, which works because these are plain
// positive numbers.
INSTANTIATE_TEST_SUITE_P(Versions, Determinism, testing::Values(Version::last, 150, 142, 125, 110),
                         testing::PrintToStringParamName());

TEST(BattleLogOfABattle, SurvivesPackingAndAgreesWithTheStatistics) {
    const BattleTables tables(test::sampleBattleStaticData());
    const WaveOutcome wave = runBattleRecord(test::sampleBattleRecord(1), {}, tables, {.log = true}).waves[0];
    const std::vector<BattleLogEvent> events =
        BattleLogReader::read(BattleLogEncoder::decode(BattleLogEncoder::encode(wave.log)));

    // A damage was applied unless an outcome follows it.
    std::map<int, int> dealt;
    BattleLogWriter rewritten;
    for (std::size_t i = 0; i < events.size(); ++i) {
        rewritten.write(events[i].time, events[i].record);
        const auto* damage = std::get_if<BattleLogEventHeroDamage>(&events[i].record);
        // Only evaluated for a damage event. at() throws if such an event is the last one, so a
        // log cut off there fails the test.
        if (damage && !std::holds_alternative<BattleLogEventHeroDamageEvent>(events.at(i + 1).record)) {
            dealt[damage->heroId] += damage->resultValue;
        }
    }
    for (const auto& team : {wave.data.attackers, wave.data.defenders}) {
        for (const BattleHeroDescription* hero : team->heroes) {
            // Rules out a match of 0 with 0, since the lookup below yields 0 for a hero without
            // logged damage.
            EXPECT_GT(hero->state->statistics.damageDealt, 0);
            // The id is multiplied by the team's direction, so heroes with the same id on opposite
            // sides keep separate sums.
            EXPECT_EQ(hero->state->statistics.damageDealt, dealt[hero->id * team->direction]);
        }
    }
    EXPECT_EQ(BattleLogReader::decodeToString(rewritten.getEncodedString()),
              BattleLogReader::decodeToString(wave.log));
}

} // namespace
} // namespace velmora::battle
