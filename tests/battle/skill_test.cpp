/*
 * Runs small battles in which a probe skill records when it starts and when it is applied, and
 * compares those times with plans worked out by hand. The earlier tests let the skill sets choose
 * the casts while the battle's clock runs. The later ones take a loose cast and plan steps,
 * targets, values and blows on it directly. Units are set up through their own methods, while
 * their arrow operator leads to the hero in the battle, whose blocks and skill set the tests then
 * change.
 */
#include "battle/core/exception.h"
#include "support/battle/probe_scripts.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using test::Strike;
using test::StrikeBattle;
using test::TestUnit;
using Times = std::vector<double>;

/// Keeps the idle-time watcher from moving the plans under test.
class PatientBattle : public StrikeBattle {
public:
    explicit PatientBattle(int version = Version::last) : StrikeBattle(version) {
        // The longest run with this class lasts 14 seconds, so a limit of 1000 is out of reach.
        config.maxGlobalCooldown = 1000;
        defender();
    }
};

TEST(SkillSet, LongestWaitingSkillWinsAndTheHigherTierOnATie) {
    PatientBattle fight;
    TestUnit& hero =
        fight.attacker()
            .skill(0, "Strike", R"({"cooldown": 2, "animationDelay": 0.5})")
            .skill(2, "Strike", R"({"cooldown": 5, "cooldownInitial": 0.5, "animationDelay": 0.5})");
    // Tier 2 starts at 0.5, and the pause of 2 seconds after a cast holds tier 0 back until 2.5.
    // The cast at 4.5 pushes tier 2 from 5.5 to 6.5, where tier 0 is due as well, and the higher
    // tier wins the tie.
    fight.run(9);
    EXPECT_EQ(Strike::of(hero, 2).started, (Times{0.5, 6.5}));
    EXPECT_EQ(Strike::of(hero, 0).started, (Times{2.5, 4.5, 8.5}));
    EXPECT_EQ(Strike::of(hero, 0).applied, (Times{3, 5, 9}));
    // Five casts have been applied by now, two of tier 2 and three of tier 0, at 100 energy each.
    EXPECT_EQ(hero.energy(), 500);
}

TEST(SkillSet, GlobalCooldownFollowsTheVersion) {
    for (const auto& [version, expected] : {std::pair{131, 0.25}, {132, 0.25}, {133, 0.6}}) {
        PatientBattle fight(version);
        TestUnit& hero = fight.attacker().skill(0, "Strike", R"({"cooldown": 1, "animationDelay": 0.5})");
        hero->skills->castSpeed.multiply(8);
        fight.cast(hero, 0);
        // At eightfold speed the pause of 2 seconds shrinks to 0.25, still longer than the
        // cooldown of 1 / 8 = 0.125. From version 133 on the same cast gives 0.6.
        EXPECT_DOUBLE_EQ(hero->skills->getAutoAttack()->nextCastTime, expected) << version;
    }
}

TEST(SkillSet, CastSpeedRescalesTheTimeLeft) {
    PatientBattle fight;
    TestUnit& hero = fight.attacker().skill(2, "Strike", R"({"cooldown": 14})");
    fight.run(10);
    // Of the 14 seconds 4 are left here. One second at double speed uses up 2 of them, and the
    // other 2 pass at normal speed once the effect has ended: 10 + 1 + 2 = 13.
    hero->skills->castSpeed.multiply(2, fight.applyEffect(hero, hero, "Haste", 1));
    fight.run(4);
    ASSERT_EQ(Strike::of(hero, 2).started.size(), 1U);
    EXPECT_NEAR(Strike::of(hero, 2).started[0], 13, 1e-9);
}

TEST(SkillSet, IdleTimeIsCutForEverybodyAlike) {
    // A plain StrikeBattle, since the idle-time watcher that PatientBattle holds off is what this
    // test is about.
    StrikeBattle fight;
    TestUnit& left = fight.attacker().skill(0, "Strike", R"({"cooldown": 2})");
    TestUnit& right = fight.defender().skill(2, "Strike", R"({"cooldown": 10})");
    fight.run(0.5);
    EXPECT_DOUBLE_EQ(left->skills->time, 1.35);
    // The same cut of 1.15 that leads from 10.6 to this value leads from 2.5 to the 1.35 of the
    // left hero.
    EXPECT_DOUBLE_EQ(right->skills->time, 10.6 - 1.15);
}

TEST(SkillSet, SilenceSparesPhysicalSkillsAndOwnConditionsReplaceTheDefaults) {
    // With an empty override none of the default conditions are set up, so blocks on magic and on
    // skills do not reach this skill.
    struct Unstoppable : Strike {
        void initSkillConditions(Skill&, Hero&) override {}
    };
    PatientBattle fight;
    fight.scripts().skill<Unstoppable>("Unstoppable");
    TestUnit& hero = fight.attacker()
                         .skill(0, "Strike", R"({"prime": {"type": "physical", "base": "PA"}})")
                         .skill(2, "Strike", R"({"prime": {"type": "physical", "base": "MP"}})")
                         .skill(3, "Unstoppable");
    const auto castable = [&](int tier) { return hero->skills->getSkillByTier(tier)->canBeCasted(); };

    // Tier 2 is of physical type too but is based on MP, and that is enough for the silence to
    // stop it.
    hero->canUseMagic.block(&fight);
    EXPECT_TRUE(castable(0));
    EXPECT_FALSE(castable(2));
    hero->canUseSkills.block(&fight);
    EXPECT_FALSE(castable(0));
    EXPECT_TRUE(castable(3));
    // Blocking the skill set as a whole stops even a skill that has no conditions of its own.
    hero->skills->canCast.block(&fight);
    EXPECT_FALSE(castable(3));
}

TEST(Ultimate, AttackersCastAtOnceAndStopTheFrameButOnlyByHandInManualMode) {
    PatientBattle fight;
    TestUnit& hero = fight.attacker().skill(1, "Strike", R"({"animationDelay": 1})");
    fight.engine().doNotInterruptTimeAdvancement = false;
    // Attackers begin with auto fight on, so this first toggle switches to manual mode. The full
    // energy then lies unused for a second.
    hero->team->toggleAutoFight();
    hero->increaseEnergy(1000, nullptr);
    fight.run(1);
    EXPECT_TRUE(hero->userActionAvailable());

    hero->team->toggleAutoFight();
    EXPECT_EQ(hero.energy(), 0);
    // Switching back has spent the energy without any time passing. The blow lands in a run of
    // zero seconds, although animationDelay is 1.
    fight.run(0);
    EXPECT_EQ(Strike::of(hero, 1).applied.size(), 1U);

    const double before = fight.now();
    hero->increaseEnergy(1000, nullptr);
    // The advance asks for 5 seconds but ends at the instant at which it began, because the
    // ultimate starts there.
    fight.engine().advanceTime(5);
    EXPECT_EQ(fight.now(), before);
    EXPECT_EQ(Strike::of(hero, 1).started.size(), 2U);
}

TEST(Ultimate, DefenderStunnedEarlyKeepsItsEnergyAndTriesAgain) {
    StrikeBattle fight;
    fight.attacker();
    TestUnit& hero = fight.defender().skill(1, "Strike", R"({"animationDelay": 1})");
    fight.cast(hero, 1);
    fight.run(0.4);
    // The block comes 0.4 into an animation of 1 second, before the blow. It is held under the
    // address of the fight, and the unblock below has to pass the same one.
    hero->canUseSkills.block(&fight);
    fight.run(2);
    EXPECT_EQ(hero.energy(), 1000);
    EXPECT_TRUE(Strike::of(hero, 1).applied.empty());

    hero->canUseSkills.unblock(&fight);
    fight.run(1);
    EXPECT_EQ(Strike::of(hero, 1).applied.size(), 1U);
    EXPECT_EQ(hero.energy(), 100);
}

TEST(SkillCast, StopKeepsOnlyUninterruptedStepsAndReleasesItsBlocks) {
    PatientBattle fight;
    TestUnit& hero = fight.attacker();
    fight.run(0);
    SkillCast& cast = fight.looseCast(hero);
    std::string trace;
    cast.deferredAction(1, [&] { trace += "dropped "; });
    cast.deferredUninterruptedAction(2, [&] { trace += "kept "; });
    cast.deferredDisplayAction(1, [&] { trace += "picture "; });
    cast.addOnStop([&] { trace += "stop "; });
    holdCaster(cast);

    // The next three seconds must hold no other event than those of this cast, or the count below
    // is off. The picture step adds none: three steps are planned, but two events come in.
    const int events = fight.engine().timeline.eventIndex;
    cast.stop();
    // A second stop must do nothing more, which the single "stop " in the trace shows.
    cast.stop();
    EXPECT_FALSE(cast.isFree()) << "a kept step is still planned";
    fight.run(3);
    EXPECT_EQ(trace, "stop kept ");
    EXPECT_TRUE(hero->canMove.isEnabled());
    EXPECT_EQ(fight.engine().timeline.eventIndex, events + 2) << "the dropped step still wakes the cast";
    EXPECT_TRUE(cast.isFree());
    cast.incrementCreatedObjects();
    EXPECT_FALSE(cast.isFree()) << "something lives on its behalf";
}

TEST(SkillCast, StepThatInheritsAnUninterruptedNodeSurvivesAStop) {
    PatientBattle fight;
    SkillCast& cast = fight.looseCast(fight.attacker());
    bool ran = false;
    cast.deferredUninterruptedAction(1, [] {});
    fight.run(1);
    // Planned after the uninterrupted step has run, not from inside it: the cast still stands on
    // that step's node, and the plain step takes over its protection.
    cast.deferredAction(1, [&] { ran = true; });
    cast.stop();
    fight.run(1);
    EXPECT_TRUE(ran);
}

TEST(SkillCast, ItsWalkersGoBackwardsStopAtTheFirstUnavailableTargetOrPassOverIt) {
    PatientBattle fight;
    TestUnit& first = fight.attacker();
    TestUnit& second = fight.attacker();
    TestUnit& third = fight.attacker();
    fight.run(0);
    Hero *a = first.operator->(), *b = second.operator->(), *c = third.operator->();
    SkillCast& cast = fight.looseCast(*a);
    cast.setTargets(std::vector<Hero*>{a, b, c});
    b->canBeTargeted.block(b);

    // Takes the walker by value, so a walk starts where the given one stands and does not move it.
    const auto walk = [](auto list) {
        std::vector<Hero*> seen;
        while (list.hasNext())
            seen.push_back(list.next());
        return seen;
    };
    EXPECT_EQ(walk(cast.iterator()), (std::vector<Hero*>{c, b, a}));
    EXPECT_EQ(walk(cast.getHeroList(true)), (std::vector<Hero*>{a, b, c}));
    EXPECT_EQ(walk(cast.getHeroList(false)), std::vector<Hero*>{a});
    EXPECT_EQ(walk(cast.getHeroList(false).available()), (std::vector<Hero*>{a, c}));
    HeroCollection walked = cast.getHeroList(true);
    walked.next();
    EXPECT_EQ(walk(walked.available()), std::vector<Hero*>{c}) << "from where the walk stands";
    EXPECT_EQ(walked.next(), b) << "which the other walk leaves where it was";
}

TEST(SkillCast, ValuesUseHookedLevelsAndTruncateAfterScaling) {
    StrikeBattle fight;
    TestUnit& hero = fight.attacker(R"({"magicPower": 100})");
    TestUnit& enemy = fight.defender();
    SkillCast& cast = fight.looseCast(
        hero, R"({"hitrate": 1, "prime": {"base": "MP", "K": 0.5, "scale": 10, "c": 0.9, "type": "magic"}})");
    cast.selfEffect("Mentor")->hooks.getSkillLevel = [](BattleSkillDescription&, int& level) { level += 4; };

    // The hook raises the level from 1 to 5, so the prime value is 100 * 0.5 + 10 * 5 + 0.9 =
    // 100.9.
    EXPECT_EQ(cast.getHitrate(), 5);
    EXPECT_EQ(cast.primeValue(), 100.9);
    cast.select(&enemy.hero());
    // 100.9 * 1.239 = 125.02 is cut to 125. Cutting the value before scaling would give 123.
    EXPECT_EQ(cast.primeDamageMultiply(1.239), 125);
    EXPECT_ANY_THROW(cast.secondaryValue());
}

TEST(SkillCast, DelayedBlowFindsWhoeverStandsOnTheSpot) {
    StrikeBattle fight;
    TestUnit& archer = fight.attacker();
    TestUnit& aimed = fight.defender();
    TestUnit& bystander = fight.defender().at(720);
    SkillCast& cast = fight.looseCast(archer);
    std::vector<Hero*> victims;
    // The spot is fixed now, at 700, where the aimed unit still stands. It moves to 600 before the
    // blow lands.
    delayedBlow(cast, aimed, flightTime(cast, aimed.x(), 400), [&](SkillCast& self, const Aim& aim) {
        // The radius is exclusive: the bystander at 720 is missed with 20 and found with 21. With
        // 101 the aimed unit, 100 away, is preferred to the nearer bystander.
        victims = {victimOf(self, aim, 20), victimOf(self, aim, 21), victimOf(self, aim, 101)};
    });
    // The blow outlives the stop of its cast.
    cast.stop();
    aimed.at(600);
    fight.run(1);
    EXPECT_EQ(victims, (std::vector<Hero*>{nullptr, &bystander.hero(), &aimed.hero()}));
}

TEST(SkillScript, TuningFieldsTakeTheirOwnTypes) {
    struct Tuned : SkillScript {
        void tuning(const Tuning& field) override {
            field("speed", speed);
            field("count", count);
            field("stat", stat);
        }
        double speed = 1;
        int count = 0;
        std::string stat;
    };
    StrikeBattle fight;
    Tuned& script = makeScript<Tuned>();
    // A fraction is cut for a whole-number field, and a name that tuning does not list is passed
    // over without an error.
    script.tune("count", 103.9);
    script.tune("stat", "armor");
    script.tune("unknown", 5.0);
    EXPECT_EQ(script.speed, 1);
    EXPECT_EQ(script.count, 103);
    EXPECT_EQ(script.stat, "armor");
    EXPECT_FALSE(script.has.applyCast);
    // StrikeBattle already has a script under this name, and a second one is refused.
    EXPECT_THROW(fight.scripts().skill<Tuned>("Strike"), Exception);
}

} // namespace
} // namespace velmora::battle
