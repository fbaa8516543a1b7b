// The first boss that a team meets, against the heroes that a newcomer brings to it.

#include "sandbox/battles.h"
#include "sandbox/units.h"
#include "support/client/client_fixture.h"

#include <algorithm>

namespace velmora::test {
namespace {

class BossFirstLevel : public ClientTest {};

/// The heroes of a team at a level and colour, their skills at 10 at most, as the third world's missions
/// leave a newcomer's, though never below a skill's first level.
void raise(sandbox::Call& call, const std::vector<int>& team, int level, int color) {
    for (int id : team) {
        Json unit = sandbox::makeUnit(call, id, level, 0, color);
        const Json first = sandbox::makeUnit(call, id, 1, 0, color)["skills"];
        for (const JsonMember& skill : unit["skills"].members())
            unit.objectAt("skills").set(
                skill.key, std::max(first[skill.key].asInt(), std::min(skill.value.asInt(), 10)));
        call.player.objectAt("heroes").set(id, unit);
    }
}

// Old Tusker, whom the timetable offers every day from team level 22, turns physical damage aside. The
// heroes that he recommends and a newcomer has by then (the first company and Nerissa, whose stones the
// first quests bring) win his first level at team level 22 in colour 3; physical heroes alone, or the
// first company's five as the window once recommended them, do not.
TEST_F(BossFirstLevel, ANewcomersRecommendedHeroesWinOldTuskersFirstLevelAndPhysicalOnesDoNot) {
    login();
    onServer([&](sandbox::Call& call) {
        const Json boss = call.lib()["boss"]["list"][0];
        ASSERT_EQ(boss["heroId"].asInt(), 2001);
        ASSERT_EQ(boss["requirements"]["teamLevel"].asInt(), 22);
        const std::vector<int> company = {1, 2, 3, 4, 5, 6, 9};
        std::vector<int> recommended;
        for (int id : boss["recommendedHeroes"].asInts())
            if (std::ranges::find(company, id) != company.end())
                recommended.push_back(id);
        ASSERT_EQ(recommended.size(), 5u) << "a newcomer can fill the team from the recommended heroes";

        struct Case {
            std::vector<int> team;
            bool wins;
        };
        const Case cases[] = {{recommended, true}, {{1, 2, 4, 5, 9}, false}, {{1, 2, 3, 4, 5}, false}};
        const Json wave = sandbox::bossTeam(call, boss, boss["level"]["1"]);
        const auto wins = [&](const std::vector<int>& team, int seed) {
            const Json attackers = sandbox::battleTeam(call, call.player, team);
            return sandbox::fightBattle(call, {"boss", "boss", attackers, Json::array({wave}), "1", {}, seed})
                .win;
        };
        for (const Case& c : cases) {
            raise(call, c.team, 22, 3);
            for (int seed : {1, 2, 3})
                EXPECT_EQ(wins(c.team, seed), c.wins) << Json(c.team).dump() << ", seed " << seed;
        }
    });
}

} // namespace
} // namespace velmora::test
