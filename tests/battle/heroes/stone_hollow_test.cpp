/*
 * Runs hero skill scripts in small simulated battles and checks the health, positions, effects and
 * energy they leave behind. Each test builds its own TestBattle, gives heroes skills by slot with
 * JSON data, casts, and moves the clock with run(), whose seconds add up, so the order of calls
 * and the running total matter. Without at(), the first attacker stands at 300 and the first
 * defender at 700. A version passed to the constructor picks the rules of that battle version;
 * rolls feeds scripted random numbers, and draws records the ranges asked for.
 */
#include "battle/core/exception.h"
#include "battle/engine/battle_engine.h"
#include "battle/skills/scripting.h"
#include "support/battle/test_battle.h"

#include <gmock/gmock.h>

namespace velmora::battle {
namespace {

using test::lostHp;
using test::TestBattle;
using testing::ElementsAre;

// A bare JSON member without outer braces, so that it can be spliced into larger skill data. At
// this speed a shot covers the 375 from a hero at 300 to the body's edge of an enemy at 700 in
// 0.375 s.
constexpr const char* FAST_SHOT = R"("projectile": {"x": 0, "y": 0, "speed": 1000})";

// Wraps the shot and the given members in one JSON object. The comma is written unconditionally,
// so the fields must hold at least one member and bring no outer braces of their own.
std::string skillData(std::string_view fields) {
    return "{" + std::string(FAST_SHOT) + ", " + std::string(fields) + "}";
}

// The casts start at 0, 2 and 4.5 s. A bomb of 3 s from the first hit alone would be gone by about
// 3.4 s, so finding one at 4.5 s proves that the second hit renewed it. The third hit then kills
// the bearer.
TEST(Hero14Scripts, EachHitRenewsTheBombAndTheBearersDeathSetsItOff) {
    TestBattle fight;
    auto& gunner = fight.attacker()
                       .skill(0, "Hero14AutoAttack", skillData(R"("prime": {"c": 100, "type": "physical"})"))
                       .skill(4, "ValueSkillModifierWithArea",
                              R"({"area": 100, "duration": 3, "prime": {"c": 300, "type": "magic"}})");
    // At 100 a hit, 250 health lasts for two hits and ends with the third.
    auto& marked = fight.defender().startHp(250);
    // These stand 80 and 160 from the bearer at 700, one on either side of the bomb's reach of
    // 100.
    auto &near = fight.defender().at(780), &far = fight.defender().at(860);

    fight.castAndApply(gunner, 0);
    fight.run(2);
    fight.castAndApply(gunner, 0);
    fight.run(2.5);
    EXPECT_TRUE(marked.has("Hero14Bomb")) << "the second hit renewed it for 3 s";
    fight.castAndApply(gunner, 0);
    // Steps of 0.01 s pin the moment of death to within one step. That is why 0.78 s afterwards is
    // surely before the burst and 0.82 s surely after it.
    while (!marked->isDead())
        fight.run(0.01);
    fight.run(0.78);
    EXPECT_THAT(lostHp(near, far), ElementsAre(0, 0)) << "it bursts 0.8 s after the death";
    fight.run(0.04);
    EXPECT_THAT(lostHp(near, far), ElementsAre(300, 0));
}

// Shots leave 0.25 s apart, so at 0.3 s at most two have struck, at about 0.01 and 0.26 s. All the
// damage is in well before the hero may cast again, which shows that the hold depends on the
// lowering of the gun and not on the last hit.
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
        // The hold grows with the number of shots: three give 0.5 + 0.1 + 1.567 = 2.167 s, and one
        // gives 1.667 s.
        const double lowered = 0.25 * (shots - 1) + 0.1 + 47.0 / 30;
        // With the 0.3 s already run, this stops 0.01 s before the gun is lowered; the next step
        // of 0.02 s ends 0.01 s after it.
        fight.run(lowered - 0.31);
        EXPECT_EQ(enemy.lostHp(), shots * 100);
        EXPECT_FALSE(gunner->skills->canCast.isEnabled());
        fight.run(0.02);
        EXPECT_TRUE(gunner->skills->canCast.isEnabled());
    }
}

// The ultimate in slot 1 draws on two other skills: the modifier's stun goes to the struck enemy
// alone, while the blind of slot 2 spreads over its area. The modifier's tier parameter is the
// slot of the skill it upgrades.
TEST(Hero14Scripts, TheGreatShotCarriesTheStunToItsTargetAndTheBlindAroundIt) {
    TestBattle fight;
    auto& gunner =
        fight.attacker()
            .skill(1, "Hero14Ult", skillData(R"("prime": {"c": 100, "type": "physical"})"))
            .skill(2, "Hero14Blind", skillData(R"("area": 100, "effect": "Blind", "duration": 4)"))
            .skill(4, "ValueSkillModifier",
                   R"({"effect": "Stun", "duration": 2, "params": [{"name": "tier", "value": 1}]})");
    // The neighbours stand 60 and 200 from the struck enemy, inside and outside the blind's area
    // of 100.
    auto &struck = fight.defender(), &beside = fight.defender().at(760), &far = fight.defender().at(900);

    fight.castAndApply(gunner, 1);
    fight.run(0.5);
    EXPECT_THAT(lostHp(struck, beside, far), ElementsAre(100, 0, 0));
    EXPECT_TRUE(struck.has("Stun"));
    EXPECT_FALSE(beside.has("Stun"));
    EXPECT_TRUE(struck.has("Blind"));
    EXPECT_TRUE(beside.has("Blind"));
    EXPECT_FALSE(far.has("Blind"));
    // One shot shakes the scene once, however many enemies the blind reaches.
    EXPECT_EQ(fight.scene.count("shake"), 1);
}

// With hits at 3, the strikes numbered 3 and 6 lay the stun and the count starts again after each.
// Six strikes of 10 make the 60 lost at the end.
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
        // Longer than the stun of 1 s, so that a stun seen after the next strike can only be a new
        // one.
        fight.run(1.1);
    }
    EXPECT_EQ(enemy.lostHp(), 60);
}

// The form is an effect that outlives its cast and is paid for by draining energy: 1000 in 8 s is
// 125 a second. While it lasts, the data's 30 shows as critical chance and its 50 as half as much
// cast speed again. All of this must be undone when the bar is empty.
TEST(Hero25Scripts, TheFormBurnsAFullBarInEightSeconds) {
    TestBattle fight;
    auto& duellist = fight.attacker().skill(
        1, "Hero25Ult",
        R"({"prime": {"c": 30, "type": "physical"}, "secondary": {"c": 50, "type": "physical"}})");
    fight.defender();

    SkillCast& cast = fight.castAndApply(duellist, 1);
    EXPECT_EQ(duellist.energy(), 1000);
    // The cast is over at once, so nothing that must last as long as the form can hang on it.
    EXPECT_FALSE(cast.active);
    EXPECT_EQ(duellist->skills->castSpeed.value(), 1.5);
    EXPECT_EQ(duellist->updatedStats().physicalCritChance, 30);
    EXPECT_FALSE(duellist->skills->canCastManual.isEnabled());
    // The checks at 7.98 and 8.02 s bracket the end of the bar.
    fight.run(7.98);
    EXPECT_TRUE(duellist.has("Hero25Ult"));
    fight.run(0.04);
    EXPECT_FALSE(duellist.has("Hero25Ult"));
    EXPECT_EQ(duellist->skills->castSpeed.value(), 1);
    EXPECT_EQ(duellist->updatedStats().physicalCritChance, 0);
    EXPECT_TRUE(duellist->skills->canCastManual.isEnabled());
}

// Up to version 130 a hero with this ultimate keeps its energy when exactly 1000 is taken in one
// go; from 131 it drops to 0. The rule is about the whole bar only, since taking 999 works in both
// versions.
TEST(Hero25Scripts, OlderBattlesIgnoreEveryBurnOfAWholeBar) {
    for (int version : {130, 131}) {
        TestBattle fight(version);
        auto& duellist = fight.attacker().skill(1, "Hero25Ult").startEnergy(1000);
        fight.defender();

        duellist->decreaseEnergy(1000, nullptr);
        EXPECT_EQ(duellist.energy(), version == 130 ? 1000 : 0);
        // Gains stop at 1000, so both versions go into the next step with a full bar, whatever the
        // first decrease did.
        duellist->increaseEnergy(1000, nullptr);
        duellist->decreaseEnergy(999, nullptr);
        EXPECT_EQ(duellist.energy(), 1);
    }
}

// Three versions cover two separate changes: manual casting is still open during the cast at 103
// but held at 125, and from 126 the cast ends as it lands.
TEST(Hero25Scripts, TheUltimateHoldsManualCastingWhileItsCastLasts) {
    for (int version : {103, 125, 126}) {
        TestBattle fight(version);
        auto& duellist = fight.attacker().skill(
            1, "Hero25Ult", R"({"animationDelay": 0.5, "prime": {"c": 0}, "secondary": {"c": 0}})");
        fight.defender();

        // Casts without applying at once, so that the animation delay of 0.5 s really passes and
        // the state during the cast can be seen.
        SkillCast& cast = fight.cast(duellist, 1);
        EXPECT_EQ(duellist->skills->canCastManual.isEnabled(), version == 103);
        fight.run(0.5);
        EXPECT_EQ(cast.active, version < 126) << "older casts outlive their landing";
    }
}

// A roll of 4 dodges and a roll of 5 does not, which fixes the border from both sides. The magic
// hit comes first and must leave both rolls unused.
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

// The charge covers the 260 from 300 to 560 at 600 a second, in 0.433 s. The hero can't be
// targeted on the way and must become a target again once the punch has landed.
TEST(Hero26Scripts, TheChargeStopsAtTheFirstEnemyItMeets) {
    TestBattle fight;
    auto& brawler = fight.attacker().skill(2, "Hero26Punch", R"({"prime": {"c": 100, "type": "physical"}})");
    auto& enemy = fight.defender();

    // The fist reaches 115 from the centre, and meets the enemy's body 140 short of its centre at 700.
    fight.castAndApply(brawler, 2);
    // Stops 0.01 s short of contact; the next step goes 0.01 s past it.
    fight.run(260.0 / 600 - 0.01);
    EXPECT_EQ(enemy.lostHp(), 0);
    EXPECT_FALSE(brawler->canBeTargeted.isEnabled());
    fight.run(0.02);
    EXPECT_EQ(enemy.lostHp(), 100);
    EXPECT_NEAR(brawler.x(), 560, 1e-6);
    EXPECT_TRUE(brawler->canBeTargeted.isEnabled());
}

// At 140 and 120 from the hero, both enemies are in touch before any charge, the first exactly at
// the limit. The one earlier in the team takes the punch, and since there is nothing to run to,
// the damage is there without any run() and the hero stays at 300.
TEST(Hero26Scripts, PunchesTheFirstInTouchNotTheNearest) {
    TestBattle fight;
    auto& brawler = fight.attacker().skill(2, "Hero26Punch", R"({"prime": {"c": 100, "type": "physical"}})");
    auto &first = fight.defender().at(440), &nearer = fight.defender().at(420);

    fight.castAndApply(brawler, 2);
    EXPECT_THAT(lostHp(first, nearer), ElementsAre(100, 0));
    EXPECT_EQ(brawler.x(), 300);
}

// In version 133 the hero stays at 100 and can be targeted throughout; from 134 the charge runs
// its full course of 1000 at 600 a second, about 1.67 s.
TEST(Hero26Scripts, OlderBattlesChargeOnlyAHeroFreeToWalk) {
    // A cast holds its hero's walking, which older battles asked for as well.
    for (int version : {133, 134}) {
        TestBattle fight(version);
        auto& brawler = fight.attacker().skill(2, "Hero26Punch").at(100);
        // With its only enemy out of reach of targeting, the charge meets nobody and ends at the
        // border. The address of the battle serves as the owner of the block.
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

// The enemy at 440 is in touch at once, so the times count from the cast. The upgrade comes
// between 1.25 and 1.27 s, adds 20 percent to 10000 health and lasts 3 s.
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
    // Present health rises along with the maximum, so a hero at full health stays full.
    EXPECT_EQ(brawler.hp(), 12000);
    fight.run(2.9);
    EXPECT_EQ(brawler.hp(), 12000);
    // The bonus ends between 4.17 and 4.37 s. Health above the old maximum is then cut back to
    // 10000.
    fight.run(0.2);
    EXPECT_EQ(brawler.hp(), 10000);
}

// The first enemy dies of the damage before the stuns are laid, so it asks for no roll, and the
// hidden one is passed over altogether. A roll for either would show in the number of draws.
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

// Enemies at 80 and 120 from the caster stand on either side of the cloud's reach of 100. The
// caster is in the middle of it and takes the same ticks as an enemy inside.
TEST(Hero24Scripts, TheCloudPoisonsWhoeverStandsInItAndTheHeroToo) {
    TestBattle fight;
    auto& hunter = fight.attacker().skill(
        3, "Hero24ToxicCloud", R"({"area": 100, "duration": 2, "prime": {"c": 10, "type": "dot"}})");
    auto& inside = fight.defender().at(380);
    auto& outside = fight.defender().at(420);

    // Ten in four ticks: 3, 3, 2, 2; the cloud stays where it was cast.
    fight.castAndApply(hunter, 3);
    for (int lost : {3, 6}) {
        fight.run(0.5);
        EXPECT_THAT(lostHp(inside, outside, hunter), ElementsAre(lost, 0, lost));
    }
    // Leaving after two ticks keeps the loss at 6, while the hero, still inside, goes on to the
    // full 10.
    inside->body.setX(420);
    fight.run(1);
    EXPECT_THAT(lostHp(inside, outside, hunter), ElementsAre(6, 0, 10));
}

// The area of 150 is the distance from the hunter at which the catch is let go: 300 + 150 = 450,
// which is 300 from where it was caught. The catch can walk as soon as it is there, but the cast
// runs on until the hook is back at 1.07 s.
TEST(Hero24Scripts, TheHookHoldsThenDragsItsCatchToTheFinalDistance) {
    TestBattle fight;
    auto& hunter = fight.attacker().skill(
        1, "Hero24Ult",
        R"({"area": 150, "projectile": {"x": 0, "y": 0, "speed": 2000}, "prime": {"c": 100, "type": "physical"}})");
    auto& caught = fight.defender().at(750);

    SkillCast& cast = fight.castAndApply(hunter, 1);
    fight.run(0.6);
    EXPECT_EQ(caught.lostHp(), 100);
    EXPECT_EQ(caught.x(), 750) << "held until 0.636 s";
    EXPECT_FALSE(caught->canUseSkills.isEnabled());
    // 450 in the 0.434 s left, released after 300 of it.
    fight.run(0.036 + 0.434 * 300 / 450 + 0.01);
    EXPECT_NEAR(caught.x(), 450, 1e-6);
    EXPECT_TRUE(caught->canWalk.isEnabled());
    EXPECT_TRUE(cast.active);
    // Reckons from the battle's own clock, so the sum of the uneven steps above need not be
    // repeated here.
    fight.run(1.07 - fight.now() + 0.01);
    EXPECT_FALSE(cast.active);
    EXPECT_TRUE(caught->canUseSkills.isEnabled());
    EXPECT_TRUE(hunter->skills->canCast.isEnabled());
}

// The hook still runs its course, but the protection refuses the drag. Waiting 1.2 s goes past the
// hook's return at 1.07 s, when the catch must have its skills back.
TEST(Hero24Scripts, AProtectedCatchStaysWhereItIs) {
    TestBattle fight;
    auto& hunter = fight.attacker().skill(
        1, "Hero24Ult", R"({"area": 150, "projectile": {"x": 0, "y": 0, "speed": 2000}, "prime": {"c": 0}})");
    auto& caught = fight.defender().at(750);
    fight.applyEffect(caught, caught, "MMovementProtection");

    fight.castAndApply(hunter, 1);
    fight.run(1.2);
    EXPECT_EQ(caught.x(), 750);
    EXPECT_TRUE(caught->canUseSkills.isEnabled());
}

// With these shorter times the cast is over by 0.51 s, earlier than the 0.636 s at which the drag
// starts in the plain case. The catch must be freed on this path too, or it would stay rooted.
TEST(Hero24Scripts, AHookBackInHandBeforeThePullLetsItsCatchGo) {
    TestBattle fight;
    auto& hunter = fight.attacker().skill(1, "Hero24Ult", R"({"area": 150,
        "projectile": {"x": 0, "y": 0, "speed": 2000}, "prime": {"c": 0},
        "params": [{"name": "hookMaxFlyTime", "value": 0.5}, {"name": "hookNotInArmsTime", "value": 0.3}]})");
    auto& caught = fight.defender().at(750);

    SkillCast& cast = fight.castAndApply(hunter, 1);
    fight.run(0.51);
    EXPECT_FALSE(cast.active);
    EXPECT_EQ(caught.x(), 750);
    EXPECT_TRUE(caught->canWalk.isEnabled());
}

// The totem joins the healer's team as a hero of its own, with its id raised by 1000. The healer
// fights for the defenders, who face towards lower positions, so ahead means 110 less. It does not
// take over the healer's armour.
TEST(Hero46Scripts, TheTotemStandsAheadAndHealsEveryAllyOnceASecond) {
    TestBattle fight;
    fight.attacker();
    auto& healer = fight.defender(R"({"agility": 30, "intelligence": 20})")
                       .skill(2, "Hero46Totem", R"({"duration": 3, "prime": {"c": 30}})");
    auto& ally = fight.defender().startHp(5000);

    fight.castAndApply(healer, 2);
    // A summoned hero goes to the end of the team's list, so this must be read after the cast.
    const Hero& totem = *healer->team->heroes.back();
    EXPECT_EQ(totem.desc->id, healer->desc->id + 1000);
    EXPECT_EQ(totem.position(), healer.x() - 110);
    EXPECT_EQ(const_cast<Hero&>(totem).updatedStats().armor, 0);
    EXPECT_GT(healer->updatedStats().armor, 0);

    // Portions of ten, 1.45 s after the totem and then every second.
    for (int healed : {0, 10, 20}) {
        // Stops at 1.44, 2.44 and 3.44 s, each time 0.01 s before the next portion.
        fight.run(healed ? 1 : 1.44);
        EXPECT_EQ(ally.hp(), 5000 + healed);
    }
    fight.run(0.02);
    EXPECT_EQ(ally.hp(), 5030);
    // The skill stays locked while its totem stands and opens again when the totem falls.
    EXPECT_FALSE(healer->skills->getSkillByTier(2)->canBeCasted());
    // From 3.46 s to 4.16 s, just past the totem's end at 4.15 s.
    fight.run(4.15 - 3.46 + 0.01);
    EXPECT_TRUE(totem.isDead());
    EXPECT_TRUE(healer->skills->getSkillByTier(2)->canBeCasted());
}

// Each portion gives 30 / 3 = 10 to all allies and the upgrade adds 60 / 3 = 20 for the weakest.
// If the weakest were picked by health points, the extra 20 would be lost on the small ally, who
// is full, and the wounded one would gain only 10.
TEST(Hero46Scripts, TheUpgradeHealsTheWeakestByShareOfHealthAndTheTotemFallsWithTheLastEnemy) {
    TestBattle fight;
    auto& enemy = fight.attacker();
    auto& healer = fight.defender()
                       .skill(2, "Hero46Totem", R"({"duration": 3, "prime": {"c": 30}})")
                       .skill(4, "ValueSkillModifier", R"({"prime": {"c": 60},
                            "params": [{"name": "tier", "value": 2}]})");
    // The least health left, but all of it, against nine tenths of a great deal.
    auto& small = fight.defender(R"({"hp": 1000})").startHp(1000);
    auto& wounded = fight.defender(R"({"hp": 100000})").startHp(90000);

    fight.castAndApply(healer, 2);
    const Hero& totem = *healer->team->heroes.back();
    fight.run(1.46);
    EXPECT_EQ(small.hp(), 1000);
    EXPECT_EQ(wounded.hp(), 90000 + 10 + 20);

    // The totem has most of its time left here, so only the death of the last enemy can end it.
    fight.kill(enemy);
    fight.run(0.01);
    EXPECT_TRUE(totem.isDead());
}

// The flight of 375 counts as seven whole stretches, but the heals stop at five. About 2.2 s after
// the shot four of them have come, which makes 40.
TEST(Hero46Scripts, TheTrailHealsByTheDistanceFlownUpToItsCap) {
    // Flown from 300 to the body's edge at 675, or to 305 right in front: seven whole 50s, or none.
    for (const auto& [version, enemyAt, healed] : {std::tuple{155, 700, 40}, {155, 330, 0}, {154, 330, 0}}) {
        TestBattle fight(version);
        auto& healer = fight.attacker()
                           .skill(0, "Hero46AutoAttack", skillData(R"("prime": {"c": 1, "type": "magic"})"))
                           .skill(4, "ValueSkillModifier", R"({"duration": 2.25, "prime": {"c": 10},
                                "secondary": {"c": 50}, "params": [{"name": "tier", "value": 0}]})")
                           .startHp(5000);
        fight.defender().at(enemyAt);

        fight.castAndApply(healer, 0);
        // The flight of 0.375 s and a further 0.25 s, by when the heal is on the hero. The close
        // shot gets the same wait, so that an absent heal is not merely a late one.
        fight.run(0.375 + 0.25 + 0.01);
        // Below version 155 a trail too short to count still lays a heal of nothing.
        EXPECT_EQ(healer.has("HealOverTime"), enemyAt == 700 || version == 154);
        fight.run(1.6);
        EXPECT_EQ(healer.hp(), 5000 + healed)
            << "capped at five heals of 10, four of them 0.4 s apart so far";
    }
}

// The cage picks the enemy with the least health and hurts it a moment after closing. It compares
// effect names exactly: "knockback" is refused, which shows as a null result, while "Knockback"
// gets through.
TEST(Hero47Scripts, TheCageRefusesPushesWrittenInLowerCase) {
    TestBattle fight;
    auto& defender = fight.attacker().skill(2, "Hero47StoneCage",
                                            R"({"duration": 4, "prime": {"c": 100, "type": "physical"}})");
    fight.defender();
    auto& weakest = fight.defender(R"({"hp": 3000})");

    fight.castAndApply(defender, 2);
    EXPECT_TRUE(weakest.has("StoneCage"));
    EXPECT_EQ(weakest.lostHp(), 0);
    fight.run(0.17);
    EXPECT_EQ(weakest.lostHp(), 100);
    EXPECT_EQ(fight.applyEffect(defender, weakest, "knockback", 1, {0, 100, 0.3}), nullptr);
    EXPECT_NE(fight.applyEffect(defender, weakest, "Knockback", 1, {0, 100, 0.3}), nullptr);
}

// The skin goes to the ally with the least armour and has 100 to absorb. Magic passes it by and
// uses up nothing. The first 60 is swallowed whole, the second finds 40 left, so 20 comes through
// and the skin ends.
TEST(Hero47Scripts, TheSkinTakesPhysicalHarmAndOnlyNewerBattlesRepayTheEnergy) {
    for (int version : {158, 159}) {
        TestBattle fight(version);
        auto& defender =
            fight.attacker(R"({"armor": 10})").skill(3, "Hero47StoneSkin", R"({"prime": {"c": 100}})");
        auto& soft = fight.attacker();
        fight.attacker();
        auto& enemy = fight.defender();

        fight.castAndApply(defender, 3);
        ASSERT_TRUE(soft.has("StoneSkin")) << "the first of the least armoured";
        EXPECT_EQ(fight.hit(enemy, soft, 60, DamageType::MAGIC), 60);
        // Read after the magic hit, so that only the absorbed hit can explain a gain.
        const double energyBefore = soft.energy();
        EXPECT_EQ(fight.hit(enemy, soft, 60), 0);
        EXPECT_EQ(soft.energy() > energyBefore, version == 159);
        EXPECT_EQ(fight.hit(enemy, soft, 60), 20);
        EXPECT_FALSE(soft.has("StoneSkin"));
    }
}

// Damage goes to the nearest alone, the stun to all within 100 of it: 90 away is in, 110 is out.
// Both are there without any run().
TEST(Hero47Scripts, TheFistStrikesTheNearestAndStunsAllAroundIt) {
    TestBattle fight;
    auto& defender = fight.attacker().skill(
        1, "Hero47Ult",
        R"({"area": 100, "effect": "Stun", "duration": 2, "prime": {"c": 100, "type": "physical"}})");
    auto &nearest = fight.defender(), &beside = fight.defender().at(790), &far = fight.defender().at(810);

    fight.castAndApply(defender, 1);
    EXPECT_THAT(lostHp(nearest, beside, far), ElementsAre(100, 0, 0));
    EXPECT_TRUE(nearest.has("Stun"));
    EXPECT_TRUE(beside.has("Stun"));
    EXPECT_FALSE(far.has("Stun"));
}

// The enemy is raised to level 20 to tell the two rules apart: version 158 rolls against that
// level, 4 + 20 - 5 = 19 sides, while 157 gives 9, as for a level of 10.
TEST(Hero47Scripts, ThePlainGuardSparesHimAndTheAllyAheadAndTheRollerChangedInVersion158) {
    for (int version : {157, 158}) {
        TestBattle fight(version);
        auto& ahead = fight.attacker().at(400);
        auto& guard = fight.attacker().skill(4, "Hero47MovementProtection", R"({"hitrate": 5})");
        auto& behind = fight.attacker();
        auto& enemy = fight.defender();
        enemy.desc.level = 20;

        // A hitrate of 5 draws in 1 .. 4 + L - 5 for the roller's level L, and lands up to 4.
        fight.rolls = {4, 4, 4};
        for (Hero* target : {&ahead.hero(), &guard.hero()}) {
            EXPECT_EQ(fight.applyEffect(enemy, *target, "knockback", 1, {0, 100, 0.3}), nullptr);
            EXPECT_TRUE(target->getEffect("MovementProtectionSave"));
        }
        EXPECT_NE(fight.applyEffect(enemy, behind, "knockback", 1, {0, 100, 0.3}), nullptr);
        const int sides = version == 158 ? 19 : 9;
        EXPECT_THAT(fight.draws, ElementsAre(std::pair{1, sides}, std::pair{1, sides}));
        fight.run(2.01);
        EXPECT_TRUE(ahead->canWalk.isEnabled());
    }
}

// The guard lays no protection while it has not moved; a step of 1 is enough to start it. It
// covers the ally behind and not the guard, and a refused push leaves its own mark on the one
// saved.
TEST(Hero47Scripts, TheZoneGuardsTheAlliesBehindOnceTheGuardHasMoved) {
    TestBattle fight;
    auto& guard = fight.attacker().skill(4, "Hero47MMovementProtectee");
    auto& behind = fight.attacker();
    auto& enemy = fight.defender();

    EXPECT_FALSE(behind.has("MMovementProtection"));
    guard->body.setX(301);
    fight.run(0.1);
    EXPECT_TRUE(behind.has("MMovementProtection"));
    EXPECT_FALSE(guard.has("MMovementProtection"));
    EXPECT_EQ(fight.applyEffect(enemy, behind, "knockback", 1, {0, 100, 0.3}), nullptr);
    EXPECT_TRUE(behind.has("MMovementProtectionSave"));
}

// Removing the guard's marker takes the protection off the ally in version 115 and leaves it in
// 116. It is checked straight after the cancel, with no time for the zone to act again.
TEST(Hero47Scripts, OlderBattlesWithdrawTheZoneWithItsMarker) {
    for (int version : {115, 116}) {
        TestBattle fight(version);
        auto& guard = fight.attacker().skill(4, "Hero47MMovementProtectee");
        auto& behind = fight.attacker();
        fight.defender();

        guard->body.setX(301);
        fight.run(0.1);
        ASSERT_TRUE(behind.has("MMovementProtection"));
        guard->getEffect("MMovementProtectee")->cancel();
        EXPECT_EQ(behind.has("MMovementProtection"), version == 116);
    }
}

// The flame belongs to the team's effects and not to a single hero's, so any member of the team
// will do here. The result is null when no flame burns.
Effect* flameOn(const Hero& team) {
    return team.team->effects.getEffect("Hero43DayNightFlame");
}

// A heal inside the zone is swallowed, and half of the swallowed amount is taken as damage. The
// enemy at 800 is 100 from the flame, outside its reach, and heals as usual.
TEST(Hero43DayNightScripts, TheNightFlameSwallowsHealsInItsZoneAndBurnsForAShare) {
    TestBattle fight;
    auto& hero = fight.attacker()
                     .skill(2, "Hero43DayNightSkill", R"({"prime": {"c": 100}})")
                     .skill(4, "ValueSkillModifier",
                            R"({"prime": {"c": 50}, "params": [{"name": "tier", "value": 2}]})");
    auto& inside = fight.defender().startHp(5000);
    auto& outside = fight.defender().at(800).startHp(5000);

    // The zone reaches 90 either side of the nearest enemy; it can swallow 100.
    fight.castAndApply(hero, 2);
    ASSERT_TRUE(flameOn(inside));
    outside->heal(30, fight.looseCast(outside));
    EXPECT_EQ(outside.hp(), 5030);
    inside->heal(30, fight.looseCast(inside));
    EXPECT_EQ(inside.hp(), 5000 - 15);
    // After the first 30 the flame can take 70 more. Of this 100 it swallows 70 and burns for 35,
    // while the other 30 heals. Used up, it goes out, and the next heal counts in full.
    inside->heal(100, fight.looseCast(inside));
    EXPECT_EQ(inside.hp(), 4985 + 30 - 35);
    EXPECT_FALSE(flameOn(inside));
    inside->heal(10, fight.looseCast(inside));
    EXPECT_EQ(inside.hp(), 4990);
}

// The enemy leaves the zone at once and the flame still burns until 3 s, so one empty check does
// not end it.
TEST(Hero43DayNightScripts, AFlameThatNobodyStandsInGoesOutAtItsThirdCheck) {
    TestBattle fight;
    auto& hero = fight.attacker().skill(2, "Hero43DayNightSkill", R"({"prime": {"c": 100}})");
    auto& enemy = fight.defender();

    fight.castAndApply(hero, 2);
    enemy->body.setX(900);
    fight.run(2.99);
    EXPECT_TRUE(flameOn(enemy));
    fight.run(0.02);
    EXPECT_FALSE(flameOn(enemy));
}

// The ultimate switches between two forms and writes the present one into the hero's state as
// "sun". The cast into the night also lights a flame, and the night skill, which lights one too,
// has to wait until that flame is gone.
TEST(Hero43DayNightScripts, HalfABarTurnsNightToDayAndTheUltimateFlameHoldsTheNightSkill) {
    TestBattle fight;
    auto& hero =
        fight.attacker()
            .skill(1, "Hero43DayNightUlt", R"({"prime": {"c": 100}, "secondary": {"c": 40}, "duration": 2})")
            .skill(2, "Hero43DayNightSkill", R"({"prime": {"c": 100}, "duration": 2})");
    auto& enemy = fight.defender();
    Skill& ultimate = *hero->skills->getSkillByTier(1);
    const Skill& skill = *hero->skills->getSkillByTier(2);
    // Half a bar is spent, and a cast earns its usual energy besides.
    const auto castAtHalfBar = [&] {
        hero->state->energy = 499;
        EXPECT_FALSE(ultimate.canBeCastedManual());
        hero->state->energy = 500;
        // Goes through the hero's own casting, so that the 500 is really charged; the energy left
        // then equals what one cast earns.
        hero->skills->castSkill(ultimate);
        fight.run(0.1);
        EXPECT_EQ(hero.energy(), fight.config.energyPerAttack);
    };

    castAtHalfBar();
    EXPECT_TRUE(hero.has("Hero43DayNightUlt"));
    EXPECT_EQ(hero.desc.state->getValue("sun"), 1);
    EXPECT_TRUE(skill.canBeCasted()) << "by day the skill makes spheres";

    castAtHalfBar();
    EXPECT_FALSE(hero.has("Hero43DayNightUlt"));
    EXPECT_EQ(hero.desc.state->getValue("sun"), 0);
    ASSERT_TRUE(flameOn(enemy));
    EXPECT_FALSE(skill.canBeCasted());
    flameOn(enemy)->dispose();
    EXPECT_TRUE(skill.canBeCasted());
}

// No ultimate is cast here; the stored sun alone decides the form. A sphere heals 40 in four parts
// of 10, one each 0.5 s. Casting again after the first part gives the other 30 at once, 5010 to
// 5040, and the new sphere then adds its own 40.
TEST(Hero43DayNightScripts, ADayHeroHealsInSpheresAndANewSphereLandsTheRestOfTheOld) {
    TestBattle fight;
    auto& hero = fight.attacker()
                     .skill(2, "Hero43DayNightSkill", R"({"duration": 2, "secondary": {"c": 40}})")
                     .skill(1, "Hero43DayNightUlt");
    hero.desc.state = HeroState(10000);
    hero.desc.state->setValue("sun", 1);
    auto& weak = fight.attacker().startHp(5000);
    fight.defender();

    ASSERT_TRUE(hero.has("Hero43DayNightUlt")) << "the state starts it in the light form";
    fight.castAndApply(hero, 2);
    fight.run(0.51);
    EXPECT_EQ(weak.hp(), 5010);
    fight.castAndApply(hero, 2);
    EXPECT_EQ(weak.hp(), 5040);
    fight.run(2.01);
    EXPECT_EQ(weak.hp(), 5080);
    EXPECT_FALSE(weak.has("Hero43DayNightSphere"));
}

// At two heals a second, 50000 s makes 100000 heals, which is still accepted, and half a second
// more makes the one too many.
TEST(Hero43DayNightScripts, ASphereOfMoreHealsThanTheSchedulerAllowsIsRefused) {
    // A sphere that a new one replaces heals all that it has left at once: a billion heals took minutes.
    for (auto [duration, refused] : {std::pair(50'000.0, false), {50'000.5, true}}) {
        TestBattle fight;
        const std::string data = R"({"secondary": {"c": 40}, "duration": )" + std::to_string(duration) + "}";
        auto& hero = fight.attacker().skill(2, "Hero43DayNightSkill", data).skill(1, "Hero43DayNightUlt");
        hero.desc.state = HeroState(10000);
        hero.desc.state->setValue("sun", 1);
        fight.defender();

        // Kept as a callable because the matcher has to make the call itself to catch what it
        // throws.
        const auto cast = [&] { fight.castAndApply(hero, 2); };
        if (refused)
            EXPECT_THAT(cast, testing::ThrowsMessage<Exception>(testing::HasSubstr("asks for 100001 heals")));
        else
            EXPECT_NO_THROW(cast());
    }
}

} // namespace
} // namespace velmora::battle
