#include "battle/engine/battle_engine.h"
#include "battle/skills/scripting.h"
#include "support/battle/test_battle.h"

#include <gmock/gmock.h>

namespace velmora::battle {
namespace {

using test::TestBattle;
using testing::ElementsAre;

constexpr const char* FAST_SHOT = R"("projectile": {"x": 0, "y": 0, "speed": 1000})";

std::vector<int> lostHp(const auto&... units) {
    return {units.lostHp()...};
}

std::string skillData(std::string_view fields) {
    return "{" + std::string(FAST_SHOT) + ", " + std::string(fields) + "}";
}

TEST(Hero14Scripts, EachHitRenewsTheBombAndTheBearersDeathSetsItOff) {
    TestBattle fight;
    auto& gunner = fight.attacker()
                       .skill(0, "Hero14AutoAttack", skillData(R"("prime": {"c": 100, "type": "physical"})"))
                       .skill(4, "ValueSkillModifierWithArea",
                              R"({"area": 100, "duration": 3, "prime": {"c": 300, "type": "magic"}})");
    auto& marked = fight.defender().startHp(250);
    auto &near = fight.defender().at(780), &far = fight.defender().at(860);

    fight.castAndApply(gunner, 0);
    fight.run(2);
    fight.castAndApply(gunner, 0);
    fight.run(2.5);
    EXPECT_TRUE(marked.has("Hero14Bomb")) << "the second hit renewed it for 3 s";
    fight.castAndApply(gunner, 0);
    while (!marked->isDead())
        fight.run(0.01);
    fight.run(0.78);
    EXPECT_THAT(lostHp(near, far), ElementsAre(0, 0)) << "it bursts 0.8 s after the death";
    fight.run(0.04);
    EXPECT_THAT(lostHp(near, far), ElementsAre(300, 0));
}

TEST(Hero14Scripts, TheTurretHoldsOtherSkillsUntilTheGunIsLowered) {
    // A volley of no shots fires one, so that something ends it.
    for (const auto& [hits, shots] : {std::pair{3, 3}, {0, 1}}) {
        TestBattle fight;
        // Each shot takes 375 / 37500 = 0.01 s to strike.
        auto& gunner = fight.attacker().skill(2, "Hero14Turret",
                                              R"({"projectile": {"x": 0, "y": 0, "speed": 37500}, "hits": )" +
                                                  std::to_string(hits) +
                                                  R"(, "prime": {"c": 100, "type": "physical"}})");
        auto& enemy = fight.defender();

        fight.castAndApply(gunner, 2);
        fight.run(0.3);
        EXPECT_EQ(enemy.lostHp(), std::min(shots, 2) * 100);
        const double lowered = 0.25 * (shots - 1) + 0.1 + 47.0 / 30;
        fight.run(lowered - 0.31);
        EXPECT_EQ(enemy.lostHp(), shots * 100);
        EXPECT_FALSE(gunner->skills->canCast.isEnabled());
        fight.run(0.02);
        EXPECT_TRUE(gunner->skills->canCast.isEnabled());
    }
}

TEST(Hero14Scripts, TheGreatShotCarriesTheStunToItsTargetAndTheBlindAroundIt) {
    TestBattle fight;
    auto& gunner =
        fight.attacker()
            .skill(1, "Hero14Ult", skillData(R"("prime": {"c": 100, "type": "physical"})"))
            .skill(2, "Hero14Blind", skillData(R"("area": 100, "effect": "Blind", "duration": 4)"))
            .skill(4, "ValueSkillModifier",
                   R"({"effect": "Stun", "duration": 2, "params": [{"name": "tier", "value": 1}]})");
    auto &struck = fight.defender(), &beside = fight.defender().at(760), &far = fight.defender().at(900);

    fight.castAndApply(gunner, 1);
    fight.run(0.5);
    EXPECT_THAT(lostHp(struck, beside, far), ElementsAre(100, 0, 0));
    EXPECT_TRUE(struck.has("Stun"));
    EXPECT_FALSE(beside.has("Stun"));
    EXPECT_TRUE(struck.has("Blind"));
    EXPECT_TRUE(beside.has("Blind"));
    EXPECT_FALSE(far.has("Blind"));
    EXPECT_EQ(fight.scene.count("shake"), 1);
}

TEST(Hero25Scripts, EveryThirdStrikeThatFindsATargetLaysTheUpgrade) {
    TestBattle fight;
    auto& duellist = fight.attacker()
                         .skill(0, "Hero25AutoAttack", R"({"prime": {"c": 10, "type": "physical"}})")
                         .skill(4, "ValueSkillModifier", R"({"hits": 3, "effect": "Stun", "duration": 1,
                              "params": [{"name": "tier", "value": 0}]})");
    auto& enemy = fight.defender();

    for (bool stunned : {false, false, true, false, false, true}) {
        fight.castAndApply(duellist, 0);
        EXPECT_EQ(enemy.has("Stun"), stunned);
        fight.run(1.1);
    }
    EXPECT_EQ(enemy.lostHp(), 60);
}

TEST(Hero25Scripts, TheFormBurnsAFullBarInEightSeconds) {
    TestBattle fight;
    auto& duellist = fight.attacker().skill(
        1, "Hero25Ult",
        R"({"prime": {"c": 30, "type": "physical"}, "secondary": {"c": 50, "type": "physical"}})");
    fight.defender();

    SkillCast& cast = fight.castAndApply(duellist, 1);
    EXPECT_EQ(duellist.energy(), 1000);
    EXPECT_FALSE(cast.active);
    EXPECT_EQ(duellist->skills->castSpeed.value(), 1.5);
    EXPECT_EQ(duellist->updatedStats().physicalCritChance, 30);
    EXPECT_FALSE(duellist->skills->canCastManual.isEnabled());
    fight.run(7.98);
    EXPECT_TRUE(duellist.has("Hero25Ult"));
    fight.run(0.04);
    EXPECT_FALSE(duellist.has("Hero25Ult"));
    EXPECT_EQ(duellist->skills->castSpeed.value(), 1);
    EXPECT_EQ(duellist->updatedStats().physicalCritChance, 0);
    EXPECT_TRUE(duellist->skills->canCastManual.isEnabled());
}

TEST(Hero25Scripts, OlderBattlesIgnoreEveryBurnOfAWholeBar) {
    for (int version : {130, 131}) {
        TestBattle fight(version);
        auto& duellist = fight.attacker().skill(1, "Hero25Ult").startEnergy(1000);
        fight.defender();

        duellist->decreaseEnergy(1000, nullptr);
        EXPECT_EQ(duellist.energy(), version == 130 ? 1000 : 0);
        duellist->increaseEnergy(1000, nullptr);
        duellist->decreaseEnergy(999, nullptr);
        EXPECT_EQ(duellist.energy(), 1);
    }
}

TEST(Hero25Scripts, DodgesOnlyPhysicalBlowsWhenTheAttackerFailsItsRoll) {
    TestBattle fight;
    auto& duellist = fight.attacker();
    auto& enemy = fight.defender();
    fight.applyEffect(duellist, duellist, "Hero25Dodge");

    // The laying skill is of level 1 against an attacker of level 10: one draw in 1 .. 13, dodged up to 4.
    fight.rolls = {4, 5};
    EXPECT_EQ(fight.hit(enemy, duellist, 100, DamageType::MAGIC), 100);
    EXPECT_TRUE(fight.draws.empty());
    EXPECT_EQ(fight.hit(enemy, duellist, 100), 0);
    EXPECT_EQ(fight.hit(enemy, duellist, 100), 100);
    EXPECT_THAT(fight.draws, ElementsAre(std::pair{1, 13}, std::pair{1, 13}));
}

TEST(Hero26Scripts, TheChargeStopsAtTheFirstEnemyItMeets) {
    TestBattle fight;
    auto& brawler = fight.attacker().skill(2, "Hero26Punch", R"({"prime": {"c": 100, "type": "physical"}})");
    auto& enemy = fight.defender();

    // The fist reaches 115 from the centre, and meets the enemy's body 140 short of its centre at 700.
    fight.castAndApply(brawler, 2);
    fight.run(260.0 / 600 - 0.01);
    EXPECT_EQ(enemy.lostHp(), 0);
    EXPECT_FALSE(brawler->canBeTargeted.isEnabled());
    fight.run(0.02);
    EXPECT_EQ(enemy.lostHp(), 100);
    EXPECT_NEAR(brawler.x(), 560, 1e-6);
    EXPECT_TRUE(brawler->canBeTargeted.isEnabled());
}

TEST(Hero26Scripts, PunchesTheFirstInTouchNotTheNearest) {
    TestBattle fight;
    auto& brawler = fight.attacker().skill(2, "Hero26Punch", R"({"prime": {"c": 100, "type": "physical"}})");
    auto &first = fight.defender().at(440), &nearer = fight.defender().at(420);

    fight.castAndApply(brawler, 2);
    EXPECT_THAT(lostHp(first, nearer), ElementsAre(100, 0));
    EXPECT_EQ(brawler.x(), 300);
}

TEST(Hero26Scripts, OlderBattlesChargeOnlyAHeroFreeToWalk) {
    // A cast holds its hero's walking, which older battles asked for as well.
    for (int version : {133, 134}) {
        TestBattle fight(version);
        auto& brawler = fight.attacker().skill(2, "Hero26Punch").at(100);
        fight.defender()->canBeTargeted.block(&fight);

        // From 100 to the border at 1100.
        fight.castAndApply(brawler, 2);
        fight.run(1000.0 / 600 - 0.01);
        EXPECT_EQ(brawler->canBeTargeted.isEnabled(), version == 133);
        fight.run(0.02);
        EXPECT_NEAR(brawler.x(), version == 133 ? 100 : 1100, 1e-6);
        EXPECT_TRUE(brawler->canBeTargeted.isEnabled());
    }
}

TEST(Hero26Scripts, TheUpgradeSwellsHealthAfterThePunchAndTrimsItAfterwards) {
    TestBattle fight;
    auto& brawler =
        fight.attacker()
            .skill(2, "Hero26Punch", R"({"prime": {"c": 100, "type": "physical"}})")
            .skill(4, "ValueSkillModifier",
                   R"({"duration": 3, "prime": {"c": 20}, "params": [{"name": "tier", "value": 2}]})");
    fight.defender().at(440);

    fight.castAndApply(brawler, 2);
    fight.run(1.25);
    EXPECT_EQ(brawler->getMaxHp(), 10000);
    fight.run(0.02);
    EXPECT_EQ(brawler->getMaxHp(), 12000);
    EXPECT_EQ(brawler.hp(), 12000);
    fight.run(2.9);
    EXPECT_EQ(brawler.hp(), 12000);
    fight.run(0.2);
    EXPECT_EQ(brawler.hp(), 10000);
}

TEST(Hero26Scripts, TheUltimateDealsAllItsDamageBeforeLayingAnyEffect) {
    TestBattle fight;
    auto& brawler = fight.attacker().skill(
        1, "Hero26Ult",
        R"({"effect": "Stun", "duration": 2, "hitrate": 1, "prime": {"c": 100, "type": "magic"}})");
    auto &weak = fight.defender().startHp(100), &strong = fight.defender(), &hidden = fight.defender();
    hidden->canBeTargeted.block(&fight);

    fight.rolls = {1};
    fight.castAndApply(brawler, 1);
    EXPECT_THAT(lostHp(strong, hidden), ElementsAre(100, 0));
    EXPECT_TRUE(weak->isDead());
    EXPECT_TRUE(strong.has("Stun"));
    EXPECT_EQ(fight.draws.size(), 1u) << "only the survivor rolls";
}

} // namespace
} // namespace velmora::battle
