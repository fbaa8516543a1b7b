// What the sandbox tells others of a player's tree and fireworks: the tree's news only to the clan, and
// nothing of what a launcher hid.

#include "features/new_year/new_year_season.h"
#include "sandbox/clans.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"

#include <set>

namespace velmora::test {

namespace {

/// How long the season's offer runs.
constexpr int64_t SEASON = 7 * 24 * 3600;

constexpr const char* CLANMATE = "930001";
constexpr const char* STRANGER = "930002";

class NewYearTreeServer : public GameTest {
protected:
    void SetUp() override {
        loginInTheSeason(*this, 0, [](sandbox::Call& call) {
            call.player.objectAt("inventory").objectAt("coin").set(45, 5000);
            // Two other players of the server with accounts of their own, one of them in the clan.
            for (const char* id : {CLANMATE, STRANGER}) {
                Json user = call.document("user", id);
                user.set("id", id)
                    .set("accountId", concat("account-", id))
                    .set("serverId", call.player["serverId"])
                    .set("name", concat("Player ", id));
            }
            sandbox::enrol(sandbox::ownClan(call), call.document("user", CLANMATE), sandbox::MEMBER);
        });
    }

    /// Runs the call on the player's behalf; the pushes that it would send, by account.
    std::multimap<std::string, sandbox::PushMessage> pushesOf(const std::string& name, const Json& args) {
        std::multimap<std::string, sandbox::PushMessage> sent;
        onServer([&](sandbox::Call& call) {
            sandbox::Call request(call.batch(), name, args);
            request.player = call.player;
            server().registry().dispatch(request);
            EXPECT_FALSE(request.response.has("error")) << request.response.dump();
            for (const sandbox::PushMessage& push : call.batch().pushes)
                sent.emplace(push.accountId, push);
            call.batch().pushes.clear();
        });
        return sent;
    }
    static bool has(const std::multimap<std::string, sandbox::PushMessage>& pushes,
                    const std::string& account, const std::string& type) {
        const auto [from, to] = pushes.equal_range(account);
        return std::any_of(from, to, [&](const auto& entry) { return entry.second.type == type; });
    }
};

TEST_F(NewYearTreeServer, ALevelUpIsNewsForTheOtherMembersAlone) {
    const std::string own = serverPlayer()["accountId"].asString();
    const auto pushes = pushesOf("newYearDecorateTree", Json::object({{"optionId", 1}, {"amount", 1000}}));
    EXPECT_TRUE(has(pushes, concat("account-", CLANMATE), "ny2018TreeLevelUp"));
    EXPECT_TRUE(has(pushes, concat("account-", CLANMATE), "nyGiftSend")) << "and each level's gift";
    EXPECT_FALSE(has(pushes, concat("account-", STRANGER), "ny2018TreeLevelUp"));
    EXPECT_FALSE(has(pushes, own, "ny2018TreeLevelUp")) << "the decorator's answer carries it";
}

// The tenth level brings two boxes, each to every member.
TEST_F(NewYearTreeServer, ALevelGivesEachOfItsBoxes) {
    pushesOf("newYearDecorateTree", Json::object({{"optionId", 1}, {"amount", 1000}}));
    onServer([](sandbox::Call& call) {
        for (const std::string& member : {call.userId(), std::string(CLANMATE)}) {
            std::multiset<int> boxes;
            for (const Json& gift : call.documents("nyGift"))
                if (gift["to"].asString() == member && gift["reason"].asString() == "2018treeLevel_10")
                    boxes.insert(gift["libId"].asInt());
            EXPECT_EQ(boxes, (std::multiset<int>{2, 3})) << member;
        }
    });
}

TEST_F(NewYearTreeServer, FireworksNeverNameWhatTheLauncherHid) {
    const struct {
        bool hideName;
        bool hideClan;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& row : cases) {
        const auto pushes = pushesOf("fireworksLaunch",
                                     Json::object({{"hideName", row.hideName}, {"hideClan", row.hideClan}}));
        const auto stranger = pushes.find(concat("account-", STRANGER));
        ASSERT_NE(stranger, pushes.end()) << "the whole server sees the sky light up";
        const Json body = stranger->second.body;
        EXPECT_EQ(body.has("name"), !row.hideName) << body.dump();
        EXPECT_EQ(body.has("clanTitle"), !row.hideClan) << body.dump();
        EXPECT_EQ(body["serverId"], serverPlayer()["serverId"]);
    }
    // A rewarded player is told of the letter at once, which tells no more than the push.
    for (const bool hide : {false, true}) {
        std::vector<Json> letters;
        bool told = false;
        for (int n = 0; n < 200 && letters.empty(); ++n) {
            told = has(pushesOf("fireworksLaunch", Json::object({{"hideName", hide}, {"hideClan", hide}})),
                       concat("account-", STRANGER), "newMail");
            onServer([&](sandbox::Call& call) {
                letters = call.document("user", STRANGER)["mail"]["letters"].items();
                call.document("user", STRANGER).remove("mail");
            });
        }
        ASSERT_FALSE(letters.empty()) << "ten of the server's players are rewarded at each launch";
        EXPECT_TRUE(told) << "the letter comes with its news";
        for (const Json& letter : letters) {
            EXPECT_EQ(letter["type"].asString(), "fireworksGift");
            EXPECT_EQ(letter["params"].has("nickname"), !hide) << letter.dump();
            EXPECT_EQ(letter["params"].has("clanTitle"), !hide) << letter.dump();
            EXPECT_EQ(letter["senderId"].asString() == serverPlayer()["id"].asString(), !hide);
        }
    }
}

// Each launch is seen by the whole server, and the first call of each player's day may light a companion's:
// neither reads every player's document whole, but those that it rewards and the clan's, whose tree it is.
TEST_F(NewYearTreeServer, FireworksReadOfTheServersPlayersOnlyWhomTheyReward) {
    onServer([](sandbox::Call& call) {
        sandbox::Call request(call.batch(), "fireworksLaunch",
                              Json::object({{"hideName", false}, {"hideClan", false}}));
        request.player = call.player;
        call.batch().server.registry().dispatch(request);
        EXPECT_FALSE(request.response.has("error")) << request.response.dump();
        const auto rewarded = call.rule("ny_client")["fireworks"]["randomPlayersAmount"].asInt();
        const size_t clanmates = sandbox::ownClan(call)["members"].size();
        EXPECT_LE(call.batch().documents.loaded("user").size(), static_cast<size_t>(rewarded) + clanmates + 1)
            << "of " << call.ids("user").size();
    });
}

// A player who moved to another server plays no more here: he is told of no launch, and takes no share
// from those who still play.
TEST_F(NewYearTreeServer, APlayerWhoMovedAwayIsNoRecipientOfFireworks) {
    arrange([](sandbox::Call& call) {
        call.document("user", STRANGER).set(sandbox::MOVED_TO, "930003");
        call.player.set("starMoney", 100000);
    });
    // Ten shares among the server's two hundred or so: enough launches that each player has his.
    bool told = false;
    for (int n = 0; n < 150; ++n) {
        const auto pushes =
            pushesOf("fireworksLaunch", Json::object({{"hideName", false}, {"hideClan", false}}));
        for (const char* type : {"fireworks", "newMail"})
            told = told || has(pushes, concat("account-", STRANGER), type);
    }
    EXPECT_FALSE(told);
    onServer([](sandbox::Call& call) {
        EXPECT_FALSE(call.document("user", STRANGER).has("mail"));
        EXPECT_TRUE(call.document("user", CLANMATE).has("mail")) << "the shares go to those who play";
    });
}

// The fireworks are launched at the clan's tree, which a player outside a clan cannot reach: he is told that
// he is in none, as one dismissed while the tree's window stood open is.
TEST_F(NewYearTreeServer, TheTreeAndItsFireworksAreTheClans) {
    arrange([](sandbox::Call& call) {
        sandbox::dismissFromClan(call, sandbox::ownClan(call), call.userId(), call.userId());
    });
    const std::string told = "You are no longer in a clan.";
    EXPECT_EQ(refusal("newYearDecorateTree", Json::object({{"optionId", 1}, {"amount", 1}})), told);
    EXPECT_EQ(refusal("fireworksLaunch", Json::object({{"hideName", false}, {"hideClan", false}})), told);
}

TEST_F(NewYearTreeServer, TheTreeTheFireworksAndThePresentsEndWithTheSeason) {
    arrange([](sandbox::Call& call) { startSeason(call, SEASON + 1); });
    EXPECT_EQ(refusal("newYearDecorateTree", Json::object({{"optionId", 1}, {"amount", 1}})), "NotAvailable");
    EXPECT_EQ(refusal("fireworksLaunch", Json::object({{"hideName", false}, {"hideClan", false}})),
              "NotAvailable");
    EXPECT_EQ(refusal("newYearGiftSend",
                      Json::object({{"userId", CLANMATE}, {"giftNum", 1}, {"amount", 1}, {"inReplayTo", 0}})),
              "NotAvailable");
}

} // namespace
} // namespace velmora::test
