// The first boss that a team meets, against the heroes that a newcomer brings to it; the levels that every
// boss climbs, against a growing team and the veteran's; the figures that each level states of itself.

#include "battle/core/context.h"
#include "battle/core/version.h"
#include "battle/headless/battle_tables.h"
#include "sandbox/battles.h"
#include "sandbox/content.h"
#include "sandbox/server.h"
#include "sandbox/units.h"
#include "support/client/client_fixture.h"

#include <algorithm>

namespace velmora::test {
namespace {

class BossFirstLevel : public ClientTest {};

/// How far a newcomer's heroes have come at a team level: their colour, their skills at most and their star
/// (0 for the first that the hero has).
struct Growth {
    int level;
    int color;
    int skills;
    int star = 0;
};

/// The heroes of a team as they stand at a growth, though never with a skill below its first level.
void raise(sandbox::Call& call, const std::vector<int>& team, const Growth& growth) {
    for (int id : team) {
        Json unit = sandbox::makeUnit(call, id, growth.level, growth.star, growth.color);
        const Json first = sandbox::makeUnit(call, id, 1, 0, growth.color)["skills"];
        for (const JsonMember& skill : unit["skills"].members())
            unit.objectAt("skills").set(
                skill.key, std::max(first[skill.key].asInt(), std::min(skill.value.asInt(), growth.skills)));
        call.player.objectAt("heroes").set(id, unit);
    }
}

Json oldTusker(const sandbox::Call& call) {
    const Json boss = call.lib()["boss"]["list"][0];
    EXPECT_EQ(boss["heroId"].asInt(), 2001);
    EXPECT_EQ(boss["requirements"]["teamLevel"].asInt(), 22);
    return boss;
}

/// How many of the seeds the team wins against the boss at a level.
int wins(sandbox::Call& call, const Json& boss, const std::string& level, const std::vector<int>& team,
         const std::vector<int>& seeds) {
    const Json wave = sandbox::bossTeam(call, boss, boss["level"][level]);
    int won = 0;
    for (int seed : seeds) {
        const Json attackers = sandbox::battleTeam(call, call.player, team);
        won +=
            sandbox::fightBattle(call, {"boss", "boss", attackers, Json::array({wave}), "1", {}, seed}).win;
    }
    return won;
}

// Old Tusker, whom the timetable offers every day from team level 22, turns physical damage aside. The
// heroes that he recommends and a newcomer has by then (the first company and Nerissa, whose stones the
// first quests bring) win his first level at team level 22 in colour 3; physical heroes alone, or the
// first company's five as the window once recommended them, do not.
TEST_F(BossFirstLevel, ANewcomersRecommendedHeroesWinOldTuskersFirstLevelAndPhysicalOnesDoNot) {
    login();
    onServer([&](sandbox::Call& call) {
        const Json boss = oldTusker(call);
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
        for (const Case& c : cases) {
            raise(call, c.team, {22, 3, 10});
            EXPECT_EQ(wins(call, boss, "1", c.team, {1, 2, 3}), c.wins ? 3 : 0) << Json(c.team).dump();
        }
    });
}

using BossLevels = ClientTest;

/// The steps of a newcomer's growth that the bosses' levels are set against.
constexpr Growth at22{22, 3, 10}, at28{28, 4, 16}, at30{30, 4, 18}, at34{34, 5, 22, 2}, at40{40, 6, 28, 2},
    at44{44, 6, 32, 2}, at48{48, 7, 36, 3}, at52{52, 7, 40, 3}, at56{56, 8, 44, 3}, at64{64, 9, 52, 4};

// Each boss's first level is won by his recommended heroes at the team level that opens him, and each level
// after it by them a step on from the last, and not by them as they stood at the level before: no level is a
// wall, and none is given away. Every climb ends a step above the veteran's team level.
TEST_F(BossLevels, EachLevelIsTheNextStepOfAGrowingTeam) {
    login();
    onServer([&](sandbox::Call& call) {
        struct Climb {
            int heroId;
            std::vector<Growth> steps;
        };
        const Climb climbs[] = {{2001, {at22, at28, at34, at40, at48, at64}},
                                {2002, {at30, at34, at40, at48, at56, at64}},
                                {2003, {at40, at44, at48, at52, at56, at64}}};
        const Json list = call.lib()["boss"]["list"];
        ASSERT_EQ(list.size(), std::size(climbs));
        for (size_t b = 0; b < std::size(climbs); ++b) {
            const Json boss = list[b];
            const std::vector<Growth>& steps = climbs[b].steps;
            ASSERT_EQ(boss["heroId"].asInt(), climbs[b].heroId);
            EXPECT_EQ(boss["requirements"]["teamLevel"].asInt(), steps[0].level) << climbs[b].heroId;
            ASSERT_EQ(boss["level"].size(), steps.size()) << climbs[b].heroId;
            const std::vector<int> team = boss["recommendedHeroes"].asInts();
            for (size_t n = 0; n < steps.size(); ++n) {
                const std::string level = std::to_string(n + 1);
                const std::string where =
                    concat("boss ", climbs[b].heroId, " level ", level, " at team level ");
                raise(call, team, steps[n]);
                EXPECT_EQ(wins(call, boss, level, team, {1, 2, 3}), 3) << where << steps[n].level;
                if (n == 0)
                    continue;
                raise(call, team, steps[n - 1]);
                EXPECT_EQ(wins(call, boss, level, team, {1, 2, 3}), 0) << where << steps[n - 1].level;
            }
        }
    });
}

// The veteran, at team level 60, brings each boss the recommended heroes that his account has, as far as they
// have grown: Old Tusker four of five at 56 to 60 (Nerissa he has still to summon), who win every level but
// the last, and that on some days; Lord Cinder three at 45 to 55 and two at 15 and 20, who win his first
// three levels and not the fourth; Slagheart five at 15 to 35, below the team level that opens him, who lose
// his first.
TEST_F(BossLevels, TheVeteranStandsWhereHisRecommendedHeroesHaveGrown) {
    login(Profile::Veteran);
    onServer([&](sandbox::Call& call) {
        struct Stand {
            int heroId;
            size_t heroes;
            int wonUpTo;
            int nextAtLeast;
            int nextAtMost;
        };
        const Stand stands[] = {{2001, 4, 5, 1, 3}, {2002, 5, 3, 0, 0}, {2003, 5, 0, 0, 0}};
        const std::vector<int> seeds = {1, 2, 3, 4};
        for (const Stand& stand : stands) {
            const Json boss = call.lib()["boss"]["list"][&stand - stands];
            ASSERT_EQ(boss["heroId"].asInt(), stand.heroId);
            std::vector<int> team;
            for (int id : boss["recommendedHeroes"].asInts())
                if (call.player["heroes"].has(std::to_string(id)))
                    team.push_back(id);
            ASSERT_EQ(team.size(), stand.heroes) << stand.heroId;
            for (int level = 1; level <= stand.wonUpTo; ++level)
                EXPECT_EQ(wins(call, boss, std::to_string(level), team, seeds), 4)
                    << "boss " << stand.heroId << " level " << level;
            const int next = wins(call, boss, std::to_string(stand.wonUpTo + 1), team, seeds);
            EXPECT_GE(next, stand.nextAtLeast) << "boss " << stand.heroId;
            EXPECT_LE(next, stand.nextAtMost) << "boss " << stand.heroId;
        }
    });
}

// What a level says of the boss is what its battle gives him: the health on his bar at the start, his level,
// no higher than a hero's can rise, and a colour of his own table, beyond whose end he would lose what his
// colours give. Each level is harder than the one before.
TEST_F(BossLevels, EachLevelStatesTheHealthAndLevelThatItsBattleGives) {
    login();
    onServer([&](sandbox::Call& call) {
        const battle::BattleTables& tables = call.batch().server.content().battleTables();
        const int cap = static_cast<int>(call.lib()["level"]["hero"].size());
        for (const Json& boss : call.lib()["boss"]["list"].items()) {
            const Json colors = call.describe("hero", boss["heroId"].asInt())["color"];
            int before = 0;
            for (const auto& [key, level] : boss["level"].members()) {
                const std::string where = concat("boss ", boss["id"].asInt(), " level ", key);
                const Json gui = level["guiData"];
                EXPECT_TRUE(colors.has(gui["color"].asString())) << where;
                EXPECT_EQ(level["battleData"]["level"].asInt(), gui["level"].asInt()) << where;
                EXPECT_LE(gui["level"].asInt(), cap) << where;

                battle::BattleContext context;
                const battle::BattleScope scope(context);
                const auto team =
                    tables.createTeam(sandbox::bossTeam(call, boss, level), {}, battle::Version::last);
                ASSERT_EQ(team->heroes.size(), 1u) << where;
                const int hp = team->heroes[0]->getInitialHp(tables.config("boss"));
                EXPECT_EQ(level["battleData"]["hp"].asInt(), hp) << where;
                EXPECT_GT(hp, before) << where;
                before = hp;
            }
        }
    });
}

} // namespace
} // namespace velmora::test
