#include "base/game_timer.h"
#include "base/scheduler.h"
#include "base/strings.h"
#include "features/arena/model/arena_commands.h"
#include "features/arena/model/arena_description.h"
#include "features/arena/model/arena_log_entry.h"
#include "features/heroes/model/hero_description.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "sandbox/economy.h"
#include "support/client/client_fixture.h"

namespace velmora::test {
namespace {

class ArenaCommands : public ClientTest {
protected:
    /// Told backwards from today's place, each log leaves him where he stands: a won attack climbed to the
    /// place he held after it, a lost defence dropped him to it, and no other battle moved him.
    void expectEachLogEndsAtHisPlace() {
        const std::pair<const char*, int> logs[] = {{"arena", player().arena->getPlace()},
                                                    {"grand", player().grand->getPlace()}};
        onServer([&](sandbox::Call& call) {
            for (auto [arena, place] : logs) {
                // The battles of one series end together; the series goes to the side with more victories.
                std::vector<std::vector<Json>> series;
                for (const std::string& id : call.player[arena]["log"].asStrings()) {
                    const Json replay = call.document("replay", id);
                    if (series.empty() || series.back()[0]["endTime"] != replay["endTime"] ||
                        series.back()[0]["userId"] != replay["userId"])
                        series.emplace_back();
                    series.back().push_back(replay);
                }
                int moves = 0;
                for (const std::vector<Json>& battles : series) {
                    const Json result = battles[0]["result"];
                    const int from = result["oldPlace"].asInt();
                    const int to = result["newPlace"].asInt();
                    const std::string what = concat(arena, " ", battles[0]["id"].asString());
                    int wins = 0;
                    for (const Json& battle : battles) {
                        wins += battle["result"]["win"].asBool() ? 1 : -1;
                        EXPECT_EQ(battle["result"]["oldPlace"].asInt(), from) << what;
                        EXPECT_EQ(battle["result"]["newPlace"].asInt(), to) << what;
                    }
                    const bool attacking = battles[0]["userId"] == call.player["id"];
                    if (attacking && wins > 0) {
                        EXPECT_EQ(to, place) << what << ": the place his attack won";
                        EXPECT_GT(from, to) << what;
                        place = from;
                        ++moves;
                    } else if (!attacking && wins > 0) {
                        EXPECT_EQ(from, place) << what << ": the place his defence cost";
                        EXPECT_LT(to, from) << what;
                        place = to;
                        ++moves;
                    } else {
                        EXPECT_EQ(from, to) << what;
                        EXPECT_GE(from, place) << what;
                    }
                }
                EXPECT_GT(moves, 0) << arena << ": a past that moved him";
                EXPECT_GE(place, 1) << arena;
            }
        });
    }

    PlayerRefillableEntry& tries() const {
        return *player().refillable->getById(DataStorage::arena().arena.refillableBattleId);
    }
    PlayerRefillableEntry& cooldown() const {
        return *player().refillable->getById(DataStorage::arena().arena.refillableCooldownId);
    }
    const ArenaEnemies& enemies() const { return *player().arena->getEnemies(); }
};

TEST_F(ArenaCommands, TheVeteranStandsInBothLaddersAndIsOfferedBetterPlaces) {
    login(Profile::Veteran);
    EXPECT_EQ(player().arena->getPlace(), 37);
    EXPECT_EQ(player().arena->bestPlace(), 21);
    EXPECT_EQ(player().grand->getPlace(), 64);
    EXPECT_EQ(player().grand->getDefenders().size(), 3u);

    complete(sendCommand<CommandArenaFindEnemies>());
    ASSERT_EQ(enemies().size(), 3u);
    for (const Ref<PlayerArenaEnemy>& enemy : enemies()) {
        EXPECT_LT(enemy->place(), 37);
        EXPECT_EQ(enemy->getTeam(0).size(), 5u);
        EXPECT_GT(enemy->power(), 0);
        EXPECT_FALSE(enemy->nickname().empty());
    }

    complete(sendCommand<CommandGrandFindEnemies>());
    for (const Ref<PlayerArenaEnemy>& enemy : *player().grand->getEnemies()) {
        const int shown = enemy->place() <= 10 ? 0 : enemy->place() <= 50 ? 1 : 2;
        EXPECT_EQ(enemy->getTeam(shown).size(), 0u) << "place " << enemy->place();
        if (shown > 0)
            EXPECT_EQ(enemy->getTeam(shown - 1).size(), 5u) << "place " << enemy->place();
    }
    expectModelMatchesFreshLogin();
}

// A rival's team has opened each arena he stands in (the rivals of the grand ladder fill the leagues too),
// and his heroes are of levels that his team allows.
TEST_F(ArenaCommands, EachRivalsTeamLevelHasOpenedHisArenasAndAllowsHisHeroes) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        const Json ladder = call.document("arena", "ladder");
        const int topLevel = static_cast<int>(call.lib()["level"]["teamDelta"].size());
        using Ladder = std::pair<const char*, const char*>;
        for (const auto& [key, mechanic] :
             {Ladder{"arena", "arena"}, Ladder{"grand", "grand"}, Ladder{"grand", "arena_league"}})
            for (const std::string& id : ladder[key].asStrings()) {
                const Json user = call.document("user", id);
                if (!user["rival"].asBool())
                    continue;
                const int level = user["level"].asInt();
                EXPECT_GE(level, sandbox::mechanicLevel(call, mechanic)) << mechanic << " " << id;
                EXPECT_LE(level, topLevel) << id;
                for (const Json& hero : user["heroes"].items())
                    EXPECT_LE(hero["level"].asInt(), level) << id;
            }
    });
}

TEST_F(ArenaCommands, AnAttackSpendsATryAndTheWaitAndMovesThePlaceOnAWin) {
    login(Profile::Veteran);
    complete(sendCommand<CommandArenaBuyBattles>());
    EXPECT_EQ(tries().value(), 5);
    complete(sendCommand<CommandArenaFindEnemies>());
    const Ref<PlayerArenaEnemy> target = enemies().back();
    const UnitList team = player().arena->getValidDefenders(player());

    bool completedBeforeTheModel = false;
    const auto attack = make<CommandArenaAttack>(target, team);
    attack->signal_complete.add(this, [&] { completedBeforeTheModel = tries().value() == 5; });
    executeRPCCommand(attack);
    complete(attack);

    EXPECT_TRUE(completedBeforeTheModel);
    ASSERT_TRUE(attack->battleResult());
    EXPECT_EQ(attack->battleResult()->oldPlace, 37);
    EXPECT_EQ(player().arena->getPlace(), attack->battleResult()->win ? target->place() : 37);
    EXPECT_EQ(tries().value(), 4);
    EXPECT_EQ(cooldown().value(), 0);
    EXPECT_NE(enemies().front(), target);
    expectModelMatchesFreshLogin();
}

/// The letters of that type in the player's mailbox on the server, by id.
std::vector<Json> lettersOf(const Json& player, std::string_view type) {
    std::vector<Json> letters;
    for (const Json& letter : player["mail"]["letters"].items())
        if (letter["type"] == type)
            letters.push_back(letter);
    return letters;
}

// A won attack that lifts the player above his best place brings the arena's letter, with gems for every
// place gained; an attack that leaves him below it brings none.
TEST_F(ArenaCommands, ANewBestPlaceInTheArenaIsRewardedByLetter) {
    login(Profile::Veteran);
    for (const int best : {60, 1}) {
        const size_t before = lettersOf(serverPlayer(), "arena").size();
        arrange([best](sandbox::Call& call) {
            call.player.objectAt("arena").set("best", best);
            if (sandbox::Refillable cooldown(call, "arena_cooldown"); cooldown.value() == 0)
                cooldown.add(1);
        });
        complete(sendCommand<CommandArenaBuyBattles>());
        complete(sendCommand<CommandArenaFindEnemies>());
        const auto attack =
            make<CommandArenaAttack>(enemies().back(), player().arena->getValidDefenders(player()));
        executeRPCCommand(attack);
        complete(attack);
        ASSERT_TRUE(attack->battleResult());
        const int place = player().arena->getPlace();
        const std::vector<Json> letters = lettersOf(serverPlayer(), "arena");
        if (place >= best) {
            EXPECT_EQ(letters.size(), before) << "best " << best;
            continue;
        }
        ASSERT_EQ(letters.size(), before + 1);
        ASSERT_TRUE(attack->battleResult()->win);
        const Json& letter = letters.back();
        EXPECT_EQ(letter["params"]["lastBest"].asInt(), best);
        EXPECT_EQ(letter["params"]["best"].asInt(), place);
        EXPECT_EQ(letter["reward"]["starmoney"].asInt(), (best - place) * 10);
    }
}

// The wait restarts on the server when it runs the attack, before the client hears of it on a clock that runs
// behind; a login late in its second leaves the most behind. The client must not see the wait over first.
// Another veteran who starts while the player plays stands at the same places of both ladders, and moves him
// down a place in each: the player's client hears of it, as of any place lost.
TEST_F(ArenaCommands, AVeteranWhoStartsAboveThePlayerMovesHimDownAndHeIsTold) {
    login(Profile::Veteran);
    const int place = player().arena->getPlace();
    const int grandPlace = player().grand->getPlace();
    onServer([](sandbox::Call& call) {
        sandbox::Call other(call.batch(), "registration",
                            Json::object({{"deviceId", "another-device"}, {"timeZone", 0}}));
        call.batch().server.registry().dispatch(other);
    });
    settle();
    EXPECT_EQ(player().arena->getPlace(), place + 1);
    EXPECT_EQ(player().grand->getPlace(), grandPlace + 1);
    expectModelMatchesFreshLogin();
}

TEST_F(ArenaCommands, TheWaitIsNotOverHereBeforeItIsOverOnTheServer) {
    login(Profile::Veteran);
    skipTo((Scheduler::instance().unixTimeMs() / 1000 + 1) * 1000 + 800);
    restart();
    complete(sendCommand<CommandArenaBuyBattles>());
    complete(sendCommand<CommandArenaFindEnemies>());
    complete(sendCommand<CommandArenaAttack>(enemies().back(), player().arena->getValidDefenders(player())));
    ASSERT_EQ(cooldown().value(), 0);

    const int64_t attackAt = Scheduler::instance().unixTimeMs();
    const int64_t wait = static_cast<int64_t>(cooldown().desc()->refillSeconds) * 1000;
    for (int64_t at = attackAt + wait - 2000; cooldown().value() == 0 && at < attackAt + wait + 3000;
         at += 50)
        skipTo(at);
    int serverWait = 0;
    onServer([&](sandbox::Call& call) { serverWait = sandbox::Refillable(call, cooldown().id()).value(); });
    EXPECT_EQ(cooldown().value(), 1);
    EXPECT_EQ(serverWait, 1);
}

TEST_F(ArenaCommands, TheServerRefusesAnAttackOnSomeoneNotOffered) {
    login(Profile::Veteran);
    complete(sendCommand<CommandArenaBuyBattles>());
    Json stranger = Json::object({{"userId", "800001"}, {"place", 1}});
    executeRPCCommand(make<CommandArenaAttack>(make<PlayerArenaEnemy>(stranger),
                                               player().arena->getValidDefenders(player())));
    settle();
    EXPECT_THAT(takeErrors(), testing::Not(testing::IsEmpty()));
}

TEST_F(ArenaCommands, TheGrandLogGroupsEachAttackAndFixesTheLostDefences) {
    login(Profile::Veteran);
    std::vector<Ref<GrandBattleResult>> entries;
    const auto logs = make<CommandGrandGetLogs>();
    logs->signal_resultLogs.add(this, [&](const std::vector<Ref<GrandBattleResult>>& got) { entries = got; });
    executeRPCCommand(logs);
    complete(logs);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_TRUE(entries[0]->isDefensiveBattle());
    EXPECT_EQ(entries[1]->battles().size(), 2u);
    EXPECT_EQ(entries[4]->battles().size(), 3u);
    for (size_t battle = 0; battle < entries[4]->battles().size(); ++battle)
        EXPECT_EQ(entries[4]->battles()[battle]->source["result"]["battleOrder"].asInt(),
                  static_cast<int>(battle));
    // An attack is won by two victories out of three: no battle is fought once a side has two, so the last
    // battle decides the attack, and his past tells it as such.
    for (size_t at = 0; at < entries.size(); ++at) {
        int wins = 0;
        int losses = 0;
        for (const auto& battle : entries[at]->battles()) {
            EXPECT_LT(std::max(wins, losses), 2) << "attack " << at << " went on after it was decided";
            (battle->win ? wins : losses) += 1;
        }
        EXPECT_EQ(entries[at]->win() != entries[at]->isDefensiveBattle(), wins > losses) << "attack " << at;
    }
}

TEST_F(ArenaCommands, CollectingPaysTheWholeCoinsOfTheHoursAtThePlace) {
    login(Profile::Veteran);
    const int farmed = player().grand->currentCoins();
    EXPECT_EQ(farmed, 2 * player().grand->coinsByHour());
    const auto farm = complete(sendCommand<CommandGrandFarmCoins>());
    ASSERT_TRUE(farm->reward());
    EXPECT_EQ(player().grand->currentCoins(), 0);
    expectModelMatchesFreshLogin();
}

// The coins have no cap: the returning veteran's month away has paid by the hour, and so do the days for
// which the phone then lies in a drawer. Each collection pays what the client counted, as the server does.
TEST_F(ArenaCommands, TheCoinsGrowThroughDaysAwayAndAreAllPaid) {
    server().options().returning = true;
    login(Profile::Veteran);
    const auto* coin = DataStorage::coin().getByIdent(CoinDescription::GRAND_ARENA);
    const auto expectCollected = [&](int64_t hours) {
        SCOPED_TRACE(concat(hours, " hours"));
        const int hourly = player().grand->coinsByHour();
        ASSERT_GT(hourly, 0);
        const int farmed = player().grand->currentCoins();
        EXPECT_GE(farmed, hours * hourly);
        EXPECT_LE(farmed, (hours + 1) * hourly);
        onServer([&](sandbox::Call& call) {
            const Json state = call.player["grand"];
            const double elapsed = static_cast<double>(call.now - state["coinTime"].asInt64());
            EXPECT_EQ(farmed, static_cast<int>(state["coin"].asNumber() + elapsed * hourly / 3600));
        });
        const int owned = player().inventory->getItemCount(coin);
        complete(sendCommand<CommandGrandFarmCoins>());
        EXPECT_EQ(player().inventory->getItemCount(coin), owned + farmed);
        EXPECT_EQ(player().grand->currentCoins(), 0);
        onServer([&](sandbox::Call& call) {
            EXPECT_EQ(call.player["grand"]["coinTime"].asInt64(), call.now);
            EXPECT_LT(call.player["grand"]["coin"].asNumber(), 1.0) << "only the fraction of a coin is kept";
        });
    };
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(call.player["grand"]["coinTime"].asInt64(),
                  call.player["awaySince"].asInt64() - 2 * sandbox::HOUR)
            << "his last collection, two hours before he left";
    });
    expectCollected(30 * 24 + 2);
    sleepFor(int64_t{3} * 24 * 3600 * 1000 + 1800 * 1000);
    settle();
    expectCollected(3 * 24);
    expectModelMatchesFreshLogin();
}

// Back after a month away, he finds the others' attacks of the last days in his log, and his own from before
// he left, below them: each log is newest first.
TEST_F(ArenaCommands, AReturningPlayersOwnAttacksDateFromBeforeHeLeft) {
    server().options().returning = true;
    login(Profile::Veteran);
    complete(sendCommand<CommandArenaGetLog>());
    onServer([](sandbox::Call& call) {
        const int64_t left = call.player["awaySince"].asInt64();
        int attacks = 0;
        for (const std::string arena : {"arena", "grand"}) {
            int64_t newer = call.now;
            for (const std::string& id : call.player[arena]["log"].asStrings()) {
                const Json replay = call.document("replay", id);
                EXPECT_LE(replay["endTime"].asInt64(), newer) << arena << " " << id;
                newer = replay["endTime"].asInt64();
                if (replay["userId"] == call.player["id"] && arena == "arena") {
                    ++attacks;
                    EXPECT_LT(replay["endTime"].asInt64(), left);
                }
            }
        }
        EXPECT_EQ(attacks, 3);
    });
    expectEachLogEndsAtHisPlace();
}

TEST_F(ArenaCommands, TheVeteransPastLeavesHimWhereHisLogsSayHeIs) {
    login(Profile::Veteran);
    expectEachLogEndsAtHisPlace();
    // The places the client's logs show: the newest battle that moved him shows where he stands.
    const auto log = complete(sendCommand<CommandArenaGetLog>());
    for (const Ref<ArenaBattleResultValueObject>& battle : log->resultLog())
        if (const auto entry = ArenaLogEntryVOProxy::create(battle, player()); entry->placeDirection() != 0) {
            EXPECT_EQ(entry->place(), player().arena->getPlace());
            break;
        }
}

} // namespace
} // namespace velmora::test
