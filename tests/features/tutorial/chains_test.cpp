#include "base/scheduler.h"
#include "base/strings.h"
#include "base/translate.h"
#include "display/stage.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/campaign/model/mission_description.h"
#include "features/campaign/model/player_missions.h"
#include "features/chests/model/town_chest.h"
#include "features/raids/model/raids_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/tutorial/descriptions.h"
#include "game/tutorial/manager.h"
#include "game/tutorial/progress.h"
#include "game/tutorial/requirement.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/widgets/clip_button.h"
#include "sandbox/call.h"
#include "support/client/player_driver.h"

#include <gmock/gmock.h>

namespace velmora::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Rows of one chain: a top-level task (parent 0) or a child, with its save state and whether it waits.
Json chainOf(std::initializer_list<std::tuple<int, int, int, bool>> rows) {
    Json tasks = Json::array();
    for (const auto& [id, parent, saveState, waits] : rows) {
        Json task = Json::object({{"id", id}, {"chainId", 9}, {"parent", parent}, {"saveState", saveState}});
        if (waits)
            task.set("startCondition", Json::object({{"event", "tutorialOk"}, {"param", ""}}));
        tasks.push(task);
    }
    return Json::object({{"chain", Json::array({Json::object({{"id", 9}, {"ident", "probe"}})})},
                         {"group", Json::array({Json::object({{"id", 9}, {"chains", Json::array({9})}})})},
                         {"task", tasks}});
}

int resumeId(const Json& section, int state) {
    TutorialDescriptionStorage storage;
    storage.init(section);
    const TutorialTaskDescription* task = storage.getChainById(9)->getTaskByProgressState(state);
    return task ? task->id : 0;
}

TEST(TutorialData, AChainResumesAfterTheLatestTaskThatSavedItsProgress) {
    // 1, then 2 with its children 3 (waits), 4 and 5, then 6 and 7; 5 and 6 save the same state.
    const Json section = chainOf({{1, 0, 1, false},
                                  {2, 0, 2, false},
                                  {3, 2, 3, true},
                                  {4, 2, 4, false},
                                  {5, 2, 6, false},
                                  {6, 0, 6, false},
                                  {7, 0, 7, false}});
    for (const auto& [state, resumed] :
         {std::pair{0, 1}, {1, 2}, {2, 6}, {3, 4}, {4, 5}, {6, 7}, {7, 0}, {9, 0}})
        EXPECT_EQ(resumeId(section, state), resumed) << "state " << state;
}

TEST(TutorialData, RowsReadOnlyWholeNumbersAndSplitUnlockersAtEveryComma) {
    const TutorialTaskDescription text(
        Json::parse(R"({"saveState": "3", "tutorialStep": 2.5, "parent": -4, "unlockers": "a, b"})"));
    EXPECT_EQ(text.saveState, -1);
    EXPECT_EQ(text.tutorialStep, -1);
    EXPECT_FALSE(text.isChild());
    EXPECT_THAT(*text.unlockers, ElementsAre("a", " b"));
    EXPECT_FALSE(TutorialTaskDescription(Json::parse(R"({"unlockers": ["a"]})")).unlockers);
}

TEST(TutorialData, ANodeMadeAtRunTimeIsItsOwnAndTakesItsName) {
    const TutorialNode made = TutorialNode::create("homeScreen");
    EXPECT_NE(made, TutorialNodes::HOME_SCREEN);
    EXPECT_EQ(made.name, "homeScreen");
    EXPECT_EQ(TutorialNode::getNodeByName("homeScreen"), made);
    EXPECT_NE(TutorialNode::create("homeScreen"), made);
}

/// A client whose player has the chain "probe" (id 9) open.
class TutorialChains : public GameTest {
protected:
    /// Logs in as a new player at that step of the chain, with any other change made too.
    void openChain(const std::string& tasks, int progress = 0, const sandbox::Registry::Hook& also = {}) {
        Json section = chainOf({});
        section.set("task", Json::parse(tasks));
        server().content().addSplit(Json::object({{"tutorial", section}}));
        loginArranged(Profile::New, [progress, also](sandbox::Call& call) {
            call.player.objectAt("tutorial").set(9, progress);
            if (also)
                also(call);
        });
    }
    static bool probeComplete() { return Tutorial::taskManager().checkChainComplete("probe"); }
};

// A hero that the data lacks must not lock the player out of the tour for good.
TEST_F(TutorialChains, AJumpToAnUnknownHeroIsReportedAndTheChainGoesOn) {
    openChain(R"([{"id": 901, "chainId": 9, "name": "action_jumpToHero", "params": [9999], "saveState": 1},
                  {"id": 902, "chainId": 9, "name": "text", "saveState": 2}])");
    EXPECT_THAT(takeErrors(), ElementsAre(HasSubstr("tutorial error: jumpToHero")));
    EXPECT_EQ(player().tutorial->getChainProgress(9), 1);
    EXPECT_FALSE(probeComplete());
    EXPECT_EQ(serverPlayer()["tutorial"]["9"].asInt(), 1);
}

// A parent that is only built to be asked whether it is skipped, or a task that waits for its start, must not
// leave every later mission to be fought as the tutorial's once it is gone.
TEST_F(TutorialChains, TasksThatHoldTheTutorialBattleLetGoWhenDisposed) {
    openChain(R"([{"id": 901, "chainId": 9, "name": "action_tutorialMissionComplete"},
                  {"id": 902, "chainId": 9, "parent": 901, "name": "text", "saveState": 1},
                  {"id": 903, "chainId": 9, "parent": 901, "name": "text"},
                  {"id": 904, "chainId": 9, "name": "action_battleUnlink", "params": [[]],
                   "startCondition": {"event": "tutorialOk", "param": ""}}])",
              1);
    EXPECT_FALSE(Tutorial::flags().tutorialMission());
    Tutorial::events().triggerEqualDataCondition(TutorialEvents::NAVIGATION_COMPLETE_ANY);
    EXPECT_TRUE(Tutorial::flags().tutorialMission()) << "the unlink waits for its start";
    Tutorial::events().triggerEvent_tutorialOk();
    EXPECT_FALSE(Tutorial::flags().tutorialMission());
    EXPECT_TRUE(probeComplete());
}

// A condition that no task owns, such as a requirement's, leaves with the reset at the next login, and so
// does the reason that it gave to fight missions as the tutorial's.
TEST_F(TutorialChains, AResetForgetsTheBattleConditionsOfTheLoginBefore) {
    login();
    Tutorial::events().addCondition(make<TutorialCondition>(TutorialEvents::BATTLE_HERO_DEAD, 4));
    EXPECT_TRUE(Tutorial::flags().tutorialMission());
    Tutorial::reset();
    EXPECT_FALSE(Tutorial::flags().tutorialMission());
}

// A stage's task leads a player who has used at most one of its tries. The raid's own start is told before
// the stage's, so a task for a stage whose second try the battle takes is skipped instead of begun.
TEST_F(TutorialChains, ARaidStageTaskIsSkippedWhenTheBattleTakesTheStagesSecondTry) {
    login(Profile::Veteran);
    const RaidStage* stage = core().raids->model().getAll().front()->getActive();
    ASSERT_NE(stage, nullptr);
    const int stageId = stage->id->alias;
    const int tries = stage->tries();
    ASSERT_GT(tries, 2) << "a try left after the second";
    Json section = chainOf({});
    section.set("task", Json::parse(concat(R"([{"id": 901, "chainId": 9, "name": "completeRaidStageOnce",
                                               "params": [)",
                                           stageId, R"(], "saveState": 1}])")));
    server().content().addSplit(Json::object({{"tutorial", section}}));
    arrange([&](sandbox::Call& call) {
        call.player.objectAt("tutorial").set(9, 0);
        call.player.objectAt("raidTries").set(std::to_string(stageId), 1);
    });
    ASSERT_FALSE(probeComplete());
    // Past the minute in which the first companion holds the boss.
    Scheduler::instance().skip(60000);
    tap("button_clan");
    tap("button_raid");
    tap("btn_attack");
    tapText("Gorran");
    tap("button_start");
    EXPECT_EQ(core().raids->model().getAll().front()->getActive()->tries(), tries - 2);
    EXPECT_TRUE(probeComplete()) << "skipped at the start, not waiting for the battle's end";
}

TEST_F(TutorialChains, ChildrenRunBesideTheirParentOnlyInAdjacentRows) {
    openChain(
        R"([{"id": 901, "chainId": 9, "name": "textWaitingForEvent", "params": ["mailFarm"], "saveState": 1},
                  {"id": 902, "chainId": 9, "parent": 901, "name": "textWaitingForEvent", "params": ["raidCompleted"],
                   "startCondition": {"event": "tutorialOk", "param": ""}},
                  {"id": 903, "chainId": 9, "parent": 901, "name": "textWaitingForEvent", "params": ["arenaStart"]},
                  {"id": 904, "chainId": 9, "name": "text"},
                  {"id": 905, "chainId": 9, "parent": 901, "name": "text"}])");
    EXPECT_FALSE(Tutorial::events().hasCondition("raidCompleted"));
    Tutorial::events().triggerEvent_tutorialOk();
    EXPECT_TRUE(Tutorial::events().hasCondition("raidCompleted"));
    Tutorial::events().triggerEvent_raidCompleted();
    EXPECT_TRUE(Tutorial::events().hasCondition("arenaStart"));
    Tutorial::events().triggerEqualDataCondition(TutorialEvents::MAIL_FARM);
    EXPECT_FALSE(Tutorial::events().hasCondition("arenaStart")) << "the parent's end drops its children";
    EXPECT_EQ(player().tutorial->getChainProgress(9), 1);
    Tutorial::events().triggerEqualDataCondition(TutorialEvents::NAVIGATION_COMPLETE_ANY);
    EXPECT_TRUE(probeComplete());
}

// A longer mission than the tour's first, so that an ultimate is ready before its end.
TEST_F(TutorialChains, AtTheUltimateStepOnlyAPortraitReactsAndItsTapPlaysOn) {
    BattleGuiMediator::enableTestSpeedUp().setValue(true);
    openChain(R"([{"id": 901, "chainId": 9, "name": "dialogClosed", "params": ["rewardMission"]},
                  {"id": 902, "chainId": 9, "parent": 901, "name": "startMissionAtOnce", "params": [4],
                   "startCondition": {"event": "start", "param": ""}},
                  {"id": 903, "chainId": 9, "parent": 901, "name": "ultManual", "view": {"id": 7},
                   "startCondition": {"event": "ultAvailable", "param": ""}}])",
              0, [](sandbox::Call& call) {
                  for (int id = 1; id <= 3; ++id)
                      call.player.objectAt("missions").set(id, Json::object({{"id", id}, {"stars", 3}}));
              });
    waitUntil(isBattleShown);
    waitUntil([] { return Tutorial::inputIsBlocked(); }, 300000);
    BattleController& controller = *BattleScreen::instance().thread()->controller();
    EXPECT_TRUE(controller.isPaused());
    StageDriver::tap(Point{stage().stageWidth() / 2.0, stage().stageHeight() / 2.0});
    rest();
    EXPECT_TRUE(controller.isPaused());
    DisplayObject* portrait = nullptr;
    for (int heroId : {1, 2, 3})
        if (isShown(concat("panel_", heroId)) && bound<ClipButton>(concat("panel_", heroId)).isEnabled())
            portrait = find(concat("panel_", heroId));
    ASSERT_TRUE(portrait);
    StageDriver::tap(portrait);
    rest();
    EXPECT_FALSE(controller.isPaused());
    EXPECT_FALSE(Tutorial::inputIsBlocked());
}

TEST_F(TutorialChains, TheTourEndsItsMissionAtOnceAndGoesOnWhenTheRewardHasClosed) {
    BattleGuiMediator::enableTestSpeedUp().setValue(true);
    openChain(
        R"([{"id": 901, "chainId": 9, "name": "dialogClosed", "params": ["rewardMission"], "saveState": 1},
                  {"id": 902, "chainId": 9, "parent": 901, "name": "startMissionAtOnce", "params": [1],
                   "startCondition": {"event": "start", "param": ""}},
                  {"id": 903, "chainId": 9, "parent": 901, "name": "action_tutorialMissionComplete",
                   "startCondition": {"event": "battleStartNextWave", "param": "2"}},
                  {"id": 904, "chainId": 9, "name": "text", "saveState": 2}])");
    EXPECT_TRUE(Tutorial::flags().tutorialMission());
    waitUntil([] { return topWindowName() == "MissionRewardPopup"; });
    EXPECT_GT(player().missions->getByDesc(DataStorage::mission().getMissionById(1))->stars(), 0);
    EXPECT_EQ(player().tutorial->getChainProgress(9), 0);
    tap("button_finish");
    EXPECT_EQ(player().tutorial->getChainProgress(9), 1);
    waitUntil([] { return !Tutorial::flags().tutorialMission(); });
    EXPECT_FALSE(probeComplete());
    expectModelMatchesFreshLogin();
}

// The step after a gift waits for the gift's window, but only for one that opens: a row that saves nothing,
// or whose save pays nothing, lets the chain go on.
TEST_F(TutorialChains, AGiftWithoutAWindowHoldsNoStepBack) {
    // A null clears the save state that the sample row in the same place would lend it.
    openChain(R"([{"id": 901, "chainId": 9, "name": "action_claimArtifactIntroReward", "saveState": null},
                  {"id": 902, "chainId": 9, "name": "action_claimArtifactIntroReward", "saveState": 1},
                  {"id": 903, "chainId": 9, "name": "action_nothing", "saveState": 3}])");
    waitUntil(probeComplete);
    EXPECT_EQ(serverPlayer()["tutorial"]["9"].asInt(), 3);
    EXPECT_EQ(topWindowName(), "");
}

// The chest step gives the town chest a free opening only when it has none, and its save gives the sandbox
// the same opening, so that the one the chest window offers is paid; a save of the step again gives no more.
TEST_F(TutorialChains, TheChestStepsFreeOpeningIsPaidOnce) {
    Json section = chainOf({});
    section.set("task",
                Json::parse(R"([{"id": 901, "chainId": 9, "name": "action_dropChestTimer", "saveState": 1},
        {"id": 902, "chainId": 9, "name": "textWaitingForEvent", "params": ["mailFarm"], "saveState": 2}])"));
    server().content().addSplit(Json::object({{"tutorial", section}}));
    login();
    // A restart reads the static data anew.
    const auto openFree = [this] {
        return complete(chestBuy(*DataStorage::chest().CHEST_TOWN, true, false));
    };
    openFree();
    ASSERT_FALSE(player().refillable->hasFreeChests());
    arrange([](sandbox::Call& call) { call.player.objectAt("tutorial").set(9, 0); });
    EXPECT_EQ(serverPlayer()["tutorial"]["9"].asInt(), 1);
    EXPECT_TRUE(player().refillable->hasFreeChests());
    expectModelMatchesFreshLogin();

    EXPECT_EQ(openFree()->rewardList().size(), 1u);
    complete(sendCommand<CommandTutorialSaveProgress>(901));
    EXPECT_FALSE(player().refillable->hasFreeChests());
    expectModelMatchesFreshLogin();
}

// A message with a check follows only a step that ended through its condition: after a step skipped at once
// (a chain that the player does not run has nothing to wait for) it is skipped too.
TEST_F(TutorialChains, AMessageWithACheckFollowsOnlyAStepThatCompleted) {
    openChain(R"([{"id": 901, "chainId": 9, "name": "onCompleteChain", "params": ["notRun"], "saveState": 1},
                  {"id": 902, "chainId": 9, "name": "textLockWithCheck", "view": {"id": 3}, "saveState": 2},
                  {"id": 903, "chainId": 9, "name": "textWaitingForEvent", "params": ["mailFarm"], "saveState": 3},
                  {"id": 904, "chainId": 9, "name": "textLockWithCheck", "view": {"id": 3}, "saveState": 4},
                  {"id": 905, "chainId": 9, "name": "textWaitingForEvent", "params": ["mailFarm"]}])");
    EXPECT_EQ(player().tutorial->getChainProgress(9), 0) << "a step skipped at once saves nothing";
    EXPECT_FALSE(Tutorial::events().hasCondition("tutorialOk"));
    Tutorial::events().triggerEqualDataCondition(TutorialEvents::MAIL_FARM);
    EXPECT_EQ(player().tutorial->getChainProgress(9), 3);
    EXPECT_TRUE(Tutorial::events().hasCondition("tutorialOk")) << "its message waits for OK";
    EXPECT_TRUE(Tutorial::inputIsBlocked());
    Tutorial::events().triggerEvent_tutorialOk();
    settle();
    EXPECT_EQ(serverPlayer()["tutorial"]["9"].asInt(), 4);
}

// A step is reported when it saves a state, counts as a step or names a server method; only a saved state
// moves the progress, and it does so before the answer.
TEST_F(TutorialChains, OnlyAStepWorthReportingIsSavedAndOnlyItsStateMovesTheProgress) {
    openChain(R"([{"id": 901, "chainId": 9, "name": "check", "tutorialStep": 5},
                  {"id": 902, "chainId": 9, "name": "check", "serverMethod": "getFriendGift"},
                  {"id": 903, "chainId": 9, "name": "check"},
                  {"id": 904, "chainId": 9, "name": "check", "saveState": 3},
                  {"id": 905, "chainId": 9, "name": "textWaitingForEvent", "params": ["mailFarm"]}])");
    std::vector<int> saved;
    for (const Json& args : network().calls("tutorialSaveProgress"))
        saved.push_back(args["taskId"].asInt());
    EXPECT_THAT(saved, ElementsAre(901, 902, 904));
    EXPECT_EQ(player().tutorial->getChainProgress(9), 3);
    EXPECT_EQ(serverPlayer()["tutorial"]["9"].asInt(), 3);
}

TEST_F(TutorialChains, TheTutorialRequirementIsMetWhenItsChainCompletes) {
    openChain(R"([{"id": 901, "chainId": 9, "name": "textWaitingForEvent", "params": ["mailFarm"]}])");
    EXPECT_TRUE(make<TutorialRequirement>(Json("no such chain"))->isCompleted());
    const auto requirement = make<TutorialRequirement>(Json("probe"));
    EXPECT_FALSE(requirement->isCompleted());
    const auto watch = make<RequirementWatch>(*requirement);
    requirement->subscribe(*watch);
    EXPECT_FALSE(watch->met().isReady());
    Tutorial::events().triggerEqualDataCondition(TutorialEvents::MAIL_FARM);
    EXPECT_TRUE(watch->met().isReady());
    EXPECT_TRUE(requirement->isCompleted());
}

} // namespace
} // namespace velmora::test
