#include "base/codecs.h"
#include "base/scheduler.h"
#include "game/server/command_manager.h"
#include "game/server/rpc/rpc_client.h"
#include "platform/files.h"
#include "sandbox/adventure.h"
#include "sandbox/arena.h"
#include "sandbox/battles.h"
#include "sandbox/clans.h"
#include "sandbox/content.h"
#include "sandbox/database.h"
#include "sandbox/economy.h"
#include "sandbox/requirements.h"
#include "sandbox/server.h"
#include "sandbox/units.h"
#include "support/base/temp_dir.h"
#include "support/client/client_fixture.h"
#include "support/client/sandbox_caller.h"
#include "support/paths.h"

#include <sqlite3.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmora::test {
namespace {

using testing::ElementsAre;
using Sandbox = ClientTest;

TEST_F(Sandbox, RefusesAWrongKeyOrSessionAndAnonymousPlay) {
    login();
    RpcClient& rpc = core().commandManager->rpcClient();
    const auto errorOfACall = [&] {
        sendCommand("getTime");
        settle();
        return takeErrors();
    };
    rpc.setSession("stale");
    EXPECT_THAT(errorOfACall(), ElementsAre("getTime : InvalidSession"));
    rpc.initializer.auth_key = "";
    EXPECT_THAT(errorOfACall(), ElementsAre("getTime : InvalidSignature"));
    rpc.initializer.user_id = "";
    EXPECT_THAT(errorOfACall(), ElementsAre("getTime : Unauthorized"));
}

TEST_F(Sandbox, WeighsTheRequirementsOfThePlayersOwnResources) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        call.player.set("starMoney", 50);
        call.player.objectAt("inventory").objectAt("coin").set("5", 3).set("7", 0);
        Json titans = Json::object();
        for (const auto& [id, star] : {std::pair{"4000", 5}, {"4010", 4}, {"4020", 2}})
            titans.set(id, Json::object({{"id", std::stoi(id)}, {"star", star}}));
        call.player.set("titans", titans);
        const std::pair<const char*, bool> cases[] = {
            {R"({"starmoney": 50})", true},
            {R"({"starmoney": 51})", false},
            {R"({"starmoneyLessThan": 51})", true},
            {R"({"starmoneyLessThan": 50})", false},
            {R"({"inventoryItemCoin": {"id": 5, "amount": 3}})", true},
            {R"({"inventoryItemCoin": {"id": 5, "amount": 4}})", false},
            {R"({"inventoryItemCoin": {"id": 7, "amount": 1}})", false},
            {R"({"titanAmountStars": {"star": 4, "value": 2}})", true},
            {R"({"titanAmountStars": {"star": 5, "value": 2}})", false},
            {R"({"titanAmountStars": {"star": 6, "value": 0}})", true},
        };
        for (const auto& [requirement, met] : cases)
            EXPECT_EQ(sandbox::meets(call, Json::parse(requirement)), met) << requirement;
    });
}

TEST_F(Sandbox, ServesNothingOutsideItsContent) {
    EXPECT_EQ(server().handle({"GET", "/content/lib.json.gz?1"}).status, 200);
    for (const char* target :
         {"/content/../static/lib.json.gz", "/content/%2e%2e/static/lib.json.gz", "/content/"})
        EXPECT_EQ(server().handle({"GET", target}).status, 404) << target;
}

TEST_F(Sandbox, TheNewsServiceAnswersJsonWhateverBytesItsQueryHolds) {
    // The service names an unknown method and the language it was asked in, which may not be text.
    for (const char* query : {"method=%FF%CE", "method=getLastPostTs&language=%C3%28"}) {
        const std::string body = server().handle({"GET", concat("/news/?", query)}).body;
        EXPECT_NO_THROW(Json::parse(body)) << query << ": " << body;
    }
}

TEST_F(Sandbox, StartsANewDayOnceAtTheUsersMidnight) {
    int newDays = 0;
    server().registry().onNewDay([&](sandbox::Call&) { ++newDays; });
    login();
    int64_t untilMidnight = 0;
    onServer([&](sandbox::Call& call) { untilMidnight = call.nextDayTs() - call.now; });
    EXPECT_EQ(newDays, 0);

    quit();
    Scheduler::instance().skip(untilMidnight * 1000);
    login();
    EXPECT_EQ(newDays, 1);
}

// A player who hops across the date line every three hours, between the farthest zones east and west, takes
// each of his dates once: every turn of his day takes a later date, the days that it counts as ended are the
// dates that it passed, and at the end he stands on a date that some zone keeps.
TEST_F(Sandbox, ZonesHoppedAcrossTheDateLineTurnEachDateOnce) {
    login();
    const std::string userId = serverPlayer()["id"].asString();
    quit();
    struct Turn {
        int64_t date;
        int daysEnded;
    };
    std::vector<Turn> turns;
    server().registry().onNewDay([&](sandbox::Call& call) {
        if (call.userId() == userId)
            turns.push_back({call.localTime(call.now) / sandbox::DAY, call.daysEnded});
    });
    const auto dateTaken = [](const sandbox::Call& call) {
        return call.localTime(call.nextDayTs() - sandbox::DAY) / sandbox::DAY;
    };
    int64_t firstDate = 0;
    server().act(userId, [&](sandbox::Call& call) { firstDate = dateTaken(call); });

    const int hops = 6 * 8;
    int64_t end = 0;
    for (int hop = 0; hop < hops; ++hop) {
        Scheduler::instance().skip(3 * sandbox::HOUR * 1000);
        server().act(userId, [&](sandbox::Call& call) {
            sandbox::Call move(call.batch(), "setTimeZone", Json::object({{"timeZone", hop % 2 ? -12 : 14}}));
            server().registry().dispatch(move);
            sandbox::Call next(call.batch(), "getTime", Json::object());
            server().registry().dispatch(next);
            end = call.now;
        });
    }

    ASSERT_FALSE(turns.empty());
    int64_t date = firstDate;
    int ended = 0;
    for (const Turn& turn : turns) {
        EXPECT_GT(turn.date, date) << "a date taken again";
        date = turn.date;
        ended += turn.daysEnded;
    }
    EXPECT_EQ(ended, date - firstDate) << "a date lost or counted twice";
    EXPECT_GE(date, (end - 12 * sandbox::HOUR) / sandbox::DAY);
    EXPECT_LE(date, (end + 14 * sandbox::HOUR) / sandbox::DAY);
}

/// Every replay id that something the client can open names: the players' logs, the chat channels, the clan
/// war's days and wars.
std::set<std::string> listedReplays(sandbox::Call& call) {
    std::set<std::string> ids;
    const auto add = [&](const Json& list) {
        for (const std::string& id : list.asStrings())
            ids.insert(id);
    };
    for (const Json& user : call.documents("user"))
        for (const char* mode : {"arena", "grand", "league"})
            add(user[mode]["log"]);
    for (const Json& channel : call.documents("chat"))
        for (const Json& message : channel["messages"].items())
            if (message["messageType"] == "replay")
                ids.insert(message["data"]["replayId"].asString());
    for (const char* kind : {"clanWarDay", "clanWar"})
        for (const Json& document : call.documents(kind))
            add(document["replays"]);
    return ids;
}

TEST_F(Sandbox, AYearOfBattlesKeepsOnlyTheReplaysThatCanStillBeOpened) {
    login(Profile::Veteran);
    const std::string userId = serverPlayer()["id"].asString();
    quit();
    // Each day the arenas' rivals attack, and a battle of a mode without a log is fought and forgotten.
    for (int day = 0; day < 70; ++day) {
        Scheduler::instance().skip(sandbox::DAY * 1000);
        server().act(userId, [&](sandbox::Call& call) {
            sandbox::Call dayStart(call.batch(), "getTime", Json::object());
            server().registry().dispatch(dayStart);
            const Json team = sandbox::battleTeam(call, call.player, {1, 2, 3, 4, 5});
            sandbox::fightBattle(call, {"tower", "pve", team, Json::array({team.clone()})});
        });
    }
    login();
    std::set<std::string> listed;
    std::set<std::string> stored;
    size_t arenaLog = 0;
    onServer([&](sandbox::Call& call) {
        listed = listedReplays(call);
        for (const Json& replay : call.documents("replay"))
            stored.insert(replay["id"].asString());
        arenaLog = call.player["arena"]["log"].size();
    });
    EXPECT_EQ(arenaLog, sandbox::REPLAYS_KEPT) << "the rivals' attacks fill the log to its bound";
    EXPECT_EQ(stored, listed) << "a replay is kept while something names it, and only then";
    for (const std::string& id : listed)
        EXPECT_EQ(refusal("battleGetReplay", Json::object({{"id", id}})), "") << id;
}

/// The sandbox's answer to a request of the player, made within the call.
Json answer(sandbox::Call& call, const std::string& name, Json args) {
    sandbox::Call request(call.batch(), name, std::move(args));
    call.batch().server.registry().dispatch(request);
    return request.response;
}

/// Gives every rival of the arena, for his defence and his attacks, the Forgefather without the modifiers
/// that his trials need: a unit that the engine will not fight.
void armRivalsUnfightably(sandbox::Call& call) {
    for (Json user : call.documents("user"))
        if (user["rival"].asBool()) {
            user.objectAt("heroes").set(
                "2009", Json::parse(R"({"id": 2009, "level": 60, "skills": {"200901": 60, "200902": 60}})"));
            user.objectAt("arena").set("heroes", Json::array({2009}));
        }
}

// The league arena's day turns with the player's: a move of his zone within a date closes nothing and takes
// the day's end to his new midnight, a hop east across midnight and back closes that date once, and each day
// that he was away closes once.
TEST_F(Sandbox, TheLeaguesDayClosesOnceAtTheMidnightOfTheZoneMovedTo) {
    login(Profile::Veteran);
    const std::string userId = serverPlayer()["id"].asString();
    quit();
    int64_t now = 0;
    int64_t base = 0; // a UTC midnight, the day after the first call
    server().act(userId, [&](sandbox::Call& call) {
        answer(call, "setTimeZone", Json::object({{"timeZone", 0}}));
        now = call.now;
        base = (now / sandbox::DAY + 1) * sandbox::DAY;
    });
    constexpr int64_t H = sandbox::HOUR;
    constexpr int NO_MOVE = 99;
    const struct {
        int64_t at; // after base
        int zone;
        int closed;
        int64_t dayStart; // after base
        const char* what;
    } steps[] = {
        {12 * H, NO_MOVE, 1, 0, "the first midnight"},
        {12 * H, -3, 0, 3 * H, "a move west at noon"},
        {27 * H - 60, NO_MOVE, 0, 3 * H, "just before the new midnight"},
        {27 * H, NO_MOVE, 1, 27 * H, "at the new midnight"},
        {39 * H, 2, 0, 22 * H, "a move east at noon"},
        {46 * H, NO_MOVE, 1, 46 * H, "at the midnight east"},
        {69 * H, 5, 1, 67 * H, "a hop east across midnight"},
        {69 * H + 60, 2, 0, 70 * H, "and back west"},
        {70 * H, NO_MOVE, 0, 70 * H, "at the midnight of the date taken already"},
        {94 * H, NO_MOVE, 1, 94 * H, "at the next midnight"},
        {94 * H + 3 * sandbox::DAY + 5 * H, NO_MOVE, 3, 94 * H + 3 * sandbox::DAY, "three days away"},
    };
    size_t closed = 0;
    server().act(userId, [&](sandbox::Call& call) { closed = call.player["league"]["history"].size(); });
    for (const auto& step : steps) {
        Scheduler::instance().skip((base + step.at - now) * 1000);
        server().act(userId, [&](sandbox::Call& call) {
            if (step.zone != NO_MOVE)
                answer(call, "setTimeZone", Json::object({{"timeZone", step.zone}}));
            const Json info = answer(call, "arenaLeagueGetInfo", Json::object());
            const Json league = call.player["league"];
            EXPECT_EQ(league["history"].size(), closed + step.closed) << step.what << ": the days closed";
            EXPECT_EQ(league["day"].asInt64() - base, step.dayStart) << step.what << ": the day's start";
            EXPECT_EQ(info["nextStartTime"].asInt64(), call.nextDayTs()) << step.what;
            closed = league["history"].size();
            now = call.now;
        });
    }
}

TEST_F(Sandbox, ABattleThatTheEngineRefusesIsRefusedWithNothingSpentOrLeftUnfoughtWhenUnasked) {
    login(Profile::Veteran);
    Json enemy;
    onServer([&](sandbox::Call& call) {
        armRivalsUnfightably(call);
        sandbox::Refillable(call, "arena_battle").fill();
        answer(call, "arenaFindEnemies", Json::object());
        for (const Json& id : call.player["arena"]["enemies"].items())
            if (call.document("user", id.asString())["rival"].asBool())
                enemy = id.clone();
    });
    ASSERT_TRUE(enemy.hasValue()) << "the veteran is offered a rival";
    const Json before = serverPlayer();
    core().commandManager->request(
        "arenaAttack", Json::object({{"userId", enemy}, {"heroes", before["arena"]["heroes"].clone()}}));
    settle();
    EXPECT_THAT(takeErrors(), ElementsAre("arenaAttack : BattleRefused"));
    const Json after = serverPlayer();
    for (const char* key : {"arena", "refillable", "gold", "coin"})
        EXPECT_EQ(after[key], before[key]) << key << ": the try, the place and the log stay as they were";

    // A rival's visit as the day turns is not the player's to refuse: it is left out, and the day goes on.
    quit();
    Scheduler::instance().skip(sandbox::DAY * 1000);
    server().act(before["id"].asString(), [&](sandbox::Call& call) {
        sandbox::Call dayStart(call.batch(), "getTime", Json::object());
        server().registry().dispatch(dayStart);
        EXPECT_EQ(call.player["arena"]["log"], before["arena"]["log"]);
        EXPECT_GT(call.player["dayEnd"].asInt64(), before["dayEnd"].asInt64());
    });
}

TEST_F(Sandbox, TheCountOfAReplaysHoldersStaysOutOfWhatTheClientGets) {
    login(Profile::Veteran);
    onServer([&](sandbox::Call& call) {
        const Json clan = sandbox::ownClan(call);
        const Json day = clan["clanWar"]["history"][0];
        const std::string replayId = call.player["arena"]["log"][0].asString();
        answer(call, "arenaFindEnemies", Json::object());
        for (const char* refill : {"arena_battle", "arena_cooldown"})
            sandbox::Refillable(call, refill).add(1);
        const Json arena = call.player["arena"];
        const std::pair<const char*, Json> requests[] = {
            {"battleGetReplay", Json::object({{"id", replayId}})},
            {"battleGetByType", Json::object({{"type", "arena"}, {"limit", 20}})},
            {"battleGetByType", Json::object({{"type", "grand"}, {"limit", 20}})},
            {"arenaLeagueGetUserHistory", Json::object()},
            {"clanWarGetDayHistory", Json::object({{"season", day["season"]}, {"day", day["day"]}})},
            {"arenaAttack",
             Json::object({{"userId", arena["enemies"][0]}, {"heroes", arena["heroes"].clone()}})},
        };
        for (const auto& [name, args] : requests) {
            const std::string sent = answer(call, name, args.clone()).dump();
            EXPECT_NE(sent.find("\"progress\""), std::string::npos) << name << " sends a battle";
            EXPECT_EQ(sent.find("heldBy"), std::string::npos) << name;
        }
        EXPECT_TRUE(call.document("replay", replayId).has("heldBy")) << "the stored replay keeps its count";
    });
}

// The clan's war log offers every fight of the clan to share; one that no one of the clan fought is refused.
TEST_F(Sandbox, AMemberSharesAClanmatesBattleButNoStrangersOne) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        std::string clanmate;
        for (const std::string& member : sandbox::ownClan(call)["members"].asStrings())
            if (member != call.userId())
                clanmate = member;
        ASSERT_FALSE(clanmate.empty()) << "the sample clan is meant to have more members";
        for (const auto& [id, attacker] :
             {std::pair{"clanmates", clanmate}, std::pair{"strangers", std::string("-7")}})
            call.document("replay", id)
                .merge(Json::object({{"id", id}, {"userId", attacker}, {"typeId", "-8"}}));
    });
    const auto share = [&](const std::string& id) {
        return refusal("chatSendReplay",
                       Json::object({{"chatType", "clan"}, {"text", ""}, {"replayId", id}}));
    };
    EXPECT_EQ(share("clanmates"), "");
    EXPECT_EQ(share("strangers"), "NotPermitted");
}

// The chat's pause and a moderator's ban hold in the sandbox whatever the client's own clock lets through.
TEST_F(Sandbox, ATextWaitsForThePauseAndABanClosesOnlyTheServerChannelUntilItEnds) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        const int64_t pause = call.rule("chat")["minTimeoutSeconds"].asInt64();
        struct Case {
            const char* what;
            const char* chatType;
            int64_t lastPostAgo;
            int64_t bannedFor;
            const char* refusal;
        };
        const Case cases[] = {
            {"a text a second inside the pause", "clan", pause - 1, 0, "TooFast"},
            {"a text as the pause ends", "clan", pause, 0, ""},
            {"a banned player in the server channel", "server", 3600, 60, "Banned"},
            {"a banned player in his clan's channel", "clan", 3600, 60, ""},
            {"the server channel as the ban ends", "server", 3600, 0, ""},
        };
        for (const Case& c : cases) {
            call.player.objectAt("chat")
                .set("lastMessageTime", call.now - c.lastPostAgo)
                .set("banUntil", call.now + c.bannedFor);
            sandbox::Call request(call.batch(), "chatSendText",
                                  Json::object({{"chatType", c.chatType}, {"text", "Hello"}}));
            request.player = call.player;
            std::string refused;
            try {
                call.batch().server.registry().dispatch(request);
                // A ban may come as the text is on its way, so the player is told of it softly.
                refused = request.response["softError"]["name"].asString();
            } catch (const sandbox::CallError& error) {
                refused = error.name;
            }
            EXPECT_EQ(refused, c.refusal) << c.what;
            // A refused text starts no new pause; a posted one does.
            EXPECT_EQ(call.player["chat"]["lastMessageTime"].asInt64(),
                      refused.empty() ? call.now : call.now - c.lastPostAgo)
                << c.what;
        }
    });
}

TEST_F(Sandbox, AChannelKeepsTheMessagesItsHistorySendsAndLetsGoOfTheBattlesOfTheOlder) {
    login(Profile::Veteran);
    std::string replayId;
    onServer([&](sandbox::Call& call) {
        const Json team = sandbox::battleTeam(call, call.player, {1, 2, 3, 4, 5});
        replayId = sandbox::fightBattle(call, {"tower", "pve", team, Json::array({team.clone()})})
                       .record["id"]
                       .asString();
        answer(call, "chatSendReplay",
               Json::object({{"chatType", "clan"}, {"text", ""}, {"replayId", replayId}}));
    });
    const auto clanChannel = [](sandbox::Call& call) {
        return answer(call, "chatGetAll", Json::object({{"chatType", "clan"}}))["messages"];
    };
    const auto shows = [&](const Json& messages) {
        for (const Json& message : messages.items())
            if (message["data"]["replayId"].asString() == replayId)
                return true;
        return false;
    };
    size_t stored = 0;
    onServer([&](sandbox::Call& call) {
        ASSERT_FALSE(call.document("replay", replayId).empty()) << "the message holds its battle";
        for (int post = 0; post < 200 && shows(clanChannel(call)); ++post) {
            call.player["chat"].set("lastMessageTime", 0);
            answer(call, "chatSendText",
                   Json::object({{"chatType", "clan"}, {"text", concat("Post ", post)}}));
        }
        for (const Json& channel : call.documents("chat"))
            stored = std::max(stored, channel["messages"].size());
    });
    EXPECT_EQ(stored, 100u) << "the clan channel is full, and no fuller";
    onServer([&](sandbox::Call& call) {
        EXPECT_FALSE(shows(clanChannel(call)));
        EXPECT_TRUE(call.document("replay", replayId).empty()) << "the battle went with its message";
    });
}

/// What an older sandbox left: replays without a count of their holders, named by each kind of list or by
/// none.
TEST(SandboxUnits, TheTopStarIsTheLastOfTheIdsCountedFromOneUpToTheFirstGap) {
    const std::pair<const char*, int> cases[] = {
        {R"({})", 0},
        {R"({"1": {"id": 1}, "2": {"id": 2}, "3": {"id": 3}})", 3},
        {R"({"1": {"id": 1}, "2": {"id": 2}, "4": {"id": 4}, "5": {"id": 5}})", 2},
        {R"({"2": {"id": 2}, "3": {"id": 3}})", 0},
        {R"([{"id": 2}, {"id": 1}])", 2},
    };
    for (const auto& [grades, top] : cases)
        EXPECT_EQ(sandbox::topStar(Json::parse(grades)), top) << grades;
}

TEST(SandboxUpgrade, AnOlderDatabasesReplaysAreCountedByTheListsThatNameThemAndTheUnnamedGo) {
    const TempDir folder;
    const std::string path = folder.path() + "/sandbox.db";
    {
        sandbox::Database database(path);
        sandbox::Transaction old(database);
        old.document("user", "5")
            .set("id", "5")
            .set("arena", Json::parse(R"({"log": ["1", "2"]})"))
            .set("league", Json::parse(R"({"log": ["2"]})"));
        old.document("chat", "clan_7").set("messages", Json::parse(R"([{"messageType": "text", "data": {}},
            {"messageType": "replay", "data": {"replayId": "3"}}])"));
        old.document("clanWar", "9").set("replays", Json::parse(R"(["4"])"));
        old.document("clanWarDay", "7_3_1").set("replays", Json::parse(R"(["4"])"));
        // A day that the clan war's own upgrade moves out of its clan.
        old.document("clan", "7")
            .set("id", 7)
            .set("clanWar", Json::parse(R"({"days": {"3_2": {"replays": ["6"]}}})"));
        for (const char* id : {"1", "2", "3", "4", "5", "6", "7"})
            old.document("replay", id).set("id", id);
        old.document("replay", "7").set("heldBy", 3);
        old.commit();
    }
    // Opening it again counts nothing twice.
    for (int opening = 0; opening < 2; ++opening)
        sandbox::Server({.contentDirectory = contentDir(), .databasePath = path});

    sandbox::Database database(path);
    sandbox::Transaction opened(database);
    EXPECT_THAT(opened.ids("replay"), ElementsAre("1", "2", "3", "4", "6", "7")) << "nothing names 5";
    const std::pair<const char*, int> held[] = {{"1", 1}, {"2", 2}, {"3", 1}, {"4", 2}, {"6", 1}, {"7", 3}};
    for (const auto& [id, holders] : held)
        EXPECT_EQ(opened.document("replay", id)["heldBy"].asInt(), holders) << id;
}

/// What a sandbox left that counted a replay's holders but kept the count in the battles that the attacks of
/// the war between servers copy whole: the attack under way, the last one and the rows of the war's log.
TEST(SandboxUpgrade, TheBattlesThatAnAttackKeepsLoseTheCountOfTheirHolders) {
    const TempDir folder;
    const std::string path = folder.path() + "/sandbox.db";
    const Json battles = Json::parse(R"([{"id": "8", "seed": 41, "heldBy": 0}])");
    {
        sandbox::Database database(path);
        sandbox::Transaction old(database);
        old.document("user", "5")
            .set("id", "5")
            .set("globalClanWar",
                 Json::object({{"attack", Json::object({{"battles", battles.clone()}})},
                               {"lastAttack", Json::object({{"battles", battles.clone()}})}}));
        old.document("globalClanWar", "3")
            .set("log", Json::array({Json::object({{"win", true}, {"battles", battles.clone()}})}));
        old.commit();
    }
    sandbox::Server({.contentDirectory = contentDir(), .databasePath = path});

    sandbox::Database database(path);
    sandbox::Transaction opened(database);
    const Json war = opened.document("user", "5")["globalClanWar"];
    for (const Json& kept : {war["attack"]["battles"], war["lastAttack"]["battles"],
                             opened.document("globalClanWar", "3")["log"][0]["battles"]}) {
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_FALSE(kept[0].has("heldBy"));
        EXPECT_EQ(kept[0]["seed"].asInt(), 41) << "the battle itself stays";
    }
}

TEST(SandboxFiles, ADamagedOrBusyFileStopsTheStartNamingTheFileAndWhatToDo) {
    const auto failureOf = [](const std::function<void()>& start) {
        try {
            start();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("no failure");
    };
    using testing::AllOf;
    using testing::HasSubstr;

    const TempDir folder;
    const std::string database = folder.path() + "/accounts.sqlite";
    {
        sandbox::Database filled(database);
        sandbox::Transaction writing(filled);
        for (int id = 0; id < 200; ++id)
            writing.document("user", std::to_string(id)).set("name", std::string(500, 'x'));
        writing.commit();
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &holder), SQLITE_OK);
    sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    EXPECT_THAT(failureOf([&] { sandbox::Database opened(database); }),
                AllOf(HasSubstr("locked"), HasSubstr(database), HasSubstr("stop any other sandbox")));
    sqlite3_close(holder);

    // Another sandbox that has the file open, idle between requests, stops this one too.
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t other = fork();
    if (other == 0) {
        const sandbox::Database running(database);
        if (write(started[1], "!", 1) == 1)
            pause();
        _exit(1);
    }
    char signal = 0;
    ASSERT_EQ(read(started[0], &signal, 1), 1);
    // Moving the file aside would only start a new player; the game that holds it is what to close.
    EXPECT_THAT(failureOf([&] { sandbox::Database opened(database); }),
                AllOf(HasSubstr("another sandbox"), HasSubstr(database), HasSubstr("close that game first"),
                      HasSubstr("--data-dir"), testing::Not(HasSubstr("move it aside"))));
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    EXPECT_NO_THROW(sandbox::Database{database}) << "a killed sandbox leaves nothing to clear";

    const std::string sound = *readWholeFile(database);
    for (const std::string& damaged :
         {std::string(5000, '?'), sound.substr(0, sound.size() / 2), std::string()}) {
        folder.write("accounts.sqlite", damaged);
        std::filesystem::remove(database + "-wal");
        EXPECT_THAT(failureOf([&] { sandbox::Database opened(database); }),
                    AllOf(HasSubstr(database), HasSubstr("move it aside")));
    }

    // A folder not made yet is made; a path longer than the database can open says so, not "unable to open".
    EXPECT_NO_THROW(sandbox::Database(folder.path() + "/not yet/made/accounts.sqlite"));
    const std::string tooLong =
        folder.path() + "/" + std::string(250, 'x') + "/" + std::string(250, 'y') + "/a.sqlite";
    EXPECT_THAT(
        failureOf([&] { sandbox::Database opened(tooLong); }),
        AllOf(HasSubstr(tooLong), HasSubstr("too long"), testing::Not(HasSubstr("stop any other sandbox"))));

    const std::string packed = *readWholeFile(contentDir() + "/static/lib.json.gz");
    folder.write("content/static/index.json.gz", "index");
    folder.write("content/static/asset_lib.json", "{}");
    const std::string lib = folder.write("content/static/lib.json.gz", packed.substr(0, packed.size() / 2));
    EXPECT_THAT(failureOf([&] { sandbox::Content opened(folder.path() + "/content"); }),
                AllOf(HasSubstr(lib), HasSubstr("pack the content again")));
}

TEST(SandboxDatabase, WaitsOutAnotherProcesssShortLock) {
    const TempDir folder;
    const std::string path = folder.path() + "/accounts.sqlite";
    sandbox::Database(path).findAnswer("request");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_close(holder);
    });
    EXPECT_NO_THROW(sandbox::Database(path).findAnswer("request"));
    release.join();
}

TEST(SandboxDatabase, KeepsWhatWasCommittedAndNothingElse) {
    const TempDir folder;
    const std::string path = folder.path() + "/sandbox.db";
    {
        sandbox::Database database(path);
        sandbox::Transaction kept(database);
        kept.document("clan", "1").set("title", "O'Neil");
        kept.keepAnswer("request", "answer");
        kept.commit();
        sandbox::Transaction(database).document("clan", "2").set("title", "lost");
    }
    sandbox::Database database(path);
    sandbox::Transaction reading(database);
    EXPECT_THAT(reading.ids("clan"), ElementsAre("1"));
    EXPECT_EQ(reading.document("clan", "1")["title"].asString(), "O'Neil");
    EXPECT_EQ(database.findAnswer("request"), "answer");
}

// The database picks out the stored documents; what the transaction has done to its own copies counts over
// that.
TEST(SandboxDatabase, PicksOutTheDocumentsOfAMemberAsTheTransactionSeesThem) {
    sandbox::Database database(":memory:");
    sandbox::Transaction made(database);
    for (const char* id : {"1", "2", "4", "10"})
        made.document("gift", id).set("to", "a");
    made.document("gift", "3").set("to", "b");
    made.document("clan", "1").set("to", "a");
    made.commit();

    sandbox::Transaction step(database);
    step.remove("gift", "1");
    step.document("gift", "2").set("to", "b");
    step.document("gift", "3").set("to", "a");
    step.document("gift", "4");
    step.document("gift", "5").set("to", "a");
    EXPECT_THAT(step.idsWhere("gift", "to", "a"), ElementsAre("10", "4", "3", "5"))
        << "the stored in their order, then those that match only now";
    EXPECT_THAT(step.idsWhere("gift", "to", "b"), ElementsAre("2"));
    EXPECT_THAT(step.idsWhere("gift", "from", "a"), ElementsAre());
}

// Parts of documents come from the transaction's own copies, from those kept parsed and from the rows alike,
// and leave the rows unread.
TEST(SandboxDatabase, GivesPartsOfDocumentsAsTheTransactionSeesThemLeavingTheRestUnread) {
    sandbox::Database database(":memory:");
    sandbox::Transaction made(database);
    for (const char* id : {"1", "2", "3"})
        made.document("user", id).set("stat", Json::object({{"points", std::stoi(id)}})).set("name", id);
    made.document("user", "4").set("name", "without figures");
    made.commit();
    sandbox::Transaction reading(database);
    reading.document("user", "2");
    reading.commit();

    sandbox::Transaction step(database);
    step.document("user", "3").objectAt("stat").set("points", 30);
    const std::vector<Json> parts = step.parts("user", {"3", "2", "1", "4", "9"}, {"stat", "away"});
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0].dump(), R"({"stat":{"points":30}})") << "the transaction's change";
    EXPECT_EQ(parts[1].dump(), R"({"stat":{"points":2}})") << "kept parsed";
    EXPECT_EQ(parts[2].dump(), R"({"stat":{"points":1}})") << "from its row";
    EXPECT_EQ(parts[3].dump(), "{}");
    EXPECT_EQ(parts[4].dump(), "{}") << "no such document";
    EXPECT_THAT(step.loaded("user"), ElementsAre("3"));
}

TEST(SandboxDatabase, KeepsThePartsItGaveUntilATransactionWritesTheirDocument) {
    const TempDir folder;
    const std::string path = folder.path() + "/sandbox.db";
    sandbox::Database database(path);
    {
        sandbox::Transaction made(database);
        for (const char* id : {"1", "2"})
            made.document("user", id).set("stat", Json::object({{"points", std::stoi(id)}})).set("name", id);
        made.commit();
    }
    const auto parts = [&](const std::vector<std::string>& keys) {
        sandbox::Transaction reading(database);
        return join(
            mapped(reading.parts("user", {"1", "2"}, keys), [](const Json& part) { return part.dump(); }),
            " ");
    };
    EXPECT_EQ(parts({"stat", "away"}), R"({"stat":{"points":1}} {"stat":{"points":2}})");
    // Another connection changes the rows behind the database's back, so only a read of them tells.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "UPDATE documents SET body = json_set(body, '$.stat.points', 100)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(parts({"stat"}), R"({"stat":{"points":1}} {"stat":{"points":2}})") << "kept";
    EXPECT_EQ(parts({"stat", "name"}),
              R"({"stat":{"points":100},"name":"1"} {"stat":{"points":100},"name":"2"})")
        << "a member not kept reads the rows";

    sandbox::Transaction writing(database);
    writing.document("user", "1").objectAt("stat").set("points", 5);
    writing.remove("user", "2");
    writing.commit();
    EXPECT_EQ(parts({"stat"}), R"({"stat":{"points":5}} {})") << "written since";
}

// A figure worked out of a document stays with the database for later requests until one writes that
// document, or deletes it; a request that has read the document, and may have changed it, gets none.
TEST(SandboxDatabase, KeepsAFigureOfADocumentUntilATransactionWritesIt) {
    sandbox::Database database(":memory:");
    {
        sandbox::Transaction made(database);
        for (const char* id : {"1", "2", "3"})
            made.document("user", id).set("name", id);
        made.commit();
    }
    const auto kept = [&](const std::string& id) {
        sandbox::Transaction reading(database);
        return reading.keptFigure("user", id, "power").value_or(-1);
    };
    {
        sandbox::Transaction keeping(database);
        for (const char* id : {"1", "2", "3"})
            keeping.keepFigure("user", id, "power", 10 * std::stoi(id));
        EXPECT_EQ(keeping.keptFigure("user", "1", "titanPower"), std::nullopt) << "another name";
        keeping.commit();
    }
    EXPECT_EQ(kept("1"), 10);

    sandbox::Transaction writing(database);
    writing.document("user", "1").set("name", "changed");
    writing.remove("user", "2");
    writing.document("user", "3");
    EXPECT_EQ(writing.keptFigure("user", "3", "power"), std::nullopt) << "read by this request";
    writing.keepFigure("user", "3", "power", 99);
    writing.commit();
    EXPECT_EQ(kept("1"), -1) << "written";
    EXPECT_EQ(kept("2"), -1) << "deleted";
    EXPECT_EQ(kept("3"), 30) << "read, left unchanged, and not kept anew";
}

TEST(SandboxDatabase, PicksTheDocumentsThatHaveOrLackAMemberAsTheTransactionSeesThem) {
    sandbox::Database database(":memory:");
    sandbox::Transaction made(database);
    made.document("user", "1").set("arena", Json::object({{"pastPending", true}}));
    made.document("user", "2").set("arena", Json::object());
    made.document("user", "3").set("grand", Json::object({{"pastPending", true}}));
    made.commit();

    sandbox::Transaction step(database);
    step.remove("user", "1");
    step.document("user", "2").objectAt("arena").set("pastPending", true);
    step.document("user", "4").set("name", "new");
    EXPECT_THAT(step.idsWith("user", "arena.pastPending"), ElementsAre("2"));
    EXPECT_THAT(step.idsWithout("user", "arena.pastPending"), ElementsAre("3", "4"));
    EXPECT_THAT(step.idsWith("user", "grand"), ElementsAre("3"));
    EXPECT_THAT(step.loaded("user"), ElementsAre("1", "2", "4")) << "the others stay unread";
}

/// Notes every row that anything writes into the documents of a sandbox's database file, as "kind:id".
class WriteLog {
public:
    explicit WriteLog(const std::string& path) {
        sqlite3_open(path.c_str(), &_handle);
        run("CREATE TABLE IF NOT EXISTS writes (name TEXT)");
        for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
            const char* row = std::string_view(event) == "DELETE" ? "OLD" : "NEW";
            run(concat("CREATE TRIGGER IF NOT EXISTS noted_", event, " AFTER ", event,
                       " ON documents BEGIN INSERT INTO writes VALUES (", row, ".kind || ':' || ", row,
                       ".id); END"));
        }
    }
    ~WriteLog() { sqlite3_close(_handle); }

    /// What was written since the last look.
    std::vector<std::string> take() {
        std::vector<std::string> names;
        sqlite3_exec(
            _handle, "SELECT name FROM writes",
            [](void* list, int, char** columns, char**) {
                static_cast<std::vector<std::string>*>(list)->emplace_back(columns[0]);
                return 0;
            },
            &names, nullptr);
        run("DELETE FROM writes");
        return names;
    }

private:
    void run(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(_handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    sqlite3* _handle = nullptr;
};

TEST(SandboxDatabase, WritesOnlyTheDocumentsThatATransactionChanged) {
    const TempDir folder;
    const std::string path = folder.path() + "/sandbox.db";
    sandbox::Database database(path);
    {
        sandbox::Transaction made(database);
        made.document("clan", "1").set("members", Json::parse(R"([{"id": 4, "rank": {"title": "scout"}}])"));
        made.document("clan", "2").set("title", "Owls");
        made.commit();
    }
    WriteLog log(path);
    const auto deepRank = [](sandbox::Transaction& step) {
        step.document("clan", "1")["members"][0]["rank"].set("title", "elder");
    };
    const struct {
        const char* step;
        std::function<void(sandbox::Transaction&)> change;
        std::vector<std::string> written;
    } steps[] = {
        {"reads both",
         [](sandbox::Transaction& step) { step.document("clan", "1"), step.document("clan", "2"); },
         {}},
        // Both are kept parsed from here on, so what follows changes kept documents.
        {"changes a value deep inside one", deepRank, {"clan:1"}},
        {"sets it again to what it holds", deepRank, {}},
        {"adds to the other",
         [](sandbox::Transaction& step) { step.document("clan", "2").arrayAt("flags").push(1); },
         {"clan:2"}},
        {"reads one that does not exist", [](sandbox::Transaction& step) { step.document("clan", "3"); }, {}},
        {"makes it",
         [](sandbox::Transaction& step) { step.document("clan", "3").set("title", "Hawks"); },
         {"clan:3"}},
        {"removes one", [](sandbox::Transaction& step) { step.remove("clan", "2"); }, {"clan:2"}},
        {"reads again",
         [](sandbox::Transaction& step) {
             step.ids("clan"), step.document("clan", "1"), step.document("clan", "3");
         },
         {}},
    };
    for (const auto& [step, change, written] : steps) {
        sandbox::Transaction transaction(database);
        change(transaction);
        transaction.commit();
        EXPECT_EQ(log.take(), written) << step;
    }

    sandbox::Database reopened(path);
    sandbox::Transaction reading(reopened);
    EXPECT_THAT(reading.ids("clan"), ElementsAre("1", "3"));
    EXPECT_EQ(reading.document("clan", "1")["members"][0]["rank"]["title"].asString(), "elder");
    EXPECT_EQ(reading.document("clan", "3")["title"].asString(), "Hawks");
}

TEST(SandboxDatabase, AKeptDocumentForgetsWhatNoCommitSaved) {
    sandbox::Database database(":memory:");
    {
        sandbox::Transaction made(database);
        made.document("clan", "1").set("title", "Owls");
        made.commit();
    }
    const auto title = [&] {
        return sandbox::Transaction(database).document("clan", "1")["title"].asString();
    };
    {
        sandbox::Transaction refused(database);
        refused.document("clan", "1").set("title", "lost");
        EXPECT_EQ(title(), "Owls") << "another transaction does not see a change before its commit";
    }
    EXPECT_EQ(title(), "Owls");

    // A caller that holds on to a document after the commit may change it; that stays with the caller.
    sandbox::Transaction handed(database);
    Json held = handed.document("clan", "1");
    handed.handOut();
    handed.commit();
    held.set("title", "lost");
    EXPECT_EQ(title(), "Owls");
}

TEST(SandboxDatabase, OpeningAWorldWithNothingToUpgradeReadsNoneOfItsDocumentsWhole) {
    const TempDir folder;
    sandbox::Server server({.contentDirectory = contentDir(),
                            .databasePath = folder.path() + "/sandbox.db",
                            .profile = sandbox::Profile::Veteran});
    Caller veteran(server);
    veteran.registerAccount();
    const std::string userId = veteran.send("userGetInfo")["id"].asString();
    server.act(userId, [&](sandbox::Call& call) {
        ASSERT_GT(call.ids("user").size(), 10u);
        ASSERT_GT(call.ids("replay").size(), 10u);
        server.registry().upgrade(call);
        EXPECT_THAT(call.batch().documents.loaded("user"), ElementsAre(userId));
        for (const char* kind : {"replay", "clan", "chat", "clanWar", "clanWarDay"})
            EXPECT_THAT(call.batch().documents.loaded(kind), testing::IsEmpty()) << kind;
    });
}

TEST(SandboxDatabase, ARequestThatOnlyReadsLeavesTheStoreUntouched) {
    const TempDir folder;
    const std::string path = folder.path() + "/sandbox.db";
    sandbox::Server server(
        {.contentDirectory = contentDir(), .databasePath = path, .profile = sandbox::Profile::Veteran});
    Caller caller(server);
    caller.registerAccount();
    const Json arenaLog = Json::object({{"type", "arena"}, {"limit", 10}});
    // The first call begins the player's day; the log holds the veteran's past from the start.
    caller.send("getTime");
    ASSERT_FALSE(caller.send("battleGetByType", arenaLog)["replays"].empty());
    WriteLog log(path);
    for (const char* name : {"getTime", "battleGetByType", "battleGetByType"}) {
        caller.send(name, arenaLog);
        EXPECT_THAT(log.take(), ElementsAre()) << name;
    }
}

/// Two veterans registered on one server.
struct TwoVeterans {
    TwoVeterans() {
        for (Caller& caller : callers)
            caller.registerAccount();
    }

    const TempDir folder;
    sandbox::Server server{{.contentDirectory = contentDir(),
                            .databasePath = folder.path() + "/sandbox.db",
                            .profile = sandbox::Profile::Veteran}};
    std::array<Caller, 2> callers{Caller(server), Caller(server, 1000)};
};

// One server, one set of clans that others run: a second veteran finds the clans of the first's, and the
// war's rival among them, once each. The clan that he leads has a title that no other clan of the server has,
// as every clan that a player founds does, and the first veteran's keeps its own.
TEST(SandboxWorld, ASecondVeteranFindsEachClanThatOthersRunOnce) {
    TwoVeterans world;
    auto& [first, second] = world.callers;
    for (const char* title : {"Red Talon", "Open Hearth", "Iron Oath", "Lantern Watch 2"}) {
        const Json found = second.send("clanFindByTitle", Json::object({{"title", title}}));
        EXPECT_EQ(found.size(), 1u) << title;
    }

    const auto ownTitle = [](Caller& caller) {
        return caller.send("clanGetInfo")["clan"]["title"].asString();
    };
    EXPECT_EQ(ownTitle(first), "Lantern Watch");
    EXPECT_EQ(ownTitle(second), "Lantern Watch 2");
    std::vector<std::string> raids;
    for (const Json& letter : second.send("mailGetAll")["letters"].items())
        if (letter["type"].asString() == "raidComplete")
            raids.push_back(letter["params"]["clanTitle"].asString());
    EXPECT_THAT(raids, ElementsAre("Lantern Watch 2"));
}

// Veterans who meet on a server, as clanmates or rivals, are told apart by name, the first being the
// Stormwarden of the docs; so is every character of the clans that others run, and of the veteran's own.
TEST(SandboxWorld, VeteransAndTheCharactersOfTheirServerEachHaveANameOfTheirOwn) {
    TwoVeterans world;
    auto& [first, second] = world.callers;
    EXPECT_EQ(first.send("userGetInfo")["name"].asString(), "Stormwarden");
    EXPECT_NE(second.send("userGetInfo")["name"].asString(), "Stormwarden");

    std::multiset<std::string> names;
    for (const char* title : {"Lantern Watch", "Open Hearth", "Silver Pines", "Stormcallers", "Ember Crown",
                              "Full Moon Lodge", "Iron Oath", "Red Talon"}) {
        // The exact title comes first, before "Lantern Watch 2".
        const Json found = first.send("clanFindByTitle", Json::object({{"title", title}}));
        ASSERT_EQ(found[0]["title"].asString(), title);
        const Json info = first.send("clanGetInfo", Json::object({{"clanId", found[0]["id"]}}));
        for (const Json& member : info["clan"]["members"].items())
            names.insert(member["name"].asString());
    }
    for (const std::string& name : names)
        EXPECT_EQ(names.count(name), 1u) << name;
}

// Players who share a server meet in its ratings of players: the second stands in the first's beside the
// sandbox's characters, as high as his score puts him, and below the first when level with him, while the
// first stands below characters level with him; in the adventure the best place that its prizes go by counts
// him too. A player of another server stands in none of them.
TEST(SandboxWorld, TwoVeteransOfOneServerStandInEachOthersRatings) {
    TwoVeterans world;
    auto& [first, second] = world.callers;
    const std::string firstId = first.send("userGetInfo")["id"].asString();
    const std::string secondId = second.send("userGetInfo")["id"].asString();
    // The second without a score, then far ahead: his units are the same as the first's, and of the New
    // Year's presents he sends and opens fifty.
    constexpr int PRESENTS = 50;
    Json units = Json::object();
    const auto scoreSecond = [&](int score) {
        world.server.act(secondId, [&](sandbox::Call& call) {
            for (const char* group : {"heroes", "titans"}) {
                if (score == 0)
                    units.set(group, call.player[group].clone());
                call.player.set(group, score == 0 ? Json::object() : units[group].clone());
            }
            call.player.objectAt("quiz").set("points", score);
            call.player.objectAt("dungeon").set("maxFloorReached", score);
            call.player.objectAt("adventure").set("points", score);
            call.player.objectAt("league").set("godCount", score).set("winningStreak", score);
            for (const char* side : {"from", "to"})
                for (const Json& gift : call.documentsWhere("nyGift", side, secondId))
                    call.drop("nyGift", toText(gift["id"].asInt()));
            for (int n = 0; score > 0 && n < 2 * PRESENTS; ++n) {
                const int id = call.nextId("nyGift");
                const std::string rival = "940001";
                call.document("nyGift", toText(id))
                    .merge(Json::object({{"id", id},
                                         {"from", n % 2 ? secondId : rival},
                                         {"to", n % 2 ? rival : secondId},
                                         {"opened", 1}}));
            }
        });
    };
    const auto top = [&](const std::string& type) {
        return first.send("topGet", Json::object({{"type", type}}));
    };
    // A day into the run, so that the first's boss of its second day fights; the second's run is the same.
    // A god and a win in a row place the first in the league's ratings, which place none without a count.
    world.server.act(firstId, [](sandbox::Call& call) {
        call.player.objectAt("league").set("godCount", 1).set("winningStreak", 1);
        Json run = call.player.objectAt("adventure");
        run.set("cycleStart", run["cycleStart"].asInt64() - sandbox::DAY).set("points", 10);
    });
    const std::vector<std::string> types = {"quiz",
                                            "dungeonFloor",
                                            "adventure",
                                            "arenaLeagueGods",
                                            "arenaLeagueChampions",
                                            "arenaLeagueWinningStreak",
                                            "nySend",
                                            "nyOpen",
                                            "power",
                                            "titanPower"};
    scoreSecond(0);
    std::map<std::string, int> alone;
    for (const std::string& type : types) {
        alone[type] = top(type)["place"].asInt();
        ASSERT_GT(alone[type], 1) << type;
    }

    scoreSecond(100000);
    const std::string name = second.send("userGetInfo")["name"].asString();
    for (const std::string& type : types) {
        const Json answer = top(type);
        // His units are the first's: level, and the younger, he stands below him.
        const bool level = type == "power" || type == "titanPower";
        EXPECT_EQ(answer["place"].asInt(), alone[type] + (level ? 0 : 1)) << type;
        if (level)
            continue;
        EXPECT_EQ(answer["top"][0]["objectId"].asString(), secondId) << type;
        EXPECT_EQ(answer["top"][0]["points"].asInt(), type.starts_with("ny") ? PRESENTS : 100000) << type;
        EXPECT_EQ(answer["users"][secondId]["name"].asString(), name) << type;
    }
    first.send("adventureBossSkip", Json::object({{"adventureId", 1}, {"bossId", 501}}));
    const Json rating = top("adventure");
    int companionsAbove = 0;
    for (int companion = 1; companion <= sandbox::ADVENTURE_COMPANIONS; ++companion)
        companionsAbove += sandbox::adventureCompanionPoints(companion) >= rating["points"].asInt();
    EXPECT_EQ(rating["place"].asInt(), companionsAbove + 2);
    world.server.act(firstId, [&](sandbox::Call& call) {
        EXPECT_EQ(call.player["adventure"]["bestPlace"].asInt(), rating["place"].asInt());
    });

    // Moved to another server, or of another from the start.
    const Json server = second.send("userGetInfo")["serverId"];
    ASSERT_TRUE(server.hasValue());
    for (const char* key : {sandbox::MOVED_TO, "serverId"}) {
        world.server.act(secondId, [&](sandbox::Call& call) { call.player.set(key, 99); });
        for (const std::string& type : types)
            EXPECT_FALSE(top(type)["users"].has(secondId)) << key << " " << type;
        EXPECT_EQ(top("power")["place"].asInt(), alone["power"]) << key;
        world.server.act(secondId, [&](sandbox::Call& call) {
            call.player.remove(key);
            call.player.set("serverId", server);
        });
    }
}

// Two players level in a rating read it in one order, the one who registered first above: in the powers,
// where two veterans are level from the start, in the league's gods, and in the adventure's best place, which
// its prizes go by.
TEST(SandboxWorld, TwoPlayersLevelInARatingReadItInOneOrder) {
    TwoVeterans world;
    auto& [first, second] = world.callers;
    const auto place = [](Caller& caller, const char* type) {
        return caller.send("topGet", Json::object({{"type", type}}))["place"].asInt();
    };
    for (Caller* veteran : {&first, &second})
        world.server.act(veteran->send("userGetInfo")["id"].asString(), [](sandbox::Call& call) {
            call.player.objectAt("league").set("godCount", 3);
            Json run = call.player.objectAt("adventure");
            run.set("cycleStart", run["cycleStart"].asInt64() - sandbox::DAY).set("points", 10);
        });
    for (const char* type : {"power", "titanPower", "arenaLeagueGods"}) {
        ASSERT_GT(place(first, type), 0) << type;
        EXPECT_EQ(place(second, type), place(first, type) + 1) << type;
    }

    // The second draws level with the first's points first, so the first's own skip finds him level.
    for (Caller* veteran : {&second, &first})
        veteran->send("adventureBossSkip", Json::object({{"adventureId", 1}, {"bossId", 501}}));
    const int firstPlace = place(first, "adventure");
    EXPECT_EQ(place(second, "adventure"), firstPlace + 1);
    world.server.act(first.send("userGetInfo")["id"].asString(), [&](sandbox::Call& call) {
        EXPECT_EQ(call.player["adventure"]["bestPlace"].asInt(), firstPlace);
    });
}

// The clans' ratings hold the clans of the player's server: a clan of another stands in none of them.
TEST(SandboxWorld, TheClansRatingsHoldTheClansOfThePlayersServerOnly) {
    TwoVeterans world;
    auto& [first, second] = world.callers;
    const std::string clanId = second.send("clanGetInfo")["clan"]["id"].asString();
    const auto ranked = [&](const char* type) {
        std::set<std::string> ids;
        for (const Json& row : first.send("topGet", Json::object({{"type", type}}))["top"].items())
            ids.insert(row["objectId"].asString());
        return ids.contains(clanId);
    };
    const std::array<const char*, 4> types = {"clan", "clanDungeon", "nyTreeExp", "raidBossDamage"};
    for (const char* type : types)
        EXPECT_TRUE(ranked(type)) << type;
    world.server.act(second.send("userGetInfo")["id"].asString(),
                     [&](sandbox::Call& call) { call.document("clan", clanId).set("serverId", 99); });
    for (const char* type : types)
        EXPECT_FALSE(ranked(type)) << type;
}

// The league's ratings rank the other players of the server by what a look at a few of their members reads:
// on a crowded server, reading each of their documents whole made every such rating slow.
TEST(SandboxWorld, TheLeaguesRatingsReadNoOtherPlayersDocumentWhole) {
    TwoVeterans world;
    auto& [first, second] = world.callers;
    const std::string firstId = first.send("userGetInfo")["id"].asString();
    const std::string secondId = second.send("userGetInfo")["id"].asString();
    world.server.act(secondId, [](sandbox::Call& call) {
        call.player.objectAt("league").set("godCount", 5).set("winningStreak", 5);
    });
    for (const char* type : {"arenaLeagueGods", "arenaLeagueChampions", "arenaLeagueWinningStreak"})
        world.server.act(firstId, [&](sandbox::Call& call) {
            const Json top = sandbox::leagueTop(call, type);
            EXPECT_EQ(top["users"][secondId]["id"].asString(), secondId) << type;
            EXPECT_THAT(call.batch().documents.loaded("user"), testing::Not(testing::Contains(secondId)))
                << type;
        });
}

// A second veteran on the server joins the first's league group in a rival's slot: the first keeps his own,
// and with it his place, which a day's end would otherwise count as none.
TEST(SandboxWorld, ASecondVeteranTakesARivalsSlotInTheLeagueAndNotTheFirstsOwn) {
    TwoVeterans world;
    auto& [first, second] = world.callers;
    std::set<std::string> ids;
    for (Caller* veteran : {&first, &second}) {
        const Json info = veteran->send("arenaLeagueGetInfo");
        EXPECT_GT(info["place"].asInt(), 0);
        ids.insert(veteran->send("userGetInfo")["id"].asString());
        const Json group =
            veteran->send("arenaLeagueGetGroup", Json::object({{"leagueId", info["leagueId"]},
                                                               {"groupNum", info["groupNum"]},
                                                               {"dayName", "today"}}))["group"];
        std::set<std::string> members;
        for (const Json& row : group.items())
            members.insert(row["userId"].asString());
        for (const std::string& id : ids)
            EXPECT_TRUE(members.contains(id)) << id;
    }
}

// A league attack on a player, not a rival, is in the defender's log as well, and a defence that held brings
// him his league's reward for it by letter.
TEST(SandboxWorld, APlayerAttackedInTheLeagueHasTheDefenceInHisLogAndItsRewardWhenItHeld) {
    const TempDir folder;
    const std::string path = folder.path() + "/sandbox.db";
    const sandbox::Options options{
        .contentDirectory = contentDir(), .databasePath = path, .profile = sandbox::Profile::Veteran};
    std::optional<sandbox::Server> server(std::in_place, options);
    Caller defender(*server);
    defender.registerAccount();
    Caller attacker(*server, 1000);
    attacker.registerAccount();
    const std::string defenderId = defender.send("userGetInfo")["id"].asString();
    const std::string attackerId = attacker.send("userGetInfo")["id"].asString();
    for (Caller* veteran : {&defender, &attacker})
        veteran->send("arenaLeagueGetInfo");
    server.reset();
    {
        // Both in a league of instant battles, the defender offered to the attacker.
        constexpr int LEAGUE = 4;
        sandbox::Database database(path);
        sandbox::Transaction moving(database);
        Json groups = moving.document("league", "groups");
        for (const JsonMember& entry : groups.members()) {
            std::vector<std::string> ids = entry.value.asStrings();
            std::erase_if(ids, [&](const std::string& id) { return id == defenderId || id == attackerId; });
            groups.set(entry.key, ids);
        }
        std::vector<std::string> group = groups[concat(LEAGUE, "/1")].asStrings();
        group.resize(group.size() - 2);
        group.insert(group.end(), {defenderId, attackerId});
        groups.set(concat(LEAGUE, "/1"), group);
        for (const std::string& id : {defenderId, attackerId})
            moving.document("user", id).objectAt("league").set("league", LEAGUE).set("group", 1);
        moving.document("user", attackerId)["league"].set(
            "enemies", Json::array({Json::object({{"id", defenderId}, {"multiplier", 1}})}));
        moving.commit();
    }
    server.emplace(options);
    defender.reconnect(*server);
    attacker.reconnect(*server);
    const auto letters = [&] {
        std::vector<Json> held;
        for (const Json& letter : defender.send("mailGetAll")["letters"].items())
            if (letter["message"].asString().starts_with("Your league defence held"))
                held.push_back(letter);
        return held;
    };
    ASSERT_TRUE(letters().empty());

    // One hero against his five.
    const Json fight =
        attacker.send("arenaLeagueInstantBattle",
                      Json::object({{"userId", Json(defenderId).asInt64()}, {"heroes", Json::array({1})}}));
    ASSERT_TRUE(fight["battle"].hasValue());
    ASSERT_FALSE(fight["battle"]["result"]["win"].asBool()) << "the defence holds";
    std::vector<std::string> replays;
    for (const Json& replay : defender.send("arenaLeagueGetUserHistory")["replays"].items())
        replays.push_back(replay["id"].asString());
    EXPECT_TRUE(std::ranges::count(replays, fight["battle"]["id"].asString()));
    const std::vector<Json> held = letters();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]["reward"], Json::parse(R"({"gold": 2000})"));
}

// A player who came before any veteran founded clans of the titles that the veteran's and the war's rival
// would take: the sandbox's own take others, and the player's clan is no one's rival.
TEST(SandboxWorld, TheSandboxsClansTakeNoTitleThatAPlayersClanHas) {
    const TempDir folder;
    const std::string path = folder.path() + "/sandbox.db";
    {
        sandbox::Server server({.contentDirectory = contentDir(), .databasePath = path});
        Caller(server).registerAccount();
    }
    {
        sandbox::Database database(path);
        sandbox::Transaction founding(database);
        Json newcomer;
        for (const std::string& id : founding.ids("user"))
            if (founding.document("user", id).has("accountId"))
                newcomer = founding.document("user", id);
        for (const auto& [id, title] : {std::pair("7001", "Red Talon"), std::pair("7002", "lantern watch")})
            founding.document("clan", id)
                .merge(Json::object({{"id", std::stoi(id)},
                                     {"title", title},
                                     {"serverId", newcomer["serverId"]},
                                     {"ownerId", newcomer["id"]},
                                     {"members", Json::array({newcomer["id"]})}}));
        founding.commit();
    }
    sandbox::Server server(
        {.contentDirectory = contentDir(), .databasePath = path, .profile = sandbox::Profile::Veteran});
    Caller veteran(server, 1000);
    veteran.registerAccount();
    EXPECT_EQ(veteran.send("clanGetInfo")["clan"]["title"].asString(), "Lantern Watch 2");
    std::vector<std::string> enemies;
    for (const Json& clan : veteran.send("clanFindByTitle", Json::object({{"title", "Red Talon"}})).items())
        enemies.push_back(clan["title"].asString());
    EXPECT_THAT(enemies, testing::UnorderedElementsAre("Red Talon", "Red Talon 2"));

    sandbox::Database database(path);
    sandbox::Transaction read(database);
    const std::string rival =
        read.document("clanWarRival", read.ids("clanWarRival").at(0))["clanId"].asString();
    EXPECT_EQ(read.document("clan", rival)["title"].asString(), "Red Talon 2");
}

/// An older sandbox fought the veteran's past at his first look at each log; one who had not looked yet gets
/// it as the database opens, once.
TEST(SandboxUpgrade, AVeteranWhoseLogsWaitedForHisFirstLookHasHisPastOnceItOpens) {
    const TempDir folder;
    const std::string path = folder.path() + "/sandbox.db";
    std::string userId;
    {
        sandbox::Server server(
            {.contentDirectory = contentDir(), .databasePath = path, .profile = sandbox::Profile::Veteran});
        Caller(server).registerAccount();
    }
    {
        sandbox::Database database(path);
        sandbox::Transaction old(database);
        for (const std::string& id : old.ids("user"))
            if (old.document("user", id).has("accountId"))
                userId = id;
        Json user = old.document("user", userId);
        for (const char* arena : {"arena", "grand"})
            user[arena].set("log", Json::array()).set("pastPending", true);
        old.commit();
    }
    for (int opening = 0; opening < 2; ++opening)
        sandbox::Server({.contentDirectory = contentDir(), .databasePath = path});

    sandbox::Database database(path);
    sandbox::Transaction opened(database);
    const Json user = opened.document("user", userId);
    for (const auto& [arena, battles] : {std::pair("arena", 6u), std::pair("grand", 11u)}) {
        EXPECT_FALSE(user[arena].has("pastPending")) << arena;
        const std::vector<std::string> log = user[arena]["log"].asStrings();
        EXPECT_EQ(log.size(), battles) << arena;
        for (const std::string& id : log)
            EXPECT_EQ(opened.document("replay", id)["heldBy"].asInt(), 1) << arena << " " << id;
    }
}

/// The numbers of the notes that a push socket of the account is sent as it connects, and its confirmations.
struct Notes {
    std::vector<int> numbers;
    std::vector<Json> confirmations;
};

Notes notesOnConnecting(sandbox::PushHub& hub, const std::string& account) {
    struct Socket : sandbox::PushConnection {
        void sendFrame(std::string text) override { frames.push_back(Json::parse(text)); }
        std::vector<Json> frames;
    } socket;
    const Json auth = Json::object({{"userId", account}, {"authToken", hub.tokenFor(account)}});
    hub.receive(socket, Json::object({{"method", "auth"}, {"params", auth}}).dump());
    hub.disconnect(socket);
    Notes notes;
    for (const Json& frame : socket.frames)
        if (frame["result"]["type"].asString() == "note") {
            notes.numbers.push_back(frame["result"]["body"]["n"].asInt());
            notes.confirmations.push_back(frame["result"]["body"]["confirmation"]);
        }
    return notes;
}

// A push that waits for its confirmation, sent while the player's socket was away or just before the sandbox
// stopped, reaches him after the sandbox has started again, at each connection until he confirms it or logs
// in. The sandbox starts on a database of the tables that it had before it kept pushes.
TEST(SandboxPushes, ThoseNotYetConfirmedOutliveARestartUntilConfirmedOrCoveredByALogin) {
    const TempDir folder;
    const std::string path = folder.path() + "/sandbox.db";
    sqlite3* older = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &older), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(older,
                           "CREATE TABLE documents (kind TEXT, id TEXT, body TEXT, PRIMARY KEY (kind, id));"
                           "CREATE TABLE answers (key TEXT PRIMARY KEY, body TEXT)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(older);

    const sandbox::Options options{.contentDirectory = contentDir(), .databasePath = path};
    std::optional<sandbox::Server> server(std::in_place, options);
    Caller player(*server);
    player.registerAccount();
    const std::string userId = player.send("userGetInfo")["id"].asString();
    const auto push = [&](int n) {
        server->act(userId, [n](sandbox::Call& call) { call.push("note", Json::object({{"n", n}})); });
    };
    const auto connect = [&] { return notesOnConnecting(server->pushes(), player.account()); };
    const auto restart = [&] {
        server.reset();
        server.emplace(options);
        player.reconnect(*server);
    };

    push(1);
    push(2);
    EXPECT_THAT(connect().numbers, ElementsAre(1, 2));
    restart();
    const Notes waiting = connect();
    ASSERT_THAT(waiting.numbers, ElementsAre(1, 2));
    EXPECT_THAT(connect().numbers, ElementsAre(1, 2))
        << "each connection is sent them until they are confirmed";

    player.send("confirmPush", Json::object({{"confirmation", waiting.confirmations[0]}}));
    restart();
    EXPECT_THAT(connect().numbers, ElementsAre(2));

    player.send("mobileLogin");
    push(3);
    restart();
    EXPECT_THAT(connect().numbers, ElementsAre(3)) << "the login's data covered the second";
}

TEST(SandboxPushes, OneToManyIsKeptForEachAccountInTheOrderSent) {
    const TempDir folder;
    const sandbox::Options options{.contentDirectory = contentDir(),
                                   .databasePath = folder.path() + "/sandbox.db"};
    std::optional<sandbox::Server> server(std::in_place, options);
    Caller first(*server);
    Caller second(*server, 1000);
    first.registerAccount();
    second.registerAccount();
    const std::string firstUser = first.send("userGetInfo")["id"].asString();
    const std::string secondUser = second.send("userGetInfo")["id"].asString();
    server->act(firstUser, [&](sandbox::Call& call) {
        for (int n = 1; n <= 3; ++n)
            call.pushToAll({secondUser, "no such user", firstUser}, "note", Json::object({{"n", n}}));
    });
    server.reset();
    server.emplace(options);
    first.reconnect(*server);
    second.reconnect(*server);
    const Notes waiting = notesOnConnecting(server->pushes(), first.account());
    ASSERT_THAT(waiting.numbers, ElementsAre(1, 2, 3));
    EXPECT_THAT(notesOnConnecting(server->pushes(), second.account()).numbers, ElementsAre(1, 2, 3));
    first.send("confirmPush", Json::object({{"confirmation", waiting.confirmations[1]}}));
    EXPECT_THAT(notesOnConnecting(server->pushes(), first.account()).numbers, ElementsAre(1, 3));
}

} // namespace
} // namespace velmora::test
