/*
 * Tests the tutorial's machinery from the graph of screens up to finished tasks. The graph answers
 * which node comes next on the way to another, targets and key getters decide which object a step
 * is about, and the events hub matches what happens in the game against registered conditions. The
 * factory then joins these into tasks with a target, actions and conditions to start, skip and
 * complete. The fixture listens to the conditions itself and logs what fires, so a test usually
 * registers conditions, triggers events and compares the log.
 */
#include "base/game_timer.h"
#include "battle/data/stats.h"
#include "features/campaign/model/mission_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/mail/model/mail_type.h"
#include "features/mail/model/player_mail.h"
#include "features/playables/model/playables.h"
#include "features/raids/model/raids.h"
#include "features/titans/model/player_titan_data.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/reward.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/tutorial/descriptions.h"
#include "game/tutorial/executor.h"
#include "game/tutorial/factory.h"
#include "game/tutorial/progress.h"
#include "game/tutorial/tutorial.h"
#include "support/client/client_fixture.h"

#include <tuple>

namespace velmora::test {

namespace {

using Nodes = TutorialNavigator;

// Plays two parts at once: the listener that conditions report to, and a window that the tutorial
// can be told has opened or closed.
class TutorialHooks : public ClientTest, public ITutorialConditionListener, public ITutorialNodePresenter {
protected:
    // Registers a condition described by text, as the tutorial's data would give it. The caller
    // may drop the returned reference, for the events go on holding the condition.
    Ref<TutorialCondition> await(std::string_view ident, std::string_view parameters = {}) {
        auto condition = make<TutorialLibCondition>(ident, parameters);
        condition->listener = this;
        events().addCondition(condition);
        return condition;
    }
    // The log is written before onFired runs, so whatever a handler triggers in turn is logged
    // after the condition that caused it.
    void triggerCondition(TutorialCondition& condition) override {
        _fired += concat(condition.ident, "(", condition.data, ")");
        if (onFired)
            onFired(condition);
    }
    // Reading empties the log, so each check sees only what has fired since the one before.
    std::string fired() { return std::exchange(_fired, {}); }
    // Registering the fixture as a node therefore counts as arriving at the hero window.
    TutorialNode tutorialNode() const override { return Nodes::HERO; }
    static TutorialEvents& events() { return Tutorial::events(); }

    /// A factory of tutorial tasks, over an executor that lasts as long as the test.
    Ref<TutorialTaskFactory> taskFactory() {
        // The factory takes the executor by reference, so the fixture has to keep it. A second
        // call would replace the executor that the first factory was given; call this once in a
        // test.
        _executor = make<TutorialTaskExecutor>(Tutorial::navigator());
        return make<TutorialTaskFactory>(Tutorial::navigator().states, *_executor);
    }

    std::function<void(TutorialCondition&)> onFired;

private:
    std::string _fired;
    Ref<TutorialTaskExecutor> _executor;
};

// findNextNode gives only the next step of a route, not the route: the team for the arena lies
// several screens from home, and the answer is the world map.
TEST(TutorialGraph, FindsTheFirstStepWithinATree) {
    const TutorialStateMachineResolver graph;
    EXPECT_EQ(graph.findNextNode(Nodes::HOME_SCREEN, Nodes::TEAM_GATHER_ARENA), Nodes::WORLD_MAP);
    // The way back is found too: from a hero to the home screen, the first step is the list of
    // heroes.
    EXPECT_EQ(graph.findNextNode(Nodes::HERO, Nodes::HOME_SCREEN), Nodes::HEROES);
    EXPECT_EQ(graph.findNextNode(Nodes::CLAN_SCREEN, Nodes::ACTION_TITAN_GIFT_UPGRADE), Nodes::RUNE_HEROES);
    EXPECT_EQ(graph.findNextNode(Nodes::WORLD_MAP, Nodes::MISSION), Nodes::MISSION);
    EXPECT_EQ(graph.findNextNode(Nodes::MISSION, Nodes::HOME_SCREEN), Nodes::WORLD_MAP);
    // An action that belongs to the current screen is itself the next step.
    EXPECT_EQ(graph.findNextNode(Nodes::ARENA, Nodes::ACTION_ARENA_CHANGE_DEFENDERS),
              Nodes::ACTION_ARENA_CHANGE_DEFENDERS);
    // A route found once serves later questions along it, either way.
    EXPECT_EQ(graph.findNextNode(Nodes::HOME_SCREEN, Nodes::ACTION_EVOLVE_HERO), Nodes::HEROES);
    // Both questions begin in the middle of the route just found, one going on along it and one
    // going back.
    EXPECT_EQ(graph.findNextNode(Nodes::HERO, Nodes::ACTION_EVOLVE_HERO), Nodes::EVOLVE_HERO_CONFIRM);
    EXPECT_EQ(graph.findNextNode(Nodes::HERO, Nodes::HOME_SCREEN), Nodes::HEROES);
    EXPECT_TRUE(graph.opensFrom(Nodes::HEROES, Nodes::HOME_SCREEN));
    EXPECT_TRUE(graph.opensFrom(Nodes::MISSION, Nodes::WORLD_MAP));
    // opensFrom has a direction: the list of heroes opens from the home screen, but not the other
    // way round.
    EXPECT_FALSE(graph.opensFrom(Nodes::HOME_SCREEN, Nodes::HEROES));
    // The home screen and the clan screen belong to separate trees, so no route joins them and the
    // answer is empty.
    EXPECT_FALSE(graph.findNextNode(Nodes::HOME_SCREEN, Nodes::CLAN_SCREEN));
    EXPECT_FALSE(graph.getNodeByName("battleScreen"));
    EXPECT_EQ(TutorialNode::getNodeByName("actionOk"), Nodes::ACTION_MAIL_FARM_ALL);
}

// A target that was never given a list accepts any key, whereas one given an empty list accepts
// only the empty key. The two states must not be confused: the first means no restriction, the
// second that no object fits.
TEST(TutorialKeys, ATargetWithAListAcceptsOnlyItsKeys) {
    const DescriptionBase first, second;
    TutorialTarget target;
    EXPECT_TRUE(target.resolves(&first));
    target.setKeys({});
    EXPECT_FALSE(target.resolves(&first));
    EXPECT_TRUE(target.resolves({}));
    EXPECT_EQ(target.raidStage(), nullptr);
    // A raid's stage is no description, yet a task may be about one.
    const auto stage = make<RaidStageDesc>(Json::parse(R"({"id": 7, "raidId": 1})"));
    target.setKeys(&first, stage.get(), &second, Nodes::HERO);
    // Two plain descriptions are in the list, and the later one is returned.
    EXPECT_EQ(target.get<DescriptionBase>(), &second);
    EXPECT_EQ(target.raidStage(), stage.get());
    EXPECT_TRUE(target.resolves(stage.get()));
    // None of the four keys is a hero or a titan, so asking for a unit gives null.
    EXPECT_EQ(target.unit(), nullptr);
}

TEST_F(TutorialHooks, ANodeNamesAKeyOnlyThroughTheGetterMadeLastForIt) {
    // A node made for this test has no getter of its own yet, as the next check shows, so only the
    // getters made below can answer for it.
    const TutorialNode node = TutorialNode::create("keyedNode");
    const Json mission = Json::parse(R"({"missionId": 1})");
    EXPECT_FALSE(TutorialTargetKeyGetter::getGetterByNode(node).getTargetByParams(mission));
    {
        // A getter serves its node from its construction to the end of its scope. The hero getter
        // finds nothing in parameters that name only a mission.
        const TutorialTargetHeroKeyGetter heroes(node);
        EXPECT_FALSE(TutorialTargetKeyGetter::getGetterByNode(node).getTargetByParams(mission));
        // Made later for the same node, the mission getter takes over from the hero getter.
        const TutorialTargetMissionKeyGetter missions(node);
        const TutorialTargetKeyGetter& getter = TutorialTargetKeyGetter::getGetterByNode(node);
        EXPECT_EQ(getter.getTargetByParams(mission), TutorialKey(DataStorage::mission().getMissionById(1)));
        EXPECT_FALSE(getter.getTargetByParams(Json::parse(R"({"missionId": 987654})")));
        // The hero getter is still alive here, yet it is not asked: only the getter made last
        // answers, with no falling back to earlier ones.
        EXPECT_FALSE(getter.getTargetByParams(Json::parse(R"({"heroId": 1})")));
    }
    // Both getters have gone out of scope, so the node is back to naming nothing.
    EXPECT_FALSE(TutorialTargetKeyGetter::getGetterByNode(node).getTargetByParams(mission));
    // The task factory's own getters name the hero of a hero node.
    EXPECT_EQ(TutorialTargetKeyGetter::getGetterByNode(Nodes::HERO_ICON)
                  .getTargetByParams(Json::parse(R"({"heroId": 1})")),
              TutorialKey(DataStorage::hero().findHero(1)));
}

// Three ways of comparing are covered. A mission's end needs the same number, so 13 does not
// satisfy 12. A hero's level of 5 is not met by 4 but is by 6. A battle's timing of 2,15 needs the
// first number to be equal and the second to be passed: 2 with 15 is too early, 1 with 16 has the
// wrong first number, and 2 with 15.5 fires.
TEST_F(TutorialHooks, EachEventHasItsOwnTestOfTheDatum) {
    await("missionEnd", "12");
    await("heroLevel", "5");
    await("battleTiming", "2,15");
    events().triggerEqualDataCondition("missionEnd", 13);
    events().triggerEvent_heroLevelUp(4);
    events().triggerEvent_battleTiming(2, 15);
    events().triggerEvent_battleTiming(1, 16);
    EXPECT_EQ(fired(), "");

    events().triggerEqualDataCondition("missionEnd", 12);
    events().triggerEvent_heroLevelUp(6);
    events().triggerEvent_battleTiming(2, 15.5);
    // The log shows only the first part of the timing's parameters as its datum, hence 2 and not
    // 2,15.
    EXPECT_EQ(fired(), "missionEnd(12)heroLevel(5)battleTiming(2)");
    // Firing does not unregister a condition, so the flag still holds here; it falls once the
    // listener's conditions are removed.
    EXPECT_TRUE(Tutorial::flags().tutorialMission());
    events().removeConditionByListener(this);
    EXPECT_FALSE(Tutorial::flags().tutorialMission());
}

TEST_F(TutorialHooks, AChestOpeningCountsOnlyForItsOwnChestAndAPackIsNoSingleOpening) {
    const DescriptionBase chest, other;
    std::string heard;
    onFired = [&](TutorialCondition& condition) { heard += concat(condition.ident, " "); };
    for (const char* ident : {"chestOpenFree", "chestOpenSingle", "chestOpenPack", "chestOpenSingleOrFree"}) {
        // The datum is the chest itself, not text, so the condition is built directly and await is
        // not used.
        auto condition = make<TutorialCondition>(ident, &chest);
        condition->listener = this;
        events().addCondition(condition);
    }
    for (const auto& [free, pack, expected] :
         {std::tuple{true, false, "chestOpenFree chestOpenSingleOrFree "},
          {false, false, "chestOpenSingle chestOpenSingleOrFree "},
          {false, true, "chestOpenPack "}}) {
        // The other chest goes first with the same arguments and must stay unheard, which shows
        // that the chest is compared and not just the kind of opening.
        events().triggerEvent_chestBuy(&other, free, pack);
        EXPECT_EQ(std::exchange(heard, {}), "");
        events().triggerEvent_chestBuy(&chest, free, pack);
        EXPECT_EQ(std::exchange(heard, {}), expected);
    }
    // The conditions point at a chest that is local to this test and report to the fixture, so
    // they are taken out before either is gone.
    events().removeConditionByListener(this);
}

TEST_F(TutorialHooks, QuestAndMailTasksAreSkippedWhenThereIsNothingToFarm) {
    login(Profile::Veteran);
    const Ref<TutorialTaskFactory> factory = taskFactory();
    // A task without a skip condition counts as not skipped.
    const auto skipped = [&](const std::string& kind, const Json& param) {
        const Ref<TutorialTask> task = factory->create(kind, {param});
        return task->skipCondition && task->skipCondition->check(*task);
    };
    // The verdicts below depend on the veteran's mailbox, so it is checked first: it must hold
    // arena letters and none of the type that is never sent.
    ASSERT_FALSE(player().mail->getFilteredList(IncludeMailTypeFilter({MailType::ARENA})).empty());
    ASSERT_TRUE(
        player().mail->getFilteredList(IncludeMailTypeFilter({MailType::valueOf("neverSent")})).empty());
    EXPECT_FALSE(skipped("farmMail", Json::parse(R"({"context": "arena"})")));
    EXPECT_TRUE(skipped("farmMail", Json::parse(R"({"context": "neverSent"})")));
    // Without a context the task names no type of letter.
    EXPECT_TRUE(skipped("farmMail", Json::object()));
    // A quest that the player does not have can be neither farmed nor gone to.
    for (const char* kind : {"goQuest", "goDailyQuest", "farmQuest", "farmDailyQuest", "farmOnesDailyQuest"})
        EXPECT_TRUE(skipped(kind, 987654)) << kind;
}

// While a trigger runs, the handler removes the condition that fired, adds another and triggers an
// event for it. None of this may disturb the pass in progress, so additions and removals take
// effect only after it.
TEST_F(TutorialHooks, ChangesDuringATriggerWaitForItsEnd) {
    await("tutorialOk", "old");
    await("tutorialOk", "new");
    onFired = [&](TutorialCondition& condition) {
        events().removeCondition(&condition);
        await("mailFarm");
        events().triggerEqualDataCondition("mailFarm");
    };
    events().triggerEvent_tutorialOk();
    // The newer condition fires first, and the older one still fires after it. No mailFarm
    // appears, because the new conditions were not yet registered when the handler triggered that
    // event.
    EXPECT_EQ(fired(), "tutorialOk(new)tutorialOk(old)");
    EXPECT_FALSE(events().hasCondition("tutorialOk"));
    EXPECT_TRUE(events().hasCondition("mailFarm"));
}

TEST_F(TutorialHooks, AWindowIsReachedAtOnceAndClosedOnTheNextFrame) {
    login();
    // The condition lists two nodes, and arriving at either is enough: the fixture stands for the
    // hero window, the second of them. The log names heroes because it shows the first parameter.
    const auto reached = await("navigationComplete", "heroes,hero");
    await("dialogClose", "hero");
    EXPECT_FALSE(events().checkState(*reached));

    // The window opens and closes within the same frame. The arrival is reported at once, while
    // the closing is held back.
    Tutorial::registerNode(this);
    Tutorial::unregister(this);
    EXPECT_EQ(fired(), "navigationComplete(heroes)");
    // The node has been unregistered already, yet the state still counts as reached until the next
    // frame.
    EXPECT_TRUE(events().checkState(*reached));
    // Waiting lets a frame pass, and the held closing is then reported.
    wait(20);
    EXPECT_EQ(fired(), "dialogClose(hero)");
}

TEST_F(TutorialHooks, ASavedTaskBringsItsRewardAndWhatThatUnlocks) {
    // The row is in the content before the login. Its task has id 1 and belongs to chain 9; saving
    // it means progress 2 and a reward of 500 experience.
    server().content().addSplit(Json::parse(
        R"({"tutorial": {"task": [{"id": 1, "chainId": 9, "saveState": 2, "reward": {"experience": 500}}]}})"));
    login();
    // The sandbox saves only a chain that the player has open.
    onServer([](sandbox::Call& call) { call.player.objectAt("tutorial").set(9, 0); });
    EXPECT_TRUE(Tutorial::flags().returnToMap());
    EXPECT_FALSE(Tutorial::flags().hideBattlePauseButton());
    await("tutorialProgressSaved");
    await("unlockedMechanics", "skills");
    // This mechanic serves as the counterexample: the reward's experience unlocks skills but not
    // this one, so it must be missing from the log.
    await("unlockedMechanics", "grand");

    // The task manager notes the step before it tells the server.
    player().tutorial->setChainProgress(9, 2);
    // The command is sent the task's id, 1, not the chain's id or its progress.
    complete(sendCommand<CommandTutorialSaveProgress>(1));
    EXPECT_EQ(fired(), "tutorialProgressSaved()unlockedMechanics(skills)");
    // The client applied the reward and the progress by itself, so its model is compared with what
    // the server gives to a new login.
    expectModelMatchesFreshLogin();
    EXPECT_EQ(player().tutorial->getChainProgress(9), 2);
}

// The player model outlives a login, so a login that comes again in the same run must not hear its signals
// twice.
TEST_F(TutorialHooks, ALoginAgainInTheSameRunHearsEachOfThePlayersSignalsOnce) {
    login();
    // Restarting the account's service logs the same player in a second time without ending the
    // run, which is when signals could be connected twice.
    core().account->service().restart("console");
    settle();
    PlayerHeroEntry& hero = *player().heroes->getList().front();
    const SkillDescription* skill = hero.skillData().getSkillList().front().skill;
    for (auto [ident, datum] : {std::pair<const char*, TutorialDatum>{"heroPromote", hero.hero()},
                                {"heroEvolve", hero.hero()},
                                {"skillUpgrade", skill}}) {
        auto condition = make<TutorialCondition>(ident, datum);
        condition->listener = this;
        events().addCondition(condition);
    }
    // The signals are dispatched by hand, without promoting or evolving anyone, so only the link
    // from the player's model to the tutorial is tested. If it were connected twice, each name
    // would stand twice in the log.
    player().heroes->signal_heroPromoteColor.dispatch(hero, 0);
    player().heroes->signal_heroEvolveStar.dispatch(hero, battle::BattleStats{}, 0);
    player().heroes->signal_heroUpgradeSkill.dispatch(hero, skill);
    EXPECT_EQ(fired(),
              concat("heroPromote(", hero.id(), ")heroEvolve(", hero.id(), ")skillUpgrade(", skill->id, ")"));
    // Drops the conditions that report to this fixture before it ends.
    events().reset();
}

TEST_F(TutorialHooks, TheFactoryMakesOnlyAKindNamedExactlyAndGivenItsParams) {
    login(Profile::Veteran);
    const Ref<TutorialTaskFactory> factory = taskFactory();
    const std::vector<Json> none;
    // A row without a name is a bare task, which completes as soon as it starts.
    for (const std::optional<std::string>& bare :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        const Ref<TutorialTask> task = factory->create(bare, none);
        ASSERT_TRUE(task);
        EXPECT_FALSE(task->completeCondition || task->hasGuiTask());
    }
    // Names are case-sensitive, the state checks are no kinds, and a kind needs all its params.
    for (const char* name : {"TextLock", "check_missionCompleted", "navigateTo", "dialogClosed"})
        EXPECT_FALSE(factory->create(std::string(name), none)) << name;
    // The same name was refused above for want of params; with its one param it is made.
    EXPECT_TRUE(factory->create(std::string("navigateTo"), {Json("heroes")}));
}

TEST_F(TutorialHooks, TheRowsConditionAndViewWinOverTheKindsOwn) {
    login(Profile::Veteran);
    const Ref<TutorialTaskFactory> factory = taskFactory();
    // Builds a row's JSON from text. What is passed as extra lands right after the view, inside
    // the same object, so it has to begin with a comma.
    const auto row = [](std::string_view kind, std::string_view extra = {}) {
        return TutorialTaskDescription(Json::parse(concat(
            R"({"id": 7, "name": ")", kind, R"(", "params": [],)", R"( "view": {"id": 3})", extra, "}")));
    };
    // What the kind alone decides about its message, the row's view being the same in each case:
    // whether it waits for a button, and whether the panel is hidden.
    struct Case {
        const char* kind;
        bool button;
        bool hidePanel;
    };
    for (const Case& expected : std::initializer_list<Case>{
             {"textLock", true, false}, {"text", false, false}, {"textBubble", false, true}}) {
        const TutorialTaskDescription desc = row(expected.kind);
        const Ref<TutorialTask> task = factory->createFromDescription(nullptr, desc);
        ASSERT_TRUE(task && task->message) << expected.kind;
        EXPECT_EQ(task->message->needButton, expected.button) << expected.kind;
        EXPECT_EQ(task->message->hidePanel, expected.hidePanel) << expected.kind;
    }
    // The row brings a start condition of its own, and that is the one the finished task must
    // carry.
    const TutorialTaskDescription firstStep =
        row("firstStep", R"(, "startCondition": {"event": "chainComplete", "param": "x"})");
    const Ref<TutorialTask> task = factory->createFromDescription(nullptr, firstStep);
    EXPECT_EQ(task->startCondition->ident, "chainComplete");
    // Any method that the client does not know by name shares the default executor.
    const TutorialTaskDescription unknown = row("text", R"(, "serverMethod": "neverHeard")");
    const TutorialTaskDescription plain = row("text");
    const TutorialTaskDescription gift = row("text", R"(, "serverMethod": "getFriendGift")");
    // Executors are compared by identity: an unknown method and no method at all share one object,
    // while a known method gets another.
    EXPECT_EQ(factory->createFromDescription(nullptr, unknown)->serverMethodExecutor,
              factory->createFromDescription(nullptr, plain)->serverMethodExecutor);
    EXPECT_NE(factory->createFromDescription(nullptr, gift)->serverMethodExecutor,
              factory->createFromDescription(nullptr, plain)->serverMethodExecutor);
}

TEST_F(TutorialHooks, AConfiguredRowTakesItsActionsAndTheScreensItLeavesFree) {
    login(Profile::Veteran);
    const Ref<TutorialTaskFactory> factory = taskFactory();
    // This kind takes a single param, a whole object that configures the task, where other kinds
    // take plain ids or names.
    const Ref<TutorialTask> task = factory->create(std::string("showGuiObject"), {Json::parse(R"({
        "guiTarget": {"actions": [{"node": "heroes"}]}, "doNotLockButtonsOn": ["actionOk"],
        "completeCondition": {"event": "tutorialOk"}})")});
    ASSERT_TRUE(task);
    // The configuration lists actions but no screen, so the target node stays empty and the heroes
    // node is only an available action.
    EXPECT_FALSE(task->targetScreenNode);
    EXPECT_EQ(task->availableActions(), std::vector<TutorialNode>{Nodes::HEROES});
    // The name is the one that the node made last bears, and leaves only that node free.
    EXPECT_TRUE(task->shouldLockScreen(Nodes::ACTION_MAIL_FARM_ALL));
    EXPECT_FALSE(task->shouldLockScreen(Nodes::ACTION_OK));
    // A name that no link of the graph bears leads nowhere.
    const Ref<TutorialTask> lost = factory->create(std::string("navigateTo"), {Json("battleScreen")});
    EXPECT_FALSE(lost->targetScreenNode);
}

TEST_F(TutorialHooks, HeroAndTitanStepsAreSkippedForWhatThePlayerHasAndKeyedByWhatTheyNeed) {
    login(Profile::Veteran);
    const Ref<TutorialTaskFactory> factory = taskFactory();
    // Fails the test with the kind's name when the factory makes nothing, so a mistyped kind is
    // easy to find.
    const auto made = [&](const std::string& kind, std::vector<Json> params) {
        const Ref<TutorialTask> task = factory->create(kind, params);
        EXPECT_TRUE(task) << kind;
        return task;
    };
    const auto skipped = [](const Ref<TutorialTask>& task) {
        return task->skipCondition && task->skipCondition->check(*task);
    };
    const HeroDescription* owned = player().heroes->getList().front()->hero();
    const int titans = player().titans->getAmount();
    // The amounts below are only telling for a player who has at least one titan.
    ASSERT_GT(titans, 0);
    EXPECT_TRUE(skipped(made("craftHero", {owned->id}))) << "an owned hero, whatever his stones";
    EXPECT_TRUE(skipped(made("obtainHeroSomeWay", {owned->id})));
    // The step asks for a total, not for more titans: a player who has 5 is done with a step
    // asking for 5, and still has to do one asking for 6.
    EXPECT_TRUE(skipped(made("obtainTitanAmountSomeWay", {titans})));
    EXPECT_FALSE(skipped(made("obtainTitanAmountSomeWay", {titans + 1})));

    // An experience potion keys the step only when the row names it.
    const ConsumableDescription* potion = DataStorage::consumable().getItemsByType("heroExperience").front();
    const Ref<TutorialTask> anyPotion = made("heroUseConsumable", {owned->id});
    const Ref<TutorialTask> namedPotion = made("heroUseConsumable", {owned->id, potion->id});
    EXPECT_EQ(anyPotion->target().unit(), owned);
    EXPECT_EQ(anyPotion->target().consumable(), nullptr);
    EXPECT_EQ(namedPotion->target().consumable(), potion);
    EXPECT_EQ(namedPotion->target().unit(), owned);
}

// A raid stage's step leads only while the stage lasts: it waits for one to come and is skipped once it has
// ended.
TEST_F(TutorialHooks, ARaidStagesStepKeepsToTheStagesTime) {
    login();
    const Ref<TutorialTaskFactory> factory = taskFactory();
    const Ref<TutorialTask> raid = factory->create(std::string("completeRaidStageOnce"), {Json(1)});
    ASSERT_TRUE(raid && raid->skipCondition);
    // The time is read once, so all four stages are placed around the same moment.
    const int64_t now = serverNow();
    // The first stage is still to come and the second is running, so neither is skipped. The third
    // ends exactly now and already counts as over, like the fourth, which ended a minute ago.
    for (const auto& [start, end, expected] : {std::tuple{now + 60, now + 120, false},
                                               {now - 60, now + 60, false},
                                               {now - 120, now, true},
                                               {now - 120, now - 60, true}}) {
        const auto stage = make<RaidStageDesc>(Json::object(
            {{"id", 987}, {"raidId", 987}, {"startDate", start}, {"endDate", end}, {"attack", 3}}));
        // The stage is made anew in each round, and setting the keys points the same task at it in
        // place of the one before.
        raid->setKeys(stage.get());
        EXPECT_EQ(raid->skipCondition->check(*raid), expected)
            << "from " << start - now << " s to " << end - now << " s";
    }
}

// A playable's step is skipped once the player has passed it, so that its first-win reward is never offered
// again; made while the playables are known, it starts at once.
TEST_F(TutorialHooks, APlayablesStepLeadsOnlyToOneNotPassed) {
    login(Profile::Veteran);
    settle();
    // The start condition checked below is absent only when the playables are known as the task is
    // made, so this has to hold first.
    ASSERT_TRUE(core().playable->ready().isReady());
    const Ref<TutorialTaskFactory> factory = taskFactory();
    // This veteran has passed the first playable but not the second, so only the first one's step
    // is skipped.
    for (const auto& [id, passed] : {std::pair{1, true}, {2, false}}) {
        const Ref<TutorialTask> task = factory->create(std::string("startPlayable"), {Json(id)});
        ASSERT_TRUE(task && task->skipCondition) << id;
        EXPECT_EQ(task->skipCondition->check(*task), passed) << id;
        EXPECT_FALSE(task->startCondition) << id;
        EXPECT_EQ(task->completeCondition->ident, "playableClose");
    }
}

TEST_F(TutorialHooks, ANewcomerHasNoTitanToFeedAndNoClanToSummonIn) {
    login();
    const Ref<TutorialTaskFactory> factory = taskFactory();
    ASSERT_EQ(player().titans->getAmount(), 0);
    const Ref<TutorialTask> potion = factory->create(std::string("titanLevelUpPotion"), {});
    ASSERT_TRUE(potion && potion->skipCondition);
    // Having no titan does not skip the potion's step. It stays, but without a unit as its key.
    EXPECT_FALSE(potion->skipCondition->check(*potion));
    EXPECT_EQ(potion->target().unit(), nullptr);
    // The target has a list of keys with no titan in it, so it refuses even a titan that exists in
    // the game. Without any list it would have accepted him.
    EXPECT_FALSE(potion->target().resolves(DataStorage::hero().getPlayableTitans().front()))
        << "its buttons take no titan";
    const Ref<TutorialTask> circle = factory->create(std::string("summoningCircleOne"), {});
    // The summoning circle needs a clan, and for a player without one its step is skipped.
    EXPECT_TRUE(circle->skipCondition->check(*circle));
}

TEST_F(TutorialHooks, EachKindLeadsToItsScreenAndWaitsForItsEvent) {
    login(Profile::Veteran);
    const Ref<TutorialTaskFactory> factory = taskFactory();
    // One row of the table: the kind and its param, then the screen the task leads to, the actions
    // it leaves available, in order, and the event that completes it.
    struct Case {
        const char* kind;
        Json param;
        TutorialNode target;
        std::vector<TutorialNode> actions;
        const char* event;
    };
    // Stands for no param: the loop turns a Json without a value into an empty list, not into a
    // list holding a null.
    const Json none;
    const std::vector<Case> cases = {
        // The daily quest's way goes by the whole list, as the plain quest's does.
        {"goDailyQuest", 1, Nodes::QUESTS, {Nodes::ACTION_QUEST_GO}, "questGo"},
        {"farmDailyQuest", 1, Nodes::DAILY_QUESTS, {Nodes::ACTION_QUEST_FARM}, "questFarm"},
        {"farmOnesDailyQuest", 1, Nodes::DAILY_QUESTS, {Nodes::ACTION_QUEST_FARM}, "tutorialOk"},
        {"farmMail", Json::object(), Nodes::ACTION_MAIL_FARM_ALL, {Nodes::MAIL}, "mailFarm"},
        {"openChestSingleOrFree", "town", Nodes::CHESTS, {Nodes::ACTION_CHEST}, "chestOpenSingleOrFree"},
        {"startBattle", none, {}, {Nodes::ACTION_START_BATTLE}, "teamSelectionCompleted"},
        // A slot beyond the three attacks no one, and only the team and its start are left.
        {"arenaAttack",
         4,
         Nodes::ARENA,
         {TutorialNode(), Nodes::TEAM_GATHER_ARENA, Nodes::ACTION_START_ARENA_BATTLE},
         "arenaStart"},
        {"action_tutorialMissionComplete", none, {}, {}, "dialogClose"},
        {"closeAllByClose", none, Nodes::ACTION_CLOSE, {}, "navigationComplete"},
    };
    for (const Case& expected : cases) {
        // Names the kind in any failure below, as the checks themselves do not.
        SCOPED_TRACE(expected.kind);
        const Ref<TutorialTask> task =
            factory->create(std::string(expected.kind),
                            expected.param.hasValue() ? std::vector{expected.param} : std::vector<Json>{});
        // Stops the whole test when a task or its completion is missing, since the checks after it
        // read through both.
        ASSERT_TRUE(task && task->completeCondition);
        EXPECT_EQ(task->targetScreenNode, expected.target);
        EXPECT_EQ(task->availableActions(), expected.actions);
        EXPECT_EQ(task->completeCondition->ident, expected.event);
    }
    // Kept out of the table because only its skip condition is of interest: the step is passed
    // over whatever the player's state.
    const Ref<TutorialTask> notice = factory->create(std::string("openNotifDialog"), {});
    EXPECT_TRUE(notice->skipCondition->check(*notice)) << "the push prompt's step is always skipped";
}

} // namespace

} // namespace velmora::test
