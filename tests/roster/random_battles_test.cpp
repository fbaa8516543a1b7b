#include "base/strings.h"
#include "battle/scripts/code_classes.h"
#include "battle/skills/scripting.h"
#include "support/battle/recording_scene.h"
#include "support/battle/roster.h"
#include "support/battle/stepped_battle.h"
#include "support/environment.h"
#include "support/paths.h"

#include <fstream>
#include <gmock/gmock.h>
#include <sstream>

namespace velmora::battle {
namespace {

constexpr int SHARDS = 8;

/// Every other battle runs under the rules of some older version.
int versionOf(std::uint32_t seed) {
    return seed / SHARDS % 2 ? Version::last : RandomSequence(~seed).generateInt(90, Version::last);
}

/// Fights a record's first wave frame by frame, with a player who taps at whim, then replays it as the server
/// does: the two must agree on every event and number.
void fightAndReplay(const test::Roster& roster, Json record) {
    const std::uint32_t seed = record["seed"].asUint();
    try {
        test::RecordingScene view;
        const WaveOutcome played =
            test::SteppedBattle(record, roster.tables, &view, true).playAtWhim(seed, [&] {
                view.drawFrame();
            });
        record.set("progress", Json::parse(Json::array({played.progress}).dump()));
        EXPECT_EQ(test::summary(runBattleRecord(record, {}, roster.tables).waves[0]), test::summary(played));
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what() << "\nunits " << join(record["attackers"].keys(), " ") << " against "
                      << join(record["defenders"][0].keys(), " ");
    }
}

class RandomBattles : public testing::TestWithParam<int> {};

TEST_P(RandomBattles, EndAndReplayExactly) {
    const test::Roster roster;
    for (std::uint32_t seed = GetParam() + 1; seed <= test::countAsked("VELMORA_BATTLES", 320);
         seed += SHARDS) {
        SCOPED_TRACE(concat("seed ", seed, ", version ", versionOf(seed)));
        fightAndReplay(roster, roster.battleRecord(seed, versionOf(seed)));
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, RandomBattles, testing::Range(0, SHARDS));

/// Battles that once could not be replayed, kept whole since the roster's growth changes what a seed picks:
/// an input made where an immediate ultimate stopped the clock on a bucket's front, and an input under old
/// rules that followed work which had set the clock back by a hair.
TEST(KnownBattles, EndAndReplayExactly) {
    const test::Roster roster;
    for (const char* name : {"input_on_the_bucket_front", "old_rules_clock_set_back"}) {
        SCOPED_TRACE(name);
        std::ostringstream text;
        text << std::ifstream(test::sourceDir() + "/tests/roster/battles/" + name + ".json").rdbuf();
        fightAndReplay(roster, Json::parse(text.str()));
    }
}

TEST(Roster, EverySkillOfTheDataRuns) {
    const test::Roster roster;
    std::set<std::string> unseen;
    for (const Json& skill : roster.data["skill"].items())
        if (!skill["disabled"] && !skill["battleVersion"])
            unseen.insert(skill["behavior"]["behavior"].asString());

    for (std::uint32_t seed = 1; seed <= 1000 && !unseen.empty(); ++seed) {
        test::SteppedBattle fight(roster.battleRecord(seed), roster.tables, nullptr, false);
        for (const Team* team : fight.engine->objects.teams) {
            for (Hero* hero : team->heroes) {
                hero->hooks.castSkill.add([&](SkillCast& cast) { unseen.erase(cast.skill->behavior); });
                for (const Skill* skill : hero->skills->skills)
                    if (scriptOf(*skill->desc).has.initCast)
                        unseen.erase(skill->desc->behavior);
            }
        }
        fight.engine->advanceToEnd();
    }
    EXPECT_THAT(unseen, testing::IsEmpty());
}

} // namespace
} // namespace velmora::battle
