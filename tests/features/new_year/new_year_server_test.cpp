// The New Year season's rules: the tree's levels, and what the sandbox refuses of a client.

#include "base/collections.h"
#include "base/scheduler.h"
#include "features/clan/clan_fixture.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/new_year/model/new_year_data.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/new_year/new_year_season.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "sandbox/call.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/units.h"
#include "support/client/client_fixture.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

TEST(NewYearTreeRule, LevelsOutsideTheListTakeItsEndsAndAGapTakesNone) {
    Json levels = Json::array();
    for (int level : {1, 2, 5})
        levels.push(
            Json::object({{"level", level}, {"assetLevel", level * 10}, {"giftId", Json::array({1})}}));
    const NY2018TreeRule rule(Json::object({{"levels", levels}}));
    const struct {
        int level;
        const NY2018TreeLevel* found;
        int assetLevel;
    } cases[] = {
        {0, &rule.levels()[0], 10},
        {2, &rule.levels()[1], 20},
        {3, nullptr, 50},
        {9, &rule.levels()[2], 50},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rule.getLevelById(c.level), c.found) << c.level;
        EXPECT_EQ(rule.getAssetLevelByLevel(c.level), c.assetLevel) << c.level;
    }
    EXPECT_EQ(NY2018TreeRule(Json()).getAssetLevelByLevel(7), 1) << "without the rule";
}

TEST(NewYearGift, TheGameSendsGiftsForQuestsAndTreeLevels) {
    const NewYearGiftData level(Json::parse(R"({"id": 1, "from": -1, "reason": "2018treeLevel_12"})"));
    EXPECT_TRUE(level.senderIsSystem());
    EXPECT_TRUE(level.reason_isTreeLevel());
    EXPECT_FALSE(level.reason_isDaily());
    EXPECT_EQ(level.treeLevel(), 12);
    const NewYearGiftData player(Json::parse(R"({"id": 2, "from": 7, "reason": "2018treeLevel_12"})"));
    EXPECT_FALSE(player.reason_isTreeLevel()) << "only the game's own";
    EXPECT_EQ(player.treeLevel(), 12);
    const NewYearGiftData opened(Json::parse(R"({"id": 3, "from": 7, "opened": 1, "replayGiftId": 0})"));
    EXPECT_TRUE(opened.opened());
    EXPECT_FALSE(opened.hasReplyGift());
}

class NewYearServer : public GameTest {
protected:
    /// The gifts that wait for the player who comes back on the next day, as in the season or out of it.
    int giftsAfterADay(bool inSeason) {
        login(Profile::Veteran);
        int64_t untilMidnight = 0;
        onServer([&](sandbox::Call& call) {
            if (inSeason)
                startSeason(call);
            untilMidnight = call.nextDayTs() - call.now;
        });
        const int gifts = player().ny->giftsToOpen();
        quit();
        Scheduler::instance().skip(untilMidnight * 1000);
        login();
        rest();
        onServer([&](sandbox::Call& call) {
            EXPECT_EQ(sandbox::offerTypeRunning(call, "newYear"), inSeason)
                << "the season as the case has it";
        });
        return player().ny->giftsToOpen() - gifts;
    }
};

TEST_F(NewYearServer, TheSandboxChecksWhatTheClientLeavesToIt) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { startSeason(call); });
    std::string companion;
    for (const Ref<ClanMemberValueObject>& member : player().clan->clan()->members())
        if (member->id() != player().id())
            companion = member->id();
    // A player of the sandbox who is in no clan of the veteran's.
    std::string stranger;
    onServer([&](sandbox::Call& call) {
        const std::vector<std::string> members = sandbox::ownClan(call)["members"].asStrings();
        for (const Json& user : call.documents("user"))
            if (user.has("id") && !contains(members, user["id"].asString()))
                stranger = user["id"].asString();
    });
    ASSERT_FALSE(stranger.empty());
    const auto gift = [&](Json args) {
        return Json::object({{"userId", companion}, {"giftNum", 1}, {"amount", 1}, {"inReplayTo", 0}})
            .merge(args);
    };
    const struct {
        const char* name;
        Json args;
        const char* error;
    } cases[] = {
        {"newYearGiftSend", gift(Json::object({{"userId", "123456789"}})), "NotFound"},
        // The window offers the clan's members, and a stranger only to answer his gift.
        {"newYearGiftSend", gift(Json::object({{"userId", stranger}})), "NotFound"},
        {"newYearGiftSend", gift(Json::object({{"amount", 0}})), "InvalidArgument"},
        {"newYearGiftSend", gift(Json::object({{"giftNum", 99}})), "NotFound"},
        {"newYearGiftSend", gift(Json::object({{"inReplayTo", 4242}})), "NotFound"},
        {"newYearGiftOpen", Json::object({{"giftId", 4242}}), "NotFound"},
        {"newYearDecorateTree", Json::object({{"optionId", 9}, {"amount", 1}}), "NotFound"},
        // The tree window's third slot launches the fireworks, and never decorates with their action.
        {"newYearDecorateTree", Json::object({{"optionId", 3}, {"amount", 1}}), "NotFound"},
        {"newYearDecorateTree", Json::object({{"optionId", 1}, {"amount", 1001}}), "InvalidArgument"},
    };
    for (const auto& refused : cases)
        EXPECT_EQ(anyRefusal(refused.name, refused.args), refused.error)
            << refused.name << " " << refused.args.dump();

    // A gift to oneself, and more than one sending may hold, are refused softly, and cost nothing.
    for (const Json& args :
         {gift(Json::object({{"userId", player().id()}})), gift(Json::object({{"amount", 101}}))}) {
        Json answer;
        onServer([&](sandbox::Call& call) {
            sandbox::Call request(call.batch(), "newYearGiftSend", args);
            request.player = call.player;
            server().registry().dispatch(request);
            answer = request.response;
        });
        EXPECT_TRUE(answer.has("softError")) << args.dump();
    }
}

// A present draws one of its skins whatever the player holds; a skin that can rise no more comes as the skin
// coins of its top level, and the levels it can still take stay a skin.
// The day's gifts come with the first call of a login that begins a new day; its answers count them, and no
// push counts them again.
TEST_F(NewYearServer, TheGiftsOfADayThatTheLoginBeginsAreCountedOnce) {
    EXPECT_GT(giftsAfterADay(true), 0) << "the day brought gifts";
    expectModelMatchesFreshLogin();
}

// Out of the season nothing opens a gift, so none comes to wait for the next.
TEST_F(NewYearServer, ADayOutOfTheSeasonBringsNoGifts) {
    EXPECT_EQ(giftsAfterADay(false), 0);
    expectModelMatchesFreshLogin();
}

TEST_F(NewYearServer, AnOwnedSkinAtItsTopLevelComesAsItsCoins) {
    login(Profile::Veteran);
    Json answer;
    Json skins;
    Json partly;
    onServer([&](sandbox::Call& call) {
        sandbox::grant(call, Json::parse(R"({"hero": {"50": 1, "51": 1, "52": 1}})"));
        for (const char* hero : {"50", "51", "52"})
            call.player["heroes"][hero].objectAt("skins").set(std::string("10") + hero, 20);
        call.document("nyGift", "777")
            .set("id", 777)
            .set("libId", 3)
            .set("from", -1)
            .set("to", call.userId())
            .set("opened", 0);
        sandbox::Call open(call.batch(), "newYearGiftOpen", Json::object({{"giftId", 777}}));
        open.player = call.player;
        server().registry().dispatch(open);
        answer = open.response;
        skins = call.player["heroes"]["51"]["skins"].clone();

        call.player["heroes"]["50"]["skins"].set("1050", 19);
        partly = sandbox::withSkinsSettled(call, Json::parse(R"({"fragmentSkin": {"1050": 3}})"));
    });
    ASSERT_FALSE(answer.has("error")) << answer.dump();
    const Json reward = answer.has("result") ? answer["result"] : answer;
    EXPECT_FALSE(reward.has("fragmentSkin")) << reward.dump();
    EXPECT_EQ(reward["gold"].asInt(), 20000) << "the box's own reward stays";
    EXPECT_EQ(reward["coin"].size(), 1u) << reward.dump();
    EXPECT_EQ(skins["1051"].asInt(), 20);
    EXPECT_EQ(partly["fragmentSkin"]["1050"].asInt(), 1) << partly.dump();
    EXPECT_EQ(partly["coin"].size(), 1u) << partly.dump();
}

class NewYearClanChange : public ClanFixture<ClientTest> {};

// The tree is the clan's: joining fetches the new clan's, and leaving takes the player back to its first
// level.
TEST_F(NewYearClanChange, JoiningFetchesTheClansTreeAndLeavingResetsIt) {
    loginPastTheClanLevel();
    const int hearth = clanId("Open Hearth");
    arrange([&](sandbox::Call& call) {
        startSeason(call);
        sandbox::clanTitled(call, "Open Hearth").objectAt("nyTree").set("exp", 1240);
    });
    NewYearData& ny = *player().ny;
    const size_t fetched = network().calls("newYearGetInfo").size();
    complete(core().commandManager->clan->clanJoin(hearth));
    settle();
    EXPECT_EQ(network().calls("newYearGetInfo").size(), fetched + 1);
    EXPECT_EQ(ny.treeLevel(), 5);
    EXPECT_GT(ny.treeExpPercent(), 0);

    const int gifts = ny.giftsToOpen();
    int changes = 0;
    ny.signal_treeExpChange.add(this, [&] { ++changes; });
    complete(core().commandManager->clan->clanDismissMember());
    settle();
    EXPECT_EQ(ny.treeLevel(), 1);
    EXPECT_EQ(ny.treeExpPercent(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ny.giftsToOpen(), gifts) << "the gifts stay";
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
