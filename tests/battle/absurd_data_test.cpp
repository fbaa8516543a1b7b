#include "battle/core/exception.h"
#include "battle/core/random_sequence.h"
#include "battle/scripts/code_classes.h"
#include "battle/scripts/families.h"
#include "support/battle/sample_battles.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace velmora::battle {
namespace {

std::vector<std::string> namesIn(const auto& scripts) {
    std::vector<std::string> names;
    for (const auto& entry : scripts) {
        names.push_back(entry.first);
    }
    return names;
}

/// Gives the sample heroes any of the table's skills and effects, with numbers that no designer would choose.
/// The battle may end or be refused with the engine's own error; it must not hang or crash.
void fightWithAbsurdData(const ScriptTable& scripts, std::uint32_t seed) {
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
    try {
        runBattleRecord(record, {}, BattleTables(staticData), {.log = true});
    } catch (const Exception& error) {
        EXPECT_STRNE(error.what(), "");
    }
}

TEST(AbsurdData, NeverHangsOrCrashesTheCommonScripts) {
    ScriptTable common;
    registerCommonFamilies(common);
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        EXPECT_NO_THROW(fightWithAbsurdData(common, seed)) << "seed " << seed;
    }
}

// Takes minutes. The last seed printed is the one that went wrong.
TEST(AbsurdData, DISABLED_NeverHangsOrCrashesAnyScript) {
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
        std::fprintf(stderr, "seed %u\n", seed);
        EXPECT_NO_THROW(fightWithAbsurdData(CodeClasses::table(), seed));
    }
}

} // namespace
} // namespace velmora::battle
