/*
 * Plays short fights with hero skills and pins down the health, stats, effects and positions that
 * come out. A test builds its own TestBattle, adds heroes with attacker() and defender(), hands
 * one of them a skill as a JSON string, then casts, hits and calls run() to let time pass. Health
 * and effects carry over from call to call, so the order of the calls is the timeline. Many waits
 * end just past a boundary, such as 4.01 for a duration of 4.
 */
#include "battle/skills/scripting.h"
#include "support/battle/test_battle.h"

#include <gmock/gmock.h>

namespace velmora::battle {
namespace {

using test::TestBattle;
using testing::ElementsAre;

TEST(ScorpioScripts, BurrowsByItselfAtTheLimitAndHeals) {
    TestBattle fight;
    auto& scorpio =
        fight.attacker().startHp(5001).skill(3, "ScorpioBorrowing", R"({"cooldown": 20, "duration": 3,
        "animationDelay": 0.5, "prime": {"c": 100}, "secondary": {"c": 50}})");
    auto& enemy = fight.defender();
    fight.run(5);
    EXPECT_TRUE(scorpio->isAvailable());
    // Heroes have 10000 health here, so 5001 is one point above the 50 percent in secondary. The
    // wait before this changes nothing; the one-point hit reaches the limit.
    fight.hit(enemy, scorpio, 1);
    fight.run(1.01);
    EXPECT_FALSE(scorpio->isAvailable());
    // The 100 points are paid in parts: 5017 fits the first of six shares of 16.67, and by 3.51
    // the whole sum has arrived.
    EXPECT_EQ(scorpio.hp(), 5017);
    fight.run(2.5);
    EXPECT_TRUE(scorpio->isAvailable());
    EXPECT_EQ(scorpio.hp(), 5100);
}

TEST(ScorpioScripts, TheUltimateHardensAndLocksEnemiesOn) {
    for (int version : {118, 119}) {
        TestBattle fight(version);
        auto& front = fight.attacker();
        auto& scorpio = fight.attacker(R"({"armor": 200})")
                            .skill(1, "ScorpioUlt", R"({"duration": 4, "prime": {"c": 30}})");
        auto& enemy = fight.defender();
        fight.castAndApply(scorpio, 1);
        // Prime adds 30 percent of the base armor: 200 + 60 = 260.
        EXPECT_EQ(scorpio->updatedStats().armor, 260);
        // At 118 the same cast still hardens, but the enemy keeps aiming at the front hero. Once
        // the duration is over, both versions must agree again.
        EXPECT_EQ(enemy->getTargetHero(), &(version == 119 ? scorpio : front).hero());
        fight.run(4.01);
        EXPECT_EQ(enemy->getTargetHero(), &front.hero());
    }
}

TEST(PoisonerScripts, EvasionGrowsWhileSheIsLeftAlone) {
    TestBattle fight;
    auto& poisoner =
        fight.attacker().skill(4, "PoisonerPassive", R"({"prime": {"c": 10}, "secondary": {"c": 50},
        "params": [{"name": "minApplyTime", "value": 2}, {"name": "fullApplyTime", "value": 6}]})");
    auto& enemy = fight.defender();
    fight.run(4.01);
    // At 4.01 the wait is about halfway between 2 and 6, so the chance is about halfway from 10 to
    // 50, that is 30. A roll of 30 evades and 31 does not.
    fight.rolls = {30, 31};
    EXPECT_EQ(fight.hit(enemy, poisoner, 100), 0);
    // This hit still draws a roll, so the evaded one before it did not restart the wait. This one
    // lands and does restart it.
    EXPECT_EQ(fight.hit(enemy, poisoner, 100), 100);
    EXPECT_EQ(fight.hit(enemy, poisoner, 100), 100);
    EXPECT_EQ(fight.draws.size(), 2u) << "the third hit came too soon for a draw";
}

TEST(PaladinScripts, SheOutlivesHerDeathAsASpirit) {
    TestBattle fight;
    // A second attacker keeps her side from being empty once she dies.
    fight.attacker();
    auto& paladin = fight.attacker().skill(4, "PaladinPassive", R"({"prime": {"c": 5}})");
    fight.defender();
    fight.kill(paladin);
    EXPECT_TRUE(paladin->isDead());
    EXPECT_FALSE(paladin->canUseSkills.isEnabled());
    fight.run(1.57);
    EXPECT_TRUE(paladin->canUseSkills.isEnabled());
    // This wait ends 5.07 after her death, just past the 5 in prime.
    fight.run(3.5);
    EXPECT_TRUE(paladin->disposed);
}

TEST(PaladinWarriorScripts, LandsShortOfTheFurthestAndThrowsItToTheEdge) {
    TestBattle fight;
    auto& warrior = fight.attacker().skill(1, "PaladinWarriorUlt",
                                           R"({"area": 150, "prime": {"c": 100, "type": "physical"}})");
    auto& front = fight.defender().at(400);
    auto& back = fight.defender().at(800);
    fight.castAndApply(warrior, 1);
    fight.run(1);
    // He stops 95 short of the target at 800. The front enemy at 400 is then 305 away, outside the
    // area of 150, so it must lose nothing.
    EXPECT_EQ(warrior.x(), 705);
    EXPECT_EQ(back.lostHp(), 100);
    EXPECT_NEAR(back.x(), 695 + 150 + 25, 2) << "a push is made in steps";
    EXPECT_EQ(front.lostHp(), 0);
}

TEST(PirateScripts, ConsecutiveHitsStackUpToTheLimit) {
    TestBattle fight;
    auto& pirate = fight.attacker()
                       .skill(0, "PirateAutoAttack", R"({"projectile": {"x": 0, "y": 0, "speed": 1000},
                                                         "prime": {"c": 100, "type": "physical"}})")
                       .skill(4, "PirateAutoAttackModifier", R"({"prime": {"c": 90},
                           "params": [{"name": "tier", "value": 0}, {"name": "maxStacks", "value": 3}]})");
    auto& enemy = fight.defender();
    std::vector<int> hits;
    for (int shot = 0; shot < 5; ++shot) {
        const int before = enemy.hp();
        fight.castAndApply(pirate, 0);
        // The wait lets the projectile arrive before health is read. The bonus of 90 is split over
        // 3 stacks of 30, and a shot gains only from the hits before it: the first deals a plain
        // 100, the fourth reaches the cap of 190.
        fight.run(3);
        hits.push_back(before - enemy.hp());
    }
    EXPECT_THAT(hits, ElementsAre(100, 130, 160, 190, 190));
}

TEST(VampireScripts, TheWaveHitsTwiceAndHealsAtTheCatch) {
    TestBattle fight;
    auto& vampire = fight.attacker().startHp(5000).skill(2, "VampireWave",
                                                         R"({"projectile": {"x": 0, "y": 0, "speed": 500},
        "prime": {"c": 100, "type": "magic"}, "secondary": {"c": 50}})");
    auto& enemy = fight.defender();
    fight.castAndApply(vampire, 2);
    fight.run(1.3);
    EXPECT_EQ(enemy.lostHp(), 200);
    // Both passes have dealt their 100 by now, yet nothing is healed until the wave is caught.
    // Then 50 percent of the 200 comes back.
    EXPECT_EQ(vampire.hp(), 5000);
    fight.run(0.12);
    EXPECT_EQ(vampire.hp(), 5100);
}

TEST(VampireScripts, TheMarkFacesAwayFromTheWayItsBearerFacedWhenMarked) {
    for (const int facing : {-1, 1}) {
        TestBattle fight;
        auto& vampire = fight.attacker().skill(1, "VampireUlt", R"({"duration": 5, "prime": {"c": 50}})");
        auto& enemy = fight.defender();
        // A unit that does not walk faces the way it last faced.
        enemy->setCurrentDirection(facing);
        ASSERT_EQ(enemy->getVisualDirection(), facing);
        fight.castAndApply(vampire, 1);
        // Turning the bearer after the cast tells the two sources apart: a transform that followed
        // the current direction would now have the opposite sign.
        enemy->setCurrentDirection(-facing);
        const Effect* mark = enemy->getEffect("VampireUlt");
        ASSERT_TRUE(mark && mark->execution);
        const ViewTransform* turned = mark->execution->getViewTransform();
        ASSERT_TRUE(turned);
        EXPECT_EQ(turned->a, -facing) << "as the bearer faced when marked, not as it faces now";
    }
}

TEST(TailedScripts, OnlyTheMCharmSurvivesTheCharmersOwnHit) {
    // The first pair is spelled out because the braced one after it takes its type from it.
    for (auto [ultimate, charm] : {std::pair("UltTailed", "Charm"), {"MUltTailed", "MCharm"}}) {
        TestBattle fight;
        auto& charmer = fight.attacker().skill(1, ultimate, R"({"duration": 5})");
        auto& ally = fight.attacker();
        auto& enemy = fight.defender();
        fight.castAndApply(charmer, 1);
        fight.hit(charmer, enemy, 1);
        // Only the name starting with M is expected to outlast this hit. The ally's hit that
        // follows must end that charm as well.
        EXPECT_EQ(enemy.has(charm), charm[0] == 'M');
        fight.hit(ally, enemy, 1);
        EXPECT_TRUE(enemy->canUseSkills.isEnabled());
    }
}

TEST(SpearmanScripts, TheSpearChangesItsDamageWithEachHit) {
    TestBattle fight;
    auto& spearman =
        fight.attacker().skill(1, "UltSpearman", R"({"projectile": {"x": 0, "y": 0, "speed": 1000},
        "prime": {"c": 1000, "type": "physical"}, "params": [{"name": "damageMultiplierPerHit", "value": 0.5}]})");
    auto &first = fight.defender(), &second = fight.defender(), &third = fight.defender();
    fight.castAndApply(spearman, 1);
    fight.run(1);
    // The damage is multiplied by 0.5 after each enemy struck. The inner parentheses keep the
    // macro from splitting its arguments at the commas inside the braces.
    EXPECT_THAT((std::vector{first.lostHp(), second.lostHp(), third.lostHp()}), ElementsAre(1000, 500, 250));
}

TEST(SpearmanScripts, TheLinkHastensTheFirstWeakestAllyAndTheSpearmanWhileHeLives) {
    TestBattle fight;
    auto& spearman =
        fight.attacker().skill(2, "SpearmanAllyLinkSpeedBoost", R"({"duration": 10, "prime": {"c": 2}})");
    auto& strong = fight.attacker().startHp(5000);
    auto& linked = fight.attacker().startHp(3000);
    // This hero ties with linked at 3000, so the one added first must win.
    auto& twin = fight.attacker().startHp(3000);
    fight.castAndApply(spearman, 2);
    EXPECT_THAT((std::vector{spearman->skills->castSpeed.value(), strong->skills->castSpeed.value(),
                             linked->skills->castSpeed.value(), twin->skills->castSpeed.value()}),
                ElementsAre(2, 1, 2, 1));
    fight.kill(spearman);
    // Far less than the duration of 10 passes, so it is the death that ends the link.
    fight.run(0.1);
    EXPECT_FALSE(linked.has("SpearmanAllyLinkSpeedBoost"));
    EXPECT_EQ(linked->skills->castSpeed.value(), 1);
}

TEST(SpearmanScripts, TheShieldStopsEveryEffectOfTheFirstEnemyCastAndThenGoes) {
    TestBattle fight;
    auto& spearman =
        fight.attacker().skill(2, "SelfEffect", R"({"effect": "SpearmanShield", "duration": 10})", 10);
    auto& enemy = fight.defender();
    fight.castAndApply(spearman, 2);
    ASSERT_TRUE(spearman.has("SpearmanShield"));
    // Both effects go through one SkillCast because the block is tied to the cast, not to a single
    // effect.
    SkillCast& first = fight.looseCast(enemy);
    first.targetEffect(spearman, "Stun", 1);
    first.targetEffect(spearman, "Silence", 1);
    EXPECT_FALSE(spearman.has("Stun") || spearman.has("Silence")) << "one block stops the whole cast";
    fight.looseCast(enemy).targetEffect(spearman, "Stun", 1);
    EXPECT_TRUE(spearman.has("Stun")) << "another cast goes through";
    // Only a sliver of the 10 has passed, so the shield goes because it was used, not because it
    // ran out.
    fight.run(0.011);
    EXPECT_FALSE(spearman.has("SpearmanShield"));
}

TEST(SunSupportScripts, HasteComesAndGoesWithTheLimit) {
    TestBattle fight;
    auto& support = fight.attacker().skill(4, "SunSupportPassive", R"({"prime": {"c": 50},
        "params": [{"name": "hpLeftLimit", "value": 0.3}]})");
    auto& ally = fight.attacker().startHp(3500);
    auto& enemy = fight.defender();
    // The hit takes the ally from 3500 to 2900, below 0.3 of 10000, and cast speed rises by 50
    // percent.
    fight.hit(enemy, ally, 600);
    EXPECT_EQ(ally->skills->castSpeed.value(), 1.5);
    // The heal brings the ally to exactly 3000, and standing on the limit does not count as being
    // below it.
    ally->heal(100, fight.looseCast(support));
    EXPECT_EQ(ally->skills->castSpeed.value(), 1);
}

TEST(VoidElementalScripts, StrikesStartAtTheSecondTargetAndTheLastNeverLands) {
    TestBattle fight;
    auto& elemental =
        fight.attacker().skill(1, "UltVoidElemental", R"({"hits": 3, "prime": {"c": 100, "type": "magic"}})");
    auto &first = fight.defender(), &second = fight.defender(), &third = fight.defender();
    fight.castAndApply(elemental, 1);
    fight.run(3);
    // Three hits are configured, but only two do damage, and the first enemy is still untouched at
    // the end.
    EXPECT_THAT((std::vector{first.lostHp(), second.lostHp(), third.lostHp()}), ElementsAre(0, 100, 100));
}

} // namespace
} // namespace velmora::battle
