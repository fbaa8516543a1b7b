#include "base/strings.h"
#include "battle/core/random_sequence.h"
#include "battle/log/log_format.h"
#include "battle/log/log_report.h"
#include "battle/scripts/code_classes.h"
#include "battle/skills/scripting.h"
#include "support/battle/recording_scene.h"
#include "support/battle/sample_battles.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

/// Fights the first wave of a record frame by frame, as the battle screen does.
class SteppedBattle {
public:
    SteppedBattle(const Json& record, const BattleTables& tables, ISceneProxy* view, bool manual) {
        _data.v = parseServerVersion(record["result"]);
        _data.seed = record["seed"].asUint();
        _data.attackers = tables.createTeam(record["attackers"], {}, _data.v);
        _data.defenders = tables.createTeam(record["defenders"][0], {}, _data.v);
        if (record.has("progress")) {
            _data.parseRawResult(record["progress"][0]);
        } else {
            _data.attackers->setUserInput(manual);
        }
        _data.attackers->initialize(CodeClasses::skillFactory);
        _data.defenders->initialize(CodeClasses::skillFactory);
        _random.setSeed(_data.seed);
        engine = &Context::make<BattleEngine>(view);
        engine->load(_data, {}, CodeClasses::effectFactory,
                     [this](int min, int max) { return _random.generateInt(min, max); });
    }

    /// Frames last from a millisecond to a quarter of a second.
    WaveOutcome run(std::uint32_t frameSeed, const std::function<void()>& afterFrame = [] {}) {
        RandomSequence frames(frameSeed);
        while (!engine->complete) {
            engine->advanceTime(0.001 + frames.nextNumber() / 4);
            afterFrame();
        }
        engine->finishBattleSeries();
        return {.progress = _data.serializeResult(),
                .eventIndex = engine->timeline.eventIndex,
                .numbersGenerated = _random.numbersGenerated()};
    }

    BattleEngine* engine;

private:
    BattleContext _context;
    BattleScope _scope{_context};
    BattleData _data;
    RandomSequence _random;
};

std::string summary(const WaveOutcome& wave) {
    return concat(wave.eventIndex, " events, ", wave.numbersGenerated, " numbers, ", wave.progress.dump());
}

class Determinism : public testing::TestWithParam<int> {
protected:
    static constexpr std::uint32_t SEEDS = 4;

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
        EXPECT_EQ(summary(SteppedBattle(record, tables, &view, false).run(~seed, [&] { view.drawFrame(); })),
                  expected);
        EXPECT_GT(view.count("effect"), 0);
    }
}

TEST_P(Determinism, RecordedInputReplaysToTheSameEnd) {
    for (std::uint32_t seed = 1; seed <= SEEDS; ++seed) {
        SCOPED_TRACE(concat("seed ", seed));
        Json record = test::sampleBattleRecord(seed, GetParam());
        SteppedBattle live(record, tables, nullptr, true);
        RandomSequence whim(seed);
        const WaveOutcome played = live.run(seed, [&] {
            if (live.engine->complete) {
                return;
            }
            Team& team = live.engine->objects.attackers();
            if (whim.generateInt(1, 150) == 1) {
                team.toggleAutoFight();
            }
            team.forEachHeroBackwards([&](Hero& hero) {
                if (hero.userActionAvailable() && whim.generateInt(1, 10) == 1) {
                    hero.actionUserInput();
                }
            });
        });
        EXPECT_GT(played.progress["attackers"]["input"].size(), 3u);

        record.set("progress", Json::parse(Json::array({played.progress}).dump()));
        const BattleOutcome replayed = atOnce(record);
        EXPECT_TRUE(replayed.valid);
        EXPECT_EQ(summary(replayed.waves[0]), summary(played));
        EXPECT_EQ(summary(SteppedBattle(record, tables, nullptr, false).run(~seed)), summary(played));
    }
}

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
        if (damage && !std::holds_alternative<BattleLogEventHeroDamageEvent>(events.at(i + 1).record)) {
            dealt[damage->heroId] += damage->resultValue;
        }
    }
    for (const auto& team : {wave.data.attackers, wave.data.defenders}) {
        for (const BattleHeroDescription* hero : team->heroes) {
            EXPECT_GT(hero->state->statistics.damageDealt, 0);
            EXPECT_EQ(hero->state->statistics.damageDealt, dealt[hero->id * team->direction]);
        }
    }
    EXPECT_EQ(BattleLogReader::decodeToString(rewritten.getEncodedString()),
              BattleLogReader::decodeToString(wave.log));
}

} // namespace
} // namespace velmora::battle
