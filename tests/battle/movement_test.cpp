/*
 * Runs small simulated battles and checks where units and projectiles are, and whom they hit,
 * after a given time. Each test places units, sets up skills or casts, advances the clock with run
 * and then compares positions or lost health. The expected numbers rest on the fixture's defaults:
 * the first attacker stands at 300, the first defender at 700, and a walker covers 160 per second.
 * Changing those defaults shifts most of the figures here.
 */
#include "support/battle/probe_scripts.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using test::StrikeBattle;
using test::TestUnit;

// A reach of (75 + 125) * 0.75 = 150, so the walker stops 175 from its enemy's centre.
constexpr const char* WALKER = R"({"range": 75})";
// At 650 per second, the two seconds the tests run carry a shot 1300 units.
constexpr const char* SHOT = R"({"projectile": {"speed": 650}, "prime": {"c": 100, "type": "magic"}})";

TEST(Movement, WalkerStopsAtItsReachAndGoesOnToTheNextEnemy) {
    for (const int version : {110, 130, 159}) {
        SCOPED_TRACE(version);
        StrikeBattle fight(version);
        TestUnit& walker = fight.attacker().skill(0, "Strike", WALKER);
        TestUnit& first = fight.defender();
        fight.defender();
        fight.run(1);
        // One second of walking: 300 + 160 = 460. The next stop is 700 - 175 = 525, reached well
        // before the following two seconds are over.
        EXPECT_NEAR(walker.x(), 460, 1e-6);
        fight.run(2);
        EXPECT_NEAR(walker.x(), 525, 1e-6);
        fight.kill(first);
        fight.run(2);
        // The second defender stands at 780, so the walker halts at 780 - 175 = 605 after only
        // half a second of the two.
        EXPECT_NEAR(walker.x(), 605, 1e-6);
    }
}

TEST(Movement, ChasingASlowerRunnerNeitherHangsNorFallsBehind) {
    for (const double runnerSpeed : {1.0, 100.0, 159.9, 160.0}) {
        SCOPED_TRACE(runnerSpeed);
        StrikeBattle fight;
        TestUnit& walker = fight.attacker().skill(0, "Strike", WALKER);
        TestUnit& runner = fight.defender();
        // The walker is already waiting at its reach when the runner sets off, and the clock is
        // far from zero, where time steps are rounded more coarsely.
        fight.run(100);
        runner->setVelocity(runnerSpeed);
        fight.run(10);
        EXPECT_NEAR(runner.x() - walker.x(), 175, 9);
        // Bounds the events of the whole battle, so a chase broken into countless tiny steps fails
        // here.
        EXPECT_LT(fight.engine().timeline.eventIndex, 1000);
    }
}

TEST(Movement, LateCrossingsAreReportedOnceAndOnTime) {
    StrikeBattle fight;
    TestUnit& post = fight.attacker();
    TestUnit& runner = fight.defender();
    fight.run(117.123456789);
    // The range is centred on the post at 300 and the crossings lie 58.3 to either side: 33.3 plus
    // 25 for the bodies. It is added to the runner's team because that is the team it watches.
    PrimeRange range(post->timeline, post->body, 33.3);
    runner->team->addRange(range);
    std::vector<double> crossings;
    const Callback<> note = [&] { crossings.push_back(runner.x()); };
    range.onOccupied.add(note);
    range.onEmpty.add(note);

    runner->setVelocity(-7777.7);
    fight.run(1);
    ASSERT_EQ(crossings.size(), 2U);
    // At 7777.7 per second, an error of 1e-6 in position allows only about 1.3e-10 seconds in the
    // time of the callback.
    EXPECT_NEAR(crossings[0], 358.3, 1e-6);
    EXPECT_NEAR(crossings[1], 241.7, 1e-6);
}

TEST(Movement, FacingFreezesWhileMovingIsBlocked) {
    StrikeBattle fight;
    TestUnit& hero = fight.attacker().skill(0, "Strike", WALKER);
    TestUnit& enemy = fight.defender().at(400);
    fight.run(0);
    // Blocking and unblocking use the same key, here the address of the fight. The enemy crosses
    // from right to left of the hero in between, yet the direction stays 1 until the block is
    // lifted, and then turns without the clock advancing.
    hero->canMove.block(&fight);
    enemy.at(200);
    EXPECT_EQ(hero->getCurrentDirection(), 1);
    hero->canMove.unblock(&fight);
    EXPECT_EQ(hero->getCurrentDirection(), -1);
}

TEST(Movement, BodyRespectsBordersAndTurnsTowardsItsGoal) {
    StrikeBattle fight;
    TestUnit& hero = fight.attacker().at(50);
    hero->setVelocityInBoundaries(-100, 2);
    EXPECT_EQ(hero->body.vx(), 0);

    hero->setVelocity(-50);
    // The goal lies to the right while the velocity points left, so the body has to turn. It
    // covers 100 units at 50 per second in 2 seconds; the callback then stops it, or the third
    // second would carry it on to 200.
    hero->moveTill(150, [&] { hero->setVelocity(0); });
    fight.run(3);
    EXPECT_NEAR(hero.x(), 150, 1e-6);
}

TEST(Projectile, PiercingShotHitsEveryoneOnceThoseAtTheMuzzleIncluded) {
    StrikeBattle fight;
    TestUnit& shooter = fight.attacker();
    const TestUnit* enemies[] = {&fight.defender().at(350), &fight.defender().at(900),
                                 &fight.defender().at(900)};
    SkillCast& cast = fight.looseCast(shooter, SHOT);
    // Moves the muzzle to 300 + 80 = 380, past the enemy at 350, which must therefore be hit at
    // launch, before any time runs.
    cast.skill->projectile->x = 80;

    const ProjectileEntity& shot = shootThrough(cast, [](SkillCast& self) { self.primeDamage(); });
    EXPECT_EQ(enemies[0]->lostHp(), 100);
    fight.run(1.99);
    EXPECT_FALSE(shot.disposed);
    fight.run(0.01);
    EXPECT_TRUE(shot.disposed);
    // A loss of exactly 100 means one hit each, even for the two sharing a position and for the
    // one already struck at launch.
    for (const TestUnit* enemy : enemies)
        EXPECT_EQ(enemy->lostHp(), 100);
}

TEST(Projectile, ShotAtALockedTargetPassesNearerEnemiesUntilUncoupled) {
    StrikeBattle fight;
    TestUnit& shooter = fight.attacker();
    TestUnit& near = fight.defender();
    TestUnit& locked = fight.defender();
    TestUnit& far = fight.defender();
    // Must come before the cast, so that the shot locks on to the second defender instead of the
    // nearest.
    shooter->targetSelector->prioritizeTarget(locked);

    fight.looseCast(shooter, SHOT).projectile().closest([](SkillCast& cast, ProjectileEntity& shot) {
        cast.primeDamage();
        // From here on the shot hits whatever it meets, which is why the far enemy is struck too.
        // The near one is already behind it and stays unharmed.
        shot.uncouple();
    });
    fight.run(2);
    EXPECT_EQ(near.lostHp(), 0);
    EXPECT_EQ(locked.lostHp(), 100);
    EXPECT_EQ(far.lostHp(), 100);
}

TEST(Projectile, WaveOverBothTeamsSparesItsCaster) {
    StrikeBattle fight;
    TestUnit& front = fight.attacker();
    TestUnit& caster = fight.attacker();
    TestUnit& enemy = fight.defender();
    ProjectileFactory& factory = fight.looseCast(caster, SHOT).projectile();
    // Has to be set before straight launches the wave.
    factory.targetBothTeams = true;
    std::vector<Hero*> met;
    factory.straight([&](SkillCast& cast, ProjectileEntity&) { met.push_back(cast.target); });
    fight.run(2);
    // Comparing whole vectors also checks the order of the hits and that no one, the caster
    // included, is met in addition.
    EXPECT_EQ(met, (std::vector{&front.hero(), &enemy.hero()}));
}

} // namespace
} // namespace velmora::battle
