/*
 * Fights battles from JSON records and static data without a display and checks the winner, the
 * progress and the text of failures. The fixture's run() builds its tables anew on each call, so a
 * test edits record or staticData and runs again. Json copies share their content: a change made
 * through one copy shows in the others, which some tests rely on, and clone() parts them.
 */
#include "base/strings.h"
#include "battle/core/exception.h"
#include "support/battle/sample_battles.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

class HeadlessBattle : public testing::Test {
protected:
    BattleOutcome run() const { return runBattleRecord(record, {}, BattleTables(staticData)); }

    std::string failure() const {
        try {
            run();
        } catch (const Exception& error) {
            return error.what();
        }
        return "no failure";
    }

    static Json loneDefender(int hp, int physicalAttack) {
        return Json::array(
            {Json::object({{"id", 1}, {"level", 40}, {"hp", hp}, {"physicalAttack", physicalAttack}})});
    }

    Json staticData = test::sampleBattleStaticData();
    Json record = test::sampleBattleRecord(1);
};

TEST_F(HeadlessBattle, WavesCarryTheAttackersOnUntilTheyLose) {
    record.set("seed", 6).set("defenders", Json::array({loneDefender(6000, 500), loneDefender(6000, 500)}));
    const BattleOutcome won = run();
    EXPECT_TRUE(won.win);
    EXPECT_EQ(won.stars, 3);
    // The second wave takes the next seed, 6 + 1.
    EXPECT_EQ(won.progress()[1]["seed"], Json(7));
    record.set("seed", 7).set("defenders", Json::array({loneDefender(6000, 500)}));
    // Same seed and same defender as the second wave, but with fresh attackers; the results differ
    // because the second wave got them as the first had left them.
    EXPECT_NE(run().progress()[0]["attackers"], won.progress()[1]["attackers"]);

    // 9000000 hp cannot be brought down in the 120 that a wave lasts. Time running out counts as a
    // loss, so the weak second wave is not fought.
    record.set("defenders", Json::array({loneDefender(9000000, 1), loneDefender(1, 1)}));
    const BattleOutcome timedOut = run();
    ASSERT_EQ(timedOut.waves.size(), 1u);
    EXPECT_FALSE(timedOut.win);
    EXPECT_EQ(timedOut.stars, 0);
    EXPECT_EQ(timedOut.waves[0].duration, 120);
}

TEST_F(HeadlessBattle, AResultIsValidOnlyAsItWasFought) {
    record.set("defenders", Json::array({loneDefender(6000, 500), loneDefender(6000, 500)}));
    const Json honest = run().progress();
    record.set("progress", honest);
    EXPECT_TRUE(run().valid);

    record.set("progress", Json::array({honest[0]}));
    EXPECT_FALSE(run().valid);

    record.set("progress", honest);
    // Reaches into the record through the shared content and alters the hp noted for a hero, which
    // the repeated fight does not confirm.
    honest[0]["attackers"]["heroes"]["1"].set("hp", 99999);
    EXPECT_FALSE(run().valid);
}

TEST_F(HeadlessBattle, AWrittenDescriptionRunsLikeItsRecord) {
    const BattleTables tables(staticData);
    BattleData built;
    built.seed = 1;
    built.attackers = tables.createTeam(record["attackers"], {}, built.v);
    built.defenders = tables.createTeam(record["defenders"][0], {}, built.v);
    BattleData read;
    // Goes through text, so whatever got lost in writing would be missing here and could change
    // the fight.
    read.parseRawDescription(Json::parse(built.serialize().dump()));

    EXPECT_EQ(runBattle(read, {}).progress, run().waves[0].progress);
}

TEST_F(HeadlessBattle, UnitsGetTheSkillsOfTheirVersionAndTheirArtifacts) {
    const BattleTables tables(Json::parse(R"({
        "hero": {"1": {"id": 1, "type": "hero", "artifacts": [7, 8]}, "2": {"id": 2, "type": "boss"}},
        "skill": [{"id": 11, "hero": 1, "tier": 1, "battleVersion": 150, "behavior": {"behavior": "New"}},
                  {"id": 12, "hero": 1, "tier": 1, "disabled": true, "behavior": {"behavior": "Oldest"}},
                  {"id": 13, "hero": 1, "tier": 1, "disabled": true, "battleVersion": 120, "behavior": {"behavior": "Old"}},
                  {"id": 10040, "tier": 5, "behavior": {"behavior": "Immunity"}}],
        "artifact": {"id": [{"id": 7, "type": "weapon", "battleEffect": [3]}, {"id": 8, "type": "book", "battleEffect": [3]}],
                     "battleEffect": [{"id": 3, "battleStatData": {"levels": {"4": {"armor": 100}}}}],
                     "type": {"weapon": {"type": "weapon", "effectDuration": 9, "evolution":
                         [{"star": 2, "battleEffectMultiplier": 1.5, "applyChancePercent": 40.9}]}}}})"));
    const Json units = Json::parse(R"({
        "5": {"id": 1, "skills": {"11": 30, "99": 1}, "artifacts": [{"star": 2, "level": 4}, {"star": 2, "level": 4}]},
        "6": {"id": 2, "element": "fire", "elementSpiritPower": 10}})");

    // The three skills compete for tier 1 of hero 1. Version 150 already takes the one marked 150,
    // but 120 does not yet take the one marked 120 and gets the one without a mark.
    for (const auto& [version, behavior] : {std::pair{150, "New"}, {130, "Old"}, {120, "Oldest"}}) {
        EXPECT_EQ(tables.createTeam(units, {}, version)->getHeroById(5)->skills[0]->behavior, behavior);
    }
    const auto team = tables.createTeam(units, {}, Version::last);
    // One skill from the table and one from the weapon: id 99 is not in the table, and the book
    // has no entry among the types, so neither adds any.
    ASSERT_EQ(team->heroes[0]->skills.size(), 2u);
    const BattleSkillDescription& weapon = *team->heroes[0]->skills[1];
    // 100 armor at level 4 times 1.5 for two stars is 150; the chance of 40.9 loses its fraction.
    EXPECT_EQ(concat(weapon.effect, " ", weapon.prime->c, " ", weapon.secondary->c, " ", weapon.duration),
              "armor 150 40 9");
    EXPECT_EQ(team->heroes[1]->skills.at(0)->behavior, "Immunity");
    EXPECT_EQ(team->heroes[1]->skills.at(1)->behavior, "TitanArtifactElement");
}

TEST_F(HeadlessBattle, AStoredResultGivesItsVersion) {
    const struct {
        const char* result;
        // The version to fight with falls back to another when none is named; the reported one
        // allows no fallback and is 0 then. The client's version counts only where serverVersion
        // is absent: an empty one gives 159 although 151 stands beside it.
        int replayed, reported;
    } cases[] = {
        {"null", 159, 0},
        {"{}", 149, 0},
        {R"({"serverVersion": {"version": 140}, "clientVersion": 151})", 140, 140},
        {R"({"serverVersion": "", "clientVersion": 151})", 159, 0},
        // A number is the version as it stands, 0 among them; only what names no number falls back.
        {R"({"serverVersion": 0})", 0, 0},
        {R"({"serverVersion": {"version": 0}})", 0, 0},
        {R"({"serverVersion": true})", 159, 0},
        {R"({"serverVersion": 150.5})", 159, 0},
        {R"({"clientVersion": "151"})", 151, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseServerVersion(Json::parse(c.result)), c.replayed) << c.result;
        EXPECT_EQ(parseServerVersion(Json::parse(c.result), false), c.reported) << c.result;
    }
}

TEST_F(HeadlessBattle, ABadRecordSaysWhatIsWrong) {
    const Json good = record;
    const std::pair<const char*, const char*> cases[] = {
        {R"({"attackers": 3})", "\"attackers\" has no units"},
        {R"({"defenders": []})", "\"defenders\" has no waves"},
        {R"({"defenders": [{}]})", "wave 1 of \"defenders\" has no units"},
        {R"({"attackers": [{"id": 77}]})", "the static data has no unit 77"},
        {R"({"progress": [{"attackers": {"input": ["cast", 1]}, "defenders": {}}]})",
         "wave 1 of \"progress\" is not a result with valid input"},
    };
    for (const auto& [change, fault] : cases) {
        // The clone keeps the merge out of good, which has to stay whole for the next case.
        record = good.clone().merge(Json::parse(change));
        EXPECT_EQ(failure(), concat("battle record: ", fault));
    }
}

TEST_F(HeadlessBattle, BadSkillDataSaysWhatIsWrong) {
    record.set("attackers", loneDefender(5000, 1)).set("defenders", Json::array({loneDefender(5000, 1)}));
    // Shares its content with staticData, so the edits below reach the tables; they also pile up
    // from one check to the next.
    Json autoAttack = staticData["skill"][0]["behavior"];

    // Without a delay the skill can be cast again and again at the same moment and time would not
    // move on; the battle gives up with an exception instead.
    autoAttack.set("behavior", "PassiveSelfEffect").set("effect", "freeze(1e12)").set("animationDelay", 0);
    record.set("result", Json::object({{"serverVersion", 125}}));
    EXPECT_EQ(failure(), "infinite loop in battles: -0 keeps casting PassiveSelfEffect");

    autoAttack.set("behavior", "Melee").remove("prime");
    EXPECT_EQ(failure(), Action::MISSING);

    // Behaviour names are matched by case, and this fails before the prime removed above is
    // missed.
    autoAttack.set("behavior", "melee");
    EXPECT_EQ(failure(), "unknown skill behaviour \"melee\" in tier 0 of unit 0 (hero 1)");
}

} // namespace
} // namespace velmora::battle
