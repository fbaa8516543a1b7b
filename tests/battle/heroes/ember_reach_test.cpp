/*
 * Runs small battles against the skill scripts of further heroes and compares damage, healing,
 * energy and movement with values worked out by hand. Units stand on one line, in most tests the
 * first attacker at 300 and the defenders from 700 on, 80 apart, so flight times follow from
 * distance and speed. hit returns the damage that got through, while lostHp counts from full
 * health, so a unit started low already shows a loss. Many checks come in pairs, just before and
 * just after a computed moment, and the runs add up within a test. Loops build a new battle for
 * each case, so no state passes from one to the next.
 */
#include "battle/skills/scripting.h"
#include "support/battle/test_battle.h"

#include <gmock/gmock.h>

namespace velmora::battle {
namespace {

using test::lostHp;
using test::TestBattle;
using testing::ElementsAre;

TEST(FattyScripts, OneBubbleSoaksUpMagicForTheWholeSide) {
    TestBattle fight;
    auto& fatty = fight.attacker()
                      .startHp(5000)
                      .skill(1, "FattyUlt", R"({"duration": 10, "prime": {"c": 300}})")
                      .skill(3, "ValueSkillModifier",
                             R"({"prime": {"c": 50}, "params": [{"name": "tier", "value": 1}]})");
    auto& ally = fight.attacker();
    auto& enemy = fight.defender();
    // Looked up anew at each call, since a burst removes the effect and a kept pointer would
    // outlive it. It belongs to the team, which is how one bubble covers both heroes.
    const auto bubble = [&] { return fatty->team->effects.getEffect("FattyUlt"); };

    fight.castAndApply(fatty, 1);
    EXPECT_EQ(fight.hit(enemy, ally, 100), 100);
    EXPECT_EQ(fight.hit(enemy, ally, 100, DamageType::DOT), 100);
    EXPECT_EQ(fight.hit(enemy, ally, 100, DamageType::MAGIC), 0);
    EXPECT_EQ(fight.hit(enemy, fatty, 150, DamageType::MAGIC), 0);
    // The modifier returns half of what was soaked up: 50 for the 100 aimed at the ally and 75 for
    // the 150 aimed at himself. The bubble has 300 - 250 = 50 left.
    EXPECT_EQ(fatty.hp(), 5000 + 50 + 75);

    // A new bubble starts full; a hit equal to what is left bursts it whole.
    fight.castAndApply(fatty, 1);
    // Had the 50 left over from the first bubble been kept, 250 of this hit would have got
    // through.
    EXPECT_EQ(fight.hit(enemy, ally, 300, DamageType::MAGIC), 0);
    EXPECT_EQ(bubble(), nullptr);
    EXPECT_EQ(fight.hit(enemy, ally, 10, DamageType::MAGIC), 10);

    // Past the bubble's capacity the rest gets through; a hit of nothing still heals by nothing.
    fight.castAndApply(fatty, 1);
    const int heals = fight.scene.count("fx FX +1");
    EXPECT_EQ(fight.hit(enemy, ally, 0, DamageType::MAGIC), 0);
    EXPECT_EQ(fight.scene.count("fx FX +1"), heals + 1);
    // The bubble takes its 300 and lets 100 pass. The hit of 0 just before used up none of it.
    EXPECT_EQ(fight.hit(enemy, ally, 400, DamageType::MAGIC), 100);
    EXPECT_EQ(bubble(), nullptr);
}

TEST(FattyScripts, SleepsThroughALethalSpellAndWakesHealed) {
    for (DamageType type : {DamageType::MAGIC, DamageType::DOT}) {
        TestBattle fight;
        auto& fatty = fight.attacker().startHp(1000).skill(
            4, "PassiveSelfEffect", R"({"effect": "FattyPassive", "prime": {"c": 500}})");
        auto& enemy = fight.defender();

        // The hit would take all 1000 health but is cut to 999, which leaves him at 1 and asleep.
        EXPECT_EQ(fight.hit(enemy, fatty, 1000, type), 999);
        EXPECT_FALSE(fatty->isAvailable());
        // While he sleeps even a hit of 5000 does nothing, so the last point of health is not at
        // risk.
        EXPECT_EQ(fight.hit(enemy, fatty, 5000, type), 0);
        fight.run(0.82);
        EXPECT_EQ(fatty.hp(), 1);
        fight.run(0.02);
        EXPECT_TRUE(fatty->isAvailable());
        // Waking adds 500 to the 1 he was left with, and it happens between 0.82 and 0.84 s.
        EXPECT_EQ(fatty.hp(), 501);
        // This hit is not of the spell types tried above, and at exactly his 501 health it kills
        // him.
        fight.hit(enemy, fatty, 501);
        EXPECT_TRUE(fatty->isDead());
    }
}

TEST(FattyScripts, SpitsAtTheStrongestMagic) {
    TestBattle fight;
    auto& fatty = fight.attacker().skill(2, "FattyProjectileDot", R"({"duration": 2,
        "projectile": {"x": 0, "y": 0, "speed": 1000}, "prime": {"c": 100, "type": "dot"}})");
    // Two enemies tie at 50 magic power. The one placed first is chosen, so the order in which
    // they are added matters here.
    auto &weak = fight.defender(R"({"magicPower": 10})"), &strong = fight.defender(R"({"magicPower": 50})"),
         &equal = fight.defender(R"({"magicPower": 50})");

    fight.castAndApply(fatty, 2);
    fight.run(1); // 480 away at 1000 a second, then four ticks of 25 half a second apart.
    EXPECT_THAT(lostHp(weak, strong, equal), ElementsAre(0, 25, 0));
    // The shot arrives at 0.48 s and the ticks follow at 0.98, 1.48, 1.98 and 2.48 s. The earlier
    // check at 1 s sees one of them and this one at 2.5 s sees all four.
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
    // A swallowed enemy is not available, and it is carried 1 ahead of the place where the glutton
    // stood.
    EXPECT_FALSE(enemy->isAvailable());
    fight.run(0.21);
    EXPECT_EQ(enemy.x(), start + 1);
    // Ticks every 4 / 5 + 0.001 s: at 0.801, 1.602, 2.403 and 3.204 s.
    fight.run(0.6);
    EXPECT_EQ(enemy.lostHp(), 100);
    // Each tick deals 400 / 4 = 100, and the modifier gives half of it back as health. Four ticks
    // therefore bring 5000 to 5200.
    EXPECT_EQ(glutton.hp(), 5050);
    EXPECT_FALSE(glutton->canWalk.isEnabled());
    fight.run(0.05);
    // Walking comes back soon after the first tick, but casting stays locked until the enemy is
    // out and free again.
    EXPECT_TRUE(glutton->canWalk.isEnabled());
    EXPECT_FALSE(glutton->skills->canCast.isEnabled());
    fight.run(2.85); // 3.71 s
    EXPECT_EQ(enemy.lostHp(), 400);
    EXPECT_EQ(glutton.hp(), 5200);
    EXPECT_EQ(enemy.x(), start + 1);
    fight.run(0.02);
    // Between 3.71 and 3.73 s the enemy is put down 120 ahead. It becomes available only in the
    // 0.3 s after that.
    EXPECT_EQ(enemy.x(), start + 120);
    EXPECT_FALSE(enemy->isAvailable());
    fight.run(0.3);
    EXPECT_TRUE(enemy->isAvailable());
    EXPECT_TRUE(glutton->skills->canCast.isEnabled());
}

TEST(GluttonScripts, LetsGoAtOnceWhenHeFalls) {
    TestBattle fight;
    // With 0 hits there are no ticks, so the enemy keeps its full health through a second of
    // digestion and the checks below see the release alone.
    auto& glutton =
        fight.attacker().skill(1, "UltGlutton", R"({"duration": 4, "hits": 0, "prime": {"c": 400}})");
    auto& enemy = fight.defender();

    fight.castAndApply(glutton, 1);
    fight.run(1);
    fight.kill(glutton);
    // Nothing is run after the kill, so the release has to happen within the death itself. The
    // enemy is set down 120 ahead, as after a full digestion, but is available at once.
    EXPECT_TRUE(enemy->isAvailable());
    EXPECT_EQ(enemy.x(), glutton.x() + 120);
    EXPECT_EQ(enemy.lostHp(), 0);
}

TEST(GluttonScripts, TheShellGrowsWithTheHealthLost) {
    TestBattle fight;
    auto& glutton = fight.attacker().skill(4, "GluttonShield",
                                           R"({"params": [{"name": "armorPerHpPercent", "value": 100}]})");
    fight.defender();
    // Reads the stats afresh at each call, because the armor follows the health lost.
    const auto armor = [&] { return glutton->updatedStats().armor; };

    EXPECT_EQ(armor(), 0);
    glutton->modifyHp(-5000);
    // Half of 10000 health is gone, and 100 x 0.5 gives 50. After 7500 lost it is 75.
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
    // A draw from 1 to 1 cannot change the choice but is still made, and it is the only one of
    // this cast. Skipping it would change the record of draws.
    EXPECT_THAT(fight.draws, ElementsAre(std::pair(1, 1)));
    fight.run(1.29); // 400 away at 400 a second, and 0.3 s more.
    EXPECT_EQ(enemy.lostHp(), 0);
    fight.run(0.02);
    EXPECT_EQ(enemy.lostHp(), 100);
    // The skill data writes the effect in lower case, while the lookup uses its capitalised name.
    EXPECT_TRUE(enemy.has("Stun"));
}

TEST(Hero02Scripts, TheChargeShakesOffAStunAndStrikesWhomItReaches) {
    TestBattle fight;
    auto& knight = fight.attacker().skill(
        2, "Hero02Charge", R"({"effect": "stun", "duration": 1, "prime": {"c": 100, "type": "physical"}})");
    auto &first = fight.defender(), &second = fight.defender();
    // The stun would last 5 s, far beyond the charge, so it has to be removed by the cast and
    // cannot just run out.
    fight.applyEffect(first, knight, "stun", 5);

    fight.castAndApply(knight, 2);
    EXPECT_FALSE(knight.has("Stun"));
    // At 400 a second, the range of 25 + 25 meets the body of 25 after 400 - 75 units.
    fight.run(0.8);
    EXPECT_THAT(lostHp(first, second), ElementsAre(0, 0));
    fight.run(0.02);
    EXPECT_THAT(lostHp(first, second), ElementsAre(100, 0));
    EXPECT_TRUE(first.has("Stun"));
    EXPECT_NEAR(knight.x(), 625, 0.1);
    // Casting is locked for about 0.7 s after the strike, until 1.51 s. The two checks fall at
    // 1.47 and 1.57 s.
    fight.run(0.65);
    EXPECT_FALSE(knight->skills->canCast.isEnabled());
    fight.run(0.1);
    EXPECT_TRUE(knight->skills->canCast.isEnabled());
}

TEST(Hero02Scripts, FromVersion152TheChargeLeavesItsRangeAtTheBorder) {
    for (auto [version, struck] : {std::pair(152, 100), {151, 0}}) {
        TestBattle fight(version);
        auto& knight =
            fight.attacker().skill(2, "Hero02Charge", R"({"prime": {"c": 100, "type": "physical"}})");
        // Starts behind the knight, so the charge meets nobody and runs to the border.
        auto& behind = fight.defender().at(100);

        // Nobody ahead: 800 to the border at 400 a second, and the end 0.7 s later.
        fight.castAndApply(knight, 2);
        fight.run(1.99);
        EXPECT_LT(knight.x(), 1100);
        fight.run(0.8);
        // Compared exactly, since the charge ends on the border itself.
        EXPECT_EQ(knight.x(), 1100);
        EXPECT_TRUE(knight->skills->canCast.isEnabled());
        // Moved only after the charge is over, to 40 from the knight. An enemy hurt now can only
        // have met a range that was left standing, as it is from version 152 on.
        behind->body.setX(1140);
        fight.run(0.1);
        EXPECT_EQ(behind.lostHp(), struck) << "version " << version;
    }
}

TEST(Hero02Scripts, TheSwordFallsOnTheLeastHealthAfterAThirdOfASecond) {
    TestBattle fight;
    auto& knight = fight.attacker().skill(3, "Hero02LowestHpTargetAttack", R"({"prime": {"c": 100}})");
    // Health is tied at 3000 and the enemy added first takes the blow. Losses are counted from
    // 10000, so 5000, 7000 and 7000 are there before the strike.
    auto &full = fight.defender().startHp(5000), &weak = fight.defender().startHp(3000),
         &tied = fight.defender().startHp(3000);

    fight.castAndApply(knight, 3);
    // The sword falls after 1/3 s, between 0.33 and 0.34 s.
    fight.run(0.33);
    EXPECT_THAT(lostHp(full, weak, tied), ElementsAre(5000, 7000, 7000));
    fight.run(0.01);
    EXPECT_THAT(lostHp(full, weak, tied), ElementsAre(5000, 7100, 7000));
}

TEST(Hero02Scripts, EachStrikeOfTheSweepReachesHalfIntoTheNext) {
    TestBattle fight;
    auto& knight =
        fight.attacker()
            .skill(1, "Hero02Ult", R"({"prime": {"c": 100, "type": "physical"}})")
            .skill(4, "ValueSkillModifier",
                   R"({"prime": {"c": 10, "type": "magic"}, "params": [{"name": "tier", "value": 1}]})");
    // Strikes every 0.117 s, centred 37.24, 111.72, 186.2, ... ahead and reaching 74.48 either side.
    auto& near = fight.defender().at(300 + 2 * 37.24);
    auto& far = fight.defender().at(700);

    fight.castAndApply(knight, 1);
    fight.run(0.47);
    // The near enemy is 74.48 ahead, 37.24 from the centres of the first two strikes and 111.72
    // from the third. It takes two strikes of 100 and the modifier's 10.
    EXPECT_THAT(lostHp(near, far), ElementsAre(220, 0));
    fight.run(0.13);
    // The far enemy is 400 ahead and within reach of the fifth strike, centred at 335.16, and the
    // sixth, at 409.64. The fifth has fallen by now, at 0.585 s.
    EXPECT_THAT(lostHp(near, far), ElementsAre(220, 110));
    EXPECT_FALSE(knight->canWalk.isEnabled());
    fight.run(0.23);
    EXPECT_THAT(lostHp(near, far), ElementsAre(220, 220));
    // The knight cannot walk while the strikes go on and is free again once the sweep is over.
    EXPECT_TRUE(knight->canWalk.isEnabled());
}

TEST(Hero03Scripts, EveryOtherThrowHasItsOwnSwingAndAnUpgradePiercesOn) {
    // A hitrate of -1 makes the upgrade land and one of 0 makes it fail. When it lands, the throw
    // goes on and deals the modifier's 50 to each enemy behind the first.
    for (auto [hitrate, expected] : {std::pair(-1, std::vector{100, 50, 50}), {0, {100, 0, 0}}}) {
        TestBattle fight;
        auto& dancer =
            fight.attacker()
                .skill(
                    0, "Hero03AutoAttack",
                    R"({"projectile": {"x": 0, "y": 0, "speed": 1000}, "prime": {"c": 100, "type": "magic"}})")
                .skill(4, "ValueSkillModifier",
                       R"({"prime": {"c": 50}, "hitrate": )" + std::to_string(hitrate) + "}");
        auto &first = fight.defender(), &second = fight.defender(), &third = fight.defender();

        // The first throw leaves 60 ahead and meets the enemy at 700 5 past its centre: after 345 units.
        fight.castAndApply(dancer, 0);
        fight.run(0.34);
        EXPECT_EQ(first.lostHp(), 0);
        fight.run(0.01);
        EXPECT_EQ(first.lostHp(), 100);
        fight.run(0.65);
        EXPECT_THAT(lostHp(first, second, third), ElementsAre(expected[0], expected[1], expected[2]));
        // The first throw plays this swing. The count stays at 1 after the second cast, so that
        // throw used another one.
        EXPECT_EQ(fight.scene.count("animation SKILL2 +1"), 1);
        fight.castAndApply(dancer, 0);
        EXPECT_EQ(fight.scene.count("animation SKILL2 +1"), 1);
    }
}

TEST(Hero03Scripts, BareArmorTakesABonusAfterTheHit) {
    // The dancer ignores 20 armor, so 20 counts as bare and 21 does not. The throw deals its 100
    // in both cases, and the single point left over costs only the bonus of 30.
    for (auto [armor, expected] : {std::pair(20, 130), {21, 100}}) {
        TestBattle fight;
        auto& dancer =
            fight.attacker(R"({"armorPenetration": 20})")
                .skill(
                    0, "Hero03AutoAttack",
                    R"({"projectile": {"x": 0, "y": 0, "speed": 1000}, "prime": {"c": 100, "type": "magic"}})")
                .skill(2, "Hero03ArmorPenetrationBonus", R"({"prime": {"c": 30}})");
        auto& enemy = fight.defender(R"({"armor": )" + std::to_string(armor) + "}");

        fight.castAndApply(dancer, 0);
        fight.run(1);
        EXPECT_EQ(enemy.lostHp(), expected) << "armor " << armor;
    }
}

TEST(Hero03Scripts, TheBladeCarriesItsEffectOnOneLegOnly) {
    // Out past the furthest enemy by 80 and back at 1000 a second: it meets them after 0.375 s and
    // 0.455 s, turns at 0.56 s and meets them again after 0.615 s and 0.695 s.
    for (auto [secondary, stunnedOnTheWayOut] : {std::pair(1, false), {0, true}}) {
        TestBattle fight;
        auto& dancer = fight.attacker().skill(1, "Hero03Ult", R"({"effect": "stun", "duration": 1,
            "projectile": {"x": 0, "y": 0, "speed": 1000}, "prime": {"c": 100, "type": "magic"},
            "secondary": {"c": )" + std::to_string(secondary) + "}}");
        auto &first = fight.defender(), &second = fight.defender();

        SkillCast& cast = fight.castAndApply(dancer, 1);
        // The cast is over as soon as it is applied, although the blade is still in the air for
        // both of its legs.
        EXPECT_FALSE(cast.active);
        fight.run(0.5);
        EXPECT_THAT(lostHp(first, second), ElementsAre(100, 100));
        EXPECT_EQ(second.has("Stun"), stunnedOnTheWayOut);
        fight.run(0.3);
        EXPECT_THAT(lostHp(first, second), ElementsAre(200, 200));
        // Holds in both cases: the effect either came with the second leg or is left from the
        // first, as it lasts 1 s and began at 0.455 s.
        EXPECT_TRUE(second.has("Stun"));
        fight.run(1);
        // No third pass follows once the blade is back.
        EXPECT_THAT(lostHp(first, second), ElementsAre(200, 200));
    }
}

TEST(EnergyWarlockScripts, TheStrikeDrainsAllTheModifierSays) {
    for (auto [hitrate, drained] : {std::pair(-1, 200), {0, 0}}) {
        TestBattle fight;
        auto& warlock = fight.attacker()
                            .skill(0, "EnergyWarlockAutoAttack",
                                   R"({"projectile": {"x": 0, "y": 0, "speed": 1000}, "prime": {"c": 100}})")
                            .skill(4, "ValueSkillModifier",
                                   R"({"prime": {"c": 200}, "hitrate": )" + std::to_string(hitrate) + "}");
        auto& enemy = fight.defender().startEnergy(50);

        fight.castAndApply(warlock, 0);
        // Read after the cast, so that energy gained by casting stays out of the difference.
        const double before = warlock.energy();
        fight.run(1);
        EXPECT_EQ(enemy.lostHp(), 100);
        // The warlock gains the full 200 although the enemy holds no more than 60. The gain
        // follows the modifier, and the enemy's bar just stops at 0.
        EXPECT_EQ(warlock.energy() - before, drained);
        // The hit is worth 1000 x 100 / 10000 energy to the enemy.
        EXPECT_EQ(enemy.energy(), drained ? 0 : 60);
    }
}

TEST(EnergyWarlockScripts, TheShieldBoostsEnergyUntilItBreaks) {
    for (int version : {148, 149}) {
        TestBattle fight(version);
        auto& warlock = fight.attacker().skill(2, "EnergyWarlockShield",
                                               R"({"prime": {"c": 300}, "secondary": {"c": 1.5}})");
        auto& ally = fight.attacker().startHp(5000);
        auto& enemy = fight.defender();
        // Asked for anew each time, because the shield is removed when it breaks.
        const auto shield = [&] { return ally->getEffect("EnergyWarlockEnergyBoostShield"); };

        fight.castAndApply(warlock, 2);
        ally->increaseEnergy(100, nullptr);
        // The shield multiplies energy gained by 1.5 while it holds.
        EXPECT_EQ(ally.energy(), 150);

        // Full, it is left alone, even though others have none; worn, it is filled anew.
        fight.castAndApply(warlock, 2);
        EXPECT_FALSE(warlock.has("EnergyWarlockEnergyBoostShield"));
        EXPECT_EQ(fight.hit(enemy, ally, 100, DamageType::MAGIC), 0);
        fight.castAndApply(warlock, 2);
        // After the hit of 100 the shield had 200 left. That it now takes 300 in full shows that
        // the cast before filled it up again, and taking exactly its size breaks it.
        EXPECT_EQ(fight.hit(enemy, ally, 300, DamageType::MAGIC), 0);
        EXPECT_EQ(shield(), nullptr);
        const double before = ally.energy();
        ally->increaseEnergy(100, nullptr);
        EXPECT_EQ(ally.energy() - before, 100);
    }
}

TEST(EnergyWarlockScripts, TheStrikePastTheNearestLocksEnergyAround) {
    TestBattle fight;
    auto& warlock = fight.attacker().skill(
        1, "EnergyWarlockUlt", R"({"duration": 5, "hitrate": -1, "prime": {"c": 100, "type": "magic"}})");
    // The point lies 120 past the nearest enemy, at 820.
    auto &nearest = fight.defender(), &edge = fight.defender().at(970), &outside = fight.defender().at(971);

    fight.castAndApply(warlock, 1);
    fight.run(0.79);
    EXPECT_THAT(lostHp(nearest, edge, outside), ElementsAre(0, 0, 0));
    fight.run(0.02);
    EXPECT_THAT(lostHp(nearest, edge, outside), ElementsAre(100, 100, 0));
    // Read after the strike, as the damage taken brings energy too. From then on gains are refused
    // but losses still apply, which is why only the 5 shows.
    const double locked = edge.energy();
    edge->increaseEnergy(100, nullptr);
    edge->decreaseEnergy(5, nullptr);
    EXPECT_EQ(edge.energy(), locked - 5);
    EXPECT_TRUE(outside->skills->canCast.isEnabled());
    EXPECT_TRUE(warlock->skills->canCast.isEnabled());
}

TEST(EnergyWarlockScripts, LinksPassAShareOfPhysicalHitsToTheEnemyInFront) {
    // The share is 1 for a hitrate that always lands, 1 / (1 + 10 - 5) at 5 against level 10, none at 0.
    for (auto [hitrate, kept, passed] : {std::tuple(-1, 0, 120), {5, 100, 20}, {0, 120, 0}}) {
        TestBattle fight;
        auto& warlock =
            fight.attacker().skill(3, "EnergyWarlockDamageRetarget",
                                   R"({"duration": 5, "hitrate": )" + std::to_string(hitrate) + "}");
        auto &bearer = fight.defender(), &front = fight.defender();

        fight.castAndApply(warlock, 3);
        // The links need a moment after the cast before they are in place.
        fight.run(0.21);
        // At a hitrate of 5 the share is 1/6, so 20 of 120 go to the enemy in front and 100 stay.
        EXPECT_EQ(fight.hit(warlock, bearer, 120), kept) << "hitrate " << hitrate;
        EXPECT_EQ(front.lostHp(), passed);
        // Magic is not shared even when the link passes on everything physical.
        EXPECT_EQ(fight.hit(warlock, bearer, 120, DamageType::MAGIC), 120);
        fight.kill(front);
        // A link needs both ends, so it leaves the bearer when the enemy in front dies.
        EXPECT_FALSE(bearer.has("WarlockDamageRetarget"));
    }
}

TEST(EnergyWarlockScripts, ANewCastReplacesTheLinksOfTheLastSinceVersion126) {
    // At a hitrate of 9 against level 10 each link passes on half of what reaches it.
    for (auto [version, kept, passed] : {std::tuple(154, 60, 60), {126, 60, 60}, {125, 30, 90}}) {
        TestBattle fight(version);
        auto& warlock =
            fight.attacker().skill(3, "EnergyWarlockDamageRetarget", R"({"duration": 5, "hitrate": 9})");
        auto &bearer = fight.defender(), &front = fight.defender();

        for (int cast = 0; cast < 2; ++cast) {
            fight.castAndApply(warlock, 3);
            fight.run(0.21);
        }
        // In version 125 both links stay and act in turn: the first passes 60 of 120 and the
        // second 30 of the 60 left, which makes 90 passed and 30 kept. From 126 on there is one
        // link and an even split.
        EXPECT_EQ(fight.hit(warlock, bearer, 120), kept) << "version " << version;
        EXPECT_EQ(front.lostHp(), passed);
    }
}

TEST(FloweyScripts, TheShieldHealsAlliesByTurnsAndBurstsIntoRoots) {
    TestBattle fight;
    auto& flower = fight.attacker()
                       .startHp(5000)
                       .skill(1, "FloweyUlt", R"({"prime": {"c": 101}, "secondary": {"c": 100}})")
                       .skill(4, "ValueSkillModifier", R"({"area": 500, "duration": 2, "hitrate": -1,
                           "prime": {"c": 100, "type": "dot"}, "params": [{"name": "tier", "value": 1}]})");
    auto &second = fight.attacker().startHp(5000), &third = fight.attacker().startHp(5000);
    auto &near = fight.defender(), &far = fight.defender().at(900);

    fight.castAndApply(flower, 1);
    fight.run(0.5);
    // 101 cannot be halved, so the odd point changes hands: 51, 50, 51 now and 50, 51, 50 in the
    // next half second. Everyone ends with the whole 101.
    EXPECT_THAT(lostHp(flower, second, third), ElementsAre(5000 - 51, 5000 - 50, 5000 - 51));
    fight.run(0.5);
    EXPECT_THAT(lostHp(flower, second, third), ElementsAre(5000 - 101, 5000 - 101, 5000 - 101));

    EXPECT_EQ(fight.hit(near, flower, 60), 0);
    // The shield of 100 had 40 left after the first hit, so 30 of these 70 get through and it
    // bursts.
    EXPECT_EQ(fight.hit(near, flower, 70), 30);
    EXPECT_FALSE(flower.has("FloweyUlt"));
    EXPECT_TRUE(near.has("Root"));
    // The roots reach 500 from the flower at 300. The near enemy is 400 away and the far one 600.
    EXPECT_FALSE(far.has("Root"));
    fight.run(2.1);
    EXPECT_THAT(lostHp(near, far), ElementsAre(100, 0));
    EXPECT_EQ(flower.lostHp(), 5000 - 101 + 30);
}

TEST(FloweyScripts, TheVinesDragTheOutermostEnemiesTogether) {
    TestBattle fight;
    auto& flower =
        fight.attacker().skill(2, "FloweyVines", R"({"duration": 2, "prime": {"c": 100, "type": "dot"}})");
    auto &left = fight.defender(), &right = fight.defender().at(900);

    fight.castAndApply(flower, 2);
    // 500 to the middle at 87.5 per 11/60 s, then 0.3 s and 0.8 s more.
    const double attack = 500 / (87.5 / (11.0 / 60)) + 1.1;
    // The attack comes at about 2.15 s. The roots must be missing 0.01 s before it and present
    // 0.01 s after.
    fight.run(attack - 0.01);
    EXPECT_FALSE(left.has("Root"));
    fight.run(0.02);
    EXPECT_TRUE(left.has("Root"));
    EXPECT_TRUE(right.has("Root"));
    fight.run(0.4);
    // Each slides to 25 from the middle, give or take the slide's steps of 0.04 s.
    EXPECT_NEAR(left.x(), 775, 1.5);
    EXPECT_NEAR(right.x(), 825, 1.5);
    fight.run(2);
    EXPECT_THAT(lostHp(left, right), ElementsAre(100, 100));
}

TEST(FloweyScripts, ThePoisonFindsTheFurthestEnemy) {
    TestBattle fight;
    auto& flower =
        fight.attacker().skill(3, "FloweyPoison", R"({"duration": 1, "prime": {"c": 100, "type": "dot"}})");
    auto &near = fight.defender(), &far = fight.defender();

    fight.castAndApply(flower, 3);
    fight.run(1.5);
    // The run is longer than the poison's 1 s, so the whole 100 has been dealt.
    EXPECT_THAT(lostHp(near, far), ElementsAre(0, 100));
}

// The 300 is shared out among the enemies caught by the burst, which makes 150 each for two.
constexpr std::string_view FISH_ORB =
    R"({"range": 1000, "area": 100, "projectile": {"x": 0, "y": 0, "speed": 500},
    "prime": {"c": 300, "type": "magic"}, "secondary": {"c": 30}})";

TEST(FishScripts, ThePlayerBurstsTheOrbAndItsShareGoesToEachEnemyInTurn) {
    TestBattle fight;
    auto& fish = fight.attacker().skill(1, "FishUlt", FISH_ORB);
    auto &first = fight.defender().at(600).startEnergy(500),
         &second = fight.defender().at(650).startEnergy(500),
         &out = fight.defender().at(700).startEnergy(500);

    // No orb is out yet, so this input must do nothing. If it were remembered, the orb would burst
    // too early.
    fish->customActionUserInput(1);
    fight.castAndApply(fish, 1);
    fight.run(0.5); // the orb is at 550
    // The burst at 550 reaches 100: the enemies at 600 and 650 are caught, the second just on the
    // edge, and the one at 700 is not.
    fish->customActionUserInput(1);
    fight.run(0.37);
    EXPECT_THAT(lostHp(first, second, out), ElementsAre(0, 0, 0));
    fight.run(0.02);
    // The shares arrive one after another. The first enemy is hit between 0.37 and 0.39 s after
    // the burst and the second within the next 0.2 s.
    EXPECT_THAT(lostHp(first, second, out), ElementsAre(150, 0, 0));
    fight.run(0.2);
    EXPECT_THAT(lostHp(first, second, out), ElementsAre(150, 150, 0));
    // 150 damage of 10000 hp is worth 15 energy; the burn is 30 / 2 x 10.
    EXPECT_EQ(second.energy(), 500 + 15 - 150);
    EXPECT_EQ(out.energy(), 500);
    // The orb is spent, so a further input must not burst it a second time.
    fish->customActionUserInput(1);
    fight.run(1);
    EXPECT_EQ(out.lostHp(), 0);
}

TEST(FishScripts, FromVersion128TheOrbBurstsOnTheLastEnemyInItsLine) {
    // It meets the last enemy at 755 after 0.91 s; older orbs fly on to 780 and burst after 0.96 s.
    for (auto [version, early] : {std::pair(159, 150), {127, 0}}) {
        TestBattle fight(version);
        auto& fish = fight.attacker().skill(1, "FishUlt", FISH_ORB);
        auto &first = fight.defender(), &second = fight.defender();

        fight.castAndApply(fish, 1);
        // The first share falls 0.3833 s after the burst. That is at 1.293 s for the newer orb and
        // at 1.343 s for the older, and this check at 1.313 s lies between them.
        fight.run(0.91 + 0.3833 + 0.02);
        EXPECT_EQ(first.lostHp(), early) << "version " << version;
        fight.run(0.25);
        EXPECT_THAT(lostHp(first, second), ElementsAre(150, 150));
    }
}

TEST(FishScripts, TheUpgradedShotBuffsTheAllyInFrontAndBehindByTurns) {
    TestBattle fight;
    auto& front = fight.attacker();
    auto& fish =
        fight.attacker()
            .skill(0, "FishAutoAttack",
                   R"({"projectile": {"x": 0, "y": 0, "speed": 1000}, "prime": {"c": 100}})")
            .skill(4, "ValueSkillModifier", R"({"duration": 5, "prime": {"c": 40}, "secondary": {"c": 30}})");
    auto& back = fight.attacker();
    auto& enemy = fight.defender();
    const auto attack = [](const test::TestUnit& unit) { return unit->updatedStats().physicalAttack; };

    fight.castAndApply(fish, 0);
    fight.run(0.74);
    // The first shot goes to the ally in front and raises attack by 40 and magic power by 30,
    // while the one behind has nothing yet.
    EXPECT_EQ(attack(front), 40);
    EXPECT_EQ(front->updatedStats().magicPower, 30);
    EXPECT_EQ(attack(back), 0);
    fight.castAndApply(fish, 0);
    fight.run(0.74);
    EXPECT_EQ(attack(back), 40);
    // Both shots went to allies instead of the enemy, who stays unhurt.
    EXPECT_EQ(enemy.lostHp(), 0);
}

TEST(FishScripts, TheHealWashesOffWhatEnemiesCast) {
    TestBattle fight;
    auto& front = fight.attacker().startHp(5000);
    auto& fish = fight.attacker().startHp(5000).skill(2, "FishHeal", R"({"prime": {"c": 100}})");
    auto& back = fight.attacker().startHp(5000);
    auto& enemy = fight.defender();
    // Both allies carry an effect of the same name, so the name cannot decide which one is washed
    // off. They differ in who cast them and in sign.
    fight.applyEffect(enemy, front, "Buff", 10, {HeroStats::buff("armor", -10)});
    fight.applyEffect(fish, back, "Buff", 10, {HeroStats::buff("armor", 10)});

    fight.castAndApply(fish, 2);
    // Allies on either side gain 100, but the fish does not heal itself.
    EXPECT_THAT(lostHp(front, fish, back), ElementsAre(4900, 5000, 4900));
    EXPECT_FALSE(front.has("Buff"));
    EXPECT_TRUE(back.has("Buff"));
}

TEST(FishScripts, TheShotAimsAtTheLeastHealthNotTheLeastShare) {
    TestBattle fight;
    auto& fish = fight.attacker().skill(
        3, "FishTargetDamage", R"({"projectile": {"x": 0, "y": 0, "speed": 1000}, "prime": {"c": 100}})");
    // The first enemy is at full health with 5000, the second at 60 percent with 6000. Going by
    // share would pick the second, going by points picks the first. The 4000 below is only what
    // the second started without.
    auto &small = fight.defender(R"({"hp": 5000})"), &hurt = fight.defender().startHp(6000);

    fight.castAndApply(fish, 3);
    fight.run(1);
    EXPECT_THAT(lostHp(small, hurt), ElementsAre(100, 4000));
}

} // namespace
} // namespace velmora::battle
