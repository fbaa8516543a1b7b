/*
 * Checks targeting, timing, damage and version differences of a further set of skill scripts, one
 * short simulated battle at a time. A test arranges heroes along a line, casts, and reads their
 * losses just before and just after the moment something is due, so the steps given to run() must
 * be summed to know the time. Where no position is set, the first attacker stands at 300 and the
 * first two defenders at 700 and 780, and many areas are chosen to fall between those distances.
 * Loops over versions build a new battle for each one.
 */
#include "battle/skills/scripting.h"
#include "support/battle/test_battle.h"

#include <gmock/gmock.h>

namespace velmora::battle {
namespace {

using test::lostHp;
using test::TestBattle;
using testing::ElementsAre;

// Of a physical 100 on the weakest ally, 40 is taken off. The guardian bears that share less a
// quarter, 40 × 0.75 = 30. Magic hits and hits on other allies are left as they are, so 30 is the
// guardian's whole loss.
TEST(VevizorScripts, TakesAShareOfPhysicalHitsOnTheWeakestAlly) {
    TestBattle fight;
    auto& guardian =
        fight.attacker().skill(3, "ChainedChalices", R"({"prime": {"c": 40}, "secondary": {"c": 25}})");
    auto& weak = fight.attacker().startHp(5000);
    auto& strong = fight.attacker();
    auto& enemy = fight.defender();

    EXPECT_EQ(fight.hit(enemy, weak, 100), 60);
    EXPECT_EQ(fight.hit(enemy, weak, 100, DamageType::MAGIC), 100);
    EXPECT_EQ(fight.hit(enemy, strong, 100), 100);
    EXPECT_EQ(guardian.lostHp(), 30);
    // The protection ends with the guardian's death; the same hit then counts in full.
    fight.kill(guardian);
    EXPECT_EQ(fight.hit(enemy, weak, 100), 100);
}

// The upgrade leaves the ally at 1 health and out of the fight for 3 s, then heals 1050: a tenth
// of its 10000 and a further 50. It works once, so the next deadly hit kills.
TEST(VevizorScripts, SavesOneLifeAndHealsItAfterwards) {
    TestBattle fight;
    fight.attacker()
        .skill(3, "ChainedChalices", R"({"prime": {"c": 0}})")
        .skill(4, "ValueSkillModifier", R"({"duration": 3, "prime": {"c": 10}, "secondary": {"c": 50},
            "params": [{"name": "tier", "value": 3}]})");
    auto& ally = fight.attacker().startHp(100);
    auto& enemy = fight.defender();

    fight.hit(enemy, ally, 100);
    // Lands while the ally is unavailable and must not take the last point of health.
    fight.hit(enemy, ally, 100);
    EXPECT_EQ(ally.hp(), 1);
    EXPECT_FALSE(ally->isAvailable());
    fight.run(3.01);
    EXPECT_EQ(ally.hp(), 1051);
    fight.hit(enemy, ally, 1051);
    EXPECT_TRUE(ally->isDead());
}

// The shields draw on one pool of 300 for the whole team. The ally uses 200 and the guardian the
// last 100, and the ally's shield goes too, although the last hit was on someone else. Magic does
// not touch the pool.
TEST(VevizorScripts, AllShieldsEndWithTheirSharedPool) {
    TestBattle fight;
    auto& guardian = fight.attacker().skill(1, "UltVevizor", R"({"prime": {"c": 300, "type": "physical"}})");
    auto& ally = fight.attacker();
    auto& enemy = fight.defender();

    fight.castAndApply(guardian, 1);
    EXPECT_EQ(fight.hit(enemy, ally, 50, DamageType::MAGIC), 50);
    EXPECT_EQ(fight.hit(enemy, ally, 200), 0);
    EXPECT_EQ(fight.hit(enemy, guardian, 100), 0);
    EXPECT_FALSE(ally.has("AbbadonShield"));
}

// The ally with the highest physical attack is chosen, but never the caster, whose 900 would win
// otherwise. It gains 70 on top of its 30. The duration of 20 s is longer than the energy lasts:
// 1000 over 200 ticks is 5 a tick, one tick each 0.04 s.
TEST(AlchemistScripts, TheStreamFeedsTheStrongestAllyUntilTheEnergyIsGone) {
    for (int version : {130, 131}) {
        TestBattle fight(version);
        auto& alchemist =
            fight.attacker(R"({"physicalAttack": 900})")
                .skill(1, "AlchemistUlt", R"({"duration": 20, "prime": {"c": 70}, "secondary": {"c": 5}})");
        fight.attacker(R"({"physicalAttack": 10})");
        auto& strong = fight.attacker(R"({"physicalAttack": 30})").startHp(5000);
        fight.defender();

        fight.run(0.1);
        SkillCast& cast = fight.castAndApply(alchemist, 1);
        EXPECT_EQ(alchemist.energy(), 1000);
        EXPECT_EQ(strong->updatedStats().physicalAttack, 100);
        fight.run(1.1);
        EXPECT_EQ(strong.hp(), 5000 + 3 + 2 + 3);
        // Brings the stream to 7.98 s, and the next step to 8.02 s, on either side of its end.
        fight.run(6.88);
        EXPECT_TRUE(cast.active) << "200 ticks take 8 s";
        fight.run(0.04);
        EXPECT_FALSE(cast.active);
        EXPECT_EQ(strong->skills->castSpeed.value(), 1);
    }
}

// Healing is blocked from 1.1 to 3.1 s. The heals at 1 and 4 s work, those at 2 and 3 s do
// nothing. The speed of 1 in the data plays no part in the flight time.
TEST(AlchemistScripts, TheFlaskStopsHealingWhereItLands) {
    TestBattle fight;
    auto& alchemist =
        fight.attacker().skill(3, "AlchemistHealPrevent",
                               R"({"area": 50, "duration": 2, "projectile": {"x": 0, "y": 0, "speed": 1}})");
    auto& enemy = fight.defender().startHp(5000);

    fight.castAndApply(alchemist, 3);
    for (int expected : {5010, 5010, 5010, 5020}) {
        fight.run(1); // It lands after 400 / 500 + 0.3 s.
        enemy->heal(10, fight.looseCast(enemy));
        EXPECT_EQ(enemy.hp(), expected);
    }
}

// The highest armour decides, and of two equals the first in the team is taken, falling from 300
// to 250.
TEST(AlchemistScripts, TheBoltLowersTheArmorOfTheSturdiestEnemy) {
    TestBattle fight;
    auto& alchemist = fight.attacker().skill(
        2, "AlchemistArmorDebuff", R"({"duration": 4, "projectile": {"speed": 1000}, "prime": {"c": 50}})");
    auto& soft = fight.defender(R"({"armor": 100})");
    auto& first = fight.defender(R"({"armor": 300})");
    auto& second = fight.defender(R"({"armor": 300})");
    fight.castAndApply(alchemist, 2);
    fight.run(1);
    EXPECT_EQ(first->updatedStats().armor, 250);
    // One sum covers both others: 100 + 300 means that neither has lost anything.
    EXPECT_EQ(soft->updatedStats().armor + second->updatedStats().armor, 400);
    // Five seconds after the cast, the flight and the 4 s of the effect are over.
    fight.run(4);
    EXPECT_EQ(first->updatedStats().armor, 300);
}

// The less clever enemy stands first in the way, at 700, and must come out unhurt.
TEST(AntimageScripts, TheRockPassesOthersToHitTheCleverest) {
    TestBattle fight;
    auto& antimage = fight.attacker().skill(
        1, "AntimageUlt",
        R"({"projectile": {"x": 0, "y": 0, "speed": 1000}, "prime": {"c": 250, "type": "dot"}})");
    auto &dull = fight.defender(R"({"intelligence": 10})"),
         &clever = fight.defender(R"({"intelligence": 80})");

    fight.castAndApply(antimage, 1);
    fight.run(1.5);
    EXPECT_THAT(lostHp(dull, clever), ElementsAre(0, 200));
}

// Taking 30 from a level of 20 would go below zero, so the level stops at 1. Only the ultimate in
// slot 1 suffers; the same skill in slot 2 keeps its 20.
TEST(AntimageScripts, LowersAnUltimateWhileHeLives) {
    TestBattle fight;
    auto& antimage = fight.attacker().skill(4, "AntimagePassive", R"({"prime": {"c": 30}})");
    fight.attacker();
    auto& enemy = fight.defender().skill(1, "PassiveSkill", "{}", 20).skill(2, "PassiveSkill", "{}", 20);
    // Asks for the level anew each time, so the same helper sees it return after the death.
    const auto level = [&](int tier) {
        return enemy->getSkillLevel(*enemy->skills->getSkillByTier(tier)->desc);
    };

    EXPECT_EQ(level(1), 1);
    EXPECT_EQ(level(2), 20);
    fight.kill(antimage);
    EXPECT_EQ(level(1), 20);
}

// Only the enemy with the most magic power loses the 150, at once, and gets it back when the 3 s
// are up.
TEST(AntimageScripts, TheDebuffDrainsTheStrongestMagicForItsDuration) {
    TestBattle fight;
    auto& antimage = fight.attacker().skill(2, "AntimageDebuff", R"({"duration": 3, "prime": {"c": 150}})");
    auto& weak = fight.defender(R"({"magicPower": 100})");
    auto& strong = fight.defender(R"({"magicPower": 400})");
    fight.castAndApply(antimage, 2);
    EXPECT_EQ(strong->updatedStats().magicPower, 250);
    EXPECT_EQ(weak->updatedStats().magicPower, 100);
    fight.run(3);
    EXPECT_EQ(strong->updatedStats().magicPower, 400);
}

TEST(ArachneScripts, TheJumpHitsTheWeakestUnlessSheLandsFirst) {
    for (auto [delay, damage] : {std::pair("1.9", 100), {"1.97", 0}}) {
        TestBattle fight;
        auto& spider = fight.attacker().skill(2, "ArachneJump",
                                              R"({"prime": {"c": 100, "type": "magic"}, "animationDelay": )" +
                                                  std::string(delay) + "}");
        fight.defender();
        auto& weak = fight.defender(R"({"hp": 5000})");

        // The delay is the point here, so the cast is left to play out instead of being applied at
        // once.
        fight.cast(spider, 2);
        fight.run(2.41);
        EXPECT_FALSE(spider->isAvailable());
        fight.run(0.5);
        EXPECT_TRUE(spider->isAvailable());
        EXPECT_EQ(weak.lostHp(), damage);
    }
}

// The burst is centred on the first enemy, and the second, 80 behind it, is within the 120. The
// data spells the effect "stun", yet it is found as "Stun".
TEST(ArachneScripts, TheWebBurstsOverEverybodyNearTheFirstEnemyItMeets) {
    TestBattle fight;
    auto& arachne = fight.attacker().skill(1, "UltArachne", R"({"area": 120, "effect": "stun", "duration": 2,
        "projectile": {"speed": 1000}, "prime": {"c": 100, "type": "magic"}})");
    auto &first = fight.defender(), &second = fight.defender(), &third = fight.defender();
    fight.castAndApply(arachne, 1);
    fight.run(1);
    EXPECT_THAT(lostHp(first, second, third), ElementsAre(100, 100, 0));
    EXPECT_TRUE(second.has("Stun") && !third.has("Stun"));
}

// The bonus follows the share of health lost: at 2500 of 10000 it is three quarters of 200, so a
// bolt does 100 + 150 = 250.
TEST(ArbalesterScripts, BoltsGrowWithTheHpLost) {
    TestBattle fight;
    auto& shooter =
        fight.attacker()
            .startHp(2500)
            .skill(
                0, "ArbalesterAutoAttack",
                R"({"projectile": {"x": 0, "y": 0, "speed": 1000}, "prime": {"c": 100, "type": "physical"}})")
            .skill(4, "ValueSkillModifier", R"({"prime": {"c": 200}})");
    auto& enemy = fight.defender();

    fight.castAndApply(shooter, 0);
    fight.run(1);
    EXPECT_EQ(enemy.lostHp(), 250);
}

// Three hits of 100 are dealt in both versions. Up to 148 they all fall on the first enemy, while
// 149 draws each of the two jumps, and a 1 sends both to the second.
TEST(ArbalesterScripts, TheRicochetDrawsItsJumpsFromVersion149On) {
    for (auto [version, expected] : {std::pair(148, std::vector{300, 0}), {149, {100, 200}}}) {
        TestBattle fight(version);
        auto& shooter = fight.attacker().skill(2, "ArbalesterRicochet", R"({"hits": 3, "area": 100,
            "projectile": {"x": 0, "y": 0, "speed": 500}, "prime": {"c": 100, "type": "magic"}})");
        auto &first = fight.defender(), &second = fight.defender();

        fight.castAndApply(shooter, 2);
        // Set between the cast and the flight, because the jumps ask for their numbers while the
        // shot is under way.
        fight.rolls = {1, 1};
        fight.run(5);
        EXPECT_EQ(lostHp(first, second), expected);
    }
}

// Four of the five shots hit the two who stood still, three on the first and one on the second.
TEST(ArbalesterScripts, TheRainFollowsItsLandingsAndMissesWhoeverMoved) {
    TestBattle fight;
    auto& shooter = fight.attacker().skill(1, "UltArbalester", R"({"hits": 5, "area": 1000,
        "projectile": {"x": 0, "y": 0, "speed": 500}, "prime": {"c": 100, "type": "magic"}})");
    auto &first = fight.defender(), &second = fight.defender(), &third = fight.defender();

    fight.castAndApply(shooter, 1);
    fight.run(1);
    // A step of 10 is enough to be missed, so the area of 1000 is no splash around each landing.
    third->body.setX(third.x() + 10);
    fight.run(2);
    EXPECT_THAT(lostHp(first, second, third), ElementsAre(300, 100, 0));
}

// The flight goes by the velocity parameter of 400 and not by the projectile's speed of 1. The
// shadow arrow starts 0.22 s after the main one and does the modifier's 50.
TEST(ArcherScripts, TheShadowArrowFollowsAtTheSecondNearest) {
    TestBattle fight;
    auto& archer =
        fight.attacker()
            .skill(0, "ArcherProjectile", R"({"area": 30, "projectile": {"x": 0, "y": 0, "speed": 1},
            "prime": {"c": 100, "type": "magic"}, "params": [{"name": "velocity", "value": 400}]})")
            .skill(4, "ValueSkillModifier", R"({"prime": {"c": 50}})");
    auto &first = fight.defender(), &second = fight.defender();

    fight.castAndApply(archer, 0);
    fight.run(1.7);
    EXPECT_THAT(lostHp(first, second), ElementsAre(100, 0));
    fight.run(0.03); // 0.22 + 480 / 400 + 0.3 s
    EXPECT_EQ(second.lostHp(), 50);

    fight.castAndApply(archer, 0);
    // The move equals the area of 30, and a distance of exactly that much no longer counts as a
    // hit.
    first->body.setX(first.x() - 30);
    fight.run(2);
    EXPECT_EQ(first.lostHp(), 100) << "it stood exactly at the edge";
}

// Due at 400 / 1000 + 0.3 = 0.7 s, looked at 0.01 s before and after. The second enemy is 80 from
// the impact and the far one 200, against a reach of 100.
TEST(ArcherScripts, TheHeavyArrowHitsAroundWhereTheNearestStood) {
    TestBattle fight;
    auto& archer =
        fight.attacker().skill(1, "UltArcher", R"({"area": 100, "prime": {"c": 100, "type": "magic"},
        "params": [{"name": "velocity", "value": 1000}]})");
    auto &nearest = fight.defender(), &beside = fight.defender(), &far = fight.defender().at(900);
    fight.castAndApply(archer, 1);
    fight.run(0.69);
    EXPECT_EQ(nearest.lostHp(), 0) << "400 at 1000 a second, and 0.3";
    fight.run(0.02);
    EXPECT_THAT(lostHp(nearest, beside, far), ElementsAre(100, 100, 0));
}

// She is out of the fight during the leap and back between 1.05 and 1.2 s. The nearest enemy is
// spared, since the two shots go to those at the back.
TEST(ArcherScripts, TheLeapShootsTheTwoFurthestAndCarriesHerBack) {
    TestBattle fight;
    auto& archer = fight.attacker().skill(
        1, "UltArcherJump", R"({"effect": "Stun", "duration": 5, "prime": {"c": 100, "type": "magic"}})");
    auto &first = fight.defender(), &second = fight.defender(), &third = fight.defender();

    fight.castAndApply(archer, 1);
    fight.run(1.05);
    EXPECT_FALSE(archer->isAvailable());
    fight.run(0.15);
    EXPECT_TRUE(archer->isAvailable());
    EXPECT_THAT(lostHp(first, second, third), ElementsAre(0, 100, 100));
    // Two slides of 53.57, and the last tick's 89.29 a second for 0.133 s and 0.16 s beyond them.
    EXPECT_NEAR(archer.x(), 300 - 2 * 53.57 - 89.29 * (0.1333 + 0.16), 0.5);
}

// The throw takes 1000 from the enemy at the back and the bleeding then a tenth of the 9000 left,
// so the hit has to come before the bleed. The thrower pays 2 percent of his own 10000.
TEST(BoomerangScripts, BacklineThrowsBleedBothSides) {
    TestBattle fight;
    auto& thrower =
        fight.attacker()
            .skill(0, "BoomerangAutoAttack",
                   R"({"projectile": {"x": 0, "y": 0, "speed": 1000}, "prime": {"base": "PA", "K": 1}})")
            .skill(2, "BoomerangBacklineMode", R"({"prime": {"c": 1000}, "secondary": {"c": 5}})")
            .skill(4, "ValueSkillModifier", R"({"prime": {"c": 10}, "secondary": {"c": 2}})");
    auto &front = fight.defender(), &back = fight.defender();

    // Must come before the attack, which otherwise would not be aimed past the front enemy.
    fight.castAndApply(thrower, 2);
    fight.castAndApply(thrower, 0);
    fight.run(1);
    EXPECT_THAT(lostHp(thrower, front, back), ElementsAre(200, 0, 1000 + 900));
}

// The hit of 900 is more than his 500 health, but the frenzy holds him at 1. When its 3 s are over
// he is healed by 700, unless a silence stops that. The data's 50 shows as a cast speed of 1.5.
TEST(BoomerangScripts, TheFrenzyKeepsHimAliveAndHealsUnlessHeIsSilenced) {
    for (bool silenced : {false, true}) {
        TestBattle fight;
        auto& thrower = fight.attacker()
                            .startHp(500)
                            .skill(1, "BoomerangUlt", R"({"duration": 3, "prime": {"c": 50}})")
                            .skill(3, "ValueSkillModifier",
                                   R"({"prime": {"c": 700}, "params": [{"name": "tier", "value": 1}]})");
        auto& enemy = fight.defender();

        fight.castAndApply(thrower, 1);
        EXPECT_EQ(thrower->skills->castSpeed.value(), 1.5);
        fight.hit(enemy, thrower, 900);
        if (silenced)
            fight.applyEffect(enemy, thrower, "Silence");
        fight.run(3.01);
        EXPECT_EQ(thrower.hp(), silenced ? 1 : 701);
    }
}

// The enemy with 100 health dies of a single shot, and its death sets off an explosion of 30 that
// reaches the second enemy but not the first.
TEST(CanonneerScripts, RapidFireStartsAtTheSecondEnemyAndItsKillExplodes) {
    TestBattle fight;
    auto& gunner =
        fight.attacker()
            .skill(0, "AutoAttackCanonneer", R"({"animationDelay": 0.1})")
            .skill(
                2, "CanonneerSpeedfire",
                R"({"hits": 3, "projectile": {"x": 0, "y": 0, "speed": 5000}, "prime": {"c": 100, "type": "magic"}})")
            .skill(4, "ValueSkillModifierWithArea",
                   R"({"area": 80, "duration": 5, "prime": {"c": 30, "type": "magic"}})");
    auto &first = fight.defender(), &second = fight.defender(), &third = fight.defender().startHp(100);

    fight.castAndApply(gunner, 2);
    fight.run(1.95);
    EXPECT_TRUE(third->isDead());
    EXPECT_THAT(lostHp(first, second), ElementsAre(0, 100));
    // The explosion follows shortly after the kill, so the 30 is missing at 1.95 s and there at
    // 2.05 s.
    fight.run(0.1);
    EXPECT_THAT(lostHp(first, second), ElementsAre(0, 130));
}

// Casting and walking come back between 0.94 and 0.95 s in both versions. In 126 the cast does not
// last beyond that, while in 125 it is still active after the hero is free.
TEST(CanonneerScripts, TheUltimateFreesTheGunAfterAWhileAndEndsItsCastSinceVersion126) {
    for (int version : {125, 126}) {
        TestBattle fight(version);
        auto& gunner = fight.attacker().skill(
            1, "UltCanonneer", R"({"projectile": {"speed": 5000}, "prime": {"c": 100, "type": "magic"}})");
        auto& enemy = fight.defender();
        const SkillCast& cast = fight.castAndApply(gunner, 1);
        fight.run(0.94);
        EXPECT_FALSE(gunner->skills->canCast.isEnabled() || gunner->canWalk.isEnabled()) << version;
        EXPECT_EQ(enemy.lostHp(), 100);
        fight.run(0.01);
        EXPECT_TRUE(gunner->skills->canCast.isEnabled() && gunner->canWalk.isEnabled()) << version;
        EXPECT_EQ(cast.active, version < 126);
    }
}

// One draw among the three enemies picks the target, and a 2 means the second. The area of 30 is
// less than the 80 between neighbours, so only the target is hurt.
TEST(CanonneerScripts, TheShellGoesToARandomEnemyAndBurstsAroundIt) {
    TestBattle fight;
    auto& gunner = fight.attacker().skill(2, "ProjectileRandomAoe", R"({"area": 30, "effect": "stun",
        "duration": 2, "projectile": {"speed": 1000}, "prime": {"c": 100, "type": "magic"}})");
    auto &first = fight.defender(), &second = fight.defender(), &third = fight.defender();
    fight.rolls = {2};
    fight.castAndApply(gunner, 2);
    fight.run(1);
    EXPECT_EQ(fight.draws, std::vector{std::pair(1, 3)});
    EXPECT_THAT(lostHp(first, second, third), ElementsAre(0, 100, 0));
    EXPECT_TRUE(second.has("Stun"));
}

// The burst does 100 at once and leaves a poison of 40 in all. The second enemy is 80 away, beyond
// the area of 60.
TEST(DaredevilScripts, TheGrenadePoisonsWhereItBursts) {
    TestBattle fight;
    auto& gunslinger = fight.attacker().skill(2, "DaredevilGrenade", R"({"area": 60, "duration": 2,
        "projectile": {"speed": 1000}, "prime": {"c": 100, "type": "magic"}, "secondary": {"c": 40}})");
    auto &first = fight.defender(), &second = fight.defender();
    fight.castAndApply(gunslinger, 2);
    fight.run(0.5);
    EXPECT_TRUE(first.has("Dot"));
    fight.run(3);
    EXPECT_THAT(lostHp(first, second), ElementsAre(140, 0)) << "40 more in four ticks over two seconds";
}

// The centre is the mean of 700, 780 and 900. An area of 50 around 793 reaches from 743 to 843 and
// so takes in only the second enemy.
TEST(DaredevilScripts, TheExplosiveFallsOnTheCentreOfTheLivingEnemies) {
    TestBattle fight;
    auto& gunslinger = fight.attacker().skill(
        1, "UltDaredevil",
        R"({"area": 50, "projectile": {"speed": 1000}, "prime": {"c": 100, "type": "magic"}})");
    auto &first = fight.defender(), &second = fight.defender(), &third = fight.defender().at(900);
    fight.castAndApply(gunslinger, 1);
    fight.run(1);
    EXPECT_THAT(lostHp(first, second, third), ElementsAre(0, 100, 0)) << "at 793, past the first";
}

// Each death adds its quarter to the base, so two give 1.5 and not 1.25 × 1.25. Each bonus also
// has its own 5 s: the first ends at 5 s and the second at 6 s.
TEST(DaredevilScripts, EachFallenAllyAddsHasteForAWhile) {
    TestBattle fight;
    auto& gunslinger = fight.attacker().skill(4, "DaredevilPassive", R"({"duration": 5,
        "params": [{"name": "increaseRate", "value": 1.25}, {"name": "stackable", "value": 1}]})");
    auto &first = fight.attacker(), &second = fight.attacker();
    fight.defender();

    fight.kill(first);
    fight.run(1);
    fight.kill(second);
    for (double expected : {1.5, 1.25, 1.0}) {
        // Looks at 4.5, 5.5 and 6.5 s: with both bonuses, with the second alone and with none.
        fight.run(expected == 1.5 ? 3.5 : 1);
        EXPECT_EQ(gunslinger->skills->castSpeed.value(), expected);
    }
}

// The hit counts double, 200 instead of 100, for all three. The passive adds 7 armour for each
// victim and not once for the bomb, hence 21.
TEST(DaredevilScripts, EachVictimOfTheCriticalBombFeedsThePassive) {
    TestBattle fight;
    auto& gunslinger =
        fight.attacker()
            .skill(
                2, "MDaredevilBomb",
                R"({"area": 80, "projectile": {"x": 0, "y": 0, "speed": 1000}, "prime": {"c": 100, "type": "physical"}})")
            .skill(4, "MDaredevilPassive",
                   R"({"prime": {"c": 7}, "params": [{"name": "statName", "value": "armor"}]})");
    auto &first = fight.defender(), &second = fight.defender(), &third = fight.defender();

    fight.castAndApply(gunslinger, 2);
    fight.run(0.5);
    EXPECT_THAT(lostHp(first, second, third), testing::Each(200));
    EXPECT_EQ(gunslinger->updatedStats().armor, 21);
}

// Each shot adds a quarter of the first one's damage, not of the one before, so the five make 750.
// She is held in place until just after 2.7 s.
TEST(DaredevilScripts, TheVolleyGrowsWithEachShot) {
    TestBattle fight;
    auto& gunslinger =
        fight.attacker().skill(1, "MUltDaredevil", R"({"hits": 5, "prime": {"c": 100, "type": "magic"},
        "params": [{"name": "shotDelay", "value": 0.2}, {"name": "increaseRate", "value": 0.25}]})");
    auto& enemy = fight.defender();

    fight.castAndApply(gunslinger, 1);
    fight.run(2.7);
    EXPECT_EQ(enemy.lostHp(), 100 + 125 + 150 + 175 + 200);
    EXPECT_FALSE(gunslinger->canWalk.isEnabled());
    fight.run(0.02);
    EXPECT_TRUE(gunslinger->canWalk.isEnabled());
}

// An attack by an ally at 200, to the left of her 300, brings her own shot of 100 on top of the
// ally's 1. An ally at 400 gets no help.
TEST(DaredevilScripts, FireSupportAnswersOnlyAlliesToHerLeft) {
    for (auto [allyX, damage] : {std::pair(200, 101), {400, 1}}) {
        TestBattle fight;
        auto& gunslinger =
            fight.attacker()
                .at(300)
                .skill(
                    0, "MDaredevilAutoAttack",
                    R"({"cooldown": 50, "cooldownInitial": 50, "animationDelay": 1, "prime": {"c": 100, "type": "magic"}})")
                .skill(3, "MDaredevilFireSupport");
        auto& ally = fight.attacker().at(allyX).skill(0, "DaredevilAutoAttack",
                                                      R"({"prime": {"c": 1, "type": "magic"}})");
        // Makes the ally a different hero from the gunslinger.
        ally.desc.heroId = gunslinger.desc.heroId + 1;
        // Keeps the battle busy, so that her own cooldown is not cut short.
        auto& enemy = fight.defender().skill(0, "BoomerangHeal", R"({"cooldown": 0.3})");

        fight.run(2);
        // Measured just before the ally's attack. Her own attack has a cooldown of 50 s and stays
        // out of the short window, and the support shot lands within 0.15 s in spite of her
        // animation delay of 1 s.
        const int before = enemy.hp();
        fight.castAndApply(ally, 0);
        fight.run(0.15);
        EXPECT_EQ(before - enemy.hp(), damage);
    }
}

// Each script is tried in the version before its change, where the cast is still active after
// being applied, and in the version of the change, where it is already over.
TEST(FirstHeroScripts, UltimatesEndTheirCastAtOnceFromTheirVersion) {
    // The first element names the pair type, which lets the others be written as bare braces.
    for (auto [behavior, since] : {std::pair("UltVevizor", 126),
                                   {"AntimageUlt", 128},
                                   {"BoomerangUlt", 126},
                                   {"UltDaredevil", 126},
                                   {"MDaredevilBomb", 126}}) {
        for (int version : {since - 1, since}) {
            TestBattle fight(version);
            auto& hero = fight.attacker().skill(
                1, behavior,
                R"({"duration": 3, "projectile": {"speed": 1000}, "prime": {"c": 10, "type": "magic"}})");
            fight.defender();
            EXPECT_EQ(fight.castAndApply(hero, 1).active, version < since) << behavior << ' ' << version;
        }
    }
}

// Version 151 counts the whole way of 400, or 13 full stretches of 30. Version 153 counts only the
// 250 up to the ice's edge at 950, or 8. Standing still on the ice costs nothing.
TEST(DeerScripts, TheIceCountsOnlyMovementOverItFromVersion153On) {
    // The ice lies from 400 to 950, and the enemy goes from 700 to 1100.
    for (auto [version, hits] : {std::pair(151, 13), {153, 8}}) {
        TestBattle fight(version);
        auto& deer = fight.attacker().skill(3, "DeerOfIceIceGround",
                                            R"({"duration": 2, "prime": {"c": 10, "type": "magic"}})");
        auto &mover = fight.defender(), &still = fight.defender();

        fight.castAndApply(deer, 3);
        mover->body.setX(1100);
        fight.run(2.01);
        EXPECT_THAT(lostHp(mover, still), ElementsAre(10 * hits, 0));
        // The mark belongs to those on the ice: the one who left has none, the one who stayed is
        // wet though unhurt.
        EXPECT_FALSE(mover.has("WaterMark"));
        EXPECT_TRUE(still.has("WaterMark"));
    }
}

// A stretch counts only when the way goes beyond it, so 30 gives no hit and 31 gives one. By the
// same rule the 150 credited in version 152 gives 4 and not 5, while the 550 across the whole ice
// gives 18.
TEST(DeerScripts, TheIceHurtsForEachStretchBeyondThirtyAndVersion152CreditsTheWayToIt) {
    // The ice lies from 400 to 950. An enemy that stands at 1100 is 150 from it.
    struct Case {
        int version;
        double from, to;
        int hits;
    };
    for (auto [version, from, to, hits] :
         {Case{159, 500, 530, 0}, Case{159, 500, 531, 1}, Case{159, 400, 950, 18}, Case{151, 1100, 1100, 0},
          Case{152, 1100, 1100, 4}, Case{153, 1100, 1100, 0}}) {
        TestBattle fight(version);
        auto& deer = fight.attacker().skill(3, "DeerOfIceIceGround",
                                            R"({"duration": 2, "prime": {"c": 10, "type": "magic"}})");
        auto& enemy = fight.defender().at(from);

        fight.castAndApply(deer, 3);
        // Where both positions are the same the enemy does not move at all, so any hit must come
        // from the way credited to it.
        enemy->body.setX(to);
        fight.run(0.51);
        EXPECT_EQ(enemy.lostHp(), 10 * hits) << "version " << version << ", " << from << " to " << to;
    }
}

// The dry enemy is the nearest of all and is still passed over, because wet ones go first. Version
// 148 takes the first of them in the team, 149 shuffles them with one draw, and 150 takes the
// nearest without drawing.
TEST(DeerScripts, AStrikeAmongTheWetDrawsOnlyInVersion149AndTakesTheNearestFrom150) {
    // The first wet enemy in the team stands behind the second; a draw of 1 swaps the two.
    for (auto [version, draws, nearer] : {std::tuple(148, 0u, false), {149, 1u, true}, {150, 0u, true}}) {
        TestBattle fight(version);
        auto& deer =
            fight.attacker().skill(3, "DeerOfThunderStrike", R"({"prime": {"c": 100, "type": "magic"}})");
        auto &dry = fight.defender().at(700), &first = fight.defender().at(860),
             &second = fight.defender().at(780);
        fight.applyEffect(deer, first, "WaterMark");
        fight.applyEffect(deer, second, "WaterMark");
        fight.rolls = {1};

        fight.castAndApply(deer, 3);
        EXPECT_EQ(fight.draws.size(), draws) << "version " << version;
        EXPECT_THAT(lostHp(dry, first, second), ElementsAre(0, nearer ? 0 : 100, nearer ? 100 : 0))
            << "version " << version;
    }
}

// The mean of 640, 820 and 880 is 780. The first enemy is 140 away and left alone, and the third,
// at exactly 100, still counts. A hitrate of -1 lands and one of 0 does not.
TEST(DeerScripts, TheCurseSoaksAndWeakensAroundTheEnemiesCentreASecondLater) {
    // The enemies' centre is 780; the curse reaches 100 around it, the third enemy just so.
    for (int hitrate : {-1, 0}) {
        TestBattle fight;
        const std::string data =
            R"({"area": 100, "duration": 3, "prime": {"c": 40}, "hitrate": )" + std::to_string(hitrate) + "}";
        auto& deer = fight.attacker().skill(2, "DeerOfIceCurse", data);
        auto &first = fight.defender(R"({"magicResist": 100})").at(640),
             &second = fight.defender(R"({"magicResist": 100})").at(820),
             &third = fight.defender(R"({"magicResist": 100})").at(880);
        // A long mark, laid beforehand, shows that the curse sets the time left to its own 3 s
        // even when that shortens it. Without a landing about 9 of the 10 s remain.
        fight.applyEffect(deer, second, "WaterMark", 10);

        fight.castAndApply(deer, 2);
        fight.run(0.99);
        EXPECT_EQ(second->updatedStats().magicResist, 100);
        fight.run(0.02);
        const bool landed = hitrate < 0;
        EXPECT_EQ(first->updatedStats().magicResist, 100) << "beyond the reach";
        EXPECT_EQ(second->updatedStats().magicResist, landed ? 60 : 100);
        EXPECT_EQ(third->updatedStats().magicResist, landed ? 60 : 100);
        EXPECT_FALSE(first.has("WaterMark"));
        EXPECT_EQ(third.has("WaterMark"), landed);
        // A mark is renewed to the curse's duration, however long it had left.
        EXPECT_NEAR(second->getEffect("WaterMark")->getDurationLeft(), landed ? 3 : 9, 0.02);
    }
}

// The trigger is a tenth of 10000 health and has to be exceeded: a hit of exactly 1000 raises
// nothing, one of 1200 does. The shell takes off 75 percent, so 1200 becomes 300 and the later 100
// becomes 25. In version 126 the raising hit itself still counts in full.
TEST(DeerScripts, TheShellSoftensTheHitThatRaisesItExceptInVersion126) {
    for (auto [version, first] : {std::pair(125, 300), {126, 1200}, {127, 300}}) {
        TestBattle fight(version);
        auto& deer = fight.attacker().skill(4, "DeerOfIceSave", R"({"duration": 2, "prime": {"c": 75},
            "params": [{"name": "damageHpPercentToTrigger", "value": 10}]})");
        auto& enemy = fight.defender();

        EXPECT_EQ(fight.hit(enemy, deer, 1000), 1000);
        EXPECT_EQ(fight.hit(enemy, deer, 1200), first);
        EXPECT_EQ(fight.hit(enemy, deer, 100), 25);
    }
}

// With more hits than enemies the order starts over: first, second, first.
TEST(DeerScripts, TheHailCyclesOverItsTargets) {
    TestBattle fight;
    auto& deer = fight.attacker().skill(1, "DeerOfIceUlt",
                                        R"({"hits": 3, "area": 10, "prime": {"c": 100, "type": "magic"}})");
    auto &first = fight.defender(), &second = fight.defender();

    fight.castAndApply(deer, 1);
    fight.run(1.31);
    EXPECT_THAT(lostHp(first, second), ElementsAre(200, 100));
}

// The passive adds half to damage against the wet, 10 to 15 and 100 to 150, and its 100 percent
// doubles the stun from 2 to 4 s. The strike picks the wet enemy, though the dry one is nearer.
TEST(DeerScripts, LightningSeeksOutAndPunishesTheWet) {
    TestBattle fight;
    auto& deer = fight.attacker()
                     .skill(2, "DeerOfThunderChainBolt", R"({"prime": {"c": 10, "type": "magic"}})")
                     .skill(3, "DeerOfThunderStrike",
                            R"({"effect": "Stun", "duration": 2, "prime": {"c": 100, "type": "magic"}})")
                     .skill(4, "DeerOfThunderPassive", R"({"prime": {"c": 50}, "secondary": {"c": 100}})");
    auto &dry = fight.defender(), &wet = fight.defender();

    fight.applyEffect(deer, wet, "WaterMark");
    fight.castAndApply(deer, 2);
    fight.run(1);
    fight.castAndApply(deer, 3);
    EXPECT_THAT(lostHp(dry, wet), ElementsAre(10, 15 + 150));
    // Read right after the strike, before any of the stun has run down.
    EXPECT_NEAR(wet->getEffect("Stun")->getDurationLeft(), 4, 0.01);
}

// The shares fit a loss of a quarter for each point of hitrate below 10, stopping at nothing: 7
// leaves 0.25, and 0 leaves no pull. Even without a pull the enemy can't walk until the storm
// ends.
TEST(DeerScripts, TheStormPullsHigherLevelsMoreWeakly) {
    // The eye is at 850, so the first pull is 200 / 350 × 30 at full strength.
    for (auto [hitrate, share] : {std::pair(10, 1.0), {7, 0.25}, {0, 0.0}}) {
        TestBattle fight;
        auto& deer =
            fight.attacker().skill(1, "DeerOfThunderUlt", R"({"hitrate": )" + std::to_string(hitrate) + "}");
        auto& enemy = fight.defender();

        fight.castAndApply(deer, 1);
        EXPECT_NEAR(enemy->body.vx(), 17.143 * share, 0.001);
        EXPECT_FALSE(enemy->canWalk.isEnabled());
        fight.run(3.01);
        EXPECT_EQ(enemy->body.vx(), 0);
        EXPECT_TRUE(enemy->canWalk.isEnabled());
    }
}

// Each attack takes 15 armour, and nothing brings it back between them: 100 falls to 70. The
// damage of 100 arrives whole both times in spite of the armour.
TEST(DemonSpearScripts, AttacksShoveAndBreakArmourForGood) {
    TestBattle fight;
    auto& demon = fight.attacker()
                      .skill(0, "DemonSpearAutoAttack",
                             R"({"animationDelay": 0.4, "area": 200, "prime": {"c": 100, "type": "dot"}})")
                      .skill(4, "ValueSkillModifier", R"({"prime": {"c": 15}})");
    auto& enemy = fight.defender(R"({"armor": 100})").at(350);

    for (int attack = 0; attack < 2; ++attack) {
        fight.castAndApply(demon, 0);
        fight.run(1);
    }
    EXPECT_NEAR(enemy.x(), 300 + 80 + 25, 5);
    EXPECT_EQ(enemy.lostHp(), 200);
    EXPECT_EQ(enemy->updatedStats().armor, 70);
}

// Of the three blows two fall on the first enemy and one on the second, as the shove of each blow
// changes where the enemies stand for the next.
TEST(DemonSpearScripts, EachPunchReckonsWithThePushOfTheLast) {
    TestBattle fight;
    auto& demon = fight.attacker().skill(
        1, "DemonSpearUlt",
        R"({"duration": 1, "prime": {"c": 100, "type": "magic"}, "secondary": {"c": 0}})");
    auto &first = fight.defender().at(500), &second = fight.defender().at(540);

    fight.castAndApply(demon, 1);
    fight.run(1.47);
    EXPECT_THAT(lostHp(first, second), ElementsAre(200, 100));
}

// The share is taken from present health: 5.5 percent of 10000 is 550, and of 15 it is 0.825,
// which rounds down to nothing. The huge armour of the near enemy makes no difference.
TEST(DemonSpearScripts, TheShareOfPresentHealthPassesArmourAndRoundsDown) {
    for (auto [hp, lost] : {std::pair(10000, 550), {15, 0}}) {
        TestBattle fight;
        auto& demon = fight.attacker().skill(2, "DemonSpearPercentage", R"({"prime": {"c": 5.5}})");
        auto& near = fight.defender(R"({"armor": 100000})").startHp(hp);
        auto& far = fight.defender();

        fight.castAndApply(demon, 2);
        EXPECT_EQ(near.hp(), hp - lost);
        EXPECT_EQ(far.lostHp(), 0);
    }
}

// Both scripts must behave alike. Each of the four ticks does 110, the skill's 100 and 10 from the
// upgrade.
TEST(DreamDevourerScripts, FeedsInTicksUntilItIsDoneOrInterrupted) {
    for (const char* behavior : {"UltDreamDevourer", "UltDreamDevourerFixed"}) {
        for (bool stunned : {false, true}) {
            TestBattle fight;
            auto& devourer =
                fight.attacker()
                    .skill(1, behavior, R"({"hits": 4, "duration": 4, "prime": {"c": 100, "type": "magic"}})")
                    .skill(
                        4, "ValueSkillModifier",
                        R"({"prime": {"c": 200}, "secondary": {"c": 10}, "params": [{"name": "tier", "value": 1}]})");
            auto& victim = fight.defender();

            fight.castAndApply(devourer, 1);
            fight.run(1.99);
            EXPECT_FALSE(victim->canUseSkills.isEnabled());
            // By now two ticks have come. A stun on the devourer ends the feeding there, so 220
            // stays the total, and the victim gets its skills back just as after a full meal.
            if (stunned)
                fight.applyEffect(victim, devourer, "Stun", 1);
            fight.run(1.98);
            EXPECT_EQ(victim.lostHp(), stunned ? 220 : 440);
            EXPECT_TRUE(victim->canUseSkills.isEnabled());
        }
    }
}

} // namespace
} // namespace velmora::battle
