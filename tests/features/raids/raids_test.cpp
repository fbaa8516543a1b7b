// The clan raids from the clan's town against the sandbox, whose companions take turns on the boss.

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/scheduler.h"
#include "controls/list.h"
#include "controls/scroll_bar.h"
#include "display/stage.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/battles/ui/scene/battle_scene.h"
#include "features/battles/ui/scene/battle_texts.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/ui/boss_popups.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/raids/model/raids_manager.h"
#include "features/raids/ui/raid_windows.h"
#include "features/ratings/model/ratings.h"
#include "features/teams/ui/gather_mediator.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/widgets/clip_button.h"
#include "sandbox/call.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/raids.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"
#include "support/client/raid_boss.h"
#include "support/client/time_skips.h"

#include <functional>
#include <map>
#include <set>

namespace velmora::test {
namespace {

class Raids : public GameTest {
protected:
    Raids() { BattleGuiMediator::enableTestSpeedUp().setValue(true); }

    static RaidsManager& raids() { return *core().raids; }
    static RaidStage& stage() { return *raids().model().getAll().front()->getActive(); }
    static int health() { return stage().boss().state->hp; }
    /// One of the player's heroes whom the boss recommends.
    int recommendedHero() {
        int id = 0;
        for (const Ref<PlayerHeroEntry>& hero : player().heroes->getList())
            if (contains(stage().desc.boss->recommendedHeroes, hero->hero()))
                id = hero->hero()->id;
        return id;
    }

    void openRaid() {
        tap("button_clan");
        tap("button_raid");
        ASSERT_EQ(topWindowName(), "raidBossAttack");
    }
    /// Fills the team, lets `meanwhile` happen and presses start: the picker closes on the notice `told`.
    void expectStartRefused(const std::function<void()>& meanwhile, const std::string& told) {
        login(Profile::Veteran);
        Scheduler::instance().skip(60000);
        openRaid();
        tap("btn_attack");
        ASSERT_EQ(topWindowName(), "team_gather:boss");
        tapText("Gorran");
        meanwhile();
        tap("button_start");
        EXPECT_EQ(topWindowName(), "message_popup");
        EXPECT_TRUE(showsText(told)) << told;
        EXPECT_TRUE(network().calls("clanRaidStartBattle").empty());
        tap("button_ok");
        EXPECT_EQ(topWindowName(), "raidBossAttack") << "the picker went with the start";
        EXPECT_FALSE(isBattleShown());
    }
    void loseRecommendedHeroes() {
        std::vector<int> recommended;
        for (const auto& hero : recommendedHeroesOf(player(), *stage().desc.boss, 100))
            recommended.push_back(hero->hero()->id);
        arrange([&](sandbox::Call& call) {
            for (const int id : recommended)
                call.player["heroes"].remove(id);
        });
    }
    void gatherAndStart() {
        tap("btn_attack");
        ASSERT_EQ(topWindowName(), "team_gather:boss");
        tapText("Gorran");
        tap("button_start");
    }
};

TEST_F(Raids, ABattleEndsByItselfAndItsDamageAndRewardAreShown) {
    login(Profile::Veteran);
    ASSERT_TRUE(raids().enable());
    EXPECT_EQ(raids().model().getAll().front()->state(), RaidState::ACTIVE);
    // Past the minute in which the first companion holds the boss.
    Scheduler::instance().skip(60000);
    openRaid();
    const int tries = stage().tries();
    const int before = health();
    gatherAndStart();
    waitUntil(isBattleShown);
    waitUntil([] { return topWindowName() == "raid_boss_reward"; }, 900000);
    rest();
    EXPECT_NE(text("tf_damage"), "0");
    tap("okButton");
    EXPECT_FALSE(isBattleShown());
    EXPECT_EQ(topWindowName(), "raidBossAttack");
    EXPECT_EQ(stage().tries(), tries - 1);
    EXPECT_LT(health(), before);
    EXPECT_EQ(text("tf_count"), concat("Attacks left: ", tries - 1));
    expectModelMatchesFreshLogin();
}

// A member dismissed while he fights the boss meets his battle's end as one no longer in the clan: he is told
// so, and the battle screen, which no result will reach, goes.
TEST_F(Raids, ABattleFoughtAsItsMemberIsDismissedEndsWithAMessage) {
    login(Profile::Veteran);
    Scheduler::instance().skip(60000);
    openRaid();
    gatherAndStart();
    waitUntil(isBattleShown);
    std::vector<std::string> shown;
    core().commandManager->signal_softError.add(
        this, [&](const std::string& text, const std::string&) { shown.push_back(text); });
    onServer([](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        sandbox::dismissFromClan(call, clan, call.userId(), clan["members"].asStrings().back());
    });
    waitUntil([this] { return !network().calls("clanRaidEndBattle").empty(); }, 900000);
    rest();
    EXPECT_EQ(shown, std::vector<std::string>{"You are no longer in a clan."});
    EXPECT_TRUE(takeErrors().empty()) << "no error screen";
    EXPECT_FALSE(isBattleShown());
    expectModelMatchesFreshLogin();
    core().commandManager->signal_softError.removeAll(this);
}

// The boss stands much taller than a hero: the numbers over its head keep below the clock and its bar.
TEST_F(Raids, TheNumbersOverTheBossStayBelowTheTopOfTheScreen) {
    login(Profile::Veteran);
    ASSERT_TRUE(raids().enable());
    Scheduler::instance().skip(60000);
    openRaid();
    gatherAndStart();
    waitUntil(isBattleShown);
    const double clockBottom = element("tf_timer").getBounds(&StageDriver::stage()).bottom();
    const Sprite& texts = *BattleScreen::instance().scene()->textController->container;
    int shown = 0;
    double highest = clockBottom;
    // Fifteen seconds of the fight, frame by frame.
    for (int frame = 0; frame < 900; ++frame) {
        wait(16);
        shown += texts.numChildren();
        for (int n = 0; n < texts.numChildren(); ++n)
            highest = std::min(highest, texts.getChildAt(n)->getBounds(&StageDriver::stage()).y);
    }
    EXPECT_GT(shown, 0);
    EXPECT_GE(highest, clockBottom);
}

// A new player lacks them: a hero that the player lacks opens its description, as the boss's do.
TEST_F(Raids, ARecommendedHeroThatThePlayerLacksOpensItsDescription) {
    login(Profile::Veteran);
    loseRecommendedHeroes();
    openRaid();
    tap("boss_info/hero$0");
    rest();
    EXPECT_EQ(topWindowName(), "HeroDescriptionPopUp");
    pressBack();
    EXPECT_EQ(topWindowName(), "raidBossAttack");
}

// The picker offered six heroes where the boss's panel recommended five and a raid team holds five.
// The raid window is headed by the boss's hero and the team gathering by the boss itself: one name for both.
TEST_F(Raids, EveryRaidBossGoesByItsHerosNameAndRecommendsNoMoreHeroesThanATeamHolds) {
    login(Profile::Veteran);
    ASSERT_FALSE(raids().lib().getStages().empty());
    for (const Ref<RaidStageDesc>& desc : raids().lib().getStages()) {
        ASSERT_TRUE(desc->boss);
        EXPECT_LE(desc->boss->recommendedHeroes.size(), size_t{TeamGatherPopupMediator::MAX_TEAM_SIZE})
            << "raid boss " << desc->boss->id;
        const HeroDescription* hero = DataStorage::hero().getHeroById(desc->boss->heroId);
        ASSERT_TRUE(hero);
        EXPECT_EQ(desc->boss->name(), hero->name()) << "raid boss " << desc->boss->id;
    }
}

// A stage's times are seconds since 1970, read whole as a new week's are: a stage past 2038 keeps its day.
TEST_F(Raids, AStagesTimesPast2038AreReadWhole) {
    const int64_t start = 4102444800; // 2100-01-01
    const RaidStageDesc desc(Json::object({{"startDate", start}, {"endDate", start + 3600}}));
    EXPECT_EQ(desc.startTime, start);
    EXPECT_EQ(desc.endTime, start + 3600);
}

// A newcomer who meets the Deep One owns two of its five heroes, so his team started nearly empty: it asks
// for three of the first company, whom every player has by then.
TEST_F(Raids, TheDeepOneRecommendsHeroesOfTheFirstCompany) {
    login();
    const BossDescription* deepOne = raids().lib().getByUnitId(2006);
    ASSERT_TRUE(deepOne);
    const auto firstCompany = std::ranges::count_if(
        deepOne->recommendedHeroes, [](const HeroDescription* hero) { return hero->id <= 5; });
    EXPECT_GE(firstCompany, 3);
}

TEST_F(Raids, WhileACompanionHoldsTheBossTheNoticeNamesItAndStartsOnceTheHoldIsOver) {
    login(Profile::Veteran);
    openRaid();
    const int tries = stage().tries();
    gatherAndStart();
    ASSERT_EQ(topWindowName(), "message_popup");
    EXPECT_TRUE(showsText("The boss is held by Ironward")) << "the companion of this minute";
    EXPECT_FALSE(bound<ClipButton>("button_ok").isEnabled()) << "locked for a moment";
    EXPECT_EQ(stage().tries(), tries) << "a refused start takes no try";
    wait(2300);
    EXPECT_TRUE(bound<ClipButton>("button_ok").isEnabled());

    // The hold ends with the companion's battle, whose end is pushed to the player.
    wait(60000);
    const int before = health();
    tap("button_ok");
    waitUntil(isBattleShown);
    EXPECT_LT(health(), before) << "the companion's damage";
    EXPECT_EQ(stage().tries(), tries - 1);
}

// The picker stayed open after its start, with neither a battle nor a word, when the boss fell or the stage
// ended while the player chose the team: the start is refused, and the player is told why.
TEST_F(Raids, AStartAfterTheBossFellClosesThePickerAndSaysWhy) {
    expectStartRefused([] { finishBoss(stage()); }, "Your clan has already beaten this boss.");
}

// As when the tries went on another device and the next raid answer says so.
TEST_F(Raids, AStartAfterTheTriesWentClosesThePickerAndSaysWhy) {
    expectStartRefused([] { stage().setTries(0); }, "No attacks on this boss are left to you.");
}

TEST_F(Raids, AStartAfterTheStageEndedClosesThePickerAndSaysWhy) {
    expectStartRefused(
        [this] {
            skipToServerTime(stage().desc.endTime);
            wait(1000);
        },
        "The stage of this boss is over.");
}

// The picker's best roles are roles of the heroes that the boss asks for, whose portraits stand beside them.
TEST_F(Raids, EachBossNamesRolesThatItsRecommendedHeroesHave) {
    login();
    std::vector<const BossDescription*> bosses;
    for (const Ref<RaidStageDesc>& stage : raids().lib().getStages())
        bosses.push_back(stage->boss);
    for (const BossTypeDescription* boss : DataStorage::boss().getAllTypesList())
        bosses.push_back(boss);
    for (const BossDescription* boss : bosses) {
        ASSERT_TRUE(boss);
        for (const std::string& type : boss->recommendedHeroesTypes) {
            const auto hasIt = [&type](const HeroDescription* hero) {
                return hero->role.primary == type ||
                       std::ranges::count(hero->role.extendedRoleStringList, type);
            };
            EXPECT_TRUE(std::ranges::any_of(boss->recommendedHeroes, hasIt)) << boss->name() << ": " << type;
        }
    }
}

TEST_F(Raids, TheDetailsListTheMembersByDamage) {
    login(Profile::Veteran);
    Scheduler::instance().skip(60000);
    openRaid();
    tap("btn_details");
    ASSERT_EQ(topWindowName(), "raid_stat");
    waitUntil([] { return raids().model().getAll().front()->getStatValid(); });
    rest();
    EXPECT_FALSE(texts().empty());
    // The list opens at its top: only the lower fade says that more members follow.
    wait(500);
    EXPECT_EQ(element("gradient_top").alpha(), 0);
    EXPECT_EQ(element("gradient_bottom").alpha(), 1);
    // The player, who has not attacked yet, comes last; his row says so, as the members page does.
    auto& list = dynamic_cast<List&>(element("list"));
    list.scrollToDisplayIndex(list.length() - 1);
    rest();
    EXPECT_TRUE(contains(texts(), player().nickname() + " (you)"));
    EXPECT_FALSE(showsText("Ironward (you)"));
}

// The members are more than the list holds: they scroll under its bar, as every long list does.
TEST_F(Raids, TheDetailsScrollUnderTheListsBar) {
    login(Profile::Veteran);
    Scheduler::instance().skip(60000);
    openRaid();
    tap("btn_details");
    waitUntil([] { return raids().model().getAll().front()->getStatValid(); });
    rest();
    auto& list = dynamic_cast<List&>(element("list"));
    ASSERT_GT(list.vertical().maxPosition(), 0);
    const auto* bar = dynamic_cast<const ScrollBar*>(&element("scroll_slider_container"));
    ASSERT_NE(bar, nullptr) << "the area's bar is the list's";
    EXPECT_TRUE(isShown("scroll_slider_container"));
    list.scrollToDisplayIndex(list.length() - 1);
    rest();
    EXPECT_EQ(bar->value(), list.vertical().maxPosition()) << "it follows the list";
}

// It stood under its ribbon, where full-screen windows leave room for resource panels that the raid lacks.
// Level with the ribbon, at the screen's right edge, however the game's window is resized.
TEST_F(Raids, TheCloseButtonStandsLevelWithTheRibbonAtTheScreensEdge) {
    login(Profile::Veteran);
    openRaid();
    for (const auto [width, height] : {std::pair{1136, 640}, std::pair{2560, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        const Rect close = element("button_close").getBounds(nullptr);
        const Rect title = element("header").getBounds(nullptr);
        EXPECT_NEAR(close.y + close.height / 2, title.y + title.height / 2, 8);
        const double screen = StageDriver::stage().stageWidth();
        EXPECT_GT(close.right(), screen - 100);
        EXPECT_LE(close.right(), screen);
    }
    tap("button_close");
    EXPECT_NE(topWindowName(), "raidBossAttack");
}

// Every companion showed the same tries and damage: they came every hour and each took the same share.
TEST_F(Raids, CompanionsComeAsOftenAsTheyPlayAndHitAsHardAsTheirHeroes) {
    login(Profile::Veteran);
    RaidModel& raid = *raids().model().getAll().front();
    raid.getStat();
    settle();
    ASSERT_TRUE(raid.getStatValid());
    std::set<int> tries;
    std::set<int> damage;
    for (const auto& [id, stat] : stage().stats()) {
        if (id.toString() == player().id())
            continue;
        EXPECT_GT(stat.damage, 0) << id.toString();
        tries.insert(stat.tries);
        damage.insert(stat.damage);
    }
    ASSERT_GE(damage.size(), size_t{5}) << "every companion's damage is its own";
    EXPECT_GE(tries.size(), size_t{5});
    EXPECT_GE(*tries.rbegin(), 4 * *tries.begin()) << "the first comes every hour, the last every eighth";
    EXPECT_GT(health(), stage().boss().state->maxHp / 4) << "the companions leave the boss to the players";
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

// A start that the server answers with an error must not leave the next start waiting for good.
TEST_F(Raids, AFailedStartLetsTheNextStartGoOut) {
    login(Profile::Veteran);
    Scheduler::instance().skip(60000);
    onServer([](sandbox::Call& call) { call.player.objectAt("raidTries").set("2", 3); });
    openRaid();
    gatherAndStart();
    EXPECT_EQ(takeErrors().size(), 1u) << "no tries are left on the server";
    EXPECT_FALSE(isBattleShown());
    onServer([](sandbox::Call& call) { call.player.objectAt("raidTries").set("2", 0); });
    raids().service().startBattle(stage());
    waitUntil(isBattleShown);
}

// The sandbox starts again while the window stands open, from the packed static data, whose stages are of
// another week. A start as its first call was refused for want of an open stage, on the error screen.
TEST_F(Raids, AStartThatIsTheFirstCallAfterTheSandboxRestartedFightsTheStageShown) {
    Json packed = Json::object();
    for (const Json& desc : server().content().lib()["raid"]["stage"].items())
        packed.set(desc["id"].asString(),
                   Json::object({{"startDate", desc["startDate"]}, {"endDate", desc["endDate"]}}));
    login(Profile::Veteran);
    Scheduler::instance().skip(60000);
    openRaid();
    ASSERT_NE(packed[stage().id->toString()]["startDate"].asInt64(), stage().desc.startTime);
    const int tries = stage().tries();
    tap("btn_attack");
    tapText("Gorran");
    server().content().addSplit(Json::object({{"raid", Json::object({{"stage", packed}})}}));
    tap("button_start");
    EXPECT_THAT(takeErrors(), testing::IsEmpty());
    EXPECT_TRUE(isBattleShown());
    EXPECT_EQ(stage().tries(), tries - 1);
}

// The picker offers only the boss's recommended heroes, and the server fights the boss with no others.
TEST_F(Raids, TheServerFightsTheBossWithItsRecommendedHeroesOnly) {
    login(Profile::Veteran);
    Scheduler::instance().skip(60000);
    const BossDescription& boss = *stage().desc.boss;
    int recommended = 0;
    int other = 0;
    for (const Ref<PlayerHeroEntry>& hero : player().heroes->getList()) {
        const bool fights = contains(boss.recommendedHeroes, hero->hero());
        (fights ? recommended : other) = hero->hero()->id;
    }
    ASSERT_TRUE(recommended && other) << "the veteran owns heroes of both kinds";
    const auto start = [this](const Json& heroes) {
        return refusal("clanRaidStartBattle", Json::object({{"raidId", 1}, {"heroes", heroes}}));
    };
    EXPECT_EQ(start(Json::array({recommended, other})), "NotAvailable");
    EXPECT_EQ(start(Json::array({recommended})), "");
}

// The raid opens at its mechanic's team level, on the server as in the clan's town: a member below it is
// refused his start.
TEST_F(Raids, TheServerRefusesAStartBelowTheRaidsTeamLevel) {
    login(Profile::Veteran);
    Scheduler::instance().skip(60000);
    const int recommended = recommendedHero();
    const int level = MechanicStorage::RAID->teamLevel;
    onServer([level](sandbox::Call& call) { call.player.set("level", level - 1); });
    EXPECT_EQ(
        refusal("clanRaidStartBattle", Json::object({{"raidId", 1}, {"heroes", Json::array({recommended})}})),
        "NotAvailable");
}

// The boss taken by one member is news for every member, not only for the one whose call took it.
TEST_F(Raids, ABossTakenByOneMemberIsNewsForTheWholeClan) {
    login(Profile::Veteran);
    Scheduler::instance().skip(60000);
    const int recommended = recommendedHero();
    std::vector<std::string> told;
    onServer([&](sandbox::Call& call) {
        constexpr const char* CLANMATE = "930001";
        Json mate = call.document("user", CLANMATE);
        mate.set("id", CLANMATE).set("accountId", "account-mate").set("serverId", call.player["serverId"]);
        sandbox::enrol(sandbox::ownClan(call), mate, sandbox::MEMBER);
        sandbox::Call start(call.batch(), "clanRaidStartBattle",
                            Json::object({{"raidId", 1}, {"heroes", Json::array({recommended})}}));
        start.player = call.player;
        server().registry().dispatch(start);
        ASSERT_FALSE(start.response.has("error")) << start.response.dump();
        for (const sandbox::PushMessage& push : call.batch().pushes)
            if (push.type == "raidEndBattle" &&
                push.body["raid"]["blockUserId"].asInt() == Json(call.userId()).asInt())
                told.push_back(push.accountId);
    });
    EXPECT_THAT(told, testing::UnorderedElementsAre(serverPlayer()["accountId"].asString(), "account-mate"));
}

// The player's battle ends after its hold ran out, and a clanmate has taken the boss since: the late end
// leaves the clanmate's hold, so that no third member fights the boss beside him.
TEST_F(Raids, ALateEndLeavesTheHoldOfTheClanmateWhoTookTheBossSince) {
    login(Profile::Veteran);
    Scheduler::instance().skip(60000);
    const int recommended = recommendedHero();
    constexpr const char* CLANMATE = "930001";
    const auto start = [&](sandbox::Call& call, const Json& user) {
        sandbox::Call request(call.batch(), "clanRaidStartBattle",
                              Json::object({{"raidId", 1}, {"heroes", Json::array({recommended})}}));
        request.player = user;
        server().registry().dispatch(request);
        return request.response;
    };
    onServer([&](sandbox::Call& call) {
        Json mate = call.document("user", CLANMATE);
        mate.merge(call.player.clone()).set("id", CLANMATE).set("accountId", "account-mate");
        sandbox::enrol(sandbox::ownClan(call), mate, sandbox::MEMBER);
        ASSERT_FALSE(start(call, call.player).has("error"));
    });
    // Past the player's hold, to a minute that no companion holds.
    Scheduler::instance().skip(100000);
    bool taken = false;
    for (int minute = 0; minute < 60 && !taken; ++minute, Scheduler::instance().skip(60000))
        onServer(
            [&](sandbox::Call& call) { taken = !start(call, call.document("user", CLANMATE)).has("error"); });
    ASSERT_TRUE(taken);

    std::vector<int> holders;
    onServer([&](sandbox::Call& call) {
        sandbox::Call end(call.batch(), "clanRaidEndBattle",
                          Json::object({{"id", stage().desc.boss->id},
                                        {"result", Json::object({{"win", false}, {"stars", 0}})},
                                        {"progress", Json::array()}}));
        server().registry().dispatch(end);
        sandbox::Call look(call.batch(), "clanRaidGetAll", Json::object());
        server().registry().dispatch(look);
        for (const Json& raid : look.response["raids"].items())
            holders.push_back(raid["blockUserId"].asInt());
    });
    EXPECT_TRUE(contains(holders, 930001));
}

// A start that the client never hears the end of, as when it is killed, goes with the client that sent it.
TEST_F(Raids, AStartCutOffByAKillIsFreedWithItsClient) {
    login(Profile::Veteran);
    Scheduler::instance().skip(60000);
    openRaid();
    tap("btn_attack");
    tapText("Gorran");
    StageDriver::tap(&element("button_start"));
    ASSERT_EQ(network().calls("clanRaidStartBattle").size(), 1u);
    kill();
    for (const char* type : {"BattleExpectant", "RaidStage"})
        EXPECT_EQ(Object::liveObjects()[type], 0) << type;
    launch();
    waitForGame();
}

// A failed statistics request is forgotten, so that the next reading asks again.
TEST_F(Raids, AFailedStatisticsRequestIsAskedAgain) {
    login(Profile::Veteran);
    RaidModel& raid = *raids().model().getAll().front();
    const Json clanId = serverPlayer()["clanId"];
    onServer([](sandbox::Call& call) { call.player.remove("clanId"); });
    std::string shown;
    core().commandManager->signal_softError.add(
        this, [&](const std::string& text, const std::string&) { shown = text; });
    raid.getStat();
    settle();
    EXPECT_EQ(shown, "You are no longer in a clan.") << "refused outside the clan";
    EXPECT_FALSE(raid.getStatValid());
    onServer([clanId](sandbox::Call& call) { call.player.set("clanId", clanId); });
    raid.getStat();
    settle();
    EXPECT_TRUE(raid.getStatValid());
}

TEST_F(Raids, OnceTheBossIsDownTheClanPanelTakesTheRewardsPlace) {
    login(Profile::Veteran);
    openRaid();
    EXPECT_TRUE(isShown("rewards_info"));
    EXPECT_TRUE(isShown("clan_info"));
    EXPECT_FALSE(isShown("clan_info_place"));
    EXPECT_GT(element("clan_info/clan_icon").getBounds(nullptr).width, 0)
        << "the clan's icon beside its name";

    finishBoss(stage());
    rest();
    EXPECT_FALSE(isShown("rewards_info"));
    EXPECT_FALSE(isShown("clan_info"));
    ASSERT_TRUE(isShown("clan_info_place"));
    tap("clan_info_place/btn_rating");
    EXPECT_EQ(topWindowName(), "rating");
    settle();
    // With its one tab hidden, the caption alone says what the clans are ranked by; each shows its flag.
    EXPECT_TRUE(showsText("Damage to the raid's bosses this week"));
    EXPECT_TRUE(isShown("item_self/clan_icon/icon"));
    EXPECT_TRUE(isShown("rating_row_1/clan_icon/icon"));
}

TEST_F(Raids, AStagesRewardStandsInTheMiddleOfItsPanel) {
    login(Profile::Veteran);
    openRaid();
    ASSERT_FALSE(isShown("rewards_info/reward_item$2")) << "the sample stage is meant to pay two items";
    const Rect panel = element("rewards_info").getBounds(nullptr);
    const Rect first = element("rewards_info/reward_item$0").getBounds(nullptr);
    const Rect last = element("rewards_info/reward_item$1").getBounds(nullptr);
    EXPECT_NEAR((first.x + last.right()) / 2, panel.x + panel.width / 2, 1);
}

// The timer moves the raid on when the stage ends, and the open window follows with the next stage's boss.
TEST_F(Raids, TheWindowTurnsToTheNextStageWhenItsStageEnds) {
    login(Profile::Veteran);
    Scheduler::instance().skip(60000);
    openRaid();
    EXPECT_EQ(text("header"), "Warlord Grukk");
    const RaidStage& current = stage();
    skipToServerTime(current.desc.endTime);
    wait(1000);
    EXPECT_EQ(toString(current.state()), "completed");
    EXPECT_EQ(toString(stage().state()), "active");
    EXPECT_EQ(text("header"), "The Deep One");
    EXPECT_EQ(text("tf_count"), "Attacks left: 3");
}

TEST_F(Raids, AStageThatEndsAgesAheadIsOnlyFarOff) {
    login(Profile::Veteran);
    const RaidStage& current = stage();
    // Every other stage begins then too, so that nothing changes sooner.
    const int64_t far = 110011000000050359;
    Json times = Json::object();
    for (const Ref<RaidStageDesc>& desc : raids().lib().getStages())
        times.set(
            desc->id->toString(),
            Json::object({{"startDate", desc.get() == &current.desc ? Json(desc->startTime) : Json(far)},
                          {"endDate", far}}));
    int passes = 0;
    Scheduler::instance().signal_poll.add(this, [&] { ++passes; });
    Scheduler::instance().runTurn([&] { raids().updateStageTimes(Json::object({{"stage", times}})); });
    wait(10000);
    // A wait of none would have the loop spin on it a thousand times each millisecond.
    EXPECT_LT(passes, 100000);
    EXPECT_EQ(toString(stage().state()), "active");
    Scheduler::instance().signal_poll.removeAll(this);
}

// The fill reaches along the groove as far as the health goes, and the glow rides its end; the next stage's
// boss takes the portrait's place rather than joining it.
TEST_F(Raids, TheBossBarFillsAsFarAsTheHealthGoes) {
    login(Profile::Veteran);
    openRaid();
    const auto expectBar = [](const std::string& bar, double share) {
        const double groove = element(bar + "/bg_tiled").width();
        const auto& fill = dynamic_cast<const Sprite&>(element(bar + "/fill"));
        ASSERT_TRUE(fill.clipRect());
        EXPECT_NEAR(fill.clipRect()->width, groove * share, 1) << bar;
        EXPECT_NEAR(element(bar + "/glow").x(), fill.x() + fill.clipRect()->width, 0.01) << bar;
        EXPECT_EQ(dynamic_cast<const Sprite&>(element(bar + "/icon_container")).numChildren(), 1) << bar;
    };
    const auto share = [] { return 1.0 * stage().boss().state->hp / stage().boss().state->maxHp; };
    ASSERT_LT(share(), 1) << "the sample boss is meant to have been fought";
    expectBar("boss_info/hpBar", share());

    skipToServerTime(stage().desc.endTime);
    wait(1000);
    ASSERT_EQ(text("header"), "The Deep One");
    expectBar("boss_info/hpBar", share());

    finishBoss(stage());
    rest();
    expectBar("boss_defeated_info/hpBar", 0);
}

// The static data of the login knows only that week's stages. The window left open across the turn of the
// week showed "ends in 00:00:00" with Attack, which fought the new week's boss under last week's.
TEST_F(Raids, TheOpenWindowTakesUpTheNewWeekAtItsTurn) {
    login(Profile::Veteran);
    const RaidStageDesc& last = *raids().lib().getStages().back();
    const RaidStageDesc& first = *raids().lib().getStages().front();
    skipTo((last.startTime + 60) * 1000);
    wait(1000);
    openRaid();
    EXPECT_EQ(text("header"), last.boss->name());
    const int64_t turn = last.endTime;
    // Past the minute in which the first companion holds the new boss.
    skipTo((turn - 1) * 1000);
    wait(62000);
    ASSERT_EQ(topWindowName(), "raidBossAttack");
    ASSERT_NE(raids().model().getAll().front()->getActive(), nullptr) << "no stage is open after the turn";
    EXPECT_EQ(stage().id, first.id);
    EXPECT_EQ(first.startTime, turn);
    EXPECT_EQ(text("header"), first.boss->name());
    EXPECT_EQ(text("boss_info/tf_timer").find("00:00:00"), std::string::npos) << text("boss_info/tf_timer");
    EXPECT_EQ(text("tf_count"), "Attacks left: 3");
    tap("btn_attack");
    for (const auto& hero : recommendedHeroesOf(player(), *first.boss))
        if (hero->owned())
            tapText(hero->hero()->name());
    tap("button_start");
    waitUntil(isBattleShown);
    EXPECT_EQ(stage().tries(), 2) << "the battle is on the boss shown";
}

// The raid's board: the sandbox's stand-in clans deal their damage in the week it is shown in, none as the
// week turns, more as its stages run, and never more than all the tries of a clan of the most members could
// deal. A clan whose figures are of last week shows none either, beside the player's own fresh zero.
TEST_F(Raids, TheBoardsClansStartEachWeekAfreshAndGrowWithinWhatTheirTriesCanDeal) {
    login(Profile::Veteran);
    const std::vector<std::string> standIns = {"The Lanterns", "Night Owls",    "Iron Choir",   "Saltwind",
                                               "Ember Guard",  "The Quiet Few", "Copper Crows", "Last Light"};
    const auto board = [this] {
        core().ratings->setRatingInvalid(RatingType::RAID_BOSS_DAMAGE);
        RatingModel& rating = core().ratings->getRating(RatingType::RAID_BOSS_DAMAGE);
        settle();
        std::map<std::string, int> damage;
        for (const Ref<RatingValueObject>& row : rating.getList())
            damage[row->clan->title()] = row->ratingValue;
        return damage;
    };
    int64_t most = 0;
    onServer([&](sandbox::Call& call) {
        int members = 0;
        for (const Json& level : call.lib()["level"]["clan"].items())
            members = std::max(members, level["maxPlayersCount"].asInt());
        for (const Json& stage : call.lib()["raid"]["stage"].items()) {
            const Json boss =
                sandbox::findRecord(call.lib()["raid"]["boss"], "id", stage["stageData"]["raidboss"]);
            most += int64_t{members} * stage["attack"].asInt() * 2 *
                    boss["battleStats"]["battleData"]["hp"].asInt() / sandbox::RAID_EVEN_BATTLE_SHARE;
        }
        // Another clan's figures, of this week while it lasts.
        const Json week = sandbox::ownClan(call)["raid"]["week"];
        sandbox::clanTitled(call, "Open Hearth")
            .set("raid",
                 Json::object({{"week", week.clone()},
                               {"stat", Json::parse(R"({"1": {"1": {"tries": 1, "damage": 12345}}})")}}));
    });
    EXPECT_EQ(board()["Open Hearth"], 12345);

    // In the hour's first minute, before the first companion's battle on the new boss ends.
    const int64_t turn = raids().lib().getStages().back()->endTime;
    skipTo((turn + 30) * 1000);
    settle();
    const std::string own = player().clan->clan()->title();
    std::map<std::string, int> before = board();
    for (const std::string& clan : standIns)
        EXPECT_EQ(before[clan], 0) << clan << " as the week turns";
    EXPECT_EQ(before["Open Hearth"], 0) << "last week's figures";
    EXPECT_EQ(before[own], 0);

    for (const int64_t time : {turn + 2 * sandbox::DAY, turn + 5 * sandbox::DAY, turn + sandbox::WEEK - 60}) {
        skipTo(time * 1000);
        settle();
        const std::map<std::string, int> now = board();
        for (const std::string& clan : standIns) {
            EXPECT_GT(now.at(clan), before[clan]) << clan << " at " << time - turn << " s into the week";
            EXPECT_LE(now.at(clan), most) << clan;
        }
        before = now;
    }
}

// The first companion's battle of the hour ends while the player's own, begun a little before the hour, still
// runs; a call then works it out. The player's battle was fought from the health it began at: what the window
// shows and the clan counts is what that battle took off, and the companion's damage stays taken off too.
TEST_F(Raids, ACompanionsBattleWorkedOutDuringThePlayersOwnTakesNothingFromIt) {
    login(Profile::Veteran);
    const int64_t hour = (GameTimer::instance().currentServerTime() / sandbox::HOUR + 1) * sandbox::HOUR;
    ASSERT_LT(hour + 600, stage().desc.endTime) << "the stage runs past the hour";
    skipTo((hour - 25) * 1000);
    wait(1000);
    openRaid();
    gatherAndStart();
    waitUntil(isBattleShown);
    const Ref<BattleThread> thread(BattleScreen::instance().thread());
    // Held, the battle runs to its end time, as a slow one does.
    thread->controller()->pause(thread.get());
    const std::string stageId = std::to_string(stage().id->alias);
    const auto bossHealth = [this, &stageId] {
        int hp = 0;
        onServer([&](sandbox::Call& call) {
            hp = sandbox::ownClan(call)["raid"]["stages"][stageId]["hp"].asInt();
        });
        return hp;
    };
    const int start = bossHealth();
    waitUntil([&] { return GameTimer::instance().currentServerTime() >= hour + 62; }, 120000);
    // Any call of a member works the companions' battles out.
    raids().service().getAll();
    rest();
    const int companions = start - bossHealth();
    ASSERT_GT(companions, 0) << "the companion's battle was worked out meanwhile";
    waitUntil([] { return topWindowName() == "raid_boss_reward"; }, 900000);
    rest();
    const Json waves = thread->battleResult()->progress();
    const int dealt = start - waves.items().back()["defenders"]["heroes"].items().front()["hp"].asInt();
    EXPECT_EQ(text("tf_damage"), NumberUtils::numberToString(dealt));
    EXPECT_EQ(bossHealth(), start - companions - dealt);
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(sandbox::ownClan(call)["raid"]["stat"][call.userId()][stageId]["damage"].asInt(), dealt);
    });
}

// The last stage's battle begun as the week ends, and over after it, was fought against last week's boss: its
// reward is the player's, but its damage went with that week, and the new week's boss comes at full health.
TEST_F(Raids, ABattleOverAfterTheTurnOfTheWeekPaysItsRewardAndLeavesTheNewBossWhole) {
    login(Profile::Veteran);
    const RaidStageDesc& last = *raids().lib().getStages().back();
    const int stageId = last.id->alias;
    const int64_t turn = last.endTime;
    const BossDescription& boss = *last.boss;
    // In the hour's last minute, which no companion holds.
    skipTo((turn - 30) * 1000);
    wait(1000);
    int before = 0;
    onServer([&](sandbox::Call& call) { before = sandbox::owned(call, "coin", 10); });
    openRaid();
    ASSERT_EQ(text("header"), boss.name());
    tap("btn_attack");
    for (const auto& hero : recommendedHeroesOf(player(), boss))
        if (hero->owned())
            tapText(hero->hero()->name());
    tap("button_start");
    waitUntil(isBattleShown);
    waitUntil([] { return topWindowName() == "raid_boss_reward"; }, 900000);
    rest();
    EXPECT_EQ(text("tf_damage"), "0");
    onServer([&](sandbox::Call& call) {
        ASSERT_GE(call.now, turn) << "the battle ended in the new week";
        const Json stage = sandbox::findRecord(call.lib()["raid"]["stage"], "id", Json(stageId));
        EXPECT_EQ(sandbox::owned(call, "coin", 10), before + stage["battleReward"]["coin"]["10"].asInt());
        const Json fullHp =
            sandbox::findRecord(call.lib()["raid"]["boss"], "id",
                                stage["stageData"]["raidboss"])["battleStats"]["battleData"]["hp"];
        const Json raid = sandbox::ownClan(call)["raid"];
        const Json state = raid["stages"][std::to_string(stageId)];
        EXPECT_TRUE(!state.has("hp") || state["hp"] == fullHp) << state.dump();
        EXPECT_FALSE(raid["stat"][call.userId()].hasValue()) << "the battle counts in no week";
    });
}

// The same battle found invalid: its try went with last week. The new week's stage times made the stages
// anew, so the try that the answer gives back lands on last week's stage, and the stage shown keeps the tries
// as the server counts them.
TEST_F(Raids, ABattleFoundInvalidAfterTheTurnOfTheWeekGivesNoTryOfTheNewWeekBack) {
    login(Profile::Veteran);
    const RaidStageDesc& last = *raids().lib().getStages().back();
    const int64_t turn = last.endTime;
    skipTo((turn - 30) * 1000);
    wait(1000);
    openRaid();
    tap("btn_attack");
    for (const auto& hero : recommendedHeroesOf(player(), *last.boss))
        if (hero->owned())
            tapText(hero->hero()->name());
    tap("button_start");
    waitUntil(isBattleShown);
    // Held, the battle runs on past the turn, by which the client has the new week's tries.
    const Ref<BattleThread> thread(BattleScreen::instance().thread());
    thread->controller()->pause(thread.get());
    waitUntil([&] { return GameTimer::instance().currentServerTime() >= turn + 5; }, 120000);
    raids().service().getAll();
    rest();
    const RaidStage& fought = *raids().model().getAll().front()->getStage(last.id);
    const int shown = fought.tries();
    // A team that the player never sent cannot give the player's result.
    onServer([](sandbox::Call& call) {
        call.player["openBattles"]["raid_boss"].set("attackers", Json::object());
    });
    waitUntil([this] { return !network().calls("clanRaidEndBattle").empty(); }, 900000);
    rest();
    ASSERT_EQ(topWindowName(), "message_popup") << "the battle was found invalid";
    EXPECT_THAT(takeErrors(), testing::Each("PVE:InvalidBoss"));
    EXPECT_EQ(fought.tries(), shown);
    raids().service().getAll();
    rest();
    EXPECT_EQ(fought.tries(), shown) << "as the server counts them";
}

// A player out of a clan is sent to the clans first, and the raid opens once one is joined; an opener whose
// owner has gone takes its window with it and opens none that waits on a clan.
TEST_F(Raids, TheRaidOpensAfterAClanIsJoinedUnlessItsOpenerWasClosed) {
    login(Profile::Veteran);
    // Out of the clan, with no wait before joining another.
    const auto leaveClan = [this](Ref<RPCCommandBase> leave) {
        complete(std::move(leave));
        arrange([](sandbox::Call& call) { sandbox::Refillable(call, "clanReenter_cooldown").refill(); });
        ASSERT_EQ(player().clan->clan(), nullptr);
    };
    const auto joinClan = [this] {
        tap("button_ok");
        ASSERT_EQ(topWindowName(), "clan_search_popup");
        type("tf_name_input", "hearth");
        tap("btn_search");
        tap("button_join");
        rest();
        ASSERT_NE(player().clan->clan(), nullptr);
    };

    // The veteran leads a clan of their own, and is then a member of the one joined.
    leaveClan(core().commandManager->clan->clanDisband());
    view().navigator->navigateTo("raidBossAttack", {});
    joinClan();
    EXPECT_EQ(topWindowName(), "raidBossAttack") << "joining goes on to the raid";

    const auto opener = make<RaidWindowOpener>();
    opener->open({}, nullptr);
    opener->close();
    EXPECT_NE(topWindowName(), "raidBossAttack") << "the window goes with its opener";

    leaveClan(core().commandManager->clan->clanDismissMember());
    const auto later = make<RaidWindowOpener>();
    later->open({}, nullptr);
    later->close();
    joinClan();
    EXPECT_NE(topWindowName(), "raidBossAttack") << "its opener was closed while the clans were shown";
    later->open({}, nullptr);
    EXPECT_EQ(topWindowName(), "raidBossAttack") << "a new opening is heard";
}

// Without a hero for the boss the attack points to the town chest; the notice left the window's close behind
// it and stood over the clan's town.
TEST_F(Raids, WithoutItsHeroesTheAttackPointsToTheChestAndTheNoticeGoesWithTheWindow) {
    login(Profile::Veteran);
    loseRecommendedHeroes();
    openRaid();
    tap("btn_attack");
    const std::string notice = "None of the heroes that may fight this boss are in your company yet.";
    ASSERT_TRUE(showsText(notice));
    EXPECT_TRUE(network().calls("clanRaidStartBattle").empty());
    complete(core().commandManager->clan->clanDisband());
    rest();
    EXPECT_NE(topWindowName(), "raidBossAttack") << "out of the clan, the raid closes";
    EXPECT_FALSE(showsText(notice));
}

} // namespace
} // namespace velmora::test
