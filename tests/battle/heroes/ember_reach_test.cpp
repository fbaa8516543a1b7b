#include "battle/skills/scripting.h"
#include "support/battle/test_battle.h"

#include <gmock/gmock.h>

namespace velmora::battle {
namespace {

using test::TestBattle;
using testing::ElementsAre;

std::vector<int> lostHp(const auto&... units) {
    return {units.lostHp()...};
}

TEST(FattyScripts, OneBubbleSoaksUpMagicForTheWholeSide) {
    TestBattle fight;
    auto& fatty = fight.attacker()
                      .startHp(5000)
                      .skill(1, "FattyUlt", R"({"duration": 10, "prime": {"c": 300}})")
                      .skill(3, "ValueSkillModifier",
                             R"({"prime": {"c": 50}, "params": [{"name": "tier", "value": 1}]})");
    auto& ally = fight.attacker();
    auto& enemy = fight.defender();
    const auto bubble = [&] { return fatty->team->effects.getEffect("FattyUlt"); };

    fight.castAndApply(fatty, 1);
    EXPECT_EQ(fight.hit(enemy, ally, 100), 100);
    EXPECT_EQ(fight.hit(enemy, ally, 100, DamageType::DOT), 100);
    EXPECT_EQ(fight.hit(enemy, ally, 100, DamageType::MAGIC), 0);
    EXPECT_EQ(fight.hit(enemy, fatty, 150, DamageType::MAGIC), 0);
    EXPECT_EQ(fatty.hp(), 5000 + 50 + 75);

    // A new bubble starts full; a hit equal to what is left bursts it whole.
    fight.castAndApply(fatty, 1);
    EXPECT_EQ(fight.hit(enemy, ally, 300, DamageType::MAGIC), 0);
    EXPECT_EQ(bubble(), nullptr);
    EXPECT_EQ(fight.hit(enemy, ally, 10, DamageType::MAGIC), 10);

    // Past the bubble's capacity the rest gets through; a hit of nothing still heals by nothing.
    fight.castAndApply(fatty, 1);
    const int heals = fight.scene.count("fx FX +1");
    EXPECT_EQ(fight.hit(enemy, ally, 0, DamageType::MAGIC), 0);
    EXPECT_EQ(fight.scene.count("fx FX +1"), heals + 1);
    EXPECT_EQ(fight.hit(enemy, ally, 400, DamageType::MAGIC), 100);
    EXPECT_EQ(bubble(), nullptr);
}

TEST(FattyScripts, SleepsThroughALethalSpellAndWakesHealed) {
    for (DamageType type : {DamageType::MAGIC, DamageType::DOT}) {
        TestBattle fight;
        auto& fatty = fight.attacker().startHp(1000).skill(
            4, "PassiveSelfEffect", R"({"effect": "FattyPassive", "prime": {"c": 500}})");
        auto& enemy = fight.defender();

        EXPECT_EQ(fight.hit(enemy, fatty, 1000, type), 999);
        EXPECT_FALSE(fatty->isAvailable());
        EXPECT_EQ(fight.hit(enemy, fatty, 5000, type), 0);
        fight.run(0.82);
        EXPECT_EQ(fatty.hp(), 1);
        fight.run(0.02);
        EXPECT_TRUE(fatty->isAvailable());
        EXPECT_EQ(fatty.hp(), 501);
        fight.hit(enemy, fatty, 501);
        EXPECT_TRUE(fatty->isDead());
    }
}

TEST(FattyScripts, SpitsAtTheStrongestMagic) {
    TestBattle fight;
    auto& fatty = fight.attacker().skill(2, "FattyProjectileDot", R"({"duration": 2,
        "projectile": {"x": 0, "y": 0, "speed": 1000}, "prime": {"c": 100, "type": "dot"}})");
    auto &weak = fight.defender(R"({"magicPower": 10})"), &strong = fight.defender(R"({"magicPower": 50})"),
         &equal = fight.defender(R"({"magicPower": 50})");

    fight.castAndApply(fatty, 2);
    fight.run(1); // 480 away at 1000 a second, then four ticks of 25 half a second apart.
    EXPECT_THAT(lostHp(weak, strong, equal), ElementsAre(0, 25, 0));
    fight.run(1.5);
    EXPECT_THAT(lostHp(weak, strong, equal), ElementsAre(0, 100, 0));
}

TEST(GluttonScripts, DigestsAnEnemyAndSpitsItOutAhead) {
    TestBattle fight;
    auto& glutton =
        fight.attacker()
            .startHp(5000)
            .skill(1, "UltGlutton", R"({"duration": 4, "hits": 4, "prime": {"c": 400, "type": "dot"}})")
            .skill(3, "ValueSkillModifier",
                   R"({"prime": {"c": 50}, "params": [{"name": "tier", "value": 1}]})");
    auto& enemy = fight.defender();
    const double start = glutton.x();

    fight.castAndApply(glutton, 1);
    EXPECT_FALSE(enemy->isAvailable());
    fight.run(0.21);
    EXPECT_EQ(enemy.x(), start + 1);
    // Ticks every 4 / 5 + 0.001 s: at 0.801, 1.602, 2.403 and 3.204 s.
    fight.run(0.6);
    EXPECT_EQ(enemy.lostHp(), 100);
    EXPECT_EQ(glutton.hp(), 5050);
    EXPECT_FALSE(glutton->canWalk.isEnabled());
    fight.run(0.05);
    EXPECT_TRUE(glutton->canWalk.isEnabled());
    EXPECT_FALSE(glutton->skills->canCast.isEnabled());
    fight.run(2.85); // 3.71 s
    EXPECT_EQ(enemy.lostHp(), 400);
    EXPECT_EQ(glutton.hp(), 5200);
    EXPECT_EQ(enemy.x(), start + 1);
    fight.run(0.02);
    EXPECT_EQ(enemy.x(), start + 120);
    EXPECT_FALSE(enemy->isAvailable());
    fight.run(0.3);
    EXPECT_TRUE(enemy->isAvailable());
    EXPECT_TRUE(glutton->skills->canCast.isEnabled());
}

TEST(GluttonScripts, LetsGoAtOnceWhenHeFalls) {
    TestBattle fight;
    auto& glutton =
        fight.attacker().skill(1, "UltGlutton", R"({"duration": 4, "hits": 0, "prime": {"c": 400}})");
    auto& enemy = fight.defender();

    fight.castAndApply(glutton, 1);
    fight.run(1);
    fight.kill(glutton);
    EXPECT_TRUE(enemy->isAvailable());
    EXPECT_EQ(enemy.x(), glutton.x() + 120);
    EXPECT_EQ(enemy.lostHp(), 0);
}

TEST(GluttonScripts, TheShellGrowsWithTheHealthLost) {
    TestBattle fight;
    auto& glutton = fight.attacker().skill(4, "GluttonShield",
                                           R"({"params": [{"name": "armorPerHpPercent", "value": 100}]})");
    fight.defender();
    const auto armor = [&] { return glutton->updatedStats().armor; };

    EXPECT_EQ(armor(), 0);
    glutton->modifyHp(-5000);
    EXPECT_EQ(armor(), 50);
    glutton->modifyHp(-2500);
    EXPECT_EQ(armor(), 75);
}

TEST(GluttonScripts, TheMagmaDrawsItsTargetEvenFromOne) {
    TestBattle fight;
    auto& glutton = fight.attacker().skill(2, "GluttonMagmaBlast", R"({"effect": "stun", "duration": 1,
        "projectile": {"speed": 400}, "prime": {"c": 100, "type": "magic"}})");
    auto& enemy = fight.defender();

    fight.castAndApply(glutton, 2);
    EXPECT_THAT(fight.draws, ElementsAre(std::pair(1, 1)));
    fight.run(1.29); // 400 away at 400 a second, and 0.3 s more.
    EXPECT_EQ(enemy.lostHp(), 0);
    fight.run(0.02);
    EXPECT_EQ(enemy.lostHp(), 100);
    EXPECT_TRUE(enemy.has("Stun"));
}

} // namespace
} // namespace velmora::battle
