/*
 * Checks hero skills by playing small fights and comparing health, energy, stats and effects with
 * expected values. A fresh TestBattle is made for each test, and for each case in the tests that
 * loop, so no wound or effect leaks from one to the next. The handles from attacker() and
 * defender() answer questions such as lostHp() with a dot, while the arrow reaches the hero behind
 * them. Most skills start through castAndApply, and run() then lets flights, delays and durations
 * play out. Health is 10000 unless startHp sets it, and the expected figures rely on that.
 */
#include "battle/skills/scripting.h"
#include "support/battle/test_battle.h"

#include <gmock/gmock.h>

namespace velmora::battle {
namespace {

using test::TestBattle;
using testing::ElementsAre;

TEST(SharedHeroScripts, BurstingShieldAbsorbsWhatIsLeftThenBurstsAndRefills) {
    TestBattle fight;
    auto& bearer = fight.attacker().skill(2, "BurstingShield", R"({"area": 500,
        "prime": {"c": 1000, "type": "magic"}, "secondary": {"c": 50}})");
    auto& enemy = fight.defender();
    std::vector<int> taken;
    for (int hit = 0; hit < 4; ++hit)
        taken.push_back(fight.hit(enemy, bearer, 800, DamageType::MAGIC));
    // Half of each 800 is absorbed from a pool of 1000. Two hits leave 200 in it, so the third is
    // reduced by only 200 and deals 600. The shield is full again for the fourth, which deals 400.
    EXPECT_THAT(taken, ElementsAre(400, 400, 600, 400));
    // The burst comes with a delay: nothing has landed at 0.29, and the whole 1000 has by 0.31.
    fight.run(0.29);
    EXPECT_EQ(enemy.lostHp(), 0);
    fight.run(0.02);
    EXPECT_EQ(enemy.lostHp(), 1000);
}

TEST(SharedHeroScripts, ChainBoltComesBackRoundToTheNearest) {
    TestBattle fight;
    auto& caster = fight.attacker().skill(2, "ChainBolt", R"({"hits": 3, "duration": 5,
        "prime": {"c": 100, "type": "magic"}, "secondary": {"c": 7}, "params": [{"name": "statName", "value": "dodge"}]})");
    auto& near = fight.defender();
    auto& far = fight.defender();
    fight.castAndApply(caster, 2);
    fight.run(1.01);
    // Three hits over two enemies go near, far, near. The stat bonus adds up instead of being
    // refreshed, so near ends with 2 x 7 = 14 dodge.
    EXPECT_EQ(near.lostHp(), 200);
    EXPECT_EQ(far.lostHp(), 100);
    EXPECT_EQ(near->updatedStats().dodge, 14);
}

TEST(SharedHeroScripts, UnchainedStrikeIsCastOutOfAStun) {
    TestBattle fight;
    auto& caster =
        fight.attacker().skill(2, "UnchainedStrike", R"({"prime": {"c": 100, "type": "physical"}})");
    auto& enemy = fight.defender();
    fight.applyEffect(enemy, caster, "Stun", 10);
    fight.castAndApply(caster, 2);
    // The stun was set to last 10, so its absence here shows that the cast removed it.
    EXPECT_FALSE(caster.has("Stun"));
    EXPECT_EQ(enemy.lostHp(), 100);
}

TEST(SharedHeroScripts, TheEnergyBurnTakesTheFurthestEnemyButNeverOneOnTheSpot) {
    for (bool onTheSpot : {false, true}) {
        TestBattle fight;
        auto& caster = fight.attacker().skill(2, "FurthestAoeBurnEnergy", R"({"prime": {"c": 20}})");
        // In the second round both enemies stand at 300, on the caster's own spot, which leaves
        // nobody to choose.
        auto& near = fight.defender().startEnergy(500).at(onTheSpot ? 300 : 700);
        auto& far = fight.defender().startEnergy(500).at(onTheSpot ? 300 : 900);

        auto& cast = fight.castAndApply(caster, 2);
        EXPECT_EQ(near.energy(), 500);
        // The burn takes 200, which is not 20 percent of the 500 held. Without a target no energy
        // is lost and the cast is no longer active.
        EXPECT_EQ(far.energy(), onTheSpot ? 500 : 300);
        EXPECT_EQ(cast.active, !onTheSpot);
    }
}

TEST(SharedHeroScripts, TheDebuffSetsItsBearerBurningOnlyWhereItLanded) {
    for (int hitrate : {-1, 0}) {
        TestBattle fight;
        // The hitrate is spliced into the JSON so that the two rounds differ in nothing else: with
        // -1 the debuff lands, with 0 it does not.
        const std::string data = R"({"duration": 2, "prime": {"c": 100}, "secondary": {"c": 30},
            "params": [{"name": "statName", "value": "armor"}], "hitrate": )" +
                                 std::to_string(hitrate) + "}";
        auto& caster = fight.attacker().skill(2, "NearestDotDebuff", data);
        auto& near = fight.defender(R"({"armor": 50})");
        auto& far = fight.defender(R"({"armor": 50})");

        fight.castAndApply(caster, 2);
        const bool landed = hitrate < 0;
        EXPECT_EQ(near->updatedStats().armor, landed ? 20 : 50);
        fight.run(2.01);
        // The burn goes with the debuff: armor 50 - 30 = 20 comes together with 100 lost health,
        // and a miss brings neither.
        EXPECT_THAT(lostHp(near, far), ElementsAre(landed ? 100 : 0, 0));
    }
}

TEST(SharedHeroScripts, TheDrainHealsTheAllyWithTheLeastShareOfHealthByWhatTheBlowDealt) {
    // The caster has the least share of health when it is down to 3000 of its 10000.
    for (int casterHp : {9000, 3000}) {
        TestBattle fight;
        auto& caster = fight.attacker().startHp(casterHp).skill(
            2, "StealHpToTeammate", R"({"prime": {"c": 400, "type": "physical"}})");
        auto& ally = fight.attacker().startHp(5000);
        auto& enemy = fight.defender();
        // A shell that halves what the enemy takes.
        fight.applyEffect(enemy, enemy, "DeerOfIceResist", -1, {0.5});

        fight.castAndApply(caster, 2);
        // The shell cuts 400 to 200, and the heal follows the 200. With the caster at 9000 the
        // ally goes from 5000 lost to 4800; with the caster at 3000 it heals itself, from 7000
        // lost to 6800.
        EXPECT_EQ(enemy.lostHp(), 200);
        EXPECT_THAT(lostHp(caster, ally),
                    casterHp == 3000 ? ElementsAre(6800, 5000) : ElementsAre(1000, 4800));
    }
}

TEST(Hero500MScripts, BarrierRefusesStunsAndHealsUntilItsCapacityIsSpent) {
    TestBattle fight;
    auto& caster = fight.attacker()
                       .startHp(5000)
                       .skill(1, "Hero500MUlt", R"({"duration": 20, "prime": {"c": 500}})")
                       .skill(4, "ValueSkillModifier",
                              R"({"prime": {"c": 50}, "params": [{"name": "tier", "value": 1}]})");
    auto& ally = fight.attacker();
    auto& enemy = fight.defender();
    fight.castAndApply(caster, 1);
    // A refused effect comes back as a null pointer, which is how this test tells refusal from
    // success.
    EXPECT_EQ(fight.applyEffect(enemy, ally, "stun", 5), nullptr);
    // The barrier does not soften the blow; it lets the full 300 through and counts it against its
    // capacity.
    EXPECT_EQ(fight.hit(enemy, ally, 300), 300);
    fight.hit(enemy, ally, 300);
    // Of the 600 dealt only the capacity of 500 counts, and 50 percent of it heals the caster by
    // 250.
    EXPECT_EQ(caster.hp(), 5250);
    EXPECT_NE(fight.applyEffect(enemy, ally, "stun", 5), nullptr);
}

TEST(OctoScripts, LiftsTheWeakestInTurnStrikesThemAtTheTopAndStunsThemAsTheyFall) {
    TestBattle fight;
    auto& octo = fight.attacker()
                     .skill(1, "OctoUlt", R"({"duration": 2})")
                     .skill(2, "OctoPassive", R"({"prime": {"c": 100, "type": "magic"}})");
    // The weaker enemy joins second, so being struck first has to come from its health and not
    // from the order of joining.
    auto& second = fight.defender().startHp(9000);
    auto& first = fight.defender().startHp(8000);
    fight.castAndApply(octo, 1);
    fight.run(0.81);
    EXPECT_EQ(first.hp(), 7800) << "doubled, since the passive's roll always lands";
    EXPECT_EQ(second.hp(), 9000);
    // The two lifts overlap: at 1.31 the first enemy is already down and stunned, while the second
    // has been struck and is still in the air.
    fight.run(0.5);
    EXPECT_TRUE(first.has("Stun"));
    EXPECT_TRUE(second.has("Levitation"));
    EXPECT_EQ(second.hp(), 8800);
}

TEST(JesterScripts, OneRollDecidesTheNumberOfRays) {
    // On this scale 10 percent is 10000. Secondary gives four rays up to 10000, prime adds 30
    // percent for two rays up to 40000, and above that there is one. Both bounds belong to the
    // higher count.
    for (auto [roll, rays] : {std::pair(10'000, 4), {10'001, 2}, {40'000, 2}, {40'001, 1}}) {
        TestBattle fight;
        auto& jester = fight.attacker()
                           .skill(2, "JesterRay", R"({"prime": {"c": 100, "type": "magic"}})")
                           .skill(4, "ValueSkillModifier", R"({"prime": {"c": 30}, "secondary": {"c": 10},
                                                               "params": [{"name": "tier", "value": 2}]})");
        auto& enemy = fight.defender();
        fight.rolls = {roll};
        const SkillCast& cast = fight.castAndApply(jester, 2);
        fight.run(0.79);
        // A lone enemy takes all the rays, so its lost health counts them.
        EXPECT_EQ(enemy.lostHp(), 100 * rays);
        EXPECT_FALSE(cast.active);
    }
}

TEST(OrionScripts, RocketsTakeTheSturdiestInTurn) {
    TestBattle fight;
    auto& orion =
        fight.attacker().skill(1, "UltOrion", R"({"hits": 4, "prime": {"c": 100, "type": "magic"}})");
    auto& spared = fight.defender().startHp(1000);
    auto& second = fight.defender().startHp(8000);
    auto& first = fight.defender().startHp(9000);
    auto& third = fight.defender().startHp(7000);
    fight.castAndApply(orion, 1);
    fight.run(1.48);
    // Targets are not ranked anew for each rocket, or the first, still the healthiest at 8900,
    // would be struck again at once.
    EXPECT_THAT((std::vector{first.hp(), second.hp(), third.hp()}), ElementsAre(8900, 7900, 7000));
    fight.run(0.6);
    // One of the last two rockets goes to the third enemy and the other returns to the first. The
    // round covers three enemies, so the weakest is spared even with four rockets.
    EXPECT_THAT((std::vector{first.hp(), third.hp(), spared.hp()}), ElementsAre(8800, 6900, 1000));
}

TEST(HuntressScripts, TheBladeCutsOnTheWayOutAndBack) {
    TestBattle fight;
    auto& huntress =
        fight.attacker().skill(1, "UltHuntress", R"({"projectile": {"x": 0, "y": 0, "speed": 1000},
        "prime": {"c": 100, "type": "physical"}})");
    auto& near = fight.defender();
    auto& far = fight.defender();
    fight.castAndApply(huntress, 1);
    fight.run(0.5);
    // Both enemies have been cut once by now, 2 x 100. The return adds the same again.
    EXPECT_EQ(near.lostHp() + far.lostHp(), 200);
    fight.run(1);
    EXPECT_EQ(near.lostHp() + far.lostHp(), 400);
}

TEST(KnightScripts, NeighbouringStepsOverlap) {
    TestBattle fight;
    auto& knight = fight.attacker().skill(1, "UltKnight", R"({"prime": {"c": 100, "type": "physical"}})");
    auto& between = fight.defender().at(300 + 150);
    // At 558 from the start the last step still reaches an enemy; one unit further it does not.
    auto& atTheEnd = fight.defender().at(300 + 558);
    auto& beyond = fight.defender().at(300 + 559);
    fight.castAndApply(knight, 1);
    EXPECT_FALSE(knight->isAvailable());
    fight.run(0.82);
    // The enemy at 150 lies where two steps overlap, so it is cut twice.
    EXPECT_THAT((std::vector{between.lostHp(), atTheEnd.lostHp(), beyond.lostHp()}),
                ElementsAre(200, 100, 0));
    EXPECT_TRUE(knight->isAvailable());
}

TEST(JudgeScripts, TheDodgeWardsOffOneCastAndHealsWithinItsBudget) {
    TestBattle fight;
    auto& judge = fight.attacker().startHp(5000).skill(2, "JudgeDodge", R"({"prime": {"c": 400}})", 10);
    auto& enemy = fight.defender();
    fight.castAndApply(judge, 2);
    SkillCast& attack = fight.looseCast(enemy);
    // Both blows belong to one cast, so both are warded off. The first heals 300 and the second
    // only the 100 left of the 400, hence 5400.
    judge->typeDamage(300, attack, DamageType::PHYSICAL);
    judge->typeDamage(300, attack, DamageType::MAGIC);
    EXPECT_EQ(judge.hp(), 5400);
    EXPECT_EQ(fight.hit(enemy, judge, 100), 100) << "another cast";
    fight.run(0.011);
    EXPECT_FALSE(judge.has("JudgeDodge"));
}

TEST(MageScripts, TheBombExplodesUnlessItIsCleansed) {
    for (bool cleansed : {false, true}) {
        TestBattle fight;
        auto& mage = fight.attacker().skill(2, "MageBomb", R"({"projectile": {"x": 0, "y": 0, "speed": 1000},
            "duration": 2, "area": 100, "prime": {"c": 400, "type": "dot"}, "secondary": {"c": 70, "type": "magic"}})");
        auto& carrier = fight.defender();
        auto& neighbour = fight.defender();
        fight.castAndApply(mage, 2);
        // The bomb has to reach its carrier first, or the cleanse would find nothing to remove.
        fight.run(1);
        if (cleansed)
            carrier->effects.removeAllEffects();
        // This outlasts the duration of 2, so a bomb left in place has gone off and dealt the
        // secondary 70 to the neighbour.
        fight.run(3);
        EXPECT_EQ(neighbour.lostHp(), cleansed ? 0 : 70);
    }
}

TEST(MageScripts, TheSpellVampMarksTheMageAndHealsNothing) {
    TestBattle fight;
    auto& mage = fight.attacker().skill(2, "MagePassive", R"({"prime": {"c": 50}})");
    auto& enemy = fight.defender();
    fight.castAndApply(mage, 2);
    EXPECT_TRUE(mage.has("SpellVamp"));
    // The mage is wounded first so that a heal would show. If 50 percent of the 400 magic damage
    // came back, the loss would drop from 500 to 300.
    fight.hit(enemy, mage, 500);
    fight.hit(mage, enemy, 400, DamageType::MAGIC);
    EXPECT_EQ(mage.lostHp(), 500);
    EXPECT_EQ(enemy.lostHp(), 400);
}

} // namespace
} // namespace velmora::battle
