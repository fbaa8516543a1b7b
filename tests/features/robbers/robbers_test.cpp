// The robbers played by taps from the town's camp, and the static data and progress behind them.

#include "display/stage.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/robbers/model/robbers_manager.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/stash.h"
#include "sandbox/economy.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <algorithm>
#include <set>

namespace velmora::test {
namespace {

class Robbers : public GameTest {
protected:
    Robbers() { BattleGuiMediator::enableTestSpeedUp().setValue(true); }

    static RobbersManager& robbers() { return *core().robbers; }
    static const RobberId* id(int n) { return RobberId::valueOf(n); }
    static int wins(int n) { return robbers().model().getWinsCount(id(n)); }
    static int fights() { return robbers().model().tries()->value(); }
    static bool isOpen(int n) {
        return core().requirements->isMet(robbers().lib().getDesc(id(n))->requirements());
    }
    void fight(int n) {
        tap(concat("robber_", n, "/button_fight"));
        waitUntil(isBattleShown);
        rest();
        tap("button_auto");
        waitUntil([] { return !isBattleShown(); }, 900000);
        rest();
    }
};

TEST_F(Robbers, TheSeriesOpensOneRobberAtATimeAndKeepsTheBestStars) {
    login(Profile::New);
    const auto& all = robbers().lib().getAll();
    ASSERT_EQ(all.size(), 8u);
    EXPECT_TRUE(all.front()->requirements().isEmpty()) << "the first robber is open from the start";
    EXPECT_EQ(id(7), id(7));
    EXPECT_TRUE(isOpen(1));
    EXPECT_FALSE(isOpen(2));

    RobbersModel& model = robbers().model();
    model.setWinsCount(id(1), 1, 3);
    EXPECT_TRUE(isOpen(2)) << "one win over the robber before opens the next";
    EXPECT_FALSE(isOpen(3));
    model.setWinsCount(id(1), 2, 1);
    EXPECT_EQ(model.getStarsCount(id(1)), 3) << "the best stars only rise";
    EXPECT_EQ(wins(1), 2);

    const RobberDesc& first = *robbers().lib().getDesc(id(1));
    EXPECT_FALSE(first.getReward(2).isEmpty());
    EXPECT_TRUE(first.getReward(0).isEmpty());
    ASSERT_TRUE(first.boss);
    EXPECT_EQ(first.boss->id, 2005) << "the boss is the enemy that carries the rule's skill";
    std::set<int> bosses;
    for (const Ref<RobberDesc>& robber : all)
        bosses.insert(robber->boss ? robber->boss->id : 0);
    EXPECT_EQ(bosses.size(), all.size()) << "each band has a face of its own, its boss's";
    EXPECT_EQ(robbers().lib().maxTotalStars(), 24);
    EXPECT_EQ(robbers().lib().rewardForStars(16)->stars, 16);
    EXPECT_EQ(robbers().lib().rewardForStars(17), nullptr);

    model.resetWinsCount();
    EXPECT_EQ(wins(1), 0);
    EXPECT_EQ(model.getStarsCount(id(1)), 0);
}

TEST_F(Robbers, AThreeStarWinCostsAFightAndStartsTheCooldownAndARaidCostsAFightOnly) {
    login(Profile::Veteran);
    tap("button_robbers");
    ASSERT_EQ(topWindowName(), "outlandsRobbers");
    EXPECT_EQ(text("tf_label_tries"), "Fights: 5/5");
    const int before = wins(4);
    fight(4);
    ASSERT_EQ(topWindowName(), "robberReward");
    EXPECT_EQ(text("tf_label_reward"), "Your reward:");
    tap("button_ok");
    EXPECT_EQ(wins(4), before + 1);
    EXPECT_EQ(fights(), 4);
    EXPECT_TRUE(isOpen(5)) << "the next robber opens";
    wait(2000);
    const std::string line = text("tf_label_tries");
    EXPECT_NE(line.find("4/5"), std::string::npos) << line;
    EXPECT_NE(line.find("Next fight: 00:09:5"), std::string::npos) << "the cooldown counts down: " << line;

    // A robber won with three stars is raided: that takes a fight and starts no cooldown.
    arrange([](sandbox::Call& call) {
        sandbox::Refillable(call, "robber_cooldown").add(1);
        call.player["robbers"]["3"].set("stars", 3);
    });
    tap("button_robbers");
    const int raided = wins(3);
    tap("leftArrow");
    wait(500);
    tap("robber_3/button_raid");
    EXPECT_EQ(wins(3), raided + 1);
    EXPECT_EQ(fights(), 3);
    EXPECT_EQ(robbers().model().cooldown()->value(), 1);
    expectModelMatchesFreshLogin();
}

// Two taps on a raid that land in one frame, before it has left and locked the screen, raid once and take one
// fight, where they raided twice.
TEST_F(Robbers, ARaidTappedTwiceInOneFrameRaidsOnce) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { call.player["robbers"]["3"].set("stars", 3); });
    tap("button_robbers");
    const int raided = wins(3);
    const int before = fights();
    tap("leftArrow");
    wait(500);
    tapTwiceInOneFrame("robber_3/button_raid");
    EXPECT_EQ(network().calls("robberRaid").size(), 1u);
    EXPECT_EQ(wins(3), raided + 1);
    EXPECT_EQ(fights(), before - 1);
    expectModelMatchesFreshLogin();
}

// The best stars of all bands together earn the reward of each total once; the window shows the total and
// what the next one brings.
TEST_F(Robbers, TheStarsOfAllBandsEarnEachTotalsRewardOnce) {
    server().content().addSplit(Json::parse(R"({"robber": {"reward": [
        {"stars": 9, "reward": {"starmoney": 7}}, {"stars": 30, "reward": {"gold": 5}}]}})"));
    login(Profile::Veteran);
    tap("button_robbers");
    EXPECT_EQ(text("total_stars/tf_total_stars"), "★ 8/9:");
    const int gems = player().starmoney();
    for (int win = 1; win <= 2; ++win) {
        fight(4);
        ASSERT_EQ(topWindowName(), "robberReward");
        tap("button_ok");
        EXPECT_EQ(player().starmoney(), gems + 7) << "win " << win;
        EXPECT_EQ(text("total_stars/tf_total_stars"), concat("★ ", robbers().model().stars(), "/30:"));
        arrange([](sandbox::Call& call) { sandbox::Refillable(call, "robber_cooldown").add(1); });
        tap("button_robbers");
    }
    expectModelMatchesFreshLogin();
}

// The window promises the fights back at the turn of the day, and they come back, all of them.
TEST_F(Robbers, TheFightsComeBackWithTheDay) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::Refillable tries(call, "robber_battle");
        tries.spend(tries.value());
    });
    ASSERT_EQ(fights(), 0);
    turnTheDay(*this);
    EXPECT_EQ(fights(), robbers().model().tries()->maxValue());
    expectModelMatchesFreshLogin();
}

// The static data keys the robbers by id; the sandbox reads them in its order, as the client does.
TEST_F(Robbers, TheSandboxOpensTheFirstRobberAndEachLaterOneAfterTheOneBefore) {
    login(Profile::Veteran);
    const auto start = [this](int n) {
        return refusal("robberStart", Json::object({{"id", n}, {"heroes", Json::array({1})}}));
    };
    for (const auto& [robber, refused] :
         std::vector<std::pair<int, std::string>>{{1, ""}, {4, ""}, {5, "NotAvailable"}, {8, "NotAvailable"}})
        EXPECT_EQ(start(robber), refused) << "robber " << robber;
}

// The robbers open at their mechanic's team level, on the server as in the town.
TEST_F(Robbers, TheSandboxRefusesAFightBelowTheRobbersTeamLevel) {
    login(Profile::New);
    const int hero = Json(serverPlayer()["heroes"].keys().front()).asInt();
    EXPECT_EQ(refusal("robberStart", Json::object({{"id", 1}, {"heroes", Json::array({hero})}})),
              "NotAvailable");
}

TEST_F(Robbers, TheShopButtonOpensTheRobbersShopOfTheirCoins) {
    login(Profile::Veteran);
    tap("button_robbers");
    tap("button_shop");
    rest();
    EXPECT_TRUE(showsText("Robbers' Shop")) << topWindowName();
    const auto gets = network().calls("shopGet");
    EXPECT_TRUE(std::ranges::any_of(gets, [](const Json& call) { return call["shopId"].asInt() == 9; }));
    // The click is recorded by the shop's id, as every shop button records it.
    wait(StashEventAggregator::PERIOD_MS + 100);
    std::vector<Json> clicks;
    for (const Json& call : network().calls("stashClient"))
        for (const Json& event : call["data"].items())
            if (event["params"]["windowName"].asString() == "outlandsRobbers" &&
                event["type"].asString() == StashEventDescription::BUTTON_CLICK)
                clicks.push_back(event["params"]);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["buttonName"].asString(), "store:9");
    EXPECT_EQ(clicks[0]["shopId"].asInt(), 9);
}

TEST_F(Robbers, TheArrowsLeaveTheBandsRewardsClear) {
    login(Profile::Veteran);
    tap("button_robbers");
    rest();
    int arrows = 0;
    for (const char* arrow : {"leftArrow", "rightArrow"}) {
        const DisplayObject* shown = find(arrow);
        if (!shown)
            continue;
        ++arrows;
        const Rect bounds = shown->getBounds(nullptr);
        for (DisplayObject* part : shownObjects(element("list_clip")))
            if (part->name().starts_with("tf_reward_stars") || part->name().starts_with("reward"))
                EXPECT_FALSE(bounds.intersects(part->getBounds(nullptr)))
                    << arrow << " over " << pathOf(*part);
    }
    EXPECT_GT(arrows, 0);
}

// The three stars' row listed the coins and the gold but not the team experience that the reward also gives,
// and that the window after the fight shows.
TEST_F(Robbers, ABandsRowsListAllThatTheirRewardsGive) {
    login(Profile::Veteran);
    tap("button_robbers");
    rest();
    ASSERT_EQ(robbers().lib().getDesc(id(4))->getReward(3).outputDisplay().size(), 3u);
    EXPECT_EQ(text("robber_4/reward$8/tf_amount"), "40");
    // One star gives two things: the row's third place stays empty.
    EXPECT_TRUE(isShown("robber_4/reward$1"));
    EXPECT_FALSE(isShown("robber_4/reward$2"));
}

TEST_F(Robbers, AResizedWindowKeepsTheBandsAndArrowsOnTheScreen) {
    login(Profile::Veteran);
    tap("button_robbers");
    rest();
    const Rect shop = element("button_shop").getBounds(nullptr);
    resizeScreen(2560, 1080);
    const double width = stage().stageWidth();
    const Rect header = element("header_bg").getBounds(nullptr);
    EXPECT_LE(header.x, 1);
    EXPECT_GE(header.right(), width - 1);
    // The arrows stand on the screen beside the bands in full view, the right one past the middle, and lie
    // over none of them: a band cut by the edge would hide its buttons under an arrow.
    const Rect left = element("leftArrow").getBounds(nullptr);
    const Rect right = element("rightArrow").getBounds(nullptr);
    const Rect bands = element("list_clip").getBounds(nullptr);
    EXPECT_LE(right.right(), width);
    EXPECT_GT(right.x, width / 2);
    EXPECT_GE(left.x, 0);
    EXPECT_LE(left.right(), bands.x);
    EXPECT_GE(right.x, bands.right());
    EXPECT_GE(element("button_close").getBounds(nullptr).right(), width - 80);
    EXPECT_TRUE(topWindow()->hidesStage()) << "the dusk covers the screen";

    resizeScreen(1136, 640);
    const Rect back = element("button_shop").getBounds(nullptr);
    EXPECT_NEAR(back.x, shop.x, 1) << "back where it stood";
    tap("button_shop");
    EXPECT_TRUE(showsText("Robbers' Shop")) << topWindowName();
}

// On a screen taller than the frame the title keeps to the top on a band no deeper than in the frame, and
// the shop's line to the foot, as in the other full-screen windows; the bands stand between them.
TEST_F(Robbers, OnATallScreenTheTitleKeepsToTheTopAndTheShopToTheFoot) {
    login(Profile::Veteran);
    tap("button_robbers");
    rest();
    const double band = element("header_bg").getBounds(nullptr).height;
    resizeScreen(1024, 768);
    const double height = stage().stageHeight();
    const Rect header = element("header_bg").getBounds(nullptr);
    EXPECT_NEAR(header.height, band, 1);
    EXPECT_LE(header.y, 1);
    const Rect title = element("header").getBounds(nullptr);
    EXPECT_LT(title.bottom(), header.bottom());
    EXPECT_GE(element("tf_label_desc").getBounds(nullptr).y, header.bottom());
    EXPECT_GT(element("button_shop").getBounds(nullptr).bottom(), height - 60);
    EXPECT_GT(element("tf_label_tries").getBounds(nullptr).bottom(), height - 60);
    const Rect list = element("list_clip").getBounds(nullptr);
    EXPECT_NEAR(list.y - header.bottom(), element("button_shop").getBounds(nullptr).y - list.bottom(), 40)
        << "the bands in the middle";
    resizeScreen(1136, 640);
}

// A raid shows the player's plate and the counters at the top of the screen while its reward flies.
TEST_F(Robbers, ARaidsCountersLeaveTheDescriptionClear) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { call.player["robbers"]["3"].set("stars", 3); });
    tap("button_robbers");
    tap("leftArrow");
    wait(500);
    tap("robber_3/button_raid");
    // The player's plate: his portrait with its level, and his experience beside it.
    ASSERT_TRUE(isShown("portrait/level_plate"));
    const DisplayObject& plate = *element("portrait/level_plate").parent()->parent();
    EXPECT_LE(plate.getBounds(nullptr).bottom(), element("tf_label_desc").getBounds(nullptr).y);
    // Gold flies from the raid button; the experience and the coins do not hold their counters back.
    expectCountersFreeOnceLanded(robbers().lib().getDesc(id(3))->getReward(3));
}

TEST_F(Robbers, ALostFightCountsNothingAndARefusedRaidGrantsNothing) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        for (int n = 1; n <= 7; ++n)
            call.player.objectAt("robbers").set(std::to_string(n),
                                                Json::object({{"winsCount", 1}, {"stars", 1}}));
    });
    // The weakest hero alone stands no chance against the last band.
    const auto heroes = player().heroes->getList();
    const auto weakest =
        std::ranges::min_element(heroes, {}, [](const auto& hero) { return hero->getPower(); });
    robbers().service().setTeam({(*weakest)->hero()});
    const auto robber = [](int n) { return Json::object({{"id", n}, {"times", 1}}); };
    EXPECT_EQ(refusal("robberRaid", robber(7)), "NotAvailable") << "won with fewer than three stars";
    EXPECT_EQ(refusal("robberStart", Json::object({{"id", 8}, {"heroes", Json::array({999})}})), "NotFound");
    EXPECT_EQ(refusal("robberStart", Json::object({{"id", 99}, {"heroes", Json::array({1})}})), "NotFound");
    const std::vector<std::string> titans = serverPlayer()["titans"].keys();
    ASSERT_FALSE(titans.empty());
    EXPECT_EQ(
        refusal("robberStart", Json::object({{"id", 8}, {"heroes", Json::array({Json(titans[0]).asInt()})}})),
        "InvalidArgument")
        << "a titan";

    tap("button_robbers");
    fight(8);
    EXPECT_EQ(topWindowName(), "mission_defeat");
    EXPECT_EQ(wins(8), 0);
    EXPECT_EQ(fights(), 5);
    expectModelMatchesFreshLogin();
}

// The team button only keeps a team, and says so; a fight without a team gathers one and goes on.
TEST_F(Robbers, TheTeamButtonSavesTheTeamAndAFightWithoutOneGathersItFirst) {
    login(Profile::Veteran);
    tap("button_robbers");
    tap("robber_4/button_team");
    EXPECT_EQ(text("button_start"), "Save");
    tap("button_start");
    rest();
    EXPECT_EQ(topWindowName(), "outlandsRobbers") << "saving starts no fight";
    EXPECT_EQ(fights(), 5);

    robbers().service().setTeam({});
    tap("robber_4/button_fight");
    EXPECT_EQ(text("button_start"), "To battle!");
    tapText("Aldric");
    tap("button_start");
    waitUntil(isBattleShown);
}

// The server replays another battle than the one fought: nothing is counted, spent or given.
TEST_F(Robbers, ARejectedFightGrantsNothing) {
    login(Profile::Veteran);
    tap("button_robbers");
    const int gold = player().gold();
    tap("robber_4/button_fight");
    waitUntil(isBattleShown);
    onServer([](sandbox::Call& call) {
        Json open = call.player["openBattles"]["robber"];
        open.set("seed", open["seed"].asInt() + 1);
    });
    rest();
    tap("button_auto");
    waitUntil([] { return !isBattleShown(); }, 900000);
    rest();
    EXPECT_FALSE(takeErrors().empty()) << "the invalid battle is reported";
    EXPECT_EQ(player().gold(), gold);
    EXPECT_EQ(wins(4), 0);
    EXPECT_EQ(fights(), 5);
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
