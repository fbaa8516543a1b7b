#include "base/numbers.h"
#include "base/strings.h"
#include "support/battle/absurd_battle.h"
#include "support/battle/roster.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

constexpr int SHARDS = 8;

/// The skills of the units of a record, as the data describes them.
std::vector<Json> skillsOf(const Json& record, const Json& data) {
    std::vector<Json> skills;
    for (const Json& team : {record["attackers"], record["defenders"][0]}) {
        for (const auto& [id, unit] : team.members()) {
            for (const auto& [skillId, level] : unit["skills"].members())
                skills.push_back(data["skill"][toInt32(parseNumber(skillId))]["behavior"]);
        }
    }
    return skills;
}

/// Gives three skills of a roster battle's units numbers that no designer would choose, in their tuning
/// parameters or their usual fields. The battle may be refused with the engine's own error; it must not hang
/// or crash. Every other battle is fought frame by frame under a view that reads each fx.
void fightWithAbsurdSkills(const test::Roster& roster, std::uint32_t seed) {
    const std::vector<Json> numbers{Json(), 0, -1, 0.3, 5, -700, 3e9, 1e300, "x"};
    const std::vector<std::string> fields{"range",   "area",     "duration",      "hits",
                                          "hitrate", "cooldown", "animationDelay"};
    RandomSequence random(seed);
    const auto anyOf = [&](const auto& list) { return list[random.generateInt(0, list.size() - 1)]; };

    const Json data = Json::parse(roster.data.dump());
    const Json record = roster.battleRecord(seed, random.generateInt(90, Version::last));
    const std::vector<Json> skills = skillsOf(record, data);
    for (int change = 0; change < 3 && !skills.empty(); ++change) {
        Json skill = anyOf(skills);
        const Json params = skill["params"];
        if (params.isArray() && !params.empty() && random.generateInt(0, 2) > 0)
            anyOf(params.items()).set("value", anyOf(numbers));
        else
            skill.set(anyOf(fields), anyOf(numbers));
    }

    test::fightOnAbsurdData(record, data, seed, seed / SHARDS % 2);
}

class AbsurdTuning : public testing::TestWithParam<int> {};

TEST_P(AbsurdTuning, NeverHangsOrCrashesAUnitOfTheData) {
    const test::Roster roster;
    for (std::uint32_t seed = GetParam() + 1; seed <= test::countAsked("VELMORA_ABSURD_BATTLES", 80);
         seed += SHARDS) {
        EXPECT_NO_THROW(fightWithAbsurdSkills(roster, seed)) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, AbsurdTuning, testing::Range(0, SHARDS));

} // namespace
} // namespace velmora::battle
