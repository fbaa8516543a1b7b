#include "base/collections.h"
#include "base/game_timer.h"
#include "display/stage.h"
#include "features/campaign/model/mission_description.h"
#include "features/campaign/model/player_missions.h"
#include "features/chests/model/town_chest.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_value_object.h"
#include "features/quests/model/task_texts.h"
#include "features/quests/ui/quest_list_popup.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/command_manager.h"
#include "sandbox/call.h"
#include "sandbox/offers.h"
#include "sandbox/registry.h"
#include "support/client/client_fixture.h"
#include "support/client/time_skips.h"

namespace velmora::test {

namespace {

class Quests : public ClientTest {
protected:
    void SetUp() override {
        login(Profile::Veteran);
        note(quests().added, "+");
        note(quests().removed, "-");
        note(quests().progress, "~");
    }
    PlayerQuestData& quests() const { return *player().questData; }
    void farm(QuestId id) { complete(sendCommand<CommandQuestFarm>(*quests().getQuest(id))); }
    void openPack() { complete(chestBuy(*DataStorage::chest().CHEST_TOWN, false, true)); }
    /// Moves the clocks to a server time and lets the client hear what it brings.
    void arriveAt(int64_t time) {
        skipToServerTime(time);
        wait(10000);
        settle();
    }

    static constexpr int64_t WEEK = SpecialQuestEventTypeData::WEEK;

    std::string changes;

private:
    void note(ISignal<PlayerQuestEntry&>& signal, const char* sign) {
        signal.add(this, [this, sign](PlayerQuestEntry& quest) { changes += concat(sign, quest.id()); });
    }
};

class NewPlayerQuests : public ClientTest {};

TEST_F(NewPlayerQuests, TheFirstMissionQuestNamesTheMissionThatTheMapPointsAt) {
    login(Profile::New);
    PlayerQuestEntry* first = player().questData->getQuest(201);
    ASSERT_TRUE(first);
    const MissionDescription* next = player().missions->getNextPlayableMission();
    const std::string task = make<PlayerQuestValueObject>(*first, true)->taskDescription();
    EXPECT_NE(task.find(next->name()), std::string::npos) << task;
}

// The first lesson collects the first mission's quest; the one that follows must not ask for a mission beyond
// the one the map points at next, which the player cannot play yet.
TEST_F(NewPlayerQuests, TheNextMissionQuestNamesTheMissionThatTheMapPointsAtOnceTheFirstIsCollected) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player.objectAt("missions").set(1, Json::object({{"id", 1}, {"stars", 3}}));
        call.player.objectAt("questsDone").set(201, true);
    });
    PlayerQuestEntry* second = player().questData->getQuest(202);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->available());
    const MissionDescription* next = player().missions->getNextPlayableMission();
    const std::string task = make<PlayerQuestValueObject>(*second, true)->taskDescription();
    EXPECT_NE(task.find(next->name()), std::string::npos) << task;
}

TEST_F(Quests, CollectingRemovesTheQuestAndThenBringsTheNextOfItsChain) {
    const Ref<PlayerQuestEntry> awaited = quests().get(702);
    EXPECT_EQ(quests().getQuest(702), nullptr);

    farm(701);
    EXPECT_EQ(changes, "-701+702");
    EXPECT_TRUE(awaited->ready().isReady());
}

// The server reads the quest from the player's own record, whatever the client thinks of it.
TEST_F(Quests, TheServerPaysOnlyForAFinishedQuestThatThePlayerHoldsAndOnce) {
    ASSERT_FALSE(quests().getQuest(10001)->canFarm());
    EXPECT_EQ(refusal("questFarm", Json::object({{"questId", 10001}})), "NotAvailable");
    EXPECT_EQ(refusal("questFarm", Json::object({{"questId", 999999}})), "NotFound");
    farm(701);
    EXPECT_EQ(refusal("questFarm", Json::object({{"questId", 701}})), "NotFound");
}

// The veteran collected long ago what his chains had met, save the furthest of each: no beginner's quest to
// gather heroes or reach a level waits for him, and a chain that he has not met further starts where it did.
TEST_F(Quests, TheVeteransChainsWaitAtTheFurthestQuestHisProgressMeets) {
    for (const QuestId id : {101, 111, 301, 302})
        EXPECT_EQ(quests().getQuest(id), nullptr) << id;
    for (const QuestId id : {112, 303, 701}) {
        ASSERT_NE(quests().getQuest(id), nullptr) << id;
        EXPECT_TRUE(quests().getQuest(id)->canFarm()) << id;
    }
}

// The video service tells of the quests that a watched video moved; it makes no quest of its own.
TEST_F(Quests, AVideoPushMovesAHeldQuestAndIgnoresOneNotHeld) {
    PlayerQuestEntry& held = *quests().getQuest(10001);
    held.signal_progressUpdate.add(this, [this](PlayerQuestEntry&) { changes += "p"; });
    const Json moved = Json::object({{"id", 10001}, {"progress", 2}, {"state", 1}});
    const Json notHeld = Json::object({{"id", 702}, {"progress", 1}, {"state", 2}});
    onServer([&](sandbox::Call& call) {
        call.push("fyberVideo", Json::object({{"quests", Json::array({moved, notHeld})}}));
    });
    settle();
    EXPECT_EQ(changes, "p~10001");
    EXPECT_EQ(held.state().progress, 2);
    EXPECT_EQ(quests().getQuest(702), nullptr);
}

// The quests' data outlives a login: a second one, on another server, leaves one handler of the answers'
// events, and each answer is applied once.
TEST_F(Quests, AnotherLoginLeavesOneHandlerOfTheAnswersEvents) {
    const CommandManager& commands = *core().commandManager;
    const size_t handlers = commands.executorCount("questEvents");
    EXPECT_EQ(handlers, 1u);
    core().account->service().switchTo(ServerId::valueOf(2));
    settle();
    ASSERT_TRUE(core().account->model().loginComplete().isReady());
    EXPECT_EQ(commands.executorCount("questEvents"), handlers);
}

TEST_F(Quests, AnyCommandBringsProgress) {
    openPack();
    const auto row = make<PlayerQuestValueObject>(*quests().getQuest(10003), true);
    EXPECT_EQ(row->progressCurrent(), 1);
    EXPECT_EQ(row->sortValue(), 100000 + 1000 + 10003);
    EXPECT_TRUE(quests().canFarmAnyEvent());
}

// While the screen has lost its context a command's quest progress waits for the new one, after the command
// itself has completed.
TEST_F(Quests, ACommandsProgressWaitsForTheScreensNewContext) {
    Stage& stage = *Stage::current();
    stage.loseContext();
    const auto pack = chestBuy(*DataStorage::chest().CHEST_TOWN, false, true);
    complete(pack);
    EXPECT_TRUE(pack->completeExpectant().isReady());
    EXPECT_EQ(changes, "");

    ASSERT_TRUE(stage.takeContextLoss());
    stage.signal_contextCreated.dispatch();
    EXPECT_NE(changes, "");
    EXPECT_EQ(make<PlayerQuestValueObject>(*quests().getQuest(10003), true)->progressCurrent(), 1);
}

TEST_F(Quests, AFinishedEventChainIsRepeatedOnce) {
    EXPECT_EQ(quests().eventChainRepeat(3), nullptr);
    for (QuestId id : {20301, 20302, 20303}) {
        openPack();
        farm(id);
    }
    ASSERT_NE(quests().eventChainRepeat(3), nullptr);
    EXPECT_EQ(quests().eventChainRepeat(3), nullptr);
    settle();
    EXPECT_NE(quests().getQuest(20301), nullptr);
    expectModelMatchesFreshLogin();
}

TEST_F(Quests, AFullRefreshRemovesWhatItLacksButAMissingOneNothing) {
    quests().reset({});
    quests().updateEvents({});
    EXPECT_EQ(changes, "");

    quests().reset(Json::parse(R"([{"id": 101, "progress": 1, "state": 1}, {"id": 999999}])"));
    quests().updateEvents(Json::parse(R"([{"id": 1, "endTime": 5}])"));
    EXPECT_EQ(quests().getList().size(), 1u);
    EXPECT_FALSE(quests().hasEvent(1));
}

TEST_F(Quests, ADayTimeQuestOpensAndClosesWithItsHours) {
    constexpr int START = 12 * GameTimer::HOUR;
    const auto skipTo = [&](int secondOfDay) {
        const int64_t local = serverNow() + player().timeZone() * GameTimer::HOUR;
        Scheduler::instance().skip((GameTimer::ONE_DAY + secondOfDay - local % GameTimer::ONE_DAY) %
                                   GameTimer::ONE_DAY * 1000);
        wait(1100);
        settle();
        changes.clear();
    };
    for (const auto& [boundary, opens] :
         {std::pair(START, true), std::pair(START + 2 * GameTimer::HOUR, false)}) {
        skipTo(boundary);
        EXPECT_EQ(quests().getQuest(10011)->canFarm(), !opens);
        wait(8000);
        EXPECT_EQ(quests().getQuest(10011)->canFarm(), opens);
        EXPECT_EQ(changes, "~10011");
    }
}

TEST_F(NewPlayerQuests, TheStorageOrdersChainsAndFallsBackOnItsFunctionsIcons) {
    Json lib = server().content().lib().clone();
    Json quests = lib["quest"];
    quests["chain"].push(Json::parse(R"({"id": 90, "startCondition": {"amount": 1,
        "stateFunc": {"name": "teamLevel"}}})"));
    const auto quest = [](int id, const char* function, const char* more) {
        Json entry = Json::parse(more);
        entry.set("id", id)
            .set("translationMethod", "teamLevel")
            .set("reward", Json::object({{"gold", 10}}))
            .set("farmCondition",
                 Json::object({{"amount", 3},
                               {"stateFunc",
                                Json::object({{"name", function}, {"args", Json::object({{"x", 1}})}})}}));
        return entry;
    };
    quests["normal"].push(quest(9002, "teamLevel", R"({"chain": 90, "chainOrder": 2})"));
    quests["normal"].push(quest(9001, "heroAmount", R"({"chain": 90, "chainOrder": 1,
        "icon": {"fileName": "dialog_basic", "ident": "pseudo_gold"}})"));
    quests["normal"].push(quest(9003, "noSuchFunction", R"({"chain": 90, "chainOrder": 3})"));
    quests["special"].push(
        quest(9101, "teamLevel", R"({"eventChainId": 990, "daily": true, "hidden": true})"));
    quests["special"].push(
        quest(9102, "teamLevel", R"({"eventChainId": 991, "daily": false, "hidden": true})"));
    quests["special"].push(quest(9103, "teamLevel", R"({"eventChainId": 991, "daily": true})"));
    Json chains = lib["specialQuestEvent"]["chain"];
    chains.set("990",
               Json::parse(R"({"id": 990, "eventId": 99, "sortOrder": 2, "repeatData": {"enable": 0}})"));
    chains.set("991",
               Json::parse(R"({"id": 991, "eventId": 99, "sortOrder": 1, "repeatData": {"enable": 1}})"));
    DataStorage::build(lib);

    const QuestDescriptionStorage& storage = DataStorage::quest();
    EXPECT_THAT(mapped(storage.getChain(90)->getQuests(), [](auto* quest) { return quest->id; }),
                testing::ElementsAre(9001u, 9002u, 9003u));
    EXPECT_EQ(storage.getQuestById(9001)->icon->ident, "pseudo_gold");
    EXPECT_EQ(storage.getQuestById(9002)->icon, storage.getStateFunction("teamLevel")->icon);
    EXPECT_NE(storage.getQuestById(9002)->icon, nullptr);
    const QuestConditionDescription& unknown = storage.getQuestById(9003)->farmCondition;
    EXPECT_EQ(unknown.stateFunc, nullptr);
    EXPECT_EQ(unknown.functionArgs["x"].asInt(), 1) << "an unknown function keeps its arguments";
    EXPECT_EQ(storage.getQuestById(9003)->icon, nullptr);
    EXPECT_TRUE(storage.byType(QuestType{"nothing"}).empty());

    EXPECT_FALSE(storage.getEventChainDailyFlagById(990)) << "hidden quests have no say";
    EXPECT_TRUE(storage.getEventChainDailyFlagById(991));
    const auto tabs = DataStorage::specialQuestEvent().getChainByEventId(99);
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0]->id, 991);
    EXPECT_TRUE(tabs[0]->repeatable);
    EXPECT_FALSE(tabs[0]->repeatCost);
    EXPECT_FALSE(tabs[1]->repeatable);
}

TEST(SpecialQuestEventTypes, AWindowOpensAndClosesAtTheSameSecondsOfEveryWeek) {
    constexpr int64_t WEEK = SpecialQuestEventTypeData::WEEK;
    constexpr int64_t TURN = 2976 * WEEK;
    constexpr std::optional<int64_t> NONE;
    const char* fair = R"({"enable": 1, "time": {"value": [86400, 388800]}})";
    const std::tuple<const char*, int64_t, bool, std::optional<int64_t>> cases[] = {
        {fair, TURN + 3600, false, TURN + 86400},
        {fair, TURN + 86400, true, TURN + 388800},
        {fair, TURN + 388800, false, TURN + WEEK + 86400},
        {R"({"enable": 1, "time": {"value": [0, 604800]}})", TURN + WEEK - 1, true, TURN + WEEK},
        // What never runs needs no watching.
        {R"({"enable": 1})", TURN + 90000, false, NONE},
        {R"({"enable": 0, "time": {"value": [86400, 388800]}})", TURN + 90000, false, NONE},
        {R"({"enable": 1, "time": {"value": [300, 300]}})", TURN + 300, false, NONE},
    };
    for (const auto& [requirement, time, runs, next] : cases) {
        const SpecialQuestEventTypeData type{2, 1, Json::parse(requirement)};
        EXPECT_EQ(type.runsAt(time), runs) << requirement << " at " << time - TURN;
        EXPECT_EQ(type.nextChangeAfter(time), next) << requirement << " at " << time - TURN;
    }
}

TEST_F(Quests, TheFairComesAndGoesWithItsWindowWithoutANewLogin) {
    // From a day after the week's turn to midweek.
    const SpecialQuestEventTypeData& window = DataStorage::specialQuestEvent().eventTypes().at(2);
    const int64_t turn = serverNow() / WEEK * WEEK;
    ASSERT_TRUE(quests().hasEvent(2));

    arriveAt(turn + window.getEndTime() + 60);
    EXPECT_FALSE(quests().hasEvent(2));
    EXPECT_TRUE(quests().getSpecialListByEventChainId(11).empty());
    // The first event's new week has come, but not yet the fair's.
    arriveAt(turn + WEEK + window.getStartTime() - 60);
    EXPECT_TRUE(quests().hasEvent(1));
    EXPECT_FALSE(quests().hasEvent(2));

    arriveAt(turn + WEEK + window.getStartTime());
    ASSERT_TRUE(quests().hasEvent(2));
    EXPECT_EQ(quests().getEventById(2)->endTime, turn + WEEK + window.getEndTime());
    EXPECT_FALSE(quests().getSpecialListByEventChainId(11).empty());
    expectModelMatchesFreshLogin();
}

TEST_F(Quests, AnEventThatRunsAgainGivesItsQuestsAnewAndPaysOnceForWhatThePlayerHolds) {
    const auto openChest = [this] { complete(chestBuy(*DataStorage::chest().CHEST_TOWN, false, false)); };
    const auto progressOf = [&](QuestId id) {
        const PlayerQuestEntry* quest = quests().getQuest(id);
        return quest ? quest->state().progress : -1;
    };
    // The quiz, as a code would start it.
    arrange([](sandbox::Call& call) {
        sandbox::startOffer(call, 180);
        call.player.objectAt("quiz").set("points", 200);
    });
    const int64_t turn = serverNow() / WEEK * WEEK;
    ASSERT_TRUE(quests().hasEvent(2) && quests().hasEvent(4));
    // Of the week: a level and two chests; of the fair: two chests; of the quiz: its points.
    openChest();
    openChest();
    for (QuestId id : {20101, 20301, 20302, 21121, 24101})
        farm(id);
    EXPECT_EQ(progressOf(20303), 2);

    // The week's run goes on after the fair's end: what was collected stays so, and progress stays.
    arriveAt(turn + WEEK - 3600);
    EXPECT_FALSE(quests().hasEvent(2));
    EXPECT_EQ(progressOf(20301), -1);
    EXPECT_EQ(progressOf(20303), 2);

    // The next week's run: the chests count anew, and the level and the points are not paid for again.
    arriveAt(turn + WEEK + 60);
    for (QuestId id : {20301, 20302, 20303})
        EXPECT_EQ(progressOf(id), 0) << id;
    ASSERT_TRUE(quests().hasEvent(4));
    EXPECT_EQ(progressOf(20101), -1);
    EXPECT_EQ(progressOf(24101), -1);
    EXPECT_EQ(progressOf(24102), 200);

    const SpecialQuestEventTypeData& fair = DataStorage::specialQuestEvent().eventTypes().at(2);
    arriveAt(turn + WEEK + fair.getStartTime() + 60);
    ASSERT_TRUE(quests().hasEvent(2));
    EXPECT_EQ(progressOf(21121), 0);
    EXPECT_EQ(progressOf(21122), 0);
    // Nor does progress outlive a run whose end the player did not see.
    openChest();
    sleepFor(WEEK * 1000);
    settle();
    ASSERT_TRUE(quests().hasEvent(2));
    EXPECT_EQ(progressOf(21122), 0);
    expectModelMatchesFreshLogin();
}

TEST_F(Quests, AnEventsQuestsEndWithItWhenTheClientsClockRunsAhead) {
    const PlayerQuestEventEntry* fair = quests().getEventById(2);
    ASSERT_NE(fair, nullptr);
    ASSERT_FALSE(quests().getSpecialListByEventChainId(11).empty());
    const int64_t end = static_cast<int64_t>(fair->endTime);
    // A minute ahead, the end comes while the server still lists the event's quests.
    GameTimer::instance().adjustServerTime(static_cast<double>(serverNow() + 60) * 1000, 0);
    skipToServerTime(end + 1);
    wait(1000);
    settle();
    EXPECT_FALSE(quests().hasEvent(2));
    EXPECT_TRUE(quests().getSpecialListByEventChainId(11).empty());
    // The answers that follow, while the server catches up, bring them back no more.
    sendCommand("getTime");
    settle();
    EXPECT_TRUE(quests().getSpecialListByEventChainId(11).empty());
}

// The first purchase's, and the subscription's day's reward, which the veteran's subscription gives him.
TEST_F(Quests, TheFirstPurchaseAndTheSubscriptionQuestsDependOnPayments) {
    const Ref<RPCCommandBase> paymentQuests = complete(sendCommand("questGetPaymentDependent"));
    auto ids = mapped(paymentQuests->body().items(), [](const Json& quest) { return quest["id"].asInt(); });
    std::ranges::sort(ids);
    EXPECT_EQ(ids, (std::vector<int>{601, 10030}));
    // The veteran has paid before.
    EXPECT_TRUE(quests().getQuest(601)->canFarm());
    EXPECT_TRUE(quests().getQuest(10030)->canFarm());
}

TEST_F(Quests, AFarmThatFailsDoesNotHoldBackTheNextTap) {
    const auto window = make<QuestListPopupMediator>(player(), QuestListPopupMediator::TAB_NORMAL);
    const auto row = window->items()->getItemAt(0);
    const QuestId id = row->id();
    ASSERT_TRUE(row->canFarm());
    // An error that a feature takes, as one that leads to the critical error ends everything anyway.
    core().commandManager->registerErrorExecutor("Busy", {this, [] {}});
    sandbox::Registry& registry = server().registry();
    const std::function<void()> failures[] = {
        [&] { network().fail("questFarm", "Busy"); },
        [&] { registry.on("questFarm", [](sandbox::Call&) { return sandbox::softError("Busy", "Later"); }); },
    };
    Ref<CommandQuestFarm> failed;
    for (const auto& fail : failures) {
        fail();
        const Ref<CommandQuestFarm> farm = window->action_farm(row);
        EXPECT_NE(farm, failed);
        EXPECT_EQ(window->action_farm(row), farm);
        settle();
        takeErrors();
        failed = farm;
    }
    // The next tap sends again.
    const size_t sent = network().calls("questFarm").size();
    EXPECT_NE(window->action_farm(row), failed);
    settle();
    takeErrors();
    EXPECT_EQ(network().calls("questFarm").size(), sent + 1);
    EXPECT_NE(quests().getQuest(id), nullptr);
    window->dispose();
}

TEST_F(Quests, TasksAreWordedFromTheirConditions) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"teamLevel", "{}", "Reach team level 7"},
        {"freeStaminaHours", R"({"startHour": 12, "endHour": 14})",
         "Collect free energy between 12:00 and 14:00"},
        {"fragmentHeroGet", "{}", "Collect 7 soul stones"},
        {"fragmentHeroGet", R"({"id": 1})", "Collect 7 soul stones of Aldric"},
        // The boss comes before the amount, unlike every other count.
        {"bossKillByLevel", R"({"id": 1})", "Defeat Old Tusker at level 7"},
        // The colour's name in its own colour, then the task's colour again.
        {"heroQualityCount", R"({"color": 2})", "Promote 7 heroes to ^{139 224 90}^Green^{249 222 165}^"},
        // What is counted comes first and its amount last, as in "Win missions: 7".
        {"resourceGetTypeId", R"({"consumable": {"1": 1}})", "Collect Small Experience Potion: 7"},
        {"resourceSpentTypeId", R"({"type": "consumable", "id": 1})", "Spend Small Experience Potion: 7"},
        {"heroSkinLevelById", R"({"skinId": -1})", "Raise the skin  of  to level 7"},
        {"heroByIdName", R"({"id": -1})", "Recruit %param1%"},
        {"arenaLeagueId", R"({"league": 99})", "Reach the %param1% league"},
    };
    for (const auto& [method, args, text] : cases) {
        const QuestConditionDescription condition(
            Json::object({{"amount", 7}, {"eventFunc", Json::object({{"args", Json::parse(args)}})}}));
        EXPECT_EQ(QuestDescriptionTaskTranslation::translateCondition(condition, method), text);
    }
    for (const QuestDescription* quest : DataStorage::quest().getList()) {
        EXPECT_NE(quest->farmCondition.stateFunc, nullptr) << quest->id;
        EXPECT_EQ(quest->localeTaskDescription().find_first_of("%_"), std::string::npos)
            << quest->localeTaskDescription();
    }
}

} // namespace

} // namespace velmora::test
