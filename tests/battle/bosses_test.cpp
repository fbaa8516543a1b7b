/*
 * Plays the skills of bosses and special enemies in small fights and checks damage, positions and
 * effects at chosen moments. A test sets up units, gives them skills by tier, behaviour name and
 * JSON, casts, and then moves the clock on with `run`. The steps add up, and lost hp does too, so
 * each check depends on all the steps before it. Many steps stop just short of an event and then
 * just past it, which pins its time. Where chance matters, the rolls are set before the cast that
 * uses them.
 */
#include "battle/skills/scripting.h"
#include "support/battle/test_battle.h"

#include <gmock/gmock.h>

namespace velmora::battle {
namespace {

using test::TestBattle;
using test::TestUnit;

// Returns the live list, so every call sees units summoned or removed since the last one. The unit
// itself is counted: a size of 1 means it has no companions.
const std::vector<Hero*>& teamOf(const TestUnit& unit) {
    return unit->team->heroes;
}

TEST(ClassicBosses, TheBoarRunsThroughTwiceAndReturnsFromTheRight) {
    TestBattle fight(151); // Later its victims are lifted too, and are hit again as they land.
    auto& victim = fight.attacker();
    auto& boar = fight.defender().skill(2, "BossBoarRun", R"({"prime": {"c": 100, "type": "physical"}})");
    // The boar takes no damage and refuses the stun even while it merely stands there, before any
    // run.
    EXPECT_EQ(fight.hit(victim, boar, 500), 0);
    EXPECT_FALSE(fight.applyEffect(victim, boar, "Stun", 1));
    fight.rolls = {0, 1};
    // The camera frames the boar as it stands, lets it go for the run and frames it again when it is back.
    EXPECT_EQ(fight.scene.count("tracking"), 0);
    fight.castAndApply(boar, 2);
    fight.run(3.4);
    // After the first pass the boar is out of reach and the victim has been hit once, for 100.
    EXPECT_FALSE(boar->isAvailable());
    EXPECT_EQ(victim.lostHp(), 100);
    EXPECT_NEAR(victim.x(), 400, 5);
    EXPECT_EQ(fight.scene.count("tracking off -1"), 1);
    EXPECT_EQ(fight.scene.count("tracking on"), 0);
    // Now 10.01 s after the cast: the second pass has brought the total to 200, and the boar is
    // back in place and can be targeted again.
    fight.run(6.61);
    EXPECT_EQ(victim.lostHp(), 200);
    EXPECT_NEAR(boar.x(), 780, 1e-6);
    EXPECT_TRUE(boar->isAvailable());
    EXPECT_EQ(fight.scene.count("tracking on -1"), 1);
}

TEST(ClassicBosses, AreaSkillsReachEveryEnemy) {
    // The totals are over both enemies. 200 is one hit of 100 on each; the golem's 900 is nine
    // such hits between them.
    const std::pair<const char*, int> skills[] = {{"BossDemonSkill", 200},  {"BossForestSkill", 200},
                                                  {"BossOrkSkill", 200},    {"BossSeaUlt", 200},
                                                  {"BossUndeadSkill", 200}, {"BossFiregolemSkill", 900}};
    for (const auto& [behavior, total] : skills) {
        TestBattle fight;
        auto& front = fight.attacker();
        auto& back = fight.attacker();
        auto& boss = fight.defender().skill(
            2, behavior, R"({"prime": {"c": 100, "type": "magic"}, "projectile": {"speed": 900}})");
        fight.castAndApply(boss, 2);
        fight.run(2);
        EXPECT_EQ(front.lostHp() + back.lostHp(), total) << behavior;
        // The sum alone would also hold if one enemy took everything, so the less hurt one must
        // have lost something too.
        EXPECT_GT(std::min(front.lostHp(), back.lostHp()), 0) << behavior;
    }
}

TEST(ClassicBosses, TheBroodHatchesInTurnAndInsideTheFieldSince129) {
    for (int version : {128, 129}) {
        TestBattle fight(version);
        fight.attacker();
        auto& spider =
            fight.defender(R"({"physicalAttack": 500})")
                .at(1090)
                .skill(2, "BossSpiderSpawn", R"({"hits": 2, "prime": {"c": 10}, "secondary": {"c": 20}})");
        // The rolls are the same for both versions, so only the version moves the child: it
        // appears at 1160 in 128 and at 1100 in 129.
        fight.rolls = {140, 0, 0, 0};
        fight.castAndApply(spider, 2);
        fight.run(1.5001);
        // Must stop the test on failure: with nobody hatched, back() would be the spider itself.
        ASSERT_EQ(teamOf(spider).size(), 2u);
        Hero& child = *teamOf(spider).back();
        EXPECT_NEAR(child.position(), version == 129 ? 1100 : 1160, 0.1);
        EXPECT_EQ(child.getMaxHp(), 1040);
        EXPECT_EQ(child.updatedStats().physicalAttack, 103);
        // The second of the two children follows within 0.2 s of the first, which makes three with
        // the spider.
        fight.run(0.2);
        EXPECT_EQ(teamOf(spider).size(), 3u);
    }
}

TEST(DwarvenEnemies, TheEngineerSettlesThenSetsDownATurretThatSlidesBack) {
    TestBattle fight;
    fight.attacker();
    auto& engineer = fight.defender(R"({"hp": 6000, "strength": 100})")
                         .at(900)
                         .skill(0, "Melee", R"({"range": 400})")
                         .skill(2, "DwarvenTurretSpawn", R"({"prime": {"c": 30}, "secondary": {"c": 50}})");
    // The engineer may not use skills while settling, so the cast has to wait until 4 s into the
    // fight.
    fight.run(1);
    EXPECT_FALSE(engineer->canUseSkills.isEnabled());
    fight.run(3);
    fight.castAndApply(engineer, 2);
    // Stops a hair before the turret's slide ends: it is seen 80 behind the engineer but does not
    // take part yet. The next 0.01 s completes the slide.
    fight.run(14.0 / 15 + 0.4999);
    Hero& turret = *teamOf(engineer).back();
    EXPECT_EQ(turret.getMaxHp(), 3000);
    EXPECT_NEAR(turret.getVisualPosition(), engineer.x() + 80, 0.1);
    EXPECT_FALSE(turret.isAvailable());
    fight.run(0.01);
    EXPECT_TRUE(turret.isAvailable());
}

TEST(DwarvenEnemies, ThePriestHealsInPulses) {
    TestBattle fight;
    auto& wounded = fight.attacker().startHp(1000);
    auto& priest = fight.attacker().skill(2, "DwarvenPriestHeal", R"({"hits": 5, "prime": {"c": 10}})");
    fight.defender();
    // The reference is read again after the cast has ended, to see that it is no longer active.
    const SkillCast& cast = fight.castAndApply(priest, 2);
    // Each pulse heals 10. Four have come by 2.9 s, which makes 1040; the fifth, before 3.1 s,
    // brings 1050 and ends the cast.
    fight.run(2.9);
    EXPECT_EQ(wounded.hp(), 1040);
    fight.run(0.2);
    EXPECT_EQ(wounded.hp(), 1050);
    EXPECT_FALSE(cast.active);
}

TEST(DwarvenEnemies, TheClawbotPullsCrushesAndReleases) {
    TestBattle fight;
    auto& victim = fight.attacker();
    auto& clawbot =
        fight.defender().skill(2, "DwarfClawbotStun", R"({"hits": 4, "duration": 2, "prime": {"c": 1000}})");
    fight.castAndApply(clawbot, 2);
    // The damage of 1000 is split over four hits of 250. Three have landed by 1.6 s, with the
    // victim still held; the fourth comes by 2.01 s, when it is let go.
    fight.run(1.6);
    EXPECT_EQ(victim.lostHp(), 750);
    EXPECT_NEAR(victim.x(), 570, 1e-6);
    EXPECT_FALSE(victim->isAvailable());
    fight.run(0.41);
    EXPECT_EQ(victim.lostHp(), 1000);
    EXPECT_TRUE(victim->isAvailable());
}

TEST(DwarvenEnemies, TheDrillPlantsItselfAndBurnsEnergy) {
    TestBattle fight;
    auto& victim = fight.attacker().startEnergy(500);
    auto& drill =
        fight.defender().skill(0, "DwarfDrillAutoAttack", R"({"range": 200, "area": 400, "duration": 1,
        "prime": {"c": 0}, "secondary": {"c": 15}})");
    // The drill also starts with its skills disabled, so the cast comes only at 3 s.
    fight.run(1);
    EXPECT_FALSE(drill->canUseSkills.isEnabled());
    fight.run(2);
    fight.castAndApply(drill, 0);
    fight.run(0.2);
    // The attack does no damage here, as its prime value is 0; it takes 150 of the 500 energy and
    // freezes. The planted drill itself cannot be lifted.
    EXPECT_EQ(victim.energy(), 350);
    EXPECT_TRUE(victim.has("Freeze"));
    EXPECT_FALSE(fight.applyEffect(victim, drill, "Levitation", 1, {0.5}));
}

TEST(DwarvenEnemies, ABrokenGolemRisesUnlessItIsFinished) {
    TestBattle fight;
    auto& enemy = fight.attacker();
    auto& golem =
        fight.defender(R"({"hp": 500})")
            .skill(2, "PassiveSelfEffect",
                   R"({"effect": "DwarfGolemPassive", "hits": 3, "duration": 4, "prime": {"c": 200}})");
    // A blow larger than its hp leaves the golem broken at 1 hp instead of killing it.
    fight.hit(enemy, golem, 800);
    EXPECT_EQ(golem.hp(), 1);
    fight.run(4.1);
    // After its 4 s the golem is rising and takes no damage. It has regained the 200 of its prime
    // value, 1 + 200 = 201, and can use skills again only later.
    EXPECT_EQ(fight.hit(enemy, golem, 800), 0);
    EXPECT_EQ(golem.hp(), 201);
    fight.run(1.4);
    EXPECT_TRUE(golem->canUseSkills.isEnabled());
    // The first of these blows breaks it again and the next two strike it while broken. The blow
    // of 1 below is then the third on the broken body, as many as "hits" allows, and kills it.
    for (int blow = 0; blow < 3; ++blow)
        fight.hit(enemy, golem, 800);
    EXPECT_EQ(golem.hp(), 1);
    fight.hit(enemy, golem, 1);
    EXPECT_TRUE(golem->isDead());
}

TEST(DwarvenKing, HisBombWalksToTheFurthestEnemyAndExplodes) {
    TestBattle fight;
    auto& front = fight.attacker().at(500);
    auto& back = fight.attacker().at(100);
    auto& king =
        fight.defender().skill(2, "DwarvenBossKingSkill", R"({"prime": {"c": 300, "type": "physical"}})");
    fight.castAndApply(king, 2);
    fight.run(1.11);
    ASSERT_EQ(teamOf(king).size(), 2u);
    // ElementsAre also demands that nothing else was drawn: the summoning uses exactly one random
    // number.
    EXPECT_THAT(fight.draws, testing::ElementsAre(std::pair(0, 30)));
    // The bomb passes the front enemy without harm, hits only the one at 100, and then leaves the
    // king's team.
    fight.run(12);
    EXPECT_EQ(front.lostHp(), 0);
    EXPECT_EQ(back.lostHp(), 300);
    EXPECT_EQ(teamOf(king).size(), 1u);
}

// Gives the last boss one main skill and five modifiers, shared by the tests of his opening and of
// his trials.
class LastBoss : public testing::Test {
protected:
    // The body runs after all members are built, so `boss` is ready although it is declared
    // further down. Each modifier names tier 2, the main skill, as its target, and sits on a tier
    // of its own.
    LastBoss() {
        const auto modifier = [&](int tier, const std::string& values) {
            // The text is pasted in behind "params", so it must be at least one JSON member,
            // without the outer braces.
            boss.skill(tier, "ValueSkillModifier",
                       R"({"params": [{"name": "tier", "value": 2}], )" + values + "}");
        };
        boss.skill(2, "DwarvenBossLastMain", R"({"effect": "fire", "animationDelay": 0.5,
            "prime": {"c": 1000, "type": "magic"}, "secondary": {"c": 300, "type": "magic"}})");
        modifier(3, R"("effect": "earth")");
        modifier(4, R"("effect": "water")");
        modifier(5, R"("effect": "fire", "prime": {"c": 1500, "type": "magic"}, "secondary": {"c": 100})");
        modifier(7, R"("effect": "earth", "prime": {"c": 2}, "secondary": {"c": 5})");
        modifier(8, R"("effect": "water")");
    }

    /// Starts a trial, breaks that many crystals and runs until 2 s after the start.
    void trial(int broken) {
        fight.cast(boss, 2);
        fight.run(2);
        // Each kill has to drop the crystal from the team, so that back() gives the next one.
        // Breaking more than there are would reach the boss himself.
        for (int i = 0; i < broken; ++i)
            fight.kill(*teamOf(boss).back());
    }

    // Must come before the units, which are references into it and are made by it.
    TestBattle fight;
    TestUnit& first = fight.attacker();
    TestUnit& second = fight.attacker();
    TestUnit& boss = fight.defender();
};

TEST_F(LastBoss, OpensWithStunsAndAttacksByTheCrystalsLeft) {
    // The opening stuns do not end together: at 4.3 s the first attacker is free and the second is
    // still held.
    fight.run(4.3);
    EXPECT_FALSE(first.has("Stun"));
    EXPECT_TRUE(second.has("Stun"));
    EXPECT_NEAR(first.x(), 200, 5);
    fight.run(1);
    trial(1);
    // Long enough for the attack and for the crystals to be gone, so that the boss is alone in his
    // team again.
    fight.run(24);
    EXPECT_EQ(first.lostHp(), 300);
    EXPECT_EQ(teamOf(boss).size(), 1u);
}

TEST_F(LastBoss, FailedTrialsTurnEachElementOnHim) {
    fight.run(5.1);
    // One hit can take at most 500 from him: 501 comes out as 500.
    EXPECT_EQ(fight.hit(first, boss, 501), 500);
    trial(2);
    fight.run(8.1);
    // 500 from the hit above and 1500 from the fire, the prime value of the tier 5 modifier, in a
    // single trial.
    EXPECT_EQ(boss.lostHp(), 2000) << "his own fire is not capped";
    trial(2);
    fight.run(5.6);
    // The failed earth trial doubles what he takes, by the 2 in the tier 7 modifier: 100 becomes
    // 200. Nine seconds later this has worn off.
    EXPECT_EQ(fight.hit(first, boss, 100), 200);
    fight.run(9);
    EXPECT_EQ(fight.hit(first, boss, 100), 100);
}

TEST(WinterEnemies, TheBirdSpreadsSixtyShards) {
    TestBattle fight;
    auto& front = fight.attacker();
    auto& back = fight.attacker();
    auto& bird = fight.defender().skill(2, "WinterBirdAttack", R"({"prime": {"c": 1, "type": "magic"}})");
    fight.castAndApply(bird, 2);
    fight.run(3);
    // Sixty shards of 1 damage, shared evenly: 30 for each of the two.
    EXPECT_EQ(front.lostHp(), 30);
    EXPECT_EQ(back.lostHp(), 30);
}

TEST(WinterEnemies, TheBlizzardBlindsEveryEnemyHalfASecondInAndEndsTheCastAt2Point5) {
    TestBattle fight;
    auto& front = fight.attacker();
    auto& back = fight.attacker();
    auto& bird = fight.defender().skill(2, "WinterBirdBlizzard", R"({"animationDelay": 0.5, "duration": 3})");
    const SkillCast& cast = fight.castAndApply(bird, 2);
    // Times count from the return of castAndApply: the blindness comes at 0.5 s and the cast ends
    // at 0.49 + 0.01 + 1.49 + 0.01 = 2 s. The steps of 0.01 allow neither to come early or late.
    fight.run(0.49);
    EXPECT_FALSE(front.has("Blindness"));
    fight.run(0.01);
    EXPECT_TRUE(front.has("Blindness") && back.has("Blindness"));
    fight.run(1.49);
    EXPECT_TRUE(cast.active);
    fight.run(0.01);
    EXPECT_FALSE(cast.active);
}

TEST(WinterEnemies, TheBlockRefusesControlByItsExactSpelling) {
    TestBattle fight;
    auto& enemy = fight.attacker();
    auto& valkyrie = fight.defender().skill(
        2, "WinterValkyrieBlock", R"({"duration": 3, "prime": {"c": 350.9}, "secondary": {"c": 120.2}})");
    fight.castAndApply(valkyrie, 2);
    // The added armor is cut to a whole number, 350.9 to 350.
    EXPECT_EQ(valkyrie->updatedStats().armor, 350);
    // Effect names are compared with their case, so these two calls must differ. Folding the case
    // anywhere on the way would change the outcome of the second.
    EXPECT_FALSE(fight.applyEffect(enemy, valkyrie, "stun", 1));
    EXPECT_TRUE(fight.applyEffect(enemy, valkyrie, "Stun", 1));
}

TEST(WinterEnemies, TheHeadStunsTheNearerHalf) {
    TestBattle fight;
    auto& near = fight.attacker().at(500);
    auto& far = fight.attacker();
    auto& head = fight.defender().skill(
        2, "WinterHeadChanneling", R"({"area": 600, "duration": 3, "prime": {"c": 10, "type": "magic"}})");
    fight.castAndApply(head, 2);
    fight.run(3.1);
    // The far enemy took five times the prime value of 10 and was spared the stun, which went only
    // to the nearer one.
    EXPECT_EQ(far.lostHp(), 50);
    EXPECT_TRUE(near.has("Stun"));
    EXPECT_FALSE(far.has("Stun"));
}

TEST(WinterShaman, TheBlizzardFreezesAndPushesByItsScaledReachAndSilencesByTheFixedOne) {
    TestBattle fight;
    // 700 less 650 x 0.7: the freeze reaches 355 and the push 455, each with the body's 25.
    auto& inFreeze = fight.attacker().at(330);
    // 390 from the shaman: beyond the freeze, 355 + 25 = 380, but within the push, 455 + 25 = 480.
    auto& inPush = fight.attacker().at(310);
    // 550 from the shaman: past both scaled reaches, yet within the fixed 650 that counts later.
    auto& outside = fight.attacker().at(150);
    auto& shaman = fight.defender().skill(2, "WinterShamanBossBlizzard").at(700);
    fight.castAndApply(shaman, 2);
    EXPECT_TRUE(inFreeze.has("Freeze") && inFreeze.has("Slideback"));
    EXPECT_TRUE(!inPush.has("Freeze") && inPush.has("Slideback"));
    EXPECT_TRUE(!outside.has("Freeze") && !outside.has("Slideback"));
    fight.run(7.0 / 60);
    EXPECT_TRUE(outside.has("Freeze") && outside.has("Silence")) << "650 from the shaman, unscaled";
}

TEST(WinterShaman, ChargesOutAndBackAndFreezesTwo) {
    TestBattle fight;
    auto& first = fight.attacker().at(400);
    auto& second = fight.attacker();
    auto& third = fight.attacker();
    auto& shaman = fight.defender()
                       .skill(2, "WinterShamanBossAttack", R"({"prime": {"c": 100, "type": "magic"}})")
                       .skill(3, "WinterShamanBossFreeze", R"({"duration": 3, "projectile": {"speed": 900}})")
                       .at(700);
    fight.rolls = {1};
    fight.castAndApply(shaman, 2);
    // The steps add up to 0.29, 0.30, 1.11 and 1.13 s. The way out hits at 0.3 s, and the way back
    // hits once more between the last two.
    for (const auto& [step, lost] : {std::pair(0.29, 0), {0.01, 100}, {0.81, 100}, {0.02, 200}}) {
        fight.run(step);
        EXPECT_EQ(first.lostHp(), lost) << fight.now();
    }
    // Lets the charge finish before the next skill is cast.
    fight.run(1.1);
    fight.castAndApply(shaman, 3);
    fight.run(1);
    // The projectile skill holds two of the three enemies; its hold shows up as the effect "Stun".
    EXPECT_TRUE(first.has("Stun") && second.has("Stun"));
    EXPECT_FALSE(third.has("Stun"));
}

} // namespace
} // namespace velmora::battle
