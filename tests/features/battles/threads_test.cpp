/*
 * Runs whole battles through the client and holds what it shows, reports and submits against what
 * the sandbox server computes. Records are issued or fought on the sandbox, then either wrapped in
 * an expectant that a battle thread plays or handed to the replay service by id; the cases pause,
 * skip, leave or finish the fight and read the thread's state and result. Each case logs the
 * veteran in and closes the windows that greet him, since many checks ask which window is on top.
 * The battle screen and the popup manager are single instances, so a case that loops clears them
 * before its next round.
 */
#include "base/game_timer.h"
#include "base/logger.h"
#include "base/scheduler.h"
#include "battle/data/battle_data.h"
#include "battle/engine/battle_engine.h"
#include "battle/headless/headless_battle.h"
#include "clip/display/clip_display_node.h"
#include "display/stage.h"
#include "features/battles/model/arena_threads.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/battles_manager.h"
#include "features/battles/model/mode_threads.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/battle_wave.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/battles/ui/scene/battle_asset.h"
#include "features/campaign/model/trials.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/league/model/league_manager.h"
#include "features/raids/model/raids_manager.h"
#include "features/robbers/model/robbers_manager.h"
#include "game/config/player_shared_object_storage.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "platform/application.h"
#include "sandbox/battles.h"
#include "sandbox/call.h"
#include "sandbox/content.h"
#include "sandbox/random_sequence.h"
#include "sandbox/server.h"
#include "support/client/battle_fixture.h"

namespace velmora::test {
namespace {

class BattleThreads : public GameTest {
protected:
    /// The veteran in his town, with the windows that greet him closed.
    void loginToTheTown() {
        login(Profile::Veteran);
        GamePopupManager::closeAll();
    }

    // Issued but not fought, so the outcome is left to the client, whereas duel() returns a record
    // that already carries its result. Every wave holds the same two defenders: skirmish(3) has
    // three waves of units 1001 and 1002.
    Json skirmish(int waves = 1) {
        return issueRecord(*this, unitsAt(30, {1, 2, 3}),
                           std::vector<Json>(waves, unitsAt(25, {1001, 1002})));
    }
    // The sandbox fights this one at once, so the record has a result and an id that the replay
    // service can find. Three attackers at 40 against two defenders at 10 make the outcome
    // lopsided, which lets a case set the win to false and count on the client disagreeing.
    Json duel() { return foughtRecord(*this, "arena", "pvp", unitsAt(40, {1, 2, 3}), unitsAt(10, {4, 5})); }

    /// Watches the battle's replay to its end and closes its screen.
    void watchToTheEnd(const std::string& id) {
        core().battles->service().replay(id);
        waitUntil(isBattleShown);
        fightToTheEnd(*this);
        Scheduler::instance().runTurn([] { closeBattleScreen(); });
        rest();
    }

    /// The player's own attack on the arena, as the arena's end request leaves it.
    Ref<ArenaBattleThread> attack(const Json& record) {
        // The battle and the result it is held against come from the same record, so a case that
        // wants the two to disagree edits the record before calling this.
        auto thread = make<ArenaBattleThread>(expectantOf(record));
        thread->commandResult = ArenaBattleResultValueObject::parseArenaLogEntry(record);
        return thread;
    }

    /// Battle seconds in one second of frames.
    double paceOf(const BattleThread& thread) {
        // Reads the timeline twice, a second of waiting apart: from 4.0 to 5.5 gives 1.5, and a
        // paused battle gives 0. The current battle is looked up afresh for the second reading, so
        // the wave must not change in between, or the two times would belong to different waves.
        const double before = thread.currentBattle()->engine().timeline.time;
        wait(1000);
        return thread.currentBattle()->engine().timeline.time - before;
    }
};

/// Submits the open battle, as the end request of a game mode does.
class EndCommand : public RPCCommandBattleEnd {
public:
    explicit EndCommand(const BattleThread& thread)
        : RPCCommandBattleEnd("testBattleEnd", Json::object(), thread) {}

    // An error key in the server's answer means that the battle was refused; any other answer,
    // even an empty object, completes the command with a result built from the outcome that was
    // submitted.
    void clientExecute(Player&) override {
        body().has("error") ? completeWithInvalid()
                            : completeWithResult(make<BattleResultValueObject>(_outcome));
    }
};

TEST_F(BattleThreads, AFailedStartOnlyClosesThePreloaderAndABadRecordSaysSo) {
    loginToTheTown();
    // The expectant has no data yet, so the thread can only wait under its preloader. Setting the
    // error later stands for a start request that the server turned down; the thread must then go
    // and leave no window behind.
    const auto refused = make<BattleExpectant>(DataStorage::battleConfig().pve());
    const auto thread = make<BattleThread>(refused);
    rest();
    ASSERT_NE(topWindow(), nullptr);
    refused->setError();
    wait(100);
    EXPECT_TRUE(thread->disposed());
    EXPECT_EQ(topWindow(), nullptr);

    // Two records that cannot be fought, one without defenders and one whose attackers' input is
    // damaged. Each must be reported, hence the two errors below, and neither may bring up the
    // battle screen.
    make<BattleThread>(expectantOf(skirmish().set("defenders", Json::array())));
    wait(1000);
    const Json damaged = duel();
    // A const Json still lets its nested values be set, so this changes the record in place.
    damaged["progress"][0]["attackers"].set("input", Json::array({"cast"}));
    make<ArenaBattleThread>(expectantOf(damaged));
    wait(1000);
    EXPECT_EQ(takeErrors().size(), 2u);
    EXPECT_FALSE(isBattleShown());
    EXPECT_TRUE(showsText("could not be fought"));
}

TEST_F(BattleThreads, WhatPausesABattleAndWhatResumesIt) {
    // The subscription is taken out before the login because the speed-up button is expected to be
    // locked further down.
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.objectAt("billing").remove("subscription"); });
    GamePopupManager::closeAll();
    const auto thread = showBattle(*this, expectantOf(skirmish()));
    const BattleController& controller = *thread->controller();
    // 1.5 is the ordinary time scale of a battle here, the same value that the controller returns
    // to at the end of this case.
    EXPECT_NEAR(paceOf(*thread), 1.5, 0.05);

    // A window over the battle stops it without any pause being asked for, and closing that window
    // with the back key is enough to set it going again.
    PopupList::instance().message("over the battle");
    rest();
    EXPECT_EQ(paceOf(*thread), 0);
    pressBack();
    EXPECT_FALSE(controller.isPaused());

    // Space pauses without the pause window: neither the button nor the dark screen appears, and
    // the same key resumes.
    pressKey(Key::Space);
    EXPECT_TRUE(controller.isPaused());
    EXPECT_FALSE(isShown("button_continue") || isShown("dark_screen"));
    pressKey(Key::Space);
    EXPECT_FALSE(controller.isPaused());

    // Coming back to the application does not resume the battle by itself. The pause window is up,
    // and a tap at this point of the stage dismisses it along with the dark screen.
    Application::instance().setActive(false);
    Application::instance().setActive(true);
    EXPECT_TRUE(isShown("button_continue"));
    tap(Point{40, 320});
    EXPECT_FALSE(controller.isPaused() || isShown("dark_screen"));

    // The speed-up is locked without a subscription, and offers one.
    tap("button_speed_up");
    EXPECT_TRUE(controller.isPaused());
    rest();
    EXPECT_EQ(topWindowName(), "subscription");
    tap("button_close");
    pressKey(Key::F1);
    // With the test speed-up enabled, holding shift raises the scale from 1.5 to 5 and letting go
    // restores 1.5. One event object serves both: the key-down carries the shift flag set, the
    // key-up carries it cleared.
    BattleGuiMediator::enableTestSpeedUp().setValue(true);
    KeyEvent shift{.shift = true};
    stage().signal_keyDown.dispatch(shift);
    EXPECT_EQ(controller.timeScale(), 5);
    shift.shift = false;
    stage().signal_keyUp.dispatch(shift);
    EXPECT_EQ(controller.timeScale(), 1.5);
}

// Pauses in the gap between the moment a winner is known and the moment the thread completes. It
// is done for a replay and for a fought battle because they end differently: a replay closes its
// own screen on completion, a fought battle leaves it open, and so the last screen check compares
// with !replay.
TEST_F(BattleThreads, APauseAsTheLastUnitFallsHoldsTheBattlesClosing) {
    loginToTheTown();
    for (const bool replay : {true, false}) {
        SCOPED_TRACE(replay);
        Ref<BattleThread> thread;
        if (replay) {
            core().battles->service().replay(duel()["id"].asString());
            waitUntil(isBattleShown);
            thread = BattleScreen::instance().thread();
        } else {
            thread = showBattle(*this, expectantOf(skirmish()));
        }
        // The pause has to fall after the winner is known and before the thread completes, so the
        // wait is on the winner and not on completed().
        waitUntil([&] { return thread->currentBattle()->hasWinner(); }, 60000);
        pressBack();
        wait(5000);
        // A replay would have closed its screen under the pause window.
        EXPECT_TRUE(isBattleShown());
        EXPECT_FALSE(thread->completed());
        tap("button_continue");
        waitUntil([&] { return thread->completed(); });
        EXPECT_FALSE(isShown("button_continue"));
        EXPECT_EQ(isBattleShown(), !replay);
        // Called in both rounds, although the replay's screen is already gone by now.
        closeBattleScreen();
    }
}

TEST_F(BattleThreads, TheTutorialCanHoldTheEngineAndTheCompletion) {
    loginToTheTown();
    const auto thread =
        showBattle<TutorialMissionBattleThread>(*this, expectantOf(skirmish()), BattleScenery());
    int completions = 0;
    thread->onComplete.add(this, [&] { ++completions; });
    // Four seconds of frames at the usual 1.5 would take the timeline well past 2, so a time of 2
    // to within a millionth shows that the engine stops on the requested moment and not on the
    // first frame after it.
    thread->currentBattle()->pauseAt(2);
    wait(4000);
    EXPECT_NEAR(thread->currentBattle()->engine().timeline.time, 2, 1e-6);

    // The lock separates being complete from announcing it: the battle is finished and completed()
    // is true, yet onComplete stays silent until the unlock. The second unlock finds nothing left
    // to announce, so the count remains 1.
    thread->lockComplete();
    thread->runAndDispose();
    thread->fastCompleteBattle();
    wait(2000);
    EXPECT_TRUE(thread->completed());
    EXPECT_EQ(completions, 0);
    thread->unlockComplete();
    thread->unlockComplete();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(thread->disposed());
}

// Each wave's seed is the record's with the wave's index mixed in, and the attackers are one team throughout,
// so that whoever falls in a wave stays down in the next. The trace of each wave holds its set-up as it was
// when the wave began, so that a wave that ends oddly can be replayed from the log.
TEST_F(BattleThreads, TheWavesShareTheAttackersAndTakeTheirOwnSeeds) {
    loginToTheTown();
    std::vector<std::string> traces;
    // Added before the battle starts, so that no wave can end unheard.
    Logger::addHandler({this, [&](const std::string& line) { traces.push_back(line); }}, Logger::DEBUG,
                       "features.battles::Battle");
    const auto thread = showBattle(*this, expectantOf(skirmish(3).set("seed", 5)));
    const std::vector<Ref<BattleAsset>>& waves = thread->getBattles();
    ASSERT_EQ(waves.size(), 3u);
    // The index is mixed in by exclusive or: 5 ^ 0 is 5, 5 ^ 1 is 4 and 5 ^ 2 is 7.
    EXPECT_EQ(
        concat(waves[0]->battleData->seed, " ", waves[1]->battleData->seed, " ", waves[2]->battleData->seed),
        "5 4 7");
    // These compare pointers, not contents. The waves are issued with identical defenders, so the
    // inequality on the next line means separate teams, while the attackers must be the very same
    // object.
    EXPECT_EQ(waves[1]->battleData->attackers, waves[0]->battleData->attackers);
    EXPECT_NE(waves[1]->battleData->defenders, waves[0]->battleData->defenders);
    fightToTheEnd(*this);
    EXPECT_TRUE(thread->battleResult()->victory());
    EXPECT_EQ(thread->battleResult()->progress().size(), 3u);
    // Drops the other debug lines, which leaves one line for each wave that ended.
    std::erase_if(traces, [](const std::string& line) { return line.find("wave ended") == line.npos; });
    ASSERT_EQ(traces.size(), 3u);
    for (std::size_t wave = 0; wave < 3; ++wave) {
        const battle::BattleData& data = *waves[wave]->battleData;
        // The start of the set-up as it is written in the log, matched as text, so the order of
        // the keys matters. For the second wave it reads seed 4, and the empty input list shows
        // that the attackers were written down before any command of the wave was added.
        const std::string setUp =
            concat(R"({"v":)", data.v, R"(,"seed":)", data.seed, R"(,"attackers":{"input":[],"heroes":[)");
        EXPECT_NE(traces[wave].find(setUp), std::string::npos) << traces[wave];
    }
    closeBattleScreen();
}

TEST_F(BattleThreads, ARunOutClockIsADefeatWithoutAWinner) {
    loginToTheTown();
    // The expectant gets a pointer to this local, which is why it is declared ahead of the thread
    // and outlives it.
    battle::BattleConfig brief;
    brief.battleDuration = 2;
    const auto thread = showBattle(*this, make<BattleExpectant>(&brief)->setData(skirmish(2)));
    waitUntil([&] { return thread->completed(); });
    EXPECT_FALSE(thread->battleResult()->victory());
    EXPECT_TRUE(thread->battleResult()->timesUp());
    // Two waves were issued but only one is in the progress: running out of time in the first wave
    // ends the whole series, and the second is not fought.
    EXPECT_EQ(thread->battleResult()->progress().size(), 1u);
    EXPECT_EQ(text("tf_timer"), "0:00");
}

TEST_F(BattleThreads, AWarBattleThatIsLeftOrOverdueStillEndsValidlyInItsResultWindow) {
    loginToTheTown();
    // Stands in for a mode's end request. The submitted battle is judged as a mission; a valid one
    // is answered with an empty object, an invalid one with the error that EndCommand looks for.
    server().registry().on("testBattleEnd", [](sandbox::Call& call) {
        return sandbox::judgeBattle(call, "mission").valid ? Json::object() : sandbox::invalidBattle();
    });
    int windows = 0;
    view().navigator->registerExecutor(WindowKey::battleResult("test", true), [&](const Navigation& request) {
        // Adds the context of the window, which is the 1 given to the model below, so a total of 1
        // says both that the window opened once and that the context arrived. A context of another
        // type would make any_cast throw.
        windows += std::any_cast<int>(request.dataAs<BattleResultData>()->context);
        closeBattleScreen();
    });
    // With 600 seconds left the battle is left by hand after three seconds of fighting; with 5 the
    // deadline passes while it runs; with -1 it had passed before the start. All three must count
    // as a retreat and still be accepted by the judge.
    for (const int secondsLeft : {600, 5, -1}) {
        SCOPED_TRACE(secondsLeft);
        const auto expectant = make<BattleExpectant>(DataStorage::battleConfig().pve());
        expectant->setData(skirmish(2), 1.0 * serverNow() + secondsLeft);
        const auto thread = make<ClanWarHeroBattleThread>(expectant);
        // The test keeps no hold on the model. The game core reaches it as its current battle, and
        // that must be empty again once the thread is done.
        make<BattleModel>(BattleType::valueOf("test"), *thread, make<EndCommand>(*thread), 1);
        if (secondsLeft == 600) {
            waitForBattleTime(*this, *thread, 3);
            tap("button_pause");
            tapText("Finish");
        }
        waitUntil([&] { return thread->disposed(); }, 8000);
        EXPECT_TRUE(thread->completedWithRetreat());
        // Reads the count and sets it back to zero, so that the next round starts afresh.
        EXPECT_EQ(std::exchange(windows, 0), 1);
        EXPECT_EQ(core().battles->model().currentBattle, nullptr);
    }
}

TEST_F(BattleThreads, AnArenaBattleThatEndsOtherwiseHereAsksFirst) {
    loginToTheTown();
    // Turns the server's verdict into a defeat that the client's own fight does not confirm, and
    // stamps the record with a rules version. The version decides what follows: 150 is older than
    // the client's rules, 159 matches them and 170 is ahead of them.
    const auto open = [this](int version) {
        const Json record = duel();
        record["result"].set("win", false).set("serverVersion", version);
        auto thread = attack(record);
        waitUntil([] { return topWindowName() == "message_popup"; });
        return thread;
    };

    auto thread = open(150);
    EXPECT_TRUE(showsText("An old battle"));
    tapText("Back");
    wait(100);
    EXPECT_TRUE(thread->disposed());
    EXPECT_EQ(topWindow(), nullptr);

    // Under the same rules a different ending is a real disagreement, so it is reported. The
    // player may still watch the fight, and is told at its end whose result stands.
    thread = open(159);
    EXPECT_THAT(takeErrors(), testing::Each("PVP:InvalidArenaBattle"));
    tapText("Watch");
    waitUntil([&] { return thread->completed(); });
    rest();
    EXPECT_TRUE(showsText("The server's result counts."));
    takeErrors();
    GamePopupManager::closeAll();

    // A record ahead of the client offers no fight: the thread is disposed by the time the message
    // is up, and the id of the replay is left in the player's shared storage.
    thread = open(170);
    EXPECT_TRUE(thread->disposed());
    EXPECT_EQ(player().sharedObjectStorage->refreshMeta()->replayId, thread->commandResult->replayId);
}

TEST_F(BattleThreads, TheInvalidationSwitchFailsOnlyTheNextCheckThatAgrees) {
    loginToTheTown();
    using Invalidate = ArenaBattleThread::Invalidate;
    // The records in this case are left as the server fought them, so the client would agree with
    // each. Any message therefore comes from the switch, and its wording shows which kind of
    // mismatch was simulated.
    const struct {
        Invalidate how;
        const char* says;
        bool reported; // only a battle of the same rules that ends otherwise here is sent for a look
    } cases[] = {
        {Invalidate::High, "Reload the game to watch it.", false},
        {Invalidate::Low, "An old battle", false},
        {Invalidate::Same, "The server's result counts.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        ArenaBattleThread::invalidateNextBattle(c.how);
        const auto forced = attack(duel());
        waitUntil([] { return topWindowName() == "message_popup"; });
        EXPECT_TRUE(showsText(c.says));
        GamePopupManager::closeAll();
        wait(100);
        EXPECT_TRUE(forced->disposed());
        const auto reports = takeErrors();
        EXPECT_EQ(!reports.empty(), c.reported);
        // Each also holds for an empty list, so it is the line above that tells whether a report
        // was sent, and this one only says which kind it may be.
        EXPECT_THAT(reports, testing::Each("PVP:InvalidArenaBattle"));

        // The switch is spent by the first check. An equal attack right after it must go straight
        // to the battle screen with no question asked.
        const auto next = attack(duel());
        waitUntil(isBattleShown);
        EXPECT_NE(topWindowName(), "message_popup");
        leaveTheBattle(*this);
        EXPECT_TRUE(next->disposed());
    }
}

TEST_F(BattleThreads, EveryKindOfReplayStartsAndCanBeLeft) {
    loginToTheTown();
    // The same heroes and the same config serve every type, the titan ones included, because this
    // asks only that a replay of that type opens and can be left. Whether it ends correctly is
    // checked per mode in the next case.
    for (const char* type : {"robber", "tower", "clan_dungeon", "challenge", "grand", "dungeon_titan",
                             "titan_pvp", "clan_pvp", "global_titan_clan_pvp"}) {
        SCOPED_TRACE(type);
        const Json record = foughtRecord(*this, type, "pvp", unitsAt(40, {1, 2}), unitsAt(10, {4}));
        core().battles->service().replay(record["id"].asString());
        waitUntil(isBattleShown);
        EXPECT_TRUE(BattleScreen::instance().thread()->isReplay());
        leaveTheBattle(*this);
        EXPECT_EQ(topWindow(), nullptr);
    }
    // An id that no stored battle has: the player gets a message in place of a battle screen.
    core().battles->service().replay("404");
    rest();
    EXPECT_TRUE(showsText("can no longer be watched"));
}

// A stored battle is shown by fighting it again; on every seed the client must fight it under the rules that
// the server fought it under, or the replay ends otherwise than the battle did. Each row is a mode's stored
// battle as the sandbox files it: its type and the config that the mode's handler fights under.
TEST_F(BattleThreads, EveryModesReplayEndsAsTheServersFightOnEverySeed) {
    loginToTheTown();
    const Json heroes = unitsAt(30, {1, 2, 3, 4, 5});
    const Json rivals = unitsAt(30, {6, 7, 8, 9, 10});
    const Json titans = unitsAt(30, {4000, 4001, 4002});
    const Json rivalTitans = unitsAt(30, {4010, 4011, 4021});
    // The type arena_league is listed under two configs with the same teams, so the type alone
    // cannot tell the client which rules to use.
    const struct {
        const char* type;
        const char* config;
        Json attackers;
        Json defenders;
    } modes[] = {
        {"mission", "pve", heroes, rivals},
        {"robber", "pve", heroes, rivals},
        {"tower", "tower", heroes, rivals},
        {"clan_dungeon", "tower", heroes, rivals},
        {"dungeon_titan", "titan_tower", titans, rivalTitans},
        {"arena", "pvp", heroes, rivals},
        {"grand", "pvp", heroes, rivals},
        {"arena_league", "pvp", heroes, rivals},
        {"arena_league", "pvp_manual", heroes, rivals},
        {"challenge", "pvp", heroes, rivals},
        {"challenge", "titan_pvp", titans, rivalTitans},
    };
    for (const auto& mode : modes)
        for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
            SCOPED_TRACE(concat(mode.type, " under ", mode.config, ", seed ", seed));
            // Seeds the server's generator before the record is fought, which makes every run
            // repeatable. Eleven rows by twelve seeds give 132 fights, and the trace above names
            // the one that fails.
            onServer([seed](sandbox::Call& call) { call.batch().server.random().seed(seed); });
            const Json record = foughtRecord(*this, mode.type, mode.config, mode.attackers, mode.defenders);
            core().battles->service().replay(record["id"].asString());
            // A client that disagrees says so before it shows anything.
            waitUntil([] { return isBattleShown() || topWindowName() == "message_popup"; });
            ASSERT_TRUE(isBattleShown()) << testing::PrintToString(texts());
            // Held by a Ref because a replay closes its own screen when it completes, while the
            // result is still read after that.
            const Ref<BattleThread> thread(BattleScreen::instance().thread());
            fightToTheEnd(*this);
            ASSERT_TRUE(thread->completed());
            // Stars are compared as well as the win, since a fight under slightly different rules
            // can keep its winner and still lose another hero.
            EXPECT_EQ(thread->battleResult()->victory(), record["result"]["win"].asBool());
            EXPECT_EQ(thread->battleResult()->stars(), record["result"]["stars"].asInt());
            Scheduler::instance().runTurn([] { closeBattleScreen(); });
            rest();
        }
}

// The battles that the player fights: the client fights each under the config that its mode gives the battle,
// and the sandbox judges the submitted end under the one that the mode's handler issued it with. On every
// seed the judge must take the client's end. Each row is a mode's battle as its handler issues it, with the
// config that the client's mode fights it under.
TEST_F(BattleThreads, EveryModesFoughtBattleIsTakenByTheServersJudgeOnEverySeed) {
    loginToTheTown();
    const Json heroes = unitsAt(30, {1, 2, 3, 4, 5});
    // Here the rivals are a list of waves and not a single team, as a record is issued with waves.
    // The mission row repeats the wave, so that a series of two is judged too.
    const Json rivals = Json::array({unitsAt(30, {6, 7, 8, 9, 10})});
    const Json titans = unitsAt(30, {4000, 4001, 4002});
    const Json rivalTitans = Json::array({unitsAt(30, {4010, 4011, 4021})});
    const BattleConfigStorage& configs = DataStorage::battleConfig();
    const clan_war::ClanWarLibs& wars = core().clanWar->lib();
    // The config is given twice on purpose: by name, as the server's handler issues it, and as the
    // pointer that the client's own mode code supplies. The case fails where the two do not lead
    // to the same fight.
    const struct {
        const char* type;
        const char* config;
        const battle::BattleConfig* client;
        Json attackers;
        Json waves;
    } modes[] = {
        {"mission", "pve", configs.pve(), heroes, Json::array({rivals[0], rivals[0]})},
        {"trial", "pve", configs.pve(), heroes, rivals},
        {"robber", "pve", core().robbers->lib().battleConfig(), heroes, rivals},
        {"boss", "boss", configs.boss(), heroes, rivals},
        {"adventure_boss", "boss", configs.boss(), heroes, rivals},
        {"raid_boss", "raid", raids().lib().battleConfig(), heroes, rivals},
        {"tower", "tower", configs.tower(), heroes, rivals},
        {"clan_dungeon", "tower", configs.tower(), heroes, rivals},
        {"dungeon_titan", "titan_tower", configs.titan(), titans, rivalTitans},
        {"arena_league", "pvp_manual", core().arena->lib().battleConfig(), heroes, rivals},
        {"globalClanWar", "global_clan_pvp",
         wars.getBattleConfig(clan_war::ClanWarType::GLOBAL, UnitType::HERO), heroes, rivals},
        {"globalClanWar", "global_titan_clan_pvp",
         wars.getBattleConfig(clan_war::ClanWarType::GLOBAL, UnitType::TITAN), titans, rivalTitans},
    };
    // On auto the attackers cast their ultimates, whose timing is what the configs differ in.
    BattleDebugSettings::instance().DEFAULT_AUTO_BATTLE = true;
    // A shared pointer to nothing, used as a guard: its deleter runs even for a null pointer, so
    // auto battle is switched off again also when an ASSERT leaves the case early.
    const std::shared_ptr<void> manualAgain(
        nullptr, [](void*) { BattleDebugSettings::instance().DEFAULT_AUTO_BATTLE = false; });
    for (const auto& mode : modes)
        for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
            SCOPED_TRACE(concat(mode.type, " under ", mode.config, ", seed ", seed));
            Json record;
            // Seeding and issuing share one server call, in that order, so that what the battle
            // draws follows from the seed. The record is filled through the reference capture and
            // read once onServer() has returned.
            onServer([&](sandbox::Call& call) {
                call.batch().server.random().seed(seed);
                Json waves = Json::array();
                for (const Json& wave : mode.waves.items())
                    waves.push(sandbox::enemyTeam(call, wave));
                record = sandbox::issueBattle(
                    call, {mode.type, mode.config, sandbox::enemyTeam(call, mode.attackers), waves});
            });
            // Some of these pointers come from libraries that look a config up, so an absent one
            // is caught here before the expectant is built on it.
            ASSERT_TRUE(mode.client);
            const Ref<BattleThread> thread =
                make<BattleThread>(make<BattleExpectant>(mode.client)->setData(record));
            fightToTheEnd(*this);
            ASSERT_TRUE(thread->completed());
            const MultiBattleResult& fought = *thread->battleResult();
            // The server's side of the end request: the client's progress is put into the issued
            // record and fought again under the config that the record names. The record is cloned
            // first because set() changes a Json in place.
            onServer([&](sandbox::Call& call) {
                const battle::BattleTables& tables = call.batch().server.content().battleTables();
                const battle::BattleOutcome judged =
                    battle::runBattleRecord(record.clone().set("progress", fought.progress()),
                                            tables.config(record["config"].asString()), tables);
                EXPECT_TRUE(judged.valid);
                EXPECT_EQ(judged.win, fought.victory());
                EXPECT_EQ(judged.stars, fought.stars());
            });
            Scheduler::instance().runTurn([] { closeBattleScreen(); });
            rest();
        }
}

// The last enemy, a mage, falls while the hero is still caught in his tornado, which deals its damage as it
// ends; the end of the series strips the effects, and the tornado fells the hero. He lies dead in the final
// states, yet the stars count him, as the server's replay counts those who stand as the wave is decided: the
// end that the client claims, and the replay that it shows, must say so too.
TEST_F(BattleThreads, AHeroFelledByTheEndOfTheSeriesStillCountsForTheStars) {
    loginToTheTown();
    // A function of the call and not a stored value, because the same battle is set up twice:
    // issued for the client to fight, then fought by the server to be replayed. The units, their
    // figures and the fixed seed together bring about the late death, so changing one of them may
    // let the hero live.
    const auto setup = [](sandbox::Call& call) {
        return sandbox::BattleSetup{.type = "tower",
                                    .config = "tower",
                                    .attackers = sandbox::enemyTeam(call, unitsAt(24, {87})),
                                    .defenders = Json::array({sandbox::enemyTeam(call, unitsAt(64, {57}))}),
                                    .seed = 18661};
    };
    Json issued;
    onServer([&](sandbox::Call& call) { issued = sandbox::issueBattle(call, setup(call)); });
    BattleDebugSettings::instance().DEFAULT_AUTO_BATTLE = true;
    std::shared_ptr<void> manualAgain(
        nullptr, [](void*) { BattleDebugSettings::instance().DEFAULT_AUTO_BATTLE = false; });
    const Ref<BattleThread> thread =
        make<BattleThread>(make<BattleExpectant>(DataStorage::battleConfig().tower())->setData(issued));
    fightToTheEnd(*this);
    // Auto battle is only for the fight above. It is switched off before the assertions, so the
    // replay further down runs without it.
    manualAgain.reset();
    ASSERT_TRUE(thread->completed());
    const MultiBattleResult& fought = *thread->battleResult();
    EXPECT_TRUE(fought.victory());
    // No hero is left in the final states, which proves that the late death did happen; the three
    // stars on the next line would mean nothing without it.
    EXPECT_EQ(fought.progress()[0]["attackers"]["heroes"], Json::object());
    EXPECT_EQ(fought.stars(), 3);
    onServer([&](sandbox::Call& call) {
        const battle::BattleTables& tables = call.batch().server.content().battleTables();
        const battle::BattleOutcome judged = battle::runBattleRecord(
            issued.clone().set("progress", fought.progress()), tables.config("tower"), tables);
        EXPECT_TRUE(judged.valid);
        EXPECT_EQ(judged.stars, fought.stars());
    });
    Scheduler::instance().runTurn([] { closeBattleScreen(); });
    rest();

    Json stored;
    onServer([&](sandbox::Call& call) {
        // Now the server fights the set-up itself. The copy made for replays is filed under its
        // id, so that the replay service can find it below.
        stored = sandbox::replayCopy(sandbox::fightBattle(call, setup(call)).record);
        sandbox::holdReplays(call, {stored["id"].asString()});
    });
    EXPECT_EQ(stored["result"]["stars"], Json(3));
    core().battles->service().replay(stored["id"].asString());
    waitUntil(isBattleShown);
    const Ref<BattleThread> replay(BattleScreen::instance().thread());
    fightToTheEnd(*this);
    ASSERT_TRUE(replay->completed());
    EXPECT_EQ(replay->battleResult()->stars(), 3);
    Scheduler::instance().runTurn([] { closeBattleScreen(); });
    rest();
}

TEST_F(BattleThreads, AReplayWatchedAgainAndAgainKeepsOneCopyOfEachClipFile) {
    loginToTheTown();
    const std::string id = duel()["id"].asString();
    // The decoded clip files, and the loading jobs that read them.
    const auto aliveAfterAWatch = [&] {
        watchToTheEnd(id);
        // A copy of the counts, so that asking for a class with no living object simply adds it
        // with a count of 0.
        std::map<std::string, int> alive = Object::liveObjects();
        return std::pair(alive["ClipAsset"], alive["AssetLoaderThread"]);
    };
    // The first watch sets the measure. Whatever it leaves cached is allowed, but three more
    // watches of the same battle must not add to it.
    const auto first = aliveAfterAWatch();
    for (int watch = 0; watch < 3; ++watch)
        EXPECT_EQ(aliveAfterAWatch(), first);
}

TEST_F(BattleThreads, ClosingTheScreenEmptiesThePoolOfSpareColourFilters) {
    loginToTheTown();
    StateFilterCache& filters = ClipDisplayNode::filterCache();
    const State tint{.colorMatrix = std::make_shared<ColorMatrix>(), .colorMode = ColorMode::MATRIX};
    // One sprite for each place in the pool, all tinted before any is cleared. Tinting and
    // clearing them one at a time would hand the same filter round and leave a single spare.
    std::vector<Ref<Sprite>> tinted(StateFilterCache::MAX_POOL_SIZE);
    for (Ref<Sprite>& sprite : tinted)
        filters.setupColor(*(sprite = make<Sprite>()), tint);
    // An empty state takes the tint away, and with it the filter goes back to the pool, which is
    // now full.
    for (const Ref<Sprite>& sprite : tinted)
        filters.setupColor(*sprite, {});
    ASSERT_EQ(filters.poolSize(), StateFilterCache::MAX_POOL_SIZE);
    closeBattleScreen();
    EXPECT_EQ(filters.poolSize(), 0u) << "with no battle shown as well";
}

TEST_F(BattleThreads, TheShownLogIsTheLastBattlesAlone) {
    loginToTheTown();
    const std::string id = duel()["id"].asString();
    watchToTheEnd(id);
    // What one watch logs is the measure. The next three watches are not collected one by one, so
    // a log that piled up would come out three times as long.
    const std::vector<std::string> once = BattleThread::takeLastLogs();
    ASSERT_FALSE(once.empty());
    for (int watched = 0; watched < 3; ++watched)
        watchToTheEnd(id);
    const std::vector<std::string> last = BattleThread::takeLastLogs();
    // Compared with == inside EXPECT_TRUE, so that a failure prints the two counts and not the
    // whole logs.
    EXPECT_TRUE(last == once) << "after four watches the log holds " << last.size() << " waves, after one "
                              << once.size();
}

TEST_F(BattleThreads, AWonTrialPaysItsDropAndClosesTheScreen) {
    loginToTheTown();
    // Adds a trial 9 whose one enemy drops 70 gold. The content goes in before the restart, since
    // the client has to load it, and the gold is read after that, so the 70 is measured from the
    // restarted player.
    server().content().addSplit(Json::parse(R"({"trial": {"battle": {"9": {"id": 9, "waves": {"0": {"enemies":
        {"0": {"id": 1001, "lvl": 1, "drop": {"0": {"reward": {"gold": 70}}}}}}}}}}})"));
    restart();
    const int gold = player().gold();
    core().commandManager->trial->trialStart(*DataStorage::trial().getById(9), {1, 2});
    // Nothing here skips the fight: the test waits while the two heroes win it, the end is
    // submitted and the drop arrives.
    waitUntil([&] { return player().gold() == gold + 70; });
    EXPECT_FALSE(isBattleShown());
    expectModelMatchesFreshLogin();
}

TEST_F(BattleThreads, ABattleWhoseScriptsRefuseTheUnitsEndsWithAWordAndCountsAsARetreat) {
    loginToTheTown();
    // The Forgefather's trials need his modifiers, which these data leave out: in the first wave, while the
    // preloader is up, and in the second, on the open screen.
    const auto withForgefather = [&](int waves) {
        // The count is of ordinary waves placed ahead of him: with 0 he stands in the first wave,
        // with 1 in the second.
        Json forgefather = unitsAt(60, {2009});
        forgefather[0].set("skills", Json::parse(R"({"200901": 60, "200902": 60})"));
        std::vector<Json> defenders(waves, unitsAt(1, {1001}));
        defenders.push_back(forgefather);
        return make<BattleThread>(expectantOf(issueRecord(*this, unitsAt(30, {1, 2, 3}), defenders)));
    };
    // Skills that lose their scripts fail as soon as the running wave looks at them.
    const auto unbound = [&] {
        const auto thread = showBattle(*this, expectantOf(skirmish()));
        // The scripts are taken away only after the battle is on the screen, so the set-up
        // succeeds and the fault comes up in the middle of a wave.
        for (battle::BattleHeroDescription* unit : thread->getBattles()[0]->battleData->defenders->heroes)
            for (battle::BattleSkillDescription* skill : unit->skills)
                skill->behaviorProvider = nullptr;
        return thread;
    };
    // The last value is how many waves the result may hold. Only a wave fought to its end counts,
    // so it is 1 when the second wave fails and 0 for the other two.
    const std::vector<std::tuple<const char*, std::function<Ref<BattleThread>()>, size_t>> faults{
        {"the first wave", [&] { return withForgefather(0); }, 0},
        {"the second wave", [&] { return withForgefather(1); }, 1},
        {"the running wave", unbound, 0},
    };
    for (const auto& [where, start, fought] : faults) {
        const Ref<BattleThread> thread = start();
        bool retreated = false;
        // Attached as soon as the thread exists, because the refusal may come while the preloader
        // is still up.
        thread->onRetreat.addOnce(nullptr, [&] { retreated = true; });
        waitUntil([&] { return thread->disposed(); });
        rest();
        EXPECT_TRUE(retreated) << where;
        EXPECT_EQ(thread->battleResult()->progress().size(), fought) << "the failed wave does not count";
        EXPECT_FALSE(isBattleShown()) << where;
        EXPECT_TRUE(showsText("could not be fought")) << where;
        GamePopupManager::closeAll();
    }
    EXPECT_EQ(takeErrors(), std::vector<std::string>(2, "Battle:Failed")) << "each fault is told once";
}

TEST_F(BattleThreads, ABattleRefusedWhileSkippedToItsEndIsLeftWithoutOne) {
    loginToTheTown();
    const auto thread = showBattle(*this, expectantOf(skirmish()));
    // This time the attackers lose their scripts, and the fault comes up inside fightToTheEnd(),
    // which must return although the battle has no end to reach.
    for (battle::BattleHeroDescription* unit : thread->getBattles()[0]->battleData->attackers->heroes)
        for (battle::BattleSkillDescription* skill : unit->skills)
            skill->behaviorProvider = nullptr;
    fightToTheEnd(*this);
    // Disposed but not completed: the thread is dropped and claims no result, and the player sees
    // the message in place of the battle.
    EXPECT_TRUE(thread->disposed());
    EXPECT_FALSE(thread->completed());
    EXPECT_FALSE(isBattleShown());
    EXPECT_TRUE(showsText("could not be fought"));
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"Battle:Failed"});
}

} // namespace
} // namespace velmora::test
