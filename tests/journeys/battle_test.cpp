// Whole battles on the screen, against the sandbox.

#include "battle/engine/battle_engine.h"
#include "features/battles/model/battles_manager.h"
#include "features/battles/model/instant_battle.h"
#include "features/battles/model/invalid_battle.h"
#include "features/battles/model/mode_threads.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/battle_wave.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/battles/ui/hud/hero_panel.h"
#include "game/core/error_reports.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/account_service.h"
#include "sandbox/battles.h"
#include "support/battle/roster.h"
#include "support/client/battle_fixture.h"
#include "support/environment.h"

#include <random>

namespace velmora::test {
namespace {

using testing::Each;
using testing::IsEmpty;

// Battles are issued by the sandbox, played on the real screen, and handed back through a call
// that the fixture registers for itself, so no test needs a campaign mission around its battle.
class BattleJourney : public GameTest {
protected:
    BattleJourney() {
        // The answer carries either "error" or the stored record with its "id". The record must be
        // held before it is sent, since a test asks for the replay by that id afterwards.
        server().registry().on("testBattleEnd", [](sandbox::Call& call) {
            const sandbox::Verdict verdict = sandbox::judgeBattle(call, "mission");
            if (!verdict.valid)
                return sandbox::invalidBattle();
            // Held as a log would hold it, so that it can be watched again.
            sandbox::holdReplays(call, {verdict.record["id"].asString()});
            return sandbox::sentReplay(verdict.record);
        });
        login(Profile::Veteran);
        GamePopupManager::closeAll();
    }

    Ref<BattleThread> startThreeWaves() {
        const Json wave = unitsAt(50, {1001, 1001, 1002, 1003});
        return showBattle(*this, expectantOf(issueRecord(*this, unitsAt(30, {1, 2, 3, 4, 5}),
                                                         Json::array({wave, wave, wave}))));
    }

    /// Between 4 and 90 milliseconds, as on a device that is struggling.
    void unevenFrame() {
        Scheduler::instance().skip(4 + _random() % 87);
        Scheduler::instance().runFrame();
    }

    // The frame limit stops a battle that never ends from hanging the run: at 4 to 90 milliseconds
    // a frame, 20000 frames are between 80 seconds and 30 minutes of game time. ASSERT_TRUE
    // returns only from this function, so the caller carries on after a failure.
    void watchToTheEnd(const BattleThread& thread) {
        for (int frame = 0; frame < 20000 && !thread.completed(); ++frame)
            unevenFrame();
        ASSERT_TRUE(thread.completed());
    }

    // The result and the progress are passed apart, so that a test can send a claim that its
    // progress does not bear out.
    Json submit(const Json& result, const Json& progress) {
        return complete(
                   sendCommand("testBattleEnd", Json::object({{"result", result}, {"progress", progress}})))
            ->body();
    }

    /// The types of the battle's objects that are still there.
    static std::vector<std::string> leftovers() {
        // Names are returned instead of a count, so that a failed IsEmpty prints what stayed
        // alive. A type whose count has fallen to zero is not a leftover.
        std::vector<std::string> types;
        for (const auto& [type, count] : Object::liveObjects()) {
            const bool ofBattle =
                (type.starts_with("Battle") && !type.starts_with("Battles")) || type == "HeroView";
            // The battle interface's asset and its fonts come with the start, and never go; nor does the
            // tour's sound switch, a copy of the battle's corner that the tour's overlay keeps.
            const bool lasting = type.starts_with("Battleground") || type == "BattleResultPopupController" ||
                                 type == "BattleScreen" || type == "BattleGUIAsset" ||
                                 type == "BattleFonts" || type == "BattleGuiTopRightGlow";
            if (count > 0 && ofBattle && !lasting)
                types.push_back(type);
        }
        return types;
    }

    // The seed is fixed and the fixture is built anew for each test, so a test draws the same
    // numbers whichever tests ran before it. Frames, taps and keys share the generator: one more
    // draw anywhere shifts all that follow.
    std::minstd_rand _random{7};
};

// One battle is worked out four times, by the player's screen, the sandbox's judge, the instant
// replay and the replay on the screen, and all must agree.
TEST_F(BattleJourney, ThreeWavesPlayedByTapsAreAcceptedAndReplayAlike) {
    BattleGuiMediator::enableTestSpeedUp().setValue(true);
    const Ref<BattleThread> thread = startThreeWaves();
    // Counting starts at 1 because frame 0 would satisfy every modulo below and tap both buttons
    // at once.
    for (int frame = 1; frame < 20000 && !thread->completed(); ++frame) {
        unevenFrame();
        const std::string panel = concat("panel_", 1 + _random() % 5);
        if (bound<BattleHeroPanelClip>(panel).isEnabled())
            tap(&element(panel));
        if (frame % 170 == 0)
            tap(&element("button_auto"));
        if (frame % 230 == 0)
            tap(&element("button_speed_up"));
        // The pause comes before the first tap on auto, at frame 170. The engine's time must be
        // exactly equal after two seconds, as a paused timeline takes no step at all.
        if (frame == 100) {
            tap("button_pause");
            const double pausedAt = thread->currentBattle()->engine().timeline.time;
            wait(2000);
            EXPECT_EQ(thread->currentBattle()->engine().timeline.time, pausedAt);
            tap("button_continue");
        }
    }
    ASSERT_TRUE(thread->completed());
    const Ref<MultiBattleResult> played = thread->battleResult();
    ASSERT_TRUE(played->victory());
    ASSERT_EQ(played->progress().size(), 3u);
    // Without this the test could pass though no tap on a hero's panel had reached the recorded
    // progress.
    EXPECT_THAT(played->progress().dump(), testing::HasSubstr("\"cast\""));
    EXPECT_EQ(text("tf_timer").size(), 4u);
    EXPECT_TRUE(showsText("Wave 3/3"));

    const Json stored = submit(played->result(), played->progress());
    ASSERT_FALSE(stored.has("error")) << played->progress().dump();
    closeBattleScreen();

    const auto instant = make<ArenaInstantReplay>(stored, BattlePresetsFactory::missionReplay());
    instant->start();
    EXPECT_EQ(instant->result()->progress()[0], played->progress()[0]);

    // Asked twice in a row, with no frame between, the replay must still be fetched only once.
    core().battles->service().replay(stored["id"].asString());
    core().battles->service().replay(stored["id"].asString());
    waitUntil(isBattleShown);
    EXPECT_EQ(network().calls("battleGetReplay").size(), 1u);
    const Ref<BattleThread> replay = BattleScreen::instance().thread();
    // The generator has moved on, so the replay runs on other frame lengths than the battle did.
    // Equal results show that the outcome does not depend on them.
    watchToTheEnd(*replay);
    EXPECT_EQ(replay->battleResult()->result(), played->result());
    EXPECT_EQ(replay->battleResult()->progress(), played->progress());
    EXPECT_FALSE(isBattleShown());
    expectModelMatchesFreshLogin();
}

// Random sample units, with whatever manual actions their scripts offer. VELMORA_BATTLES asks for more.
TEST_F(BattleJourney, KeysAtAnyMomentLeadToResultsThatTheSandboxAccepts) {
    const Roster roster;
    // The seed picks the units only. The keys come from the fixture's generator, which runs on
    // from one battle to the next, so a seed played alone meets other keys.
    for (std::uint32_t seed = 1; seed <= countAsked("VELMORA_BATTLES", 6); ++seed) {
        SCOPED_TRACE(concat("seed ", seed));
        Json record = roster.battleRecord(seed);
        // The roster supplies the two sides, and the sandbox's own record then replaces the
        // sample, because the verdict is asked of the sandbox that issued it.
        onServer([&](sandbox::Call& call) {
            record = sandbox::issueBattle(call, {"mission", "pve", record["attackers"], record["defenders"]});
        });
        const auto thread = make<BattleThread>(expectantOf(record));
        waitUntil(isBattleShown);
        for (int frame = 0; frame < 20000 && !thread->completed(); ++frame) {
            unevenFrame();
            // Also during a pause, an ultimate and the walk to the enemy.
            const char key = "1122334455QA "[_random() % 13];
            // A key falls on about one frame in three, but on every frame of a pause: battle time
            // stands still there, and the frame limit could run out before a key resumed it. The
            // draw comes first in the condition, so it is made whether paused or not.
            if (_random() % 3 == 0 || thread->controller()->isPaused())
                pressKey(keyOf(key));
        }
        const MultiBattleResult& result = *thread->battleResult();
        EXPECT_FALSE(submit(result.result(), result.progress()).has("error")) << result.progress().dump();
        closeBattleScreen();
    }
}

TEST_F(BattleJourney, ADefeatEndsTheSeriesAndATamperedOneIsRejected) {
    const Json strong = unitsAt(60, {1, 2, 3, 4, 5});
    const auto thread = showBattle(
        *this, expectantOf(issueRecord(*this, unitsAt(10, {1, 2}), Json::array({strong, strong}))));
    watchToTheEnd(*thread);
    const MultiBattleResult& lost = *thread->battleResult();
    EXPECT_EQ(lost.result(), Json::object({{"win", false}, {"stars", 0}}));
    // Two waves were issued, but the lost first one ends the series, so only its progress is
    // there.
    EXPECT_EQ(lost.progress().size(), 1u);
    EXPECT_FALSE(lost.timesUp());

    // The progress is the true one of the defeat; only the claimed win and stars are false.
    const Json answer = submit(Json::object({{"win", true}, {"stars", 3}}), lost.progress());
    ASSERT_EQ(answer["error"], "Invalid battle");
    InvalidBattleHandler::missionWithMessage(lost, answer, answer["error"].asString());
    rest();
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_TRUE(ClientErrorManager::instance().sent().at(0).response.starts_with("1 | "));
    EXPECT_THAT(takeErrors(), Each("PVE:InvalidMission"));
}

TEST_F(BattleJourney, RetreatingLeavesNothingAlive) {
    int retreats = 0;
    {
        // The block drops the test's own reference before the retreat. Held any longer, it would
        // keep the thread alive and leftovers() would list it.
        const Ref<BattleThread> thread = startThreeWaves();
        thread->onRetreat.add(this, [&] { ++retreats; });
        waitForBattleTime(*this, *thread, 3);
    }
    pressBack();
    tap("button_retreat");
    wait(2000);
    EXPECT_EQ(retreats, 1);
    EXPECT_EQ(topWindow(), nullptr);
    EXPECT_THAT(leftovers(), IsEmpty());
}

TEST_F(BattleJourney, ARestartInMidBattleLeavesNothingAlive) {
    // The thread is used as a temporary, so the test holds no reference to it when the restart
    // comes.
    waitForBattleTime(*this, *startThreeWaves(), 3);
    core().account->service().restart("console");
    wait(5000);
    settle();
    EXPECT_FALSE(isBattleShown());
    EXPECT_THAT(leftovers(), IsEmpty());

    GamePopupManager::closeAll();
    waitForBattleTime(*this, *startThreeWaves(), 3);
    // Quitting is the second way out of a running battle, and here nothing may be left at once,
    // with no wait before the check.
    quit();
    EXPECT_THAT(leftovers(), IsEmpty());
}

} // namespace
} // namespace velmora::test
