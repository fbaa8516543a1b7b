#include "base/numbers.h"
#include "base/strings.h"
#include "battle/core/random_sequence.h"
#include "battle/scripts/code_classes.h"
#include "battle/scripts/families.h"
#include "support/battle/absurd_battle.h"
#include "support/battle/sample_battles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace velmora::battle {
namespace {

constexpr int SHARDS = 8;

std::vector<std::string> namesIn(const auto& scripts) {
    std::vector<std::string> names;
    for (const auto& entry : scripts) {
        names.push_back(entry.first);
    }
    // The table keeps no order, and the seeds must pick the same names on every build.
    std::ranges::sort(names);
    return names;
}

/// Gives the sample heroes any of the table's skills and effects, with numbers that no designer would choose.
/// The battle may end or be refused with the engine's own error; it must not hang or crash. With `view`,
/// it is fought frame by frame under a scene that reads every fx, as the battle screen does.
void fightWithAbsurdData(const ScriptTable& scripts, std::uint32_t seed, bool view = false) {
    const std::vector<Json> numbers{Json(), 0, -1, 1, 0.3, 5, -700, 3e9, 1e300, "x"};
    const std::vector<std::string> fields{"range",   "area",  "duration",      "hits",
                                          "hitrate", "delay", "animationDelay"};
    RandomSequence random(seed);
    const auto anyOf = [&](const auto& list) { return list[random.generateInt(0, list.size() - 1)]; };

    const Json staticData = test::sampleBattleStaticData();
    for (int change = 0; change < 3; ++change) {
        Json skill = anyOf(staticData["skill"].items())["behavior"];
        skill.set("behavior", anyOf(namesIn(scripts.skills())));
        const Json number = anyOf(numbers);
        skill.set(anyOf(fields), number);

        std::string effect = anyOf(namesIn(scripts.effects())) + "(";
        for (int param = 0; param < 3; ++param) {
            effect += anyOf(numbers).toString() + (param < 2 ? "," : ")");
        }
        anyOf(staticData["skill"].items())["behavior"].set("effect", effect);
    }

    const Json record = test::sampleBattleRecord(seed, random.generateInt(92, Version::last));
    test::fightOnAbsurdData(record, staticData, seed, view);
}

TEST(AbsurdData, NeverHangsOrCrashesTheCommonScripts) {
    ScriptTable common;
    registerCommonFamilies(common);
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        EXPECT_NO_THROW(fightWithAbsurdData(common, seed)) << "seed " << seed;
    }
}

/// Sample battles that once crashed: a skill given another behaviour, an effect put on another skill.
TEST(AbsurdData, NeverCrashTheBattlesThatOnceDid) {
    struct Case {
        std::uint32_t seed;
        int behaviorSkill;
        const char* behavior;
        int effectSkill;
        const char* effect;
    };
    const Case cases[] = {
        // An enemy hastened past all measure walks so far off that the flames under her never end.
        {2508, 1, "Hero43DayNightSkill", 16, "AttackSpeed(1e300,0,0)"},
    };
    for (const Case& c : cases) {
        Json staticData = test::sampleBattleStaticData();
        staticData["skill"][c.behaviorSkill]["behavior"].set("behavior", c.behavior);
        staticData["skill"][c.effectSkill]["behavior"].set("effect", c.effect);
        const BattleTables tables(staticData);
        EXPECT_NO_THROW(runBattleRecord(test::sampleBattleRecord(c.seed, Version::last), {}, tables, {}))
            << c.behavior << " with " << c.effect;
    }
}

/// 160 battles, or as many as VELMORA_ABSURD_BATTLES says (some thousands reach every script often).
std::uint32_t battleCount() {
    const char* count = std::getenv("VELMORA_ABSURD_BATTLES");
    return count ? toUint32(parseNumber(count)) : 160;
}

class AbsurdBattles : public testing::TestWithParam<int> {};

// Every other battle runs under a view.
TEST_P(AbsurdBattles, NeverHangOrCrashAnyScript) {
    for (std::uint32_t seed = GetParam() + 1; seed <= battleCount(); seed += SHARDS) {
        EXPECT_NO_THROW(fightWithAbsurdData(CodeClasses::table(), seed, seed / SHARDS % 2))
            << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, AbsurdBattles, testing::Range(0, SHARDS));

} // namespace
} // namespace velmora::battle
