#include "base/strings.h"
#include "battle/core/exception.h"
#include "battle/data/input.h"
#include "battle/scripts/code_classes.h"
#include "battle/skills/scripting.h"
#include "support/battle/recording_scene.h"
#include "support/battle/roster.h"
#include "support/battle/stepped_battle.h"

#include <cstdlib>
#include <gmock/gmock.h>

namespace velmora::battle {
namespace {

constexpr int SHARDS = 8;

/// 320 battles, or as many as VELMORA_BATTLES says.
std::uint32_t battleCount() {
    const char* count = std::getenv("VELMORA_BATTLES");
    return count ? toUint32(parseNumber(count)) : 320;
}

/// Every other battle runs under the rules of some older version.
int versionOf(std::uint32_t seed) {
    return seed / SHARDS % 2 ? Version::last : RandomSequence(~seed).generateInt(90, Version::last);
}

/// Below 149 a replay takes the input in the order of its times. A cast planned for the instant of a manual
/// action lands up to 1e-12 s before it, so the next action can carry an earlier time than the one before:
/// such a battle cannot be replayed under those rules, and the replay refuses it as the server does.
bool replayableUnder(int version, const Json& input) {
    InputEventList events;
    InputParser::parse(input, events);
    return version >= 149 || std::ranges::is_sorted(events, {}, &InputEventDescription::time);
}

class RandomBattles : public testing::TestWithParam<int> {};

TEST_P(RandomBattles, EndAndReplayExactly) {
    const test::Roster roster;
    for (std::uint32_t seed = GetParam() + 1; seed <= battleCount(); seed += SHARDS) {
        SCOPED_TRACE(concat("seed ", seed, ", version ", versionOf(seed)));
        Json record = roster.battleRecord(seed, versionOf(seed));
        try {
            test::RecordingScene view;
            const WaveOutcome played =
                test::SteppedBattle(record, roster.tables, &view, true).playAtWhim(seed, [&] {
                    view.drawFrame();
                });
            record.set("progress", Json::parse(Json::array({played.progress}).dump()));
            if (!replayableUnder(versionOf(seed), played.progress["attackers"]["input"])) {
                EXPECT_THROW(runBattleRecord(record, {}, roster.tables), Exception);
                continue;
            }
            EXPECT_EQ(test::summary(runBattleRecord(record, {}, roster.tables).waves[0]),
                      test::summary(played));
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what() << "\nunits " << join(record["attackers"].keys(), " ")
                          << " against " << join(record["defenders"][0].keys(), " ");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, RandomBattles, testing::Range(0, SHARDS));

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
