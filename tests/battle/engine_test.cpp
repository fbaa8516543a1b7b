/*
 * Runs whole battles through the engine and checks its clock, deaths, unit placement, recorded
 * input and its replay, version limits, the debug printer and summons. A test first describes its
 * units and input, then starts the engine and moves time by run() or plays to the end. Strike
 * serves as the skill script and keeps what it applied. Units left without skills do no harm, so
 * the test itself decides who dies.
 */
#include "base/json.h"
#include "base/strings.h"
#include "battle/core/exception.h"
#include "battle/engine/input_holder.h"
#include "support/battle/probe_scripts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using test::Strike;
using test::StrikeBattle;
using test::TestUnit;

constexpr const char* AUTO_ATTACK =
    R"({"range": 20, "cooldown": 2.5, "animationDelay": 0.4, "prime": {"c": 700, "type": "physical"}})";
constexpr const char* ULTIMATE = R"({"animationDelay": 0.6, "prime": {"c": 1500, "type": "magic"}})";

// Dodge and crit chance bring random rolls into the fight, so a replay agrees only if it draws the
// same rolls in the same order. Live and replayed battles both call this to get equal units.
void addFighters(StrikeBattle& fight) {
    constexpr const char* stats = R"({"strength": 50, "dodge": 20, "physicalCritChance": 30})";
    for (int i = 0; i < 2; ++i) {
        fight.attacker(stats).skill(0, "Strike", AUTO_ATTACK).skill(1, "Strike", ULTIMATE);
        fight.defender(stats).skill(0, "Strike", AUTO_ATTACK).skill(1, "Strike", ULTIMATE);
    }
}

TEST(Engine, TimeRunsOutWithoutTheBattleBeingOver) {
    StrikeBattle fight;
    TestUnit& hero = fight.attacker();
    fight.defender();
    double timeUp = 0;
    fight.engine().onTimeUp.add([&] { timeUp = fight.now(); });
    fight.engine().advanceToEnd();

    // No unit has a skill, so nobody falls and the clock ends the battle at 120: the engine is
    // complete and casting is blocked, but over stays false because no team has lost.
    EXPECT_EQ(timeUp, 120);
    EXPECT_TRUE(fight.engine().complete);
    EXPECT_FALSE(fight.data.over);
    EXPECT_FALSE(hero->skills->canCast.isEnabled());
}

TEST(Engine, FirstTeamToFallLosesAfterTheKillingEvent) {
    StrikeBattle fight;
    TestUnit& left = fight.attacker();
    TestUnit& right = fight.defender();
    // A pet does not keep its team standing: the team counts as fallen although the pet is alive.
    fight.defender().desc.type = "pet";
    std::vector<Team*> fallen;
    fight.engine().onTeamEmpty.add([&](Team& team) { fallen.push_back(&team); });
    bool leftReported = false;
    left->team->onEmpty.add([&] { leftReported = true; });

    fight.run(1);
    fight.kill(right);
    fight.kill(left);
    // A fall is not reported inside kill() but by what follows at the same moment, hence run(0).
    // Both teams are empty by then, yet only the right one, which fell first, is reported.
    EXPECT_TRUE(fallen.empty());
    fight.run(0);

    EXPECT_EQ(fallen, std::vector{right->team});
    EXPECT_FALSE(leftReported);
    EXPECT_TRUE(fight.data.over);
}

TEST(Engine, UnitsAreSortedPlacedAndStaggeredAndTheDeadStayOut) {
    StrikeBattle fight;
    TestUnit& back = fight.attacker().skill(0, "Strike", AUTO_ATTACK);
    back.desc.battleOrder = 9;
    // A unit that comes in dead takes no place, so back stands second in its team at 220, not
    // third.
    fight.attacker().desc.state = HeroState(0, 0, true);
    TestUnit& front = fight.attacker();
    fight.defender();
    TestUnit& second = fight.defender().skill(2, "Strike", R"({"cooldown": 8, "cooldownInitial": 3})");

    EXPECT_EQ(front.x(), 300);
    EXPECT_EQ(back.x(), 220);
    // Every second unit a row lower, and no two at quite the same depth.
    EXPECT_EQ(front->anchors().ground.y, 3 * 0.00001);
    EXPECT_EQ(back->anchors().ground.y, 80 + 1 * 0.00001);
    EXPECT_EQ(second.x(), 780);
    EXPECT_EQ(back->skills->time, 1.7);
    EXPECT_EQ(second->skills->time, 3 + 3 * 0.6);
}

TEST(Engine, ADeathIsToldBeforeTheHeroIsBlockedAndTakenAway) {
    StrikeBattle fight;
    TestUnit& hero = fight.attacker().startEnergy(500);
    fight.attacker();
    fight.defender();
    fight.run(0);
    std::vector<std::string> steps;
    hero->onDie.add([&] {
        // The energy is 0 although the hero started with 500, so it is emptied before onDie; the
        // blocks come only after it.
        steps.push_back(concat("dies at ", hero.hp(), " hp, ", hero.energy(), " energy"));
        EXPECT_TRUE(hero->canUseSkills.isEnabled());
    });
    for (Disabler* disabler : {&hero->canUseSkills, &hero->canMove, &hero->canBeTargeted})
        disabler->onDisable.add([&steps, disabler] { steps.push_back(disabler->name); });
    hero->onRemove.add([&](BattleEntity&) { steps.push_back(hero->disposed ? "gone" : "removed"); });
    fight.kill(hero);

    EXPECT_THAT(steps, testing::ElementsAre("dies at 0 hp, 0 energy", "canUseSkills", "canMove",
                                            "canBeTargeted", "removed"));
    EXPECT_TRUE(hero->disposed);
    EXPECT_EQ(hero->getIndexInTeam(), -1);
    // The block of its skills plays nothing, the hero being dead.
    EXPECT_THAT(fight.scene.lines, testing::ElementsAre("animation DEATH +1"));
}

TEST(Engine, ABlockOfAllCastingCutsOffCastsUnderWayFromVersion156) {
    for (const auto& [version, applied] : {std::pair{155, 1U}, {156, 0U}}) {
        SCOPED_TRACE(version);
        StrikeBattle fight(version);
        TestUnit& hero = fight.attacker().skill(1, "Strike", ULTIMATE);
        fight.defender();
        fight.cast(hero, 1);
        // The cast needs 0.6 to land and is still under way here. At 155 only new casts are
        // stopped and this one lands; at 156 canUseSkills is blocked too, which ends it.
        fight.engine().objects.disableAll();
        fight.run(1);
        EXPECT_EQ(Strike::of(hero, 1).applied.size(), applied);
        EXPECT_EQ(hero->canUseSkills.isEnabled(), version < 156);
        EXPECT_FALSE(hero->skills->canCast.isEnabled());
    }
}

TEST(Engine, StrengthThatEffectsTakeBelowZeroCostsHpOnlyBeforeVersion149) {
    for (const auto& [version, maxHp] : {std::pair{148, 600}, {149, 1000}}) {
        SCOPED_TRACE(version);
        StrikeBattle fight(version);
        TestUnit& hero = fight.attacker(R"({"hp": 1000, "strength": 10})");
        fight.defender();
        EXPECT_EQ(hero->getMaxHp(), 1400);
        // Strength becomes 10 - 20 = -10. At 40 hp a point, version 148 gives 1000 - 400 = 600,
        // while 149 counts it as 0 and leaves 1000.
        fight.applyEffect(hero, hero, "Buff", -1, {HeroStats::buff("strength", -20)});
        EXPECT_EQ(hero->getMaxHp(), maxHp);
    }
}

TEST(Engine, ManualPlayReplaysToTheSameResultInEveryVersion) {
    for (const int version : {100, 118, 125, 127, 132, 142, 148, 159}) {
        SCOPED_TRACE(version);
        Json result;
        int events = 0;
        {
            StrikeBattle live(version);
            addFighters(live);
            live.data.attackers->setUserInput(true);
            BattleEngine& engine = live.engine();
            engine.doNotInterruptTimeAdvancement = false;
            while (!engine.complete) {
                engine.advanceTime(0.037);
                // Walks over a copy, so a change of the team's list during an action cannot upset
                // the loop.
                for (Hero* hero : std::vector(engine.objects.attackers().heroes)) {
                    if (hero->userActionAvailable())
                        hero->actionUserInput();
                }
            }
            ASSERT_TRUE(live.data.over);
            ASSERT_GT(live.data.attackers->input.size(), 2U);
            result = live.data.serializeResult();
            events = engine.timeline.eventIndex;
        }
        StrikeBattle replay(version);
        addFighters(replay);
        ASSERT_TRUE(replay.data.parseRawResult(result));
        replay.engine().replay();
        EXPECT_TRUE(replay.data.isValid());
        // Equal event counts catch a replay that takes another course and still ends in the same
        // result.
        EXPECT_EQ(replay.engine().timeline.eventIndex, events);
    }
}

TEST(Engine, InputThatNamesAnUnreachableEventFailsTheReplay) {
    StrikeBattle fight;
    fight.attacker();
    fight.defender();
    // Asks for a cast at time 1 that waits for event 500. Two units without skills do not get that
    // far, so the replay gives up with an exception instead of waiting for ever.
    fight.data.attackers->input.push_back({1, InputEventDescription::Act::cast, 1, 500});
    try {
        fight.engine().replay();
        FAIL();
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "possible infinite replay loop entered at t=1");
    }
}

TEST(Engine, BattlesBeforeVersion149TakeTheirInputInTheOrderOfItsTimes) {
    for (const auto& [version, first] : {std::pair{148, 2.0}, {149, 3.0}}) {
        SCOPED_TRACE(version);
        StrikeBattle fight(version);
        fight.attacker();
        fight.defender();
        using Act = InputEventDescription::Act;
        // Recorded out of time order: 148 sorts the list and starts with 2, 149 keeps it as
        // written and starts with 3.
        fight.data.attackers->input = {{3, Act::cast, 1, 10}, {2, Act::cast, 1, 12}};
        EXPECT_EQ(fight.engine().input->getNextTime(), first);
    }
}

TEST(Engine, CustomActionIsRecordedEvenWhenBlocked) {
    StrikeBattle fight;
    TestUnit& hero = fight.attacker();
    fight.defender();
    fight.data.attackers->setUserInput(false);
    Disabler ready("ready");
    int presses = 0;
    CustomManualAction action(&hero.hero(), nullptr, 7, ready, "button", 0, [&] { ++presses; });
    hero->addCustomInputAction(action);

    action.manualTrigger();
    ready.block(&ready);
    action.manualTrigger();
    // No action has the id 8, so nothing is recorded for it; the two inputs are the press that
    // worked and the one that was blocked.
    hero->customActionUserInput(8);

    EXPECT_EQ(presses, 1);
    EXPECT_EQ(fight.data.attackers->input.size(), 2U);
}

// As a unit that swallows itself, or two that hold each other, would do.
TEST(Engine, UnitsDrawnWhereEachOtherStandsAskTheirHooksOnce) {
    StrikeBattle fight;
    TestUnit& a = fight.attacker();
    TestUnit& b = fight.defender();
    // A call made from inside the unit's own hook gets the plain body position. Asking a runs its
    // hook, then b's, which reads a's body and adds 1. Asking b ends at its own body + 1 in the
    // same way, and the direction 1 is turned once to -1.
    a->hooks.getVisualPosition.add([&](double& x) { x = b->getVisualPosition(); });
    b->hooks.getVisualPosition.add([&](double& x) { x = a->getVisualPosition() + 1; });
    a->hooks.getVisualDirection.add([&](int& direction) { direction = -a->getVisualDirection(); });
    fight.run(1);

    EXPECT_EQ(a->getVisualPosition(), a->BattleBody::getVisualPosition() + 1);
    EXPECT_EQ(b->getVisualPosition(), b->BattleBody::getVisualPosition() + 1);
    EXPECT_EQ(a->getVisualDirection(), -1);
}

TEST(Engine, HeadlessBattleLeavesTheShownOneAlone) {
    // Version, scene and printer are reached through static calls that both battles share. Once
    // the other battle has been played and destroyed, they must still name those of shown, with
    // its version 140.
    StrikeBattle shown(140);
    addFighters(shown);
    shown.run(3);
    {
        StrikeBattle other;
        addFighters(other);
        other.engine().replay();
    }
    EXPECT_EQ(Version::current(), 140);
    EXPECT_EQ(&Context::scene(), &shown.scene);
    EXPECT_EQ(&Context::printer(), &shown.engine().printer);
    EXPECT_EQ(&Context::printer().engine, &shown.engine());
}

TEST(Engine, ItsDebugPrinterMarksHowUnitsWalkAndSortsThemByPlace) {
    StrikeBattle fight;
    TestUnit& walker = fight.attacker().skill(0, "Strike", AUTO_ATTACK);
    TestUnit& idle = fight.attacker().at(400);
    TestUnit& idleTwin = fight.attacker().at(400);
    TestUnit& enemy = fight.defender().skill(0, "Strike", AUTO_ATTACK);
    fight.run(0.5);
    EXPECT_EQ(fight.engine().printer.currentTime, 0);
    EXPECT_EQ(BattlePrint::heroMovementMark(walker), ">");
    EXPECT_EQ(BattlePrint::heroMovementMark(enemy), "<");
    // Has no skill and does not walk, which is marked apart from the blank that the enemy gets
    // once it has stopped.
    EXPECT_EQ(BattlePrint::heroMovementMark(idle), "!");
    std::vector<Hero*> units{&enemy.hero(), &idleTwin.hero(), &walker.hero(), &idle.hero()};
    // Sorts by x from left to right and leaves units at the same x in the order given, so the twin
    // stays ahead of idle.
    BattlePrint::stupidSort(units);
    EXPECT_EQ(units, (std::vector<Hero*>{&walker.hero(), &idleTwin.hero(), &idle.hero(), &enemy.hero()}));
    fight.run(10);
    EXPECT_EQ(BattlePrint::heroMovementMark(enemy), " ");

    EXPECT_EQ(BattlePrint::spanColor("red", "7"), "<span style='background:#eee;color:red'>7</span>");
    EXPECT_EQ(BattlePrint::spanColor("#fff", "x", "#000", true),
              "<span style='background:#000;color:#fff;font-weight:bold'>x</span>");
}

TEST(Engine, SummonJoinsItsTeamWalksAndFights) {
    StrikeBattle fight;
    TestUnit& parent = fight.attacker();
    TestUnit& enemy = fight.defender();
    fight.run(1);

    HeroSpawn spawn(parent, "_child");
    spawn.hp = 50;
    // The spawn starts out at the parent's x; 40 further on, the child is nearer to the enemy than
    // its parent and becomes the enemy's target.
    spawn.x += 40;
    spawn.assetPrefix = "child_";
    spawn.newSkill(makeScript<Strike>(), "Strike", *fight.looseCast(parent, AUTO_ATTACK).skill, 0);
    Hero& child = spawn.spawn();

    EXPECT_EQ(parent->team->getHeroById(1001), &child);
    EXPECT_EQ(child.state->hp, 50);
    EXPECT_EQ(enemy->getTargetHero(), &child);
    EXPECT_EQ(fight.scene.count("asset child_ +1001"), 1);
    fight.run(5);
    // The child holds the only skill in this battle, so the lost hp is its work.
    EXPECT_GT(enemy.lostHp(), 0);
}

} // namespace
} // namespace velmora::battle
