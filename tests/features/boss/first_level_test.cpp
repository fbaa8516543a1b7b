// The first boss that a team meets, against the heroes that a newcomer brings to it, and the levels that it
// climbs after; the figures that each level states of itself.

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

// Each level after the first is won by the recommended heroes a few team levels and a colour on from the
// last, and not by them as they stood at the level before: no level is a wall, and none is given away.
TEST_F(BossFirstLevel, EachOfOldTuskersLevelsIsTheNextStepOfAGrowingTeam) {
    login();
    onServer([&](sandbox::Call& call) {
        const Json boss = oldTusker(call);
        const std::vector<int> team = boss["recommendedHeroes"].asInts();
        const Growth steps[] = {{22, 3, 10},    {28, 4, 16},    {34, 5, 22, 2},
                                {40, 6, 28, 2}, {48, 7, 36, 3}, {64, 9, 52, 4}};
        ASSERT_EQ(boss["level"].size(), std::size(steps));
        for (size_t n = 1; n < std::size(steps); ++n) {
            const std::string level = std::to_string(n + 1);
            raise(call, team, steps[n]);
            EXPECT_EQ(wins(call, boss, level, team, {1, 2, 3}), 3)
                << "level " << level << " at team level " << steps[n].level;
            raise(call, team, steps[n - 1]);
            EXPECT_EQ(wins(call, boss, level, team, {1, 2, 3}), 0)
                << "level " << level << " at team level " << steps[n - 1].level;
        }
    });
}

// The veteran, at team level 60 without Nerissa, whom he has still to summon, wins every level but the last,
// which he wins on some days and not on others.
TEST_F(BossFirstLevel, TheVeteranStandsAtOldTuskersLastLevel) {
    login(Profile::Veteran);
    onServer([&](sandbox::Call& call) {
        const Json boss = oldTusker(call);
        std::vector<int> team;
        for (int id : boss["recommendedHeroes"].asInts())
            if (call.player["heroes"].has(std::to_string(id)))
                team.push_back(id);
        ASSERT_EQ(team.size(), 4u);
        const std::vector<int> seeds = {1, 2, 3, 4};
        EXPECT_EQ(wins(call, boss, "5", team, seeds), 4);
        const int last = wins(call, boss, "6", team, seeds);
        EXPECT_GT(last, 0);
        EXPECT_LT(last, 4);
    });
}

using BossLevels = ClientTest;

// What a level says of the boss is what its battle gives him: the health on his bar at the start, his level,
// and a colour of his own table, beyond whose end he would lose what his colours give. Each level is harder
// than the one before.
TEST_F(BossLevels, EachLevelStatesTheHealthAndLevelThatItsBattleGives) {
    login();
    onServer([&](sandbox::Call& call) {
        const battle::BattleTables& tables = call.batch().server.content().battleTables();
        for (const Json& boss : call.lib()["boss"]["list"].items()) {
            const Json colors = call.describe("hero", boss["heroId"].asInt())["color"];
            int before = 0;
            for (const auto& [key, level] : boss["level"].members()) {
                const std::string where = concat("boss ", boss["id"].asInt(), " level ", key);
                const Json gui = level["guiData"];
                EXPECT_TRUE(colors.has(gui["color"].asString())) << where;
                EXPECT_EQ(level["battleData"]["level"].asInt(), gui["level"].asInt()) << where;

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
