/*
 * Plays the skills of titans, their shared spirit and a weapon artifact in small battles and
 * checks the damage, healing, blocks and effects that they leave. Random results are fixed by
 * handing the battle its rolls in advance or by reading back the ranges drawn. Tests of timing
 * stop just before or just after the moment of interest. Where a rule changed, the same scene is
 * played on both sides of the version. Unless placed otherwise, the attacker stands at 300 and the
 * first two enemies at 700 and 780.
 */
#include "base/strings.h"
#include "battle/log/battle_log.h"
#include "battle/log/log_format.h"
#include "battle/skills/scripting.h"
#include "support/battle/test_battle.h"

#include <gmock/gmock.h>

#include <tuple>

namespace velmora::battle {
namespace {

using test::lostHp;
using test::TestBattle;
using test::TestUnit;
using testing::ElementsAre;

TEST(WeaponArtifact, BuffsTheTeamOnAnUltimateByChance) {
    // The chance of 12.5 percent is rolled out of 100,000, and a roll of exactly 12,500 still
    // succeeds.
    for (auto [roll, armor] : {std::pair(12'500, 40), {12'501, 0}}) {
        TestBattle fight;
        auto& hero = fight.attacker().skill(1, "MeleeSTStun", R"({"prime": {"c": 1, "type": "magic"}})");
        hero.desc.addSkill(ArtifactSkillDescriptionFactory::create(hero.desc, 12.5, 9, "armor", 40));
        auto& ally = fight.attacker();
        fight.defender();
        fight.rolls = {roll};
        fight.castAndApply(hero, 1);
        // Read from the ally, not the caster, to show that the whole team gets the armor.
        EXPECT_EQ(ally->updatedStats().armor, armor);
        // Just past the duration of 9 seconds, when the armor must be gone again.
        fight.run(9.01);
        EXPECT_EQ(ally->updatedStats().armor, 0);
    }
}

struct Spirit : testing::Test {
    TestBattle fight;
    std::vector<TestUnit*> titans;

    // The artifacts go into the descriptions, so call this before feed or anything else that sets
    // the battle going.
    void addTitans(int count, const char* element, double power) {
        while (count-- > 0) {
            TestUnit& titan = *titans.emplace_back(&fight.attacker());
            titan.desc.addSkill(ArtifactSkillDescriptionFactory::createTitan(titan.desc, element, power, 10));
        }
    }
    // Energy that a single titan gains also fills the spirit of its team.
    void feed(int energy) { (*titans[0])->increaseEnergy(energy, nullptr); }
};

TEST_F(Spirit, NeedsThreeTitansOfItsElement) {
    addTitans(2, "fire", 100);
    addTitans(1, "water", 100);
    auto& enemy = fight.defender();
    // More than the 3000 that a spirit needs, so it is the missing third fire titan that holds it
    // back.
    feed(5000);
    fight.run(5);
    EXPECT_EQ(enemy.lostHp(), 0);
}

TEST_F(Spirit, TheEarthWallTakesAllAttacksAndReturnsThemDoubled) {
    addTitans(3, "earth", 250);
    auto& enemy = fight.defender();
    feed(3600);
    Hero& wall = *enemy->getTargetHero();
    EXPECT_EQ(wall.desc->id, 2000);
    // The wall's hp grow with the energy: 250 * 3600 / 3000 = 300.
    EXPECT_EQ(wall.state->hp, 300);
    // As long as the wall stands, a hit on another titan does nothing.
    EXPECT_EQ(fight.hit(enemy, *titans[1], 500, DamageType::DOT), 0);
    fight.hit(enemy, wall, 1000, DamageType::DOT);
    EXPECT_EQ(enemy.lostHp(), 600) << "twice what the wall had left";
    fight.run(0.1);
    // With the wall gone the same hit takes its full 500 again.
    EXPECT_EQ(fight.hit(enemy, *titans[1], 500, DamageType::DOT), 500);
}

TEST_F(Spirit, FightingByItselfTheTeamReleasesItAtOnceAndLogsEachStep) {
    BattleLog::setDoLog(true);
    addTitans(3, "earth", 250);
    fight.defender();
    // No time is run after this: all four lines must come from the gain of energy itself.
    feed(3000);
    const std::string log = BattleLogReader::decodeToString(BattleLog::getLog());
    std::size_t at = 0;
    for (const char* line : {"titan spirit energy 1 3000", "titan spirit earth 1", "titan spirit energy 1 0",
                             "spirit available true false"}) {
        // Each search starts where the last line was found, so the lines must come in this order.
        // After a miss the position is npos, and the remaining lines fail as well.
        at = log.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << " in\n" << log;
    }
}

TEST_F(Spirit, FightingByHandTheButtonWaitsAndTheWallGrowsWithTheEnergy) {
    addTitans(3, "earth", 250);
    auto& enemy = fight.defender();
    Team& team = *(*titans[0])->team;
    // Auto fight is on at first, so this hands the spirit over to the button.
    team.toggleAutoFight();
    feed(2000);
    team.customActionTeamInput(1);
    EXPECT_EQ(enemy->getTargetHero(), &titans[0]->hero()) << "no wall before 3000";
    // The pressed button was not remembered. The energy now adds up to 4500, and what exceeds 3000
    // is kept for the wall.
    feed(2500);
    fight.run(1);
    EXPECT_NE(enemy->getTargetHero()->desc->id, 2000) << "no wall until the button";
    team.customActionTeamInput(1);
    EXPECT_EQ(enemy->getTargetHero()->state->hp, 375) << "250 at 4500 of 3000";
}

TEST(CarriedSpirit, CountsFromTheEnergyOfTheLastBattleButNeverCrossesFullFromThere) {
    // 2500 + 600 passes 3000 and gives a wall of 250 * 3100 / 3000 = 258.3, cut to 258. Starting
    // from 3000 the gain no longer crosses the mark, so no wall appears.
    for (auto [carried, gain, wallHp] : {std::tuple(2500, 600, 258), {3000, 100, 0}}) {
        TestBattle fight;
        std::vector<TestUnit*> titans;
        for (int i = 0; i < 3; ++i) {
            TestUnit& titan = *titans.emplace_back(&fight.attacker());
            titan.desc.addSkill(ArtifactSkillDescriptionFactory::createTitan(titan.desc, "earth", 250, 10));
        }
        // The energy travels in the stored state of a titan, which must be in place before the
        // battle starts.
        titans[0]->desc.state = HeroState(10000);
        titans[0]->desc.state->setValue("titanSpiritEnergy", carried);
        auto& enemy = fight.defender();
        (*titans[0])->increaseEnergy(gain, nullptr);
        const Hero& target = *enemy->getTargetHero();
        EXPECT_EQ(target.desc->id == 2000 ? target.state->hp : 0, wallHp) << carried;
    }
}

TEST_F(Spirit, TheFireStormPassesOverALoneEnemyInFiveHits) {
    addTitans(3, "fire", 100);
    auto& enemy = fight.defender();
    feed(3000);
    // The steps at 632.5, 675, 717.5, 760 and 802.5 each hit for 100.
    fight.run(4);
    // From 590 in steps of 42.5; the sixth, at 845, is more than 110 from the enemy at 700.
    EXPECT_EQ(enemy.lostHp(), 500);
}

TEST_F(Spirit, WaterPassesOnWhatAnAllyDoesNotNeed) {
    addTitans(3, "water", 600);
    titans[0]->startHp(9900);
    titans[1]->startHp(9000);
    auto& near = fight.defender().at(660);
    auto& far = fight.defender().at(680);
    feed(3000);
    fight.run(0.51);
    // The first titan lacks 100 of its 10000 hp and the second gets the other 500 of the 600. Of
    // the enemies the nearer one alone is hit, for the full 600.
    EXPECT_THAT((std::vector{titans[0]->hp(), titans[1]->hp(), near.lostHp(), far.lostHp()}),
                ElementsAre(10000, 9500, 600, 0));
}

TEST(EarthTitans, TheGroundWavesCountAllTheHitsSinceVersion109) {
    // Version 108 sends two waves in spite of the five hits asked for.
    for (auto [version, waves] : {std::pair(108, 2), {109, 5}}) {
        TestBattle fight(version);
        auto& titan = fight.attacker().skill(1, "TitanEarthMeleeUlt", R"({"hits": 5,
            "projectile": {"speed": 1000}, "prime": {"c": 100, "type": "physical"}})");
        auto& enemy = fight.defender();
        const SkillCast& cast = fight.castAndApply(titan, 1);
        // Waves leave a second apart, the first at once, so the last of five goes at 4 and the
        // cast is over by 4.01.
        fight.run(waves - 0.99);
        EXPECT_FALSE(cast.active) << version;
        // Leaves time for the last wave to arrive: 400 at a speed of 1000 take 0.4 seconds.
        fight.run(2);
        EXPECT_EQ(enemy.lostHp(), 100 * waves) << version;
    }
}

TEST(EarthTitans, SixArrowsEachDrawTheirTargetAndLandATenthLaterThanTheLast) {
    TestBattle fight;
    auto& titan =
        fight.attacker().skill(1, "TitanEarthRangeUlt", R"({"prime": {"c": 100, "type": "physical"}})");
    auto& enemy = fight.defender();
    const SkillCast& cast = fight.castAndApply(titan, 1);
    fight.run(0.0065);
    EXPECT_FALSE(cast.active);
    // With a single enemy the range is 1 to 1, yet each arrow draws, and the random sequence moves
    // on six times.
    EXPECT_EQ(fight.draws, std::vector(6, std::pair(1, 1)));
    // Arrows leave 0.001 apart and fly 0.1 longer each time: the first lands at 0.001 + 0.5 =
    // 0.501, the fifth at 0.005 + 0.9 = 0.905 and the sixth at 1.006.
    for (const auto& [until, lost] : {std::pair(0.5005, 0), {0.5015, 100}, {0.9055, 500}, {1.0065, 600}}) {
        fight.run(until - fight.now());
        EXPECT_EQ(enemy.lostHp(), lost) << fight.now();
    }
}

TEST(EarthTitans, OnePoolShieldsAllAlliesAndEndsForAll) {
    TestBattle fight;
    auto& titan =
        fight.attacker().skill(1, "TitanEarthSpecialUlt", R"({"duration": 8, "prime": {"c": 1000}})");
    auto& ally = fight.attacker();
    auto& enemy = fight.defender();
    fight.castAndApply(titan, 1);
    EXPECT_EQ(fight.hit(enemy, titan, 400), 0);
    EXPECT_EQ(fight.hit(enemy, ally, 400), 0);
    // Two hits of 400 leave 200 of the 1000, so half of the third gets through. The empty pool
    // then takes the effect from the ally too, who was not hit this time.
    EXPECT_EQ(fight.hit(enemy, titan, 400), 200);
    EXPECT_FALSE(ally.has("TitanEarthSpecialUlt"));
}

TEST(EarthTitans, TheTrapEndsInAStunSinceVersion122) {
    for (int version : {121, 122}) {
        TestBattle fight(version);
        auto& titan = fight.attacker().skill(2, "TitanEarthUltraSkill", R"({"duration": 3})");
        auto& victim = fight.defender();
        // A second enemy gives the roll something to decide; a roll of 1 picks the first.
        fight.defender();
        fight.rolls = {1};
        fight.castAndApply(titan, 2);
        fight.run(1);
        EXPECT_FALSE(victim->isAvailable());
        // 3.34 seconds in all, so the trap of 3 seconds has ended, and from version 122 on a stun
        // has taken its place.
        fight.run(2.34);
        EXPECT_TRUE(victim->isAvailable());
        EXPECT_EQ(victim.has("Stun"), version == 122);
    }
}

TEST(FireTitans, TheHeavyBlowStrikesOnlyInFrontSinceVersion122) {
    for (auto [version, lost] : {std::pair(121, 300), {122, 0}}) {
        TestBattle fight(version);
        auto& titan =
            fight.attacker().skill(1, "TitanFireMeleeUlt", R"({"prime": {"c": 300, "type": "physical"}})");
        auto& enemy = fight.defender();
        fight.castAndApply(titan, 1);
        // The enemy is 400 away, which the blow still reaches in version 121 but no longer in 122.
        EXPECT_EQ(enemy.lostHp(), lost) << version;
    }
}

TEST(FireTitans, TheRayTicksFourTimesASecondAndOnceAtTheStart) {
    TestBattle fight;
    auto& titan = fight.attacker().skill(1, "TitanFireUltraUlt",
                                         R"({"duration": 2.5, "prime": {"c": 403, "type": "physical"}})");
    auto& enemy = fight.defender();
    const SkillCast& cast = fight.castAndApply(titan, 1);
    fight.run(2.491);
    // Four ticks a second for 2.5 seconds and one at the start make 11. Each takes a quarter of
    // 403, cut to 100.
    EXPECT_EQ(enemy.lostHp(), 1100);
    EXPECT_FALSE(cast.active);
}

TEST(WaterTitans, TheSlamHoldsCastingFromVersion116AndOnlyUntilTheHitFrom123) {
    for (auto [version, heldAtHit, heldLater] :
         {std::tuple(115, false, false), {116, true, true}, {123, false, false}}) {
        TestBattle fight(version);
        auto& titan = fight.attacker().skill(0, "TitanWaterAutoAttack", R"({"animationDelay": 0.3,
            "prime": {"c": 100, "type": "physical"}})");
        fight.defender();
        fight.cast(titan, 0);
        // Still 0.1 before the hit, at which point the hold applies from version 116 on.
        fight.run(0.2);
        EXPECT_EQ(!titan->skills->canCast.isEnabled(), version >= 116) << version;
        fight.run(0.1);
        EXPECT_EQ(!titan->skills->canCast.isEnabled(), heldAtHit) << version;
        // One second after the start versions 116 to 122 still hold; a tenth later all of them
        // have let go.
        fight.run(0.7);
        EXPECT_EQ(!titan->skills->canCast.isEnabled(), heldLater) << version;
        fight.run(0.1);
        EXPECT_TRUE(titan->skills->canCast.isEnabled()) << version;
    }
}

TEST(WaterTitans, TheSlamOfARange150TitanReaches100AndWaitsFourSecondsSinceVersion122) {
    // Both conditions have to be met: a range of 150 in version 121 and a range of 160 in version
    // 122 keep the area of 30 and the cooldown of 2.
    for (auto [version, range, area, cooldown] :
         {std::tuple(121, 150, 30, 2), {122, 150, 100, 4}, {122, 160, 30, 2}}) {
        TestBattle fight(version);
        auto& titan = fight.attacker().skill(
            0, "TitanWaterAutoAttack",
            concat(R"({"area": 30, "cooldown": 2, "range": )", std::to_string(range), "}"));
        fight.defender();
        const BattleSkillDescription& slam = *titan->skills->getAutoAttack()->desc;
        EXPECT_EQ(slam.area, area) << version << ' ' << range;
        EXPECT_EQ(slam.cooldown, cooldown) << version << ' ' << range;
    }
}

TEST(WaterTitans, TheWaveGrazesWhatItPassesAndBurstsAtTheFurthest) {
    TestBattle fight;
    auto& titan =
        fight.attacker().skill(1, "TitanWaterRangeUlt", R"({"area": 50, "projectile": {"speed": 1000},
        "prime": {"c": 100, "type": "magic"}, "secondary": {"c": 10, "type": "magic"}})");
    auto& near = fight.defender();
    auto& far = fight.defender();
    fight.castAndApply(titan, 1);
    fight.run(1);
    // The near enemy is only grazed for 10, as it is 80 from the burst and the area is 50. The far
    // one takes 10 + 100.
    EXPECT_THAT(lostHp(near, far), ElementsAre(10, 110));
}

TEST(WaterTitans, TheWeakeningWaveTakesAShareOfPhysicalAttack) {
    TestBattle fight;
    auto& titan = fight.attacker().skill(
        1, "TitanWaterSpecialUlt", R"({"duration": 5, "projectile": {"speed": 1000}, "prime": {"c": 30}})");
    auto& enemy = fight.defender(R"({"physicalAttack": 1000})");
    fight.castAndApply(titan, 1);
    fight.run(1);
    // The 30 is read as a percentage: 1000 loses 300.
    EXPECT_EQ(enemy->updatedStats().physicalAttack, 700);
    // The wave needs 0.4 seconds to arrive and the effect lasts 5, so it has ended by second 6.
    fight.run(5);
    EXPECT_EQ(enemy->updatedStats().physicalAttack, 1000);
}

TEST(WaterTitans, BreakersGrowTowardsTheFurthestEnemy) {
    TestBattle fight;
    auto& titan =
        fight.attacker().skill(1, "TitanWaterUltraUlt", R"({"prime": {"c": 400, "type": "physical"}})");
    auto &first = fight.defender().at(640), &second = fight.defender().at(800),
         &third = fight.defender().at(960);
    fight.castAndApply(titan, 1);
    fight.run(0.41);
    // The furthest enemy takes the full 400, the one before it half and the nearest a quarter.
    EXPECT_THAT((std::vector{first.lostHp(), second.lostHp(), third.lostHp()}), ElementsAre(100, 200, 400));
}

} // namespace
} // namespace velmora::battle
