/*
 * Plays short simulated battles and checks what the skill scripts of several heroes do to health,
 * energy, positions and effects. A test builds a TestBattle, adds units with skills given as JSON,
 * casts with castAndApply, moves the clock on with run and reads the units back. run takes a span,
 * not a moment, so a check depends on the sum of the runs before it and an added run shifts those
 * that follow. Many delays are pinned by one check just before the moment and one just after.
 * Where a rule depends on the battle version, one test loops over both sides of the change.
 */
#include "battle/core/exception.h"
#include "battle/skills/scripting.h"
#include "support/battle/test_battle.h"

#include <gmock/gmock.h>

namespace velmora::battle {
namespace {

using test::lostHp;
using test::TestBattle;
using testing::ElementsAre;

// The enemy in the first test below loses exactly the 50 given here.
constexpr const char* TAMER_ATTACK = R"({"duration": 5, "projectile": {"x": 0, "y": 0, "speed": 1},
    "prime": {"c": 50, "type": "physical"}, "secondary": {"c": 10}})";
// The tiger's first bite is worth the 100 given here, and the later ones grow from it.
constexpr const char* TAMER_ULT =
    R"({"duration": 1, "prime": {"c": 100, "type": "physical"}, "secondary": {"c": 30}})";

// A pet is found by its id, which is its master's plus 1000, in the master's own team. The pointer
// is dereferenced unchecked, so the master must have its pet on the team when this is called.
Hero& petOf(const Hero& master) {
    return *master.team->getHeroById(master.desc->id + 1000);
}

TEST(Hero44PetScripts, TheTamerGainsEnergyOnlyFromHisOwnAttacks) {
    // Both starts end at the cap of 1000, but only the one from 950 reports a full bar. A gain
    // that lifts 900 to 1000 would carry 950 past the cap, so the pair tells apart reaching 1000
    // and overshooting it.
    for (auto [start, fills] : {std::pair(950, 1), {900, 0}}) {
        TestBattle fight;
        auto& tamer = fight.attacker()
                          .startEnergy(start)
                          .skill(0, "Hero44PetMasterAutoAttack", TAMER_ATTACK)
                          .skill(1, "Hero44PetMasterUlt", TAMER_ULT);
        auto& enemy = fight.defender();
        int filled = 0;
        tamer->onEnergyFull.add([&filled] { ++filled; });

        fight.castAndApply(tamer, 0);
        EXPECT_EQ(tamer.energy(), 1000);
        EXPECT_EQ(filled, fills) << start;
        EXPECT_EQ(enemy.lostHp(), 50);
        // At the cap of 1000 a wrongly granted gain would not show. From 500 it would, whether it
        // came from the damage taken or from the direct increase.
        tamer->state->energy = 500;
        fight.hit(enemy, tamer, 300);
        tamer->increaseEnergy(100, nullptr);
        EXPECT_EQ(tamer.energy(), 500);
    }
}

TEST(Hero44PetScripts, TheTigerLeapsKnocksBackAndBurnsItsMastersEnergyUntilItIsACatAgain) {
    TestBattle fight;
    auto& tamer = fight.attacker()
                      .skill(0, "Hero44PetMasterAutoAttack", TAMER_ATTACK)
                      .skill(1, "Hero44PetMasterUlt", TAMER_ULT);
    auto& enemy = fight.defender();
    Hero& pet = petOf(tamer);
    // The tamer stands at 300 and the pet 42 behind him, following as a cat until the ultimate
    // turns it.
    EXPECT_EQ(pet.position(), 300 - 42);
    EXPECT_TRUE(pet.getEffect("Ghost"));

    fight.castAndApply(tamer, 1);
    // The leap has not landed at this point and has landed 0.02 s later, so the two runs bracket
    // the change into the tiger.
    fight.run(31.0 / 60 + 0.54);
    EXPECT_FALSE(pet.getEffect("Hero44PetUlt"));
    fight.run(0.02);
    EXPECT_NEAR(pet.position(), 700 - 60, 1e-6) << "short of the enemy by 60";
    EXPECT_TRUE(pet.getEffect("Hero44PetUlt"));
    EXPECT_FALSE(pet.getEffect("Ghost"));
    EXPECT_TRUE(enemy.has("Knockback"));
    fight.run(0.3);
    EXPECT_NEAR(enemy.x(), 700 + 60, 1) << "pushed about 60 away from the pet";
    EXPECT_THROW(fight.cast(tamer, 1), std::logic_error) << "no second ultimate while the tiger fights";

    std::vector<double> energy;
    for (int hit = 0; hit < 4; ++hit) {
        fight.hit(enemy, pet, 500);
        energy.push_back(tamer.energy());
    }
    // Each of the first three hits on the pet finds a loss of 300 on the master's bar: 700, 400,
    // 100. The fourth finds only 100 there and stops at 0 instead of going below, and by then the
    // pet is a cat again.
    EXPECT_THAT(energy, ElementsAre(700, 400, 100, 0));
    EXPECT_EQ(pet.state->hp, HeroState::NO_HP);
    EXPECT_TRUE(pet.getEffect("Ghost"));
    EXPECT_FALSE(pet.getEffect("Hero44PetUlt"));
    // Ghost is back at once, but following the master again is checked only after this further
    // wait.
    fight.run(0.67);
    EXPECT_TRUE(pet.getEffect("FollowAlly"));
}

TEST(Hero44PetScripts, TheChaseJumpStopsShortOfAnyEnemyByTheSameDistance) {
    TestBattle fight;
    auto& tamer = fight.attacker()
                      .skill(0, "Hero44PetMasterAutoAttack", TAMER_ATTACK)
                      .skill(1, "Hero44PetMasterUlt", TAMER_ULT);
    auto& near = fight.defender();
    auto& rooted = fight.defender().at(1000);
    Hero& pet = petOf(tamer);
    fight.castAndApply(tamer, 1);
    fight.run(1.5);
    // The tiger is already on the near enemy. Blocking movement now roots the next target before
    // the chase jump starts.
    rooted->canMove.block(&rooted.hero());

    const double before = pet.position();
    fight.kill(near);
    fight.run(31.0 / 60 + 0.3);
    // The sum comes down to 1000 - 140 = 860 wherever the pet set out from, so the landing point
    // depends on the enemy's place alone.
    EXPECT_NEAR(pet.position(), before + (1000 - before - 140), 1)
        << "a rooted enemy is no reason to land further off";
}

TEST(Hero44PetScripts, EveryBiteOfOneTransformationGrowsAndSetsOffTheTamersMark) {
    TestBattle fight;
    auto& tamer =
        fight.attacker()
            .skill(0, "Hero44PetMasterAutoAttack", TAMER_ATTACK)
            .skill(1, "Hero44PetMasterUlt", TAMER_ULT)
            .skill(3, "ValueSkillModifier",
                   R"({"effect": "Stun", "duration": 0.5, "params": [{"name": "tier", "value": 0}]})")
            .skill(4, "ValueSkillModifier",
                   R"({"prime": {"c": 10}, "params": [{"name": "tier", "value": 1}]})");
    auto& enemy = fight.defender();
    fight.castAndApply(tamer, 0);
    // The mark has to be on the enemy before the ultimate, since the bites below are there to set
    // it off. Without it the rest of the test would say nothing.
    ASSERT_TRUE(enemy.has("Hero44PetMasterMark"));
    std::vector<int> bites;
    // The hook gets health changes with a sign, negative for a loss, so they are turned round for
    // the list. It is added after the attack, which keeps that attack's damage out of the bites.
    enemy->hooks.modifyHp.add([&bites](int& change) { bites.push_back(-change); });

    fight.castAndApply(tamer, 1);
    // The limit on the clock ends the loop when a bite never comes, so that the test fails on the
    // list below instead of hanging.
    while (bites.size() < 4 && fight.now() < 20)
        fight.run(0.1);
    EXPECT_THAT(bites, ElementsAre(100, 110, 120, 130));
    EXPECT_TRUE(enemy.has("Stun")) << "each bite sets the mark off anew";
}

TEST(Hero45Scripts, EachFoxSetsOffItsEnemysStacksWhenItArrivesOneHitAStack) {
    TestBattle fight;
    auto& fox = fight.attacker().skill(1, "Hero45Ult", R"({"prime": {"c": 100, "type": "magic"}})");
    auto &near = fight.defender().at(300), &middle = fight.defender().at(450),
         &far = fight.defender().at(900);
    // Stands between the middle and the far enemy but carries no stack. Its loss of 0 at the end
    // shows that a fox does not strike an enemy in passing.
    auto& unstacked = fight.defender().at(500);
    for (auto [enemy, stacks] : {std::pair(&near, 7), {&middle, 2}, {&far, 1}})
        fight.applyEffect(fox, *enemy, "Hero45StackApplier", -1, {stacks});

    // The foxes leave 0, 0.1 and 0.2 s after the cast and run 0, 0.5 and 2 s; each burst begins 0.3 s
    // after its fox arrives and strikes every twelfth of a second.
    fight.castAndApply(fox, 1);
    // The near enemy shares the fox's place at 300, so its fox arrives at once and strikes first
    // at 0.3 + 1/12 s. This check comes 0.005 s too early and the next one 0.005 s late.
    fight.run(0.3 + 1.0 / 12 - 0.005);
    EXPECT_THAT(lostHp(near, middle, far), ElementsAre(0, 0, 0));
    fight.run(0.01);
    EXPECT_THAT(lostHp(near, middle, far), ElementsAre(100, 0, 0));
    // From here on the spans are written as a moment less now(), which keeps them right however
    // long the earlier runs were. By this moment the near enemy has taken its seven strikes, the
    // last at 0.3 + 7/12 s, and the middle one its second.
    fight.run(0.9 + 2.0 / 12 - fight.now());
    EXPECT_THAT(lostHp(near, middle, far), ElementsAre(700, 200, 0));
    EXPECT_FALSE(near.has("Hero45Stack"));
    // The far fox leaves at 0.2 s, runs 600 units in 2 s and waits 0.3 s, which makes 2.5 s before
    // the first twelfth.
    fight.run(2.5 + 1.0 / 12 - 0.005 - fight.now());
    EXPECT_EQ(far.lostHp(), 0);
    fight.run(0.01);
    EXPECT_EQ(far.lostHp(), 100);
    EXPECT_EQ(unstacked.lostHp(), 0);
}

TEST(Hero45Scripts, TheBoltStacksEveryEnemyWhereverItStandsButHurtsOnlyThoseItCanReach) {
    TestBattle fight;
    auto& fox = fight.attacker()
                    .skill(1, "Hero45Ult", R"({"prime": {"c": 100, "type": "magic"}})")
                    .skill(2, "Hero45Aoe", R"({"prime": {"c": 50, "type": "magic"}, "secondary": {"c": 3}})");
    auto &open = fight.defender(), &hidden = fight.defender();
    // The block is keyed by an address, and the battle serves as the key here. The enemy stays on
    // the field but can no longer be chosen as a target.
    hidden->canBeTargeted.block(&fight);

    fight.castAndApply(fox, 2);
    fight.run(43.0 / 60 + 1.0 / 6);
    EXPECT_THAT(lostHp(open, hidden), ElementsAre(50, 0));
    EXPECT_EQ(fight.scene.count("complexFx FX2"), 6) << "a wisp for each stack";

    fight.castAndApply(fox, 1);
    fight.run(3);
    // The hidden enemy escaped the bolt's 50 but not its three stacks, and each of them is worth
    // 100 when the ultimate sets it off. So the burst does not ask whether its victim can be
    // targeted.
    EXPECT_THAT(lostHp(open, hidden), ElementsAre(50 + 300, 300));
}

TEST(Hero45Scripts, TheUpgradedAttackStealsIntelligenceAndHealsByAShareOfTheDamage) {
    TestBattle fight;
    auto& fox =
        fight.attacker()
            .startHp(5000)
            .skill(
                0, "Hero45AutoAttack",
                R"({"projectile": {"x": 0, "y": 0, "speed": 1000}, "prime": {"c": 100, "type": "physical"}})")
            .skill(
                4, "ValueSkillModifier",
                R"({"prime": {"c": 50}, "secondary": {"c": 40}, "params": [{"name": "tier", "value": 0}]})");
    // The enemy has 30 intelligence while the modifier's value is 50. The theft ends with 0 and
    // 30, so no more is gained than was there to take.
    auto& enemy = fight.defender(R"({"intelligence": 30})");

    fight.castAndApply(fox, 0);
    fight.run(1);
    EXPECT_EQ(enemy.lostHp(), 100);
    EXPECT_EQ(enemy->updatedStats().intelligence, 0);
    EXPECT_EQ(fox->updatedStats().intelligence, 30);
    // The heal is 40 percent of the 100 damage dealt. The fox starts at 5000 health to leave room
    // for it.
    EXPECT_EQ(fox.hp(), 5000 + 40);
    EXPECT_EQ(fight.scene.count("complexFx FX2"), 1);
}

TEST(Hero45Scripts, BonusEnergyStacksTheEnemyUntilTheFoxIsDead) {
    TestBattle fight;
    auto& fox = fight.attacker().skill(4, "Hero45Passive", R"({"prime": {"c": 2}})");
    auto& enemy = fight.defender();
    // Called once while the fox lives and once after its death, so the two counts below differ
    // only by what the passive did.
    const auto bonus = [&] { enemy->applyBonusEnergy(50, fight.looseCast(enemy), false); };

    bonus();
    // One bonus gives two stacks, the value of the passive, and each shows itself as one effect on
    // the scene.
    EXPECT_EQ(fight.scene.count("complexFx FX2"), 2);
    fight.kill(fox);
    bonus();
    EXPECT_EQ(fight.scene.count("complexFx FX2"), 2);
    // The passive sits on the enemy's team and not on the fox, so it has to be taken off there
    // when the fox dies.
    EXPECT_FALSE(enemy->team->effects.getEffect("Hero45Passive"));
}

// Clones share one id, the caster's plus 1000, so the whole team is walked instead of asking for a
// single hero. Dead ones are left out. The pointers refer to units of the battle and must not be
// used after it is gone.
std::vector<Hero*> clonesOf(const Hero& caster) {
    std::vector<Hero*> clones;
    for (Hero* unit : caster.team->heroes)
        if (unit->desc->id == caster.desc->id + 1000 && !unit->isDead())
            clones.push_back(unit);
    return clones;
}

constexpr const char* SAND_ATTACK =
    R"({"range": 100, "cooldown": 2, "prime": {"c": 100, "type": "physical"}})";

TEST(SandPhantomScripts, OneDrawAgainstTheTwoChancesGivesFourTwoOrOneClone) {
    // With two chances of 25 percent, one draw from 1 to 100000 is cut at 25000 and at 50000. The
    // rolls sit on the edges: 25000 still gives four clones, 25001 gives two and 50001 gives one.
    for (auto [roll, count] : {std::pair(25000, 4), {25001, 2}, {50001, 1}}) {
        TestBattle fight;
        auto& phantom = fight.attacker()
                            .skill(0, "Melee", SAND_ATTACK)
                            .skill(2, "SandPhantomCloninig", R"({"duration": 5, "secondary": {"c": 20}})")
                            .skill(4, "ValueSkillModifier", R"({"prime": {"c": 25}, "secondary": {"c": 25},
                                "params": [{"name": "tier", "value": 2}]})");
        fight.defender();
        fight.start();
        // The battle is started first and the record emptied afterwards, so that the list compared
        // below holds the draws of this cast alone.
        fight.draws.clear();
        fight.rolls = {roll};
        fight.castAndApply(phantom, 2);
        // Allows 0.2 s for each clone to appear, which is 0.8 s when there are four.
        fight.run(0.2 * count);
        EXPECT_EQ(clonesOf(phantom).size(), count) << roll;
        std::vector<std::pair<int, int>> expected{{1, 100000}};
        // The order of the draws is part of the check. Four clones make nine entries: one for the
        // count, four of 0 to 20 for the places and four of 1 to 20 for the reach. A single clone
        // draws its place from 0 to 50 instead.
        for (int k = 0; k < count; ++k)
            expected.emplace_back(0, count == 1 ? 50 : 20);
        for (int k = 0; k < count; ++k)
            expected.emplace_back(1, 20);
        EXPECT_EQ(fight.draws, expected) << "the count, the places, then one reach for each clone";
    }
}

TEST(SandPhantomScripts, AClonesShareOfHealthRunsOutUnhealedAndItDiesWithItsSummoner) {
    TestBattle fight;
    auto& phantom = fight.attacker()
                        .skill(0, "Melee", SAND_ATTACK)
                        .skill(2, "SandPhantomCloninig", R"({"duration": 5, "secondary": {"c": 20}})");
    auto& enemy = fight.defender();
    fight.castAndApply(phantom, 2);
    // The clone appears 0.2 s after the cast, between this check and the next.
    fight.run(0.19);
    EXPECT_TRUE(clonesOf(phantom).empty());
    fight.run(0.02);
    ASSERT_EQ(clonesOf(phantom).size(), 1u);
    Hero& clone = *clonesOf(phantom).front();
    EXPECT_EQ(clone.state->hp, 2000) << "a fifth of the summoner's 10000";

    fight.run(1);
    EXPECT_EQ(clone.state->hp, 2000 - 20 * 20) << "2000 / 5 s / 20 a tick, 20 ticks a second";
    // No time passes between these calls and the checks, so the 1600 is not blurred by another
    // tick. Neither the heal nor the energy may leave a trace.
    clone.heal(500, fight.looseCast(phantom));
    clone.increaseEnergy(300, nullptr);
    EXPECT_EQ(clone.state->hp, 1600);
    EXPECT_EQ(clone.state->energy, 0);
    EXPECT_EQ(enemy.lostHp(), 0) << "without the attack upgrade a clone never strikes";
    fight.kill(phantom);
    EXPECT_TRUE(clone.isDead());
}

TEST(SandPhantomScripts, FromVersion116OnADeadSummonerLeavesNoClone) {
    for (auto [version, clones] : {std::pair(115, 1u), {116, 0u}}) {
        TestBattle fight(version);
        auto& phantom = fight.attacker()
                            .skill(0, "Melee", SAND_ATTACK)
                            .skill(2, "SandPhantomCloninig", R"({"duration": 5, "secondary": {"c": 20}})");
        // A second attacker keeps a living hero on the side once the summoner is dead.
        fight.attacker();
        fight.defender();
        fight.castAndApply(phantom, 2);
        // The summoner dies after the cast was applied but before the 0.2 s a clone needs to
        // appear, which is the gap in which the versions differ.
        fight.kill(phantom);
        fight.run(0.3);
        // Counts dead units too, unlike clonesOf, because the question is whether a clone was ever
        // placed and not whether it still lives.
        std::size_t spawned = 0;
        for (const Hero* unit : phantom->team->heroes)
            spawned += unit->desc->id == phantom->desc->id + 1000;
        EXPECT_EQ(spawned, clones) << version;
    }
}

TEST(SandPhantomScripts, TheLeapBackGoesAtLeast130AndEndsInTheFormThatShootsArrows) {
    TestBattle fight;
    auto& phantom =
        fight.attacker()
            .skill(
                0, "SandPhantomAutoAttack",
                R"({"range": 100, "projectile": {"x": 0, "y": 0}, "prime": {"c": 100, "type": "physical"}})")
            .skill(1, "SandPhantomUlt", R"({"duration": 10, "prime": {"c": 50}})");
    auto& enemy = fight.defender().at(500);
    // Kept from before the change of form, as the arrow attack is checked as this reach plus 250.
    const double reach = phantom->skills->getAutoAttack()->range->getRadius();

    fight.castAndApply(phantom, 1);
    EXPECT_FALSE(phantom->isAvailable());
    fight.run(0.55);
    EXPECT_NEAR(phantom.x(), 300 - 130, 1e-6) << "the rearmost itself, 10 behind, raised to 130";
    // The slide adds 130 / 0.55 x 0.1, about 23.6, to the leap, which leaves the phantom near
    // 146.4.
    fight.run(0.3);
    EXPECT_NEAR(phantom.x(), 170 - 130 / 0.55 * 0.1, 1e-6) << "sliding at 5/6 to 1/6 of the leap's speed";
    EXPECT_FALSE(phantom.has("SandPhantomUlt"));
    // Brings the time since the cast to 1.733 s, as 0.55 and 0.3 have already been run. Only then
    // does the new form begin and the phantom become available again.
    fight.run(1.7333333333333334 - 0.85);
    EXPECT_TRUE(phantom.has("SandPhantomUlt"));
    EXPECT_TRUE(phantom->isAvailable());
    EXPECT_EQ(phantom->updatedStats().physicalAttack, 50);
    EXPECT_EQ(phantom->skills->getAutoAttack()->range->getRadius(), reach + 250);

    // The arrow lands where the enemy stood; one that stepped 15 aside is missed.
    for (auto [step, expected] : {std::pair(14, 100), {15, 100}}) {
        // Both shots are fired in the same battle, so the losses add up. The first hits for 100,
        // and a total still at 100 after the second means that it missed. The enemy is moved after
        // the cast because the aim is taken from where it stood.
        fight.castAndApply(phantom, 0);
        enemy->body.setX(enemy.x() + step);
        fight.run(1);
        EXPECT_EQ(enemy.lostHp(), expected) << step;
    }
}

constexpr const char* PRIEST_ULT = R"({"hits": 3, "prime": {"c": 100, "type": "magic"}})";
// Its own damage is 0, so in tests that merely need a sphere on the field the losses come from the
// other skills.
constexpr const char* FLAMING_SPHERE = R"({"hits": 20, "area": 50, "prime": {"c": 0, "type": "magic"}})";

TEST(SunPriestScripts, DefendersSoakUpAPhysicalHitOneAfterAnotherInTheOrderTheyWerePlaced) {
    // Before version 126 the guard is an effect on each ally rather than the master's.
    for (int version : {125, 159}) {
        TestBattle fight(version);
        auto& priest = fight.attacker()
                           .skill(1, "SunPriestUlt", PRIEST_ULT)
                           .skill(2, "SunPriestFlamingSphere", FLAMING_SPHERE)
                           .skill(3, "SunPriestDefenders", R"({"hits": 3, "prime": {"c": 100}})");
        auto& ally = fight.attacker();
        auto& enemy = fight.defender();

        fight.castAndApply(priest, 3); // at 160, 260 and 360, about the team's middle at 260
        // hit returns what got through. The first two defenders take 100 each and the third 50 of
        // the 250, so nothing is left for the ally.
        EXPECT_EQ(fight.hit(enemy, ally, 250), 0) << version;
        EXPECT_EQ(fight.hit(enemy, ally, 100), 50) << "the third had 50 left";
        EXPECT_EQ(fight.hit(enemy, ally, 100), 100);
        // Both versions let the same damage through. What differs is where the guard is kept, and
        // this is the one check that sees it.
        EXPECT_EQ(ally.has("SunPriestAlly"), version < 126);
    }
}

TEST(SunPriestScripts, ALoneDefenderHasNoPlaceAndGuardsNobodyYetTheUltimateStillHurlsIt) {
    TestBattle fight;
    // With both offsets at 0 the two bursts fall on one spot, so a single enemy can count them.
    auto& priest = fight.attacker()
                       .skill(1, "SunPriestUlt", R"({"hits": 1, "prime": {"c": 100, "type": "magic"},
                           "params": [{"name": "firstSphereOffset", "value": 0}, {"name": "sphereOffset", "value": 0}]})")
                       .skill(3, "SunPriestDefenders", R"({"hits": 1, "prime": {"c": 100}})");
    // The priest is the one who gets hit below, so whatever this enemy loses comes from the bursts
    // of the ultimate.
    auto& enemy = fight.defender();

    fight.castAndApply(priest, 3);
    EXPECT_EQ(fight.hit(enemy, priest, 100), 100);
    fight.castAndApply(priest, 1);
    fight.run(1.3);
    EXPECT_EQ(enemy.lostHp(), 200) << "one burst for the defender and one for the new sphere";
}

TEST(SunPriestScripts, TheFlamingSphereBurnsWhatIsInReachAndDriftsTowardsWhatIsNot) {
    // The sphere is set down 60 ahead of the priest, at 360; its reach is 50 and it drifts at 100 a second.
    for (auto [x, burns] : {std::pair(390, std::vector{100, 200}), {440, {0, 100}}}) {
        TestBattle fight;
        auto& priest = fight.attacker()
                           .skill(1, "SunPriestUlt", PRIEST_ULT)
                           .skill(2, "SunPriestFlamingSphere",
                                  R"({"hits": 2, "area": 50, "prime": {"c": 100, "type": "magic"}})");
        auto& enemy = fight.defender().at(x);

        fight.castAndApply(priest, 2);
        EXPECT_THROW(fight.cast(priest, 2), std::logic_error) << "one sphere at a time";
        // Losses are read after each tick and add up, so 100 and 200 mean two burns of 100.
        std::vector<int> lost;
        for (int tick = 0; tick < 2; ++tick) {
            fight.run(0.7);
            lost.push_back(enemy.lostHp());
        }
        EXPECT_EQ(lost, burns) << x;
        // The sphere has two hits and both ticks are over, so it is gone and a new one may be
        // cast.
        EXPECT_NO_THROW(fight.cast(priest, 2));
    }
}

TEST(SunPriestScripts, TheUltimateHurlsDefendersThenFlamingSpheresThenNewOnesAlongTheTarget) {
    TestBattle fight;
    auto& priest = fight.attacker()
                       .skill(1, "SunPriestUlt", R"({"hits": 3, "prime": {"c": 100, "type": "magic"},
                           "params": [{"name": "sphereDetonateArea", "value": 10}]})")
                       .skill(2, "SunPriestFlamingSphere", FLAMING_SPHERE)
                       .skill(3, "SunPriestDefenders", R"({"hits": 2, "prime": {"c": 100}})");
    // The bursts reach 10 either way and the nearest of them fall at 485 and 515, both 15 from the
    // target. It stays unhurt although the whole line is laid around it.
    auto& target = fight.defender().at(500);
    auto &third = fight.defender().at(515), &sixth = fight.defender().at(605);

    fight.castAndApply(priest, 3);
    fight.castAndApply(priest, 2);
    // Later moments are counted from here, so time spent on the two earlier casts would not
    // matter.
    const double start = fight.now();
    fight.castAndApply(priest, 1);
    // Bursts every 0.1 s from 1.1 s on, at 455, 485, 515, 545, 575 and 605.
    fight.run(1.29);
    EXPECT_THAT(lostHp(target, third, sixth), ElementsAre(0, 0, 0));
    fight.run(start + 1.31 - fight.now());
    // The third burst is the flaming sphere's, after the two defenders. It deals the ultimate's
    // 100 and not the sphere's own 0.
    EXPECT_THAT(lostHp(target, third, sixth), ElementsAre(0, 100, 0));
    fight.run(start + 1.61 - fight.now());
    // The sixth burst is the last of the three new spheres, at 1.6 s.
    EXPECT_THAT(lostHp(target, third, sixth), ElementsAre(0, 100, 100));
}

TEST(SunPriestScripts, ACriticalHitOnAnAllyIsAnsweredFromAFlamingSphere) {
    TestBattle fight;
    auto& priest =
        fight.attacker()
            .skill(1, "SunPriestUlt", PRIEST_ULT)
            .skill(2, "SunPriestFlamingSphere", FLAMING_SPHERE)
            .skill(4, "ValueSkillModifier",
                   R"({"prime": {"c": 70, "type": "magic"}, "params": [{"name": "tier", "value": 2}]})");
    auto& ally = fight.attacker();
    auto& attacker = fight.defender();

    ally->critDamage(100, fight.looseCast(attacker), DamageType::MAGIC);
    fight.run(0.01);
    EXPECT_EQ(attacker.lostHp(), 0) << "no sphere yet";
    fight.castAndApply(priest, 2);
    ally->critDamage(100, fight.looseCast(attacker), DamageType::MAGIC);
    // An ordinary hit goes in beside the critical one. The attacker loses 70 and not 140, so it
    // was left unanswered.
    ally->typeDamage(100, fight.looseCast(attacker), DamageType::MAGIC);
    fight.run(0.01);
    EXPECT_EQ(attacker.lostHp(), 70);
}

// The damage has no fixed part and grows by 10 a level, so the loss shows the level at which the
// spell was cast.
constexpr const char* STOLEN = R"({"area": 1000, "prime": {"c": 0, "scale": 10, "type": "magic"}})";

TEST(SpellStealerScripts, CastsTheLastUltimateOfAnotherAtItsOwnLevelAgainstItsOwnEnemies) {
    // From version 126 on the copy starts 0.6 s after the apply; before, 1 s.
    for (auto [version, delay] : {std::pair(125, 1.0), {126, 0.6}}) {
        TestBattle fight(version);
        auto& stealer = fight.attacker().skill(1, "UltSpellStealer", R"({"prime": {"c": 5}})");
        auto& enemy = fight.defender().skill(1, "NearestAoe", STOLEN);
        auto& guarded = fight.defender().skill(1, "NearestAoe", STOLEN);
        fight.applyEffect(guarded, guarded, "UltCopyRestriction");

        // The guarded hero is the only one to have cast an ultimate so far, so the stealer finds
        // nothing to copy. After the other enemy has cast, the same call goes through.
        fight.cast(guarded, 1);
        fight.run(2);
        EXPECT_THROW(fight.cast(stealer, 1), std::logic_error) << "nothing to copy from a guarded hero";
        stealer->state->energy = 0;
        fight.cast(enemy, 1);
        fight.run(2);
        const int before = enemy.lostHp();
        fight.cast(stealer, 1);
        fight.run(delay - 0.01);
        EXPECT_EQ(enemy.lostHp(), before) << version;
        fight.run(0.02);
        EXPECT_EQ(enemy.lostHp(), before + 50) << "level 5 of 10 a level, on the stealer's enemy";
    }
}

constexpr const char* CURSE = R"({"prime": {"c": 0, "type": "magic"},
    "params": [{"name": "delay", "value": 2}, {"name": "damageMultiplier", "value": 0.5}]})";

TEST(ShamanScripts, TheCurseEchoesHalfOfWhatItsBearerTookAndNotItsOwnEcho) {
    TestBattle fight;
    fight.attacker().skill(4, "ShamanPassive", CURSE);
    auto& striker = fight.attacker();
    auto& cursed = fight.defender();

    fight.hit(striker, cursed, 300);
    fight.hit(striker, cursed, 500);
    fight.run(2);
    // The echo is half of 300 + 500. Another 2 s would add 200 if the echo were echoed, but the
    // loss stays at 1200.
    EXPECT_EQ(cursed.lostHp(), 800 + 400);
    fight.run(2);
    EXPECT_EQ(cursed.lostHp(), 1200);
}

TEST(ShamanScripts, EveryFormerBearerHandsTheCurseOnWhenItDies) {
    TestBattle fight;
    fight.attacker().skill(4, "ShamanPassive", CURSE);
    auto &first = fight.defender(), &second = fight.defender(), &third = fight.defender();
    fight.rolls = {1};
    fight.start();
    // An assertion that ends the test is needed here, because the effect is dereferenced in the
    // next statement.
    ASSERT_TRUE(first.has("ShamanPassive"));

    // The curse is taken off before its bearer dies, so the first enemy is a former bearer when it
    // falls. Two enemies are then left, and a draw of 2 picks the third.
    first->getEffect("ShamanPassive")->cancel();
    fight.rolls = {2};
    fight.kill(first);
    EXPECT_FALSE(second.has("ShamanPassive"));
    EXPECT_TRUE(third.has("ShamanPassive"));
}

TEST(ShamanScripts, TheBombBouncesToTheEntryAfterTheOneItStandsOn) {
    // Around the first victim stand the second, third and fourth. From version 149 on a draw of 1 swaps
    // the first two of them, so the walk's next entry is the second enemy instead of the third.
    for (auto [version, expected] : {std::pair(148, std::vector{100, 0, 100, 0}), {149, {100, 100, 0, 0}}}) {
        TestBattle fight(version);
        auto& shaman = fight.attacker().skill(
            2, "ShamanChainBomb", R"({"hits": 2, "area": 250, "prime": {"c": 100, "type": "magic"}})");
        auto &first = fight.defender(), &second = fight.defender(), &third = fight.defender(),
             &fourth = fight.defender();

        fight.castAndApply(shaman, 2);
        // Scripted after the cast, once the first victim is settled, and ahead of the bounce.
        fight.rolls = {1};
        fight.run(0.31);
        EXPECT_THAT(lostHp(first, second, third, fourth), ElementsAre(100, 0, 0, 0));
        fight.run(0.4);
        EXPECT_EQ(lostHp(first, second, third, fourth), expected) << version;
    }
}

TEST(ShamanScripts, TheSpiritStopsShootingWhenTheShamanIsStunned) {
    for (auto [stunned, expected] : {std::pair(false, 400), {true, 200}}) {
        TestBattle fight;
        auto& shaman = fight.attacker().skill(1, "UltShaman", R"({"hits": 4,
            "projectile": {"x": 0, "y": 0, "speed": 1000}, "prime": {"c": 100, "type": "magic"},
            "params": [{"name": "delay", "value": 0.5}]})");
        auto& enemy = fight.defender();

        fight.castAndApply(shaman, 1);
        fight.run(1.2);
        // The stun lasts 5 s and so covers the remaining 3 s of the test. Left alone, the spirit
        // gets all four shots of 100 in; stunned, no more than two count.
        if (stunned)
            fight.applyEffect(enemy, shaman, "Stun", 5);
        fight.run(3);
        EXPECT_EQ(enemy.lostHp(), expected);
    }
}

TEST(ShamanScripts, ACurseThatWouldEchoWithoutPauseIsRefused) {
    TestBattle fight;
    auto& shaman = fight.attacker();
    auto& enemy = fight.defender();
    // The two parameters are the delay and the multiplier. A delay of 0 is refused when the effect
    // is applied, not later in the battle.
    EXPECT_THROW(fight.applyEffect(shaman, enemy, "ShamanPassive", -1, {0, 1}), Exception);
}

TEST(SolarScripts, TheBlowFallsOnWhoeverStandsAtTheCentreWhenItLands) {
    TestBattle fight;
    auto& caller = fight.attacker().skill(
        1, "UltSolar",
        R"({"area": 50, "prime": {"c": 100, "type": "magic"}, "params": [{"name": "delay", "value": 1}]})");
    auto &left = fight.defender(), &middle = fight.defender(), &right = fight.defender();

    fight.castAndApply(caller, 1);
    // The move comes after the cast. At 800 the right enemy is 20 from the centre at 780 and
    // inside the area of 50, while the left one at 700 is 80 away.
    right->body.setX(800);
    fight.run(0.99);
    EXPECT_THAT(lostHp(left, middle, right), ElementsAre(0, 0, 0));
    fight.run(0.02);
    EXPECT_THAT(lostHp(left, middle, right), ElementsAre(0, 100, 100))
        << "centred on 780, where the middle stood";
}

} // namespace
} // namespace velmora::battle
