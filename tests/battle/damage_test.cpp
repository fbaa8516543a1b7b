/*
 * Checks how a single hit, heal or energy change is computed, including the random draws it makes.
 * Tests queue the outcomes in rolls, call hit or a hero method, and compare the result with the
 * state of the unit. The draws list holds the bounds of the numbers asked for, so an extra,
 * missing or differently bounded draw fails even when the damage is right. Rolls must be queued
 * before the call that uses them.
 */
#include "battle/core/exception.h"
#include "support/battle/test_battle.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using test::TestBattle;
using test::TestUnit;
using Draws = std::vector<std::pair<int, int>>;
using enum DamageType;

TEST(Damage, RollsAndDefencesOfAHitOf1000) {
    const struct {
        const char* attacker;
        const char* target;
        // Decides which defence counts: armor for physical, magic resistance for magic, neither
        // for DOT. The magic row also has a physical crit chance and must not draw for it.
        DamageType type;
        std::deque<int> rolls;
        // Defence reduces by 3000 / (3000 + defence): 3000 armor halves the blow, and 2000
        // resistance less 1000 penetration leaves 750. Penetration beyond the armor gives no
        // bonus. In the crit row 1000 doubles to 2000 and 6000 armor leaves a third, 666.
        int dealt;
        // Dodge 10.9 counts as 10 and draws from 1 to 10 + 30; a 10 dodges, an 11 does not. Crit
        // works alike with 20 + 5. Dodge 0.5 counts as 0 and makes no draw.
        Draws draws;
    } cases[] = {
        {"{}", R"({"armor": 3000})", PHYSICAL, {}, 500, {}},
        {R"({"armorPenetration": 9000})", R"({"armor": 3000})", PHYSICAL, {}, 1000, {}},
        {R"({"magicPenetration": 1000, "physicalCritChance": 50})",
         R"({"magicResist": 2000})",
         MAGIC,
         {},
         750,
         {}},
        {"{}", R"({"armor": 3000, "magicResist": 3000})", DOT, {}, 1000, {}},
        {R"({"accuracy": -30})", "{}", PHYSICAL, {70}, 1000, {{1, 100}}},
        {R"({"accuracy": -30})", R"({"dodge": 5})", PHYSICAL, {71, 1}, 0, {{1, 100}, {1, 5}}},
        {R"({"antidodge": 30})", R"({"dodge": 10.9})", PHYSICAL, {10}, 0, {{1, 40}}},
        {R"({"antidodge": 30})", R"({"dodge": 10.9})", PHYSICAL, {11}, 1000, {{1, 40}}},
        {R"({"physicalCritChance": 20})",
         R"({"anticrit": 5, "armor": 6000})",
         PHYSICAL,
         {20},
         666,
         {{1, 25}}},
        {"{}", R"({"dodge": 0.5})", PHYSICAL, {}, 1000, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.attacker) + each.target);
        TestBattle fight;
        TestUnit& attacker = fight.attacker(each.attacker);
        TestUnit& target = fight.defender(each.target);
        fight.rolls = each.rolls;
        EXPECT_EQ(fight.hit(attacker, target, 1000, each.type), each.dealt);
        EXPECT_EQ(target.lostHp(), each.dealt);
        EXPECT_EQ(fight.draws, each.draws);
    }
}

TEST(Damage, ElementBonusShrinksWithLevelAndOnlyDefendersAlwaysHaveElementArmor) {
    TestBattle fight;
    TestUnit& fire = fight.attacker(R"({"physicalAttack": 100})");
    TestUnit& earth = fight.defender(R"({"physicalAttack": 100})");
    TestUnit& water = fight.defender(R"({"physicalAttack": 100})");
    // Fire and earth carry the same element values, so the hits below differ by side and level.
    // Earth's record reduces what it takes as a defender; fire's does not soften the blow from
    // water, which doubles from 500 to 1000.
    fire.desc.element = ElementStats{"fire", 100, 300000};
    earth.desc.element = ElementStats{"earth", 100, 300000};
    water.desc.element = ElementStats{"water", 100, 0};
    earth.desc.level = 20;

    EXPECT_EQ(fight.hit(fire, earth, 1000), 750);
    EXPECT_EQ(fight.hit(water, fire, 500), 1000);
    EXPECT_EQ(fight.hit(earth, fire, 300), 200);
}

TEST(Damage, KillPaysEnergyAndLifestealOnTheFullBlow) {
    TestBattle fight;
    TestUnit& killer = fight.attacker(R"({"lifesteal": 50})").startHp(1000);
    TestUnit& victim = fight.defender().startHp(200);
    // A second defender remains, so the victim's team still has one hero after the kill.
    fight.defender();
    fight.hit(killer, victim, 3000);

    EXPECT_TRUE(victim->isDead());
    EXPECT_EQ(victim->team->heroes.size(), 1U);
    // The blow is well above what stuns a living unit, but a dead one gets no stun.
    EXPECT_FALSE(victim.has("Stun"));
    // Half of the full 3000 is healed, 1000 + 1500. Counting only the victim's 200 hit points
    // would give 1100.
    EXPECT_EQ(killer.hp(), 2500);
    EXPECT_EQ(killer.energy(), 300);
    EXPECT_EQ(fight.hit(killer, killer, 100), 0);
}

TEST(Damage, HeavyHitStunsForASecondAndEarnsEnergy) {
    TestBattle fight;
    TestUnit& attacker = fight.attacker();
    TestUnit& target = fight.defender();
    fight.hit(attacker, target, 2000);
    // The limit itself does not stun; one point more, as in the second hit, does.
    EXPECT_FALSE(target.has("Stun"));
    EXPECT_EQ(target.energy(), 200);

    fight.hit(attacker, target, 2001);
    EXPECT_TRUE(target.has("Stun"));
    fight.run(1);
    EXPECT_FALSE(target.has("Stun"));
}

TEST(Damage, VetoedDeathLeavesTheHeroAtZeroAndHealable) {
    TestBattle fight;
    TestUnit& hero = fight.attacker();
    TestUnit& enemy = fight.defender();
    // The hook receives the decision by reference and can revoke it. The hero then stays available
    // with zero hit points, and further loss changes nothing.
    hero->hooks.die.add([](bool& dies) { dies = false; });
    fight.kill(hero);
    EXPECT_TRUE(hero->isAvailable());
    EXPECT_EQ(hero->modifyHp(-5), 0);

    hero->heal(20000, fight.looseCast(enemy));
    // Healing stops at the maximum, and the healer is credited with the 10000 actually restored,
    // not the 20000 offered.
    EXPECT_EQ(hero.hp(), 10000);
    EXPECT_EQ(enemy->state->statistics.healingDealt, 10000);
    EXPECT_EQ(hero->state->statistics.healingReceived, 30000);
}

TEST(Damage, EndlessReflectionFailsInsteadOfOverflowingTheStack) {
    TestBattle fight;
    TestUnit& a = fight.attacker();
    TestUnit& b = fight.defender();
    // Each damage hook strikes the other unit again, so the calls nest without end. The expected
    // exception must come before the stack runs out.
    fight.applyEffect(a, a, "Mirror")->hooks.applyDamage = [&] { fight.hit(a, b, 1); };
    fight.applyEffect(b, b, "Mirror")->hooks.applyDamage = [&] { fight.hit(b, a, 1); };
    EXPECT_THROW(fight.hit(a, b, 1), Exception);
}

TEST(Energy, ExactFillIsAnnouncedOnlyFromVersion152) {
    for (const int version : {151, 152}) {
        TestBattle fight(version);
        TestUnit& hero = fight.attacker().startEnergy(900);
        bool announced = false;
        hero->onEnergyFull.add([&] { announced = true; });
        // 900 + 100 reaches exactly 1000, with no overshoot. That borderline case is where the two
        // versions differ.
        hero->increaseEnergy(100, nullptr);
        EXPECT_EQ(announced, version == 152);
        // Takes more than there is; energy stops at 0 and does not go negative.
        hero->decreaseEnergy(1300, nullptr);
        EXPECT_EQ(hero.energy(), 0);
    }
}

TEST(Hitrate, DrawsOnlyBelowTheTargetsLevel) {
    for (const int version : {142, 143}) {
        TestBattle fight(version);
        TestUnit& hero = fight.attacker();
        fight.rolls = {4};
        // The first three calls are decided without drawing, so the queued 4 is still there for
        // the last one. That one draws from 1 to 7, and the same 4 succeeds in 143 but fails in
        // 142.
        EXPECT_TRUE(hero->rollHitrate(-1));
        EXPECT_TRUE(hero->rollHitrate(10));
        EXPECT_FALSE(hero->rollHitrate(0));
        EXPECT_EQ(hero->rollHitrate(7), version == 143);
        EXPECT_EQ(fight.draws, (Draws{{1, 7}}));
    }
}

} // namespace
} // namespace velmora::battle
