#include "base/game_timer.h"
#include "base/scheduler.h"
#include "base/strings.h"
#include "features/battles/model/multi_battle_result.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/clan_war_commands.h"
#include "features/clan_war/model/clan_war_log.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/clan_war/newcomer.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "features/clan_war/ui/leagues.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/unit_source_data.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "sandbox/call.h"
#include "sandbox/clan_war.h"
#include "sandbox/clans.h"
#include "sandbox/database.h"
#include "sandbox/economy.h"
#include "sandbox/push_hub.h"
#include "sandbox/random_sequence.h"
#include "support/base/temp_dir.h"
#include "support/client/battle_fixture.h"
#include "support/client/client_fixture.h"
#include "support/client/sandbox_caller.h"
#include "support/client/time_skips.h"
#include "support/paths.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ranges>
#include <set>

namespace velmora::test {

namespace {

class ClanWarModel : public ClientTest {
protected:
    PlayerClanWarData& war() const { return *player().clan->clanWarData; }

    /// A member of the veteran's clan who is no champion yet.
    std::string companionOutsideThePlan() const {
        for (const auto& member : war().playerClan()->members())
            if (!war().getUserIsWarrior(member->id()))
                return member->id();
        return {};
    }

    ClanWarPlanSlotValueObject& emptySlot(bool hero) {
        for (const ClanWarFortificationDescription* fortification :
             DataStorage::clanWar().getFortificationList())
            for (ClanWarPlanSlotValueObject* slot : war().getSlots(*fortification))
                if (!slot->defender() && slot->isHeroSlot() == hero)
                    return *slot;
        throw std::logic_error("the plan is full");
    }

    void push(const char* type, const Json& body) {
        onServer([&](sandbox::Call& call) { call.push(type, body); });
        settle();
    }

    void waitForTheWar() {
        waitLong(*this, (war().time_nextWar() - serverPlayer()["lastLoginTime"].asInt64()) * 1000 + 1000);
        complete(war().action_getStatus());
    }

    /// Joins the sandbox's clan of that title at once, the wait after a former clan skipped.
    void joinClan(std::string_view title) {
        int clanId = 0;
        arrange([&](sandbox::Call& call) {
            sandbox::Refillable(call, "clanReenter_cooldown").refill();
            clanId = sandbox::clanTitled(call, title)["id"].asInt();
        });
        complete(core().commandManager->clan->clanJoin(clanId));
        settle();
    }

    int filledSlots() const {
        int filled = 0;
        for (const auto& [id, slot] : war().slotTable())
            filled += slot->defender() != nullptr;
        return filled;
    }
};

// The characters of a clan that the sandbox runs take up its war as members would once a newcomer joins it:
// those of the war's level become champions and hold the plan, and the clan meets a rival at the war's hour.
TEST_F(ClanWarModel, ANewcomerInACharactersClanFindsItsPlanHeldAndMeetsARivalAtTheHour) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player.set("level", sandbox::mechanicLevel(call, "clan_pvp"));
    });
    joinClan("Silver Pines");
    // The newcomer is named beside them, and sets his teams himself.
    EXPECT_EQ(war().warriorsCount(), 5);
    EXPECT_EQ(filledSlots(), 8);
    EXPECT_TRUE(war().property_playerIsWarrior().value());

    waitForTheWar();
    ASSERT_TRUE(war().hasActiveWar());
    PlayerClanWarCurrentInfo* current = war().currentWar();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->participant_them().info().title(), "Red Talon");
    onServer([](sandbox::Call& call) {
        sandbox::clanWarRivalAttacks(call);
        const Json log = sandbox::clanWarOf(call)["log"];
        EXPECT_EQ(log["attack"].size() + log["defence"].size(), 1u) << "the rival's champion fought a slot";
    });
    settle();
    expectModelMatchesFreshLogin();
}

// A server of a few clans cannot fill the places above the newcomer's clan in its league's table: the clan
// stands there at the place that its league info gives it all the same, with its own points.
TEST_F(ClanWarModel, TheClansLeagueTableHoldsItAtItsPlaceThoughTooFewClansStandAbove) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player.set("level", sandbox::mechanicLevel(call, "clan_pvp"));
    });
    joinClan("Silver Pines");
    const ClanWarLeagueInfoValueObject info =
        complete(core().commandManager->clanWar->clanWarLeagueInfo())->info();
    ASSERT_GT(info.clanPlace, 1);
    const ClanWarRaitingData table =
        complete(core().commandManager->clanWar->clanWarLeagueTop(info.leagueId, true))->raiting();
    ASSERT_FALSE(table.top.empty());
    EXPECT_EQ(table.top.back().clan->title(), "Silver Pines");
    EXPECT_EQ(table.top.back().place, info.clanPlace);
    EXPECT_EQ(table.top.back().points, info.points);
}

// No player of a clan that the sandbox's characters lead may name champions, so its leader names the newcomer
// of the war's level: in a clan whose characters are all below it, he alone holds its plan.
TEST_F(ClanWarModel, ItsLeaderNamesTheNewcomerOfTheWarsLevelWhoPlacesHisTeam) {
    login();
    int hero = 0;
    arrange([&](sandbox::Call& call) {
        call.player.set("level", sandbox::mechanicLevel(call, "clan_pvp"));
        hero = std::stoi(call.player["heroes"].members().front().key);
    });
    joinClan("Open Hearth");
    EXPECT_TRUE(war().property_playerIsWarrior().value());
    EXPECT_EQ(war().warriorsCount(), 1);

    complete(core().commandManager->clanWar->clanWarSetDefenceTeam({DataStorage::hero().getUnitById(hero)},
                                                                   false));
    settle();
    ClanWarPlanSlotValueObject& slot = emptySlot(true);
    ASSERT_TRUE(slot.canSetupUser());
    complete(war().action_fillFortificationWithPlayer(slot));
    EXPECT_EQ(war().countOccupiedDefenseSlots(), 1);
    expectModelMatchesFreshLogin();
}

// He who reaches the war's level in play is named then, not at his next login.
TEST_F(ClanWarModel, ItsLeaderNamesTheNewcomerAsHeReachesTheWarsLevelInPlay) {
    login();
    int level = 0;
    arrange([&](sandbox::Call& call) {
        level = sandbox::mechanicLevel(call, "clan_pvp");
        call.player.set("level", level - 1);
    });
    joinClan("Open Hearth");
    // Ten points short of the war's level, with the daily bonus's quest (ten points) ready to collect.
    const int short10 = DataStorage::level().getTeamLevelByLevel(level - 1)->delta() - 10;
    arrange([&](sandbox::Call& call) {
        call.player.set("experience", short10);
        call.player.objectAt("quests").set(10006,
                                           Json::object({{"id", 10006}, {"progress", 1}, {"state", 2}}));
    });
    restart();
    ASSERT_FALSE(war().property_playerIsWarrior().value());

    complete(core().commandManager->quest->questFarm(*player().questData->getQuest(10006)));
    ASSERT_EQ(player().teamLevel(), level);
    settle();
    EXPECT_TRUE(war().property_playerIsWarrior().value());
    EXPECT_EQ(war().warriorsCount(), 1);
    expectModelMatchesFreshLogin();
}

// A clan whose day finds the server's rival at war already meets a rival founded for it.
TEST_F(ClanWarModel, AClanThatFindsTheRivalAtWarMeetsASecondRival) {
    login(Profile::Veteran);
    waitForTheWar();
    arrange([](sandbox::Call& call) { call.player.set("clanRole", sandbox::MEMBER); });
    complete(core().commandManager->clan->clanDismissMember());
    joinClan("Silver Pines");
    complete(war().action_getStatus());
    ASSERT_TRUE(war().hasActiveWar());
    EXPECT_EQ(war().currentWar()->participant_them().info().title(), "Grey Fang");
    onServer([](sandbox::Call& call) {
        const Json veterans = sandbox::clanTitled(call, "Lantern Watch");
        const Json war = call.document("clanWar", veterans["clanWar"]["war"].asString());
        EXPECT_EQ(war["attackers"], sandbox::clanTitled(call, "Red Talon")["id"]) << "the first war goes on";
    });
}

TEST_F(ClanWarModel, TheVeteransClanPlansItsDefenceAndAFreshLoginSeesTheSamePlan) {
    login(Profile::Veteran);
    ASSERT_TRUE(war().defendersInitialized());
    EXPECT_EQ(war().leagueId(), 2);
    EXPECT_EQ(war().warriorsCount(), 5);
    EXPECT_EQ(war().countOccupiedDefenseSlots(), 8);
    EXPECT_TRUE(war().property_playerIsWarrior().value());
    EXPECT_FALSE(war().hasActiveWar());
    EXPECT_FALSE(war().defenseLocked());

    const std::string companion = companionOutsideThePlan();
    ASSERT_NE(war().getDefenderByUid(companion, false), nullptr);
    EXPECT_GT(war().getDefenderByUid(companion, false)->teamPower(), 0)
        << "a titan's power comes with its record";
    complete(war().action_clanWarEnableWarrior({companion}, {}));
    EXPECT_EQ(war().warriorsCount(), 6);

    ClanWarPlanSlotValueObject& heroSlot = emptySlot(true);
    ASSERT_TRUE(heroSlot.canSetupUser());
    complete(war().action_fillFortificationWithPlayer(heroSlot));
    EXPECT_EQ(heroSlot.defender(), war().getPlayerTeam(true));
    EXPECT_TRUE(heroSlot.canRemoveUser());

    ClanWarPlanSlotValueObject& titanSlot = emptySlot(false);
    complete(war().action_fillFortificationWithDefender(titanSlot, war().getDefenderByUid(companion, false)));
    EXPECT_EQ(war().countOccupiedDefenseSlots(), 10);
    complete(war().action_removeDefender(heroSlot));
    EXPECT_EQ(war().countOccupiedDefenseSlots(), 9);
    EXPECT_EQ(war().getPlayerTeam(true), nullptr);
    expectModelMatchesFreshLogin();
}

TEST_F(ClanWarModel, TheVeteranDefendsWithHisStrongestHeroes) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        std::vector<int> levels;
        for (const JsonMember& hero : call.player["heroes"].members())
            levels.push_back(hero.value["level"].asInt());
        std::ranges::sort(levels, std::greater{});
        std::vector<int> defence;
        for (const int id : call.player["clanWar"]["teams"]["clanDefence_heroes"].asInts())
            defence.push_back(call.player["heroes"][id]["level"].asInt());
        std::ranges::sort(defence, std::greater{});
        levels.resize(defence.size());
        EXPECT_EQ(defence.size(), 5u);
        EXPECT_EQ(defence, levels) << "the levels of his defence are those of his best heroes";
    });
}

TEST_F(ClanWarModel, TheSandboxChecksEveryChangeOfThePlanItself) {
    login(Profile::Veteran);
    const std::string outsider = companionOutsideThePlan();
    std::vector<std::string> members;
    for (const auto& member : war().playerClan()->members())
        if (!war().getUserIsWarrior(member->id()))
            members.push_back(member->id());
    ASSERT_GE(members.size(), 2u);
    struct Case {
        const char* name;
        Json args;
        const char* error;
    };
    for (const Case& ask : std::initializer_list<Case>{
             {"clanWarEnableWarrior", Json::object({{"users", Json::object({{"900000000", true}})}}),
              "InvalidArgument"},
             {"clanWarFillFortification", Json::object({{"slots", Json::object({{"9", outsider}})}}),
              "InvalidArgument"},
             {"clanWarFillFortification", Json::object({{"slots", Json::object({{"99", nullptr}})}}),
              "InvalidArgument"},
             {"clanWarSetDefenceTeam",
              Json::object({{"team", Json::array({1, 1})}, {"type", "clanDefence_heroes"}}),
              "InvalidArgument"},
             {"clanWarSetDefenceTeam",
              Json::object({{"team", Json::array({1, 2, 3, 4, 5, 6})}, {"type", "clanDefence_heroes"}}),
              "InvalidArgument"},
             {"clanWarSetDefenceTeam",
              Json::object({{"team", Json::array({1})}, {"type", "clanDefence_titans"}}), "NotFound"},
             // The veteran's hero 3 has fallen in the clan dungeon.
             {"clanWarSetDefenceTeam",
              Json::object({{"team", Json::array({1, 2, 3})}, {"type", "clanDefence_heroes"}}),
              "NotAvailable"},
             {"clanWarTakeEmptySlots", Json::object(), "NotAvailable"},
         })
        EXPECT_EQ(refusal(ask.name, ask.args), ask.error) << ask.name << " " << ask.args.dump();
}

// Two clanmates act on one thing of the war at the same moment, and the other's call reaches the sandbox
// first: the player's is told plainly why it does nothing, nothing is spent, and his model is a fresh
// login's.
TEST_F(ClanWarModel, TheSecondOfTwoClanmatesActingOnTheWarAtOnceIsToldWhyAndKeepsWhatHeHad) {
    login(Profile::Veteran);
    // The message that the player sees, from a command manager that each restart makes anew.
    std::string shown;
    const auto watchMessages = [&] {
        shown.clear();
        core().commandManager->signal_softError.add(
            this, [&](const std::string& text, const std::string&) { shown = text; });
    };
    const auto asClanmate = [&](const std::string& userId, const char* name, const Json& args) {
        server().act(userId, [&](sandbox::Call& call) {
            sandbox::Call request(call.batch(), name, args);
            call.batch().server.registry().dispatch(request);
            ASSERT_FALSE(request.response.has("softError")) << request.response.dump();
        });
    };

    // The league's last place among the champions: a warlord names one, the leader another.
    std::vector<std::string> outsiders;
    for (const auto& member : war().playerClan()->members())
        if (!war().getUserIsWarrior(member->id()))
            outsiders.push_back(member->id());
    ASSERT_GE(outsiders.size(), 2u);
    const std::string warlord = outsiders[0];
    arrange([&](sandbox::Call& call) { call.user(warlord).set("clanRole", sandbox::WARLORD); });
    asClanmate(warlord, "clanWarEnableWarrior", Json::object({{"users", Json::object({{warlord, true}})}}));
    watchMessages();
    const auto naming = war().action_clanWarEnableWarrior({outsiders[1]}, {});
    settle();
    EXPECT_TRUE(naming->softErrorExpectant().isReady());
    EXPECT_EQ(shown, "The league allows no more champions: a clanmate has just named the last one.");
    EXPECT_FALSE(war().getUserIsWarrior(outsiders[1]));
    EXPECT_EQ(war().warriorsCount(), 6);
    expectModelMatchesFreshLogin();

    // The enemy's empty slots: a champion of the clan takes them, and the player's take finds none.
    waitForTheWar();
    std::string champion;
    for (const auto& member : war().playerClan()->members())
        if (member->id() != war().playerId() && war().getUserIsWarrior(member->id()))
            champion = member->id();
    asClanmate(champion, "clanWarTakeEmptySlots", Json::object());
    const auto triesLeft = [&] {
        int left = 0;
        onServer([&](sandbox::Call& call) {
            left = sandbox::clanWarOf(
                       call)["sides"][sandbox::ownClan(call)["id"].asString()]["tries"][call.userId()]
                       .asInt();
        });
        return left;
    };
    const int before = triesLeft();
    ASSERT_GT(before, 0);
    watchMessages();
    const auto take = core().commandManager->clanWar->clanWarTakeEmptySlots();
    settle();
    EXPECT_TRUE(take->softErrorExpectant().isReady());
    EXPECT_EQ(shown, "A clanmate has just taken the empty slots. Nothing was spent.");
    EXPECT_EQ(triesLeft(), before);
    expectModelMatchesFreshLogin();
}

TEST_F(ClanWarModel, TakingEmptySlotsIsRefusedToAChampionWithoutTriesAndToOneWhoIsNone) {
    login(Profile::Veteran);
    waitForTheWar();
    for (const auto& [left, error] : {std::pair{0, "NotEnough"}, std::pair{-1, "NotPermitted"}}) {
        onServer([left](sandbox::Call& call) {
            Json tries = sandbox::clanWarOf(call)["sides"][sandbox::ownClan(call)["id"].asString()]["tries"];
            if (left < 0)
                tries.remove(call.userId());
            else
                tries.set(call.userId(), left);
        });
        EXPECT_EQ(refusal("clanWarTakeEmptySlots", Json::object()), error);
    }
}

// The war's windows open at its team level: a champion below it takes nothing, at it he takes the slots.
TEST_F(ClanWarModel, TakingEmptySlotsWaitsForTheWarsTeamLevel) {
    login(Profile::Veteran);
    waitForTheWar();
    // Below the level first: the take at it changes the war, which is the clans' and not the player's.
    for (const auto& [below, error] : {std::pair{1, "NotAvailable"}, std::pair{0, ""}}) {
        onServer([below](sandbox::Call& call) {
            call.player.set("level", sandbox::mechanicLevel(call, "clan_pvp") - below);
        });
        EXPECT_EQ(refusal("clanWarTakeEmptySlots", Json::object()), error) << below << " below the level";
    }
}

TEST_F(ClanWarModel, AWarStartsAtTheHourAndItsPushesMoveBothMaps) {
    login(Profile::Veteran);
    waitForTheWar();
    ASSERT_TRUE(war().hasActiveWar());
    PlayerClanWarCurrentInfo* current = war().currentWar();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->participant_them().info().title(), "Red Talon");
    EXPECT_EQ(current->myTries().value(), 2);
    EXPECT_EQ(war().property_redMarkerClanTries().value(), 2);

    // The second fortification of the rival stands empty: taking it gives its slots and its own points.
    complete(war().action_takeEmptySlots());
    EXPECT_EQ(current->participant_us().pointsEarned(), 3 * 20 + 60);
    EXPECT_EQ(current->myTries().value(), 1);

    const int before = current->participant_them().pointsEarned();
    onServer([](sandbox::Call& call) { sandbox::clanWarRivalAttacks(call); });
    settle();
    ClanWarSlotValueObject* first = current->participant_us().slot(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(&first->slotState() == &ClanWarSlotState::DEFEATED,
              current->participant_them().pointsEarned() > before);
    ASSERT_TRUE(first->defender());
    EXPECT_TRUE(first->defender()->hpPercentState());
    expectModelMatchesFreshLogin();
}

// The war's hours are seconds since 1970: past 2038 they are read whole, and the war comes at its hour and
// runs to its end.
TEST_F(ClanWarModel, AWarPast2038KeepsItsHoursWhole) {
    const int64_t past2038 = 4102444800; // 2100-01-01
    skipTo(past2038 * 1000);
    login(Profile::Veteran);
    const int64_t hour = war().time_nextWar();
    EXPECT_GT(hour, serverNow());
    EXPECT_GT(war().time_nextLock(), past2038);
    Scheduler::instance().skip((hour + 60 - serverNow()) * 1000);
    complete(war().action_getStatus());
    ASSERT_TRUE(war().hasActiveWar());
    EXPECT_GT(war().currentWar()->endTime(), serverNow());
}

// A war runs from its hour, though the clan's first call of the day comes later: one who comes three hours
// late finds the rival's attacks of those hours fought, and not a war that starts as he comes.
TEST_F(ClanWarModel, AWarMatchedLateRunsFromItsHourWithTheRivalsAttacksSinceThen) {
    login(Profile::Veteran);
    const int64_t hour = war().time_nextWar();
    Scheduler::instance().skip((hour + 3 * 3600 - serverNow()) * 1000);
    complete(war().action_getStatus());
    ASSERT_TRUE(war().hasActiveWar());
    onServer([&](sandbox::Call& call) {
        const Json fought = sandbox::clanWarOf(call);
        EXPECT_EQ(fought["start"].asInt64(), hour);
        EXPECT_EQ(fought["rivalAttacks"].asInt(), 3) << "one each 55 minutes";
    });
}

// Two players' clans set against each other: each side's characters fight the other's slots on the clock,
// every battle is the sandbox's own with its replay, and both players see the same war from their sides.
TEST_F(ClanWarModel, TwoPlayersClansAtWarFightEachOthersSlotsAndSeeTheSameWar) {
    login(Profile::Veteran);
    // Before the day's hour, so that neither clan meets a rival of the sandbox first.
    int64_t at = war().time_nextWar() - 8 * 3600;
    if (at < serverNow())
        at += 86400;
    Scheduler::instance().skip((at - serverNow()) * 1000);
    // The other player, in a clan of the sandbox's characters, and a player of a third clan: each listens.
    struct Socket : sandbox::PushConnection {
        std::string heard;
        void sendFrame(std::string frame) override { heard += frame; }
    };
    Caller other(server(), 1000);
    Caller outsider(server(), 2000);
    Socket otherHears;
    Socket outsiderHears;
    const auto joinAndListen = [&](Caller& player, const char* title, Socket& socket) {
        player.registerAccount();
        int clanId = 0;
        server().act(player.send("userGetInfo")["id"].asString(), [&](sandbox::Call& call) {
            readyToJoinAtOnce(call);
            clanId = sandbox::clanTitled(call, title)["id"].asInt();
            sandbox::PushHub& hub = call.batch().server.pushes();
            const Json auth =
                Json::object({{"userId", player.account()}, {"authToken", hub.tokenFor(player.account())}});
            hub.receive(socket, Json::object({{"method", "auth"}, {"params", auth}}).dump());
        });
        EXPECT_FALSE(player.send("clanJoin", Json::object({{"clanId", clanId}})).empty());
        return clanId;
    };
    const int theirs = joinAndListen(other, "Silver Pines", otherHears);
    joinAndListen(outsider, "Open Hearth", outsiderHears);
    int ours = 0;
    onServer([&](sandbox::Call& call) {
        ours = sandbox::ownClan(call)["id"].asInt();
        // The other clan leaves its first fortification empty, for the veteran to take.
        Json plan = call.document("clan", toText(theirs))["clanWar"]["plan"];
        for (const char* slot : {"1", "2", "3"})
            plan.remove(slot);
    });
    complete(core().commandManager->clanWar->clanWarTestStart(ours, theirs));
    complete(war().action_getStatus());
    complete(war().action_takeEmptySlots());
    EXPECT_NE(otherHears.heard.find("clanWarFarmEmpty"), std::string::npos);

    waitLong(*this, 2 * 3600 * 1000 + 60000);
    complete(war().action_getStatus());
    ASSERT_TRUE(war().hasActiveWar());
    PlayerClanWarCurrentInfo* current = war().currentWar();
    EXPECT_EQ(current->participant_them().info().title(), "Silver Pines");
    const Json seen = other.send("clanWarGetInfo");
    EXPECT_EQ(seen["enemyClan"]["title"], "Lantern Watch");
    EXPECT_EQ(seen["us"]["points"].asInt(), current->participant_them().pointsEarned());
    EXPECT_EQ(seen["them"]["points"].asInt(), current->participant_us().pointsEarned());
    onServer([&](sandbox::Call& call) {
        const Json fought = sandbox::clanWarOf(call);
        EXPECT_EQ(fought["rivalAttacks"].asInt(), 2) << "the defenders' characters, one each 55 minutes";
        EXPECT_EQ(fought["companionAttacks"].asInt(), 1) << "the attackers' characters, one each 110";
        for (const char* side : {"attack", "defence"}) {
            ASSERT_FALSE(fought["log"][side].empty()) << side;
            for (const Json& row : fought["log"][side].items())
                if (!row["wasEmpty"].asBool())
                    EXPECT_FALSE(call.document("replay", row["replayId"].asString()).empty()) << side;
        }
    });
    // The day's log shows the battles as they are fought, the one clan's attacks as the other's defence.
    const auto mine = complete(clanWarCommands().clanWarGetDayHistory(
        current->day(), &current->participant_us(), &current->participant_them()));
    const Json otherLog = other.send(
        "clanWarGetDayHistory",
        Json::object({{"season", std::stoi(current->day().season())}, {"day", current->day().day()}}));
    ASSERT_EQ(mine->log()->attack().size(), otherLog["defence"].size());
    ASSERT_EQ(mine->log()->defence().size(), otherLog["attack"].size());
    EXPECT_FALSE(otherLog["attack"].empty());
    // Each battle is told to both clans, and to nobody else.
    EXPECT_NE(otherHears.heard.find("clanWarEndBattle"), std::string::npos);
    EXPECT_EQ(outsiderHears.heard.find("clanWar"), std::string::npos) << outsiderHears.heard;
    onServer([&](sandbox::Call& call) {
        call.batch().server.pushes().disconnect(otherHears);
        call.batch().server.pushes().disconnect(outsiderHears);
    });
    expectModelMatchesFreshLogin();
}

// Both sides' characters spread their tries over the war's day and fight about as well as each other, so a
// player who comes at any hour finds the war open: the rival has slots standing in a tier open to attack, the
// clan still holds slots of its own, and neither side leads by more than one fortification gives with its
// slots, so that the war may still turn.
TEST_F(ClanWarModel, AtAnyHourOfTheWarsDayThereAreSlotsToWinAndTheScoreIsStillInPlay) {
    constexpr int64_t DAY = 86400;
    login(Profile::Veteran);
    waitForTheWar();
    const int64_t day = serverNow() / DAY * DAY;
    for (const int hour : {10, 14, 18, 21}) {
        skipToServerTime(static_cast<double>(day + hour * 3600));
        complete(war().action_getStatus());
        const PlayerClanWarCurrentInfo* current = war().currentWar();
        ASSERT_TRUE(current) << hour << ":00";
        const auto standing = [](const ClanWarParticipantValueObject& side, bool open) {
            return std::ranges::count_if(side.slots(), [&](const auto& slot) {
                return &slot.second->slotState() == &ClanWarSlotState::READY &&
                       (!open || slot.second->property_isTierAvailable().value());
            });
        };
        // What each fortification gives: its own points and its slots'.
        std::map<int, int> worth;
        for (const auto& [id, slot] : current->participant_them().slots())
            worth.try_emplace(slot->desc().fortificationId, slot->fortificationDesc().pointReward)
                .first->second += slot->pointsTotal();
        const int most = std::ranges::max(worth | std::views::values);
        const int us = current->participant_us().pointsEarned();
        const int them = current->participant_them().pointsEarned();
        EXPECT_GT(standing(current->participant_them(), true), 0) << "slots to win at " << hour << ":00";
        EXPECT_GT(standing(current->participant_us(), false), 0)
            << "the clan's own slots at " << hour << ":00";
        EXPECT_LE(std::abs(us - them), most) << us << " : " << them << " at " << hour << ":00";
    }
}

// A rival clan left without champions has nobody to attack with, and its attack changes nothing.
TEST_F(ClanWarModel, ARivalWithoutChampionsAttacksNobody) {
    login(Profile::Veteran);
    waitForTheWar();
    onServer([](sandbox::Call& call) {
        const Json war = sandbox::clanWarOf(call);
        Json rival = call.document("clan", war["attackers"].asString());
        if (rival["id"] == sandbox::ownClan(call)["id"])
            rival = call.document("clan", war["defenders"].asString());
        rival.set("warriors", Json::array());
        const std::string before = war.dump();
        sandbox::clanWarRivalAttacks(call);
        EXPECT_EQ(war.dump(), before);
    });
}

// The rival's champions are bound by their tries as the player is: once each has spent his, the rival
// attacks no more, however long the war runs.
TEST_F(ClanWarModel, ARivalsChampionsWithoutTriesOfTheirOwnAttackNoMore) {
    login(Profile::Veteran);
    waitForTheWar();
    onServer([](sandbox::Call& call) {
        const Json war = sandbox::clanWarOf(call);
        const Json rival = call.document("clan", war["attackers"].asString());
        const Json clan = rival["id"] == sandbox::ownClan(call)["id"]
                              ? call.document("clan", war["defenders"].asString())
                              : rival;
        Json tries = war["sides"][clan["id"].asString()]["tries"];
        ASSERT_FALSE(tries.empty());
        for (const std::string& id : tries.keys())
            tries.set(id, 0);
        for (size_t attack = 0; attack < tries.size(); ++attack)
            sandbox::clanWarRivalAttacks(call);
        EXPECT_EQ(war["log"]["attack"].size() + war["log"]["defence"].size(), 0u) << "attacks fought";
    });
}

// The war's hour reloads this server's war data for the next war's times; the cross-server war, whose brief
// info the two wars' window follows, is left alone, so the window stays open over the hour.
TEST_F(ClanWarModel, TheWarsHourAndItsEndLeaveTheWarBetweenServersAlone) {
    server().options().globalClanWar = true;
    login(Profile::Veteran);
    clan_war::ClanWarBriefInfo& global = *core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo;
    ASSERT_TRUE(global.clanWarEnable());
    int turnedOff = 0;
    global.clanWarEnableChange.add(this, [&] { turnedOff += global.clanWarEnable() ? 0 : 1; });
    const int64_t start = war().time_nextWar();
    waitForTheWar();
    ASSERT_TRUE(war().hasActiveWar());
    EXPECT_GT(war().time_nextWar(), start) << "the timers follow the next war";
    skipToServerTime(war().currentWar()->endTime() + 1);
    settle();
    EXPECT_FALSE(war().hasActiveWar());
    EXPECT_EQ(turnedOff, 0);
    EXPECT_TRUE(global.clanWarEnable());
    global.clanWarEnableChange.removeAll(this);
}

TEST_F(ClanWarModel, AFoughtBattlesTeamsEndInTheStateItsProgressGivesThem) {
    login();
    const Json record = Json::parse(R"({"id": "77", "type": "clan_pvp",
        "attackers": {"1": {"id": 1, "level": 10, "hp": 900}, "2": {"id": 2, "level": 12, "state": {"maxHp": 800}}},
        "defenders": [{"3": {"id": 3, "level": 9, "hp": 500}}],
        "progress": [{"attackers": {"heroes": {"1": {"hp": 300, "energy": 50, "isDead": false}}},
                      "defenders": {"heroes": {}}}]})");
    EXPECT_EQ(clan_war::ClanWarUtils::getReplayId(record), "77");
    const auto attackers = clan_war::ClanWarUtils::getAttackersTeam(record);
    ASSERT_EQ(attackers.size(), 2u);
    EXPECT_EQ(attackers[0].state->hp, 300);
    EXPECT_EQ(attackers[0].state->maxHp, 900);
    EXPECT_TRUE(attackers[1].state->isDead) << "a unit that the end state lacks died";
    EXPECT_EQ(attackers[1].state->maxHp, 800);
    const auto defenders = clan_war::ClanWarUtils::getDefendersTeam(record);
    ASSERT_EQ(defenders.size(), 1u);
    EXPECT_EQ(defenders[0].state->hp, 0);
    EXPECT_EQ(defenders[0].state->maxHp, 500);
}

// A battle of an attack that the client did not see fought, as after a restart, is fought again unseen for
// its statistics; on every seed it must end as the server's fight under the config that the record names.
TEST_F(ClanWarModel, ABattleFoughtAgainForItsStatisticsEndsAsTheServersOnEverySeed) {
    login();
    const struct {
        const char* type;
        const char* config;
        Json attackers;
        Json defenders;
    } kinds[] = {
        {"clanWar", "clan_pvp", unitsAt(30, {1, 2, 3, 4, 5}), unitsAt(30, {6, 7, 8, 9, 10})},
        {"clanWar", "titan_clan_pvp", unitsAt(30, {4000, 4001, 4002}), unitsAt(30, {4010, 4011, 4021})},
        {"globalClanWar", "global_clan_pvp", unitsAt(30, {1, 2, 3, 4, 5}), unitsAt(30, {6, 7, 8, 9, 10})},
        {"globalClanWar", "global_titan_clan_pvp", unitsAt(30, {4000, 4001, 4002}),
         unitsAt(30, {4010, 4011, 4021})},
    };
    for (const auto& kind : kinds)
        for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
            SCOPED_TRACE(concat(kind.config, ", seed ", seed));
            onServer([seed](sandbox::Call& call) { call.batch().server.random().seed(seed); });
            const Json record = foughtRecord(*this, kind.type, kind.config, kind.attackers, kind.defenders);
            const auto fought = make<clan_war::ClanWarBattleResult>(record, nullptr, nullptr);
            fought->ready();
            settle();
            ASSERT_TRUE(fought->result()) << "the client could not fight it again";
            EXPECT_EQ(fought->result()->victory(), record["result"]["win"].asBool());
        }
}

TEST_F(ClanWarModel, EachKindOfWarsDotsFollowItsBriefInfo) {
    login(Profile::Veteran);
    using clan_war::ClanWarType;
    const auto localTries = make<ClanWarHaveTriesNotifyIconController>(ClanWarType::LOCAL);
    const auto globalDefence = make<ClanWarSetDefenderTeamsNotifyIconController>(ClanWarType::GLOBAL);
    EXPECT_EQ(globalDefence->icon(), NotifyIcon::EMPTY_ICON) << "the war between servers is off";
    clan_war::ClanWarBriefInfo& local = *core().clanWar->getModel(ClanWarType::LOCAL).briefInfo;
    local.setInfo(clan_war::ClanWarBriefInfoData{.myTries = 2});
    EXPECT_EQ(localTries->icon(), NotifyIcon::NEW_ICON);
    local.setArePointsMax(true);
    EXPECT_EQ(localTries->icon(), NotifyIcon::EMPTY_ICON);
    EXPECT_EQ(make<ClanWarTriesIconController>()->icon(), NotifyIcon::EMPTY_ICON) << "no war is under way";
    EXPECT_EQ(make<ClanWarDefenceTeamsIconController>()->icon(), NotifyIcon::NEW_ICON)
        << "the veteran has no titan defence team";
}

// The Champions button's dot is for whom names champions, while there is one more to name.
TEST_F(ClanWarModel, OnlyWhoNamesChampionsSeesTheChampionsDot) {
    login(Profile::Veteran);
    const auto dot = make<ClanWarChampionsIconController>();
    int updates = 0;
    dot->updateIcon.add(this, [&] { ++updates; });
    ASSERT_TRUE(war().redMarkerState_canAssignMoreChampions());
    EXPECT_EQ(dot->icon(), NotifyIcon::NEW_ICON) << "the leader has a member to name";

    for (const auto& [code, shown] : {std::pair{ClanRole::CODE_MEMBER, false},
                                      {ClanRole::CODE_OFFICER, false},
                                      {ClanRole::CODE_WARLORD, true}}) {
        war().action_handleRoleUpdate(DataStorage::clanRole().getByCode(code));
        EXPECT_EQ(dot->icon() == NotifyIcon::NEW_ICON, shown) << code;
    }
    war().action_handleRoleUpdate(nullptr);
    EXPECT_EQ(dot->icon(), NotifyIcon::EMPTY_ICON) << "no role";
    EXPECT_GE(updates, 3) << "each change of the right is told";

    war().action_handleRoleUpdate(DataStorage::clanRole().getByCode(ClanRole::CODE_LEADER));
    complete(war().action_clanWarEnableWarrior({companionOutsideThePlan()}, {}));
    EXPECT_EQ(war().warriorsCount(), war().maxChampions());
    EXPECT_EQ(dot->icon(), NotifyIcon::EMPTY_ICON) << "the league allows no more";
}

TEST_F(ClanWarModel, PushesNamingSlotsOrUsersThatDoNotExistChangeNothing) {
    login(Profile::Veteran);
    const int occupied = war().countOccupiedDefenseSlots();
    push("clanWarFillFortification", Json::object({{"slots", Json::object({{"999", war().playerId()}})}}));
    EXPECT_EQ(war().countOccupiedDefenseSlots(), occupied);
    // A slot that names a user without a team of its kind is emptied.
    const int slot = war().slotTable().begin()->first;
    push("clanWarFillFortification", Json::object({{"slots", Json::object({{toText(slot), "no one"}})}}));
    EXPECT_EQ(war().countOccupiedDefenseSlots(), occupied - 1);

    waitForTheWar();
    PlayerClanWarCurrentInfo* current = war().currentWar();
    ASSERT_TRUE(current);
    const int theirs = current->participant_them().pointsEarned();
    push("clanWarEndBattle", Json::object({{"clanId", current->participant_them().info().id()},
                                           {"slotId", 999},
                                           {"status", "defeated"},
                                           {"points", 500}}));
    push("clanWarFarmEmpty", Json::object({{"clanId", current->participant_them().info().id()},
                                           {"slots", Json::array({998})},
                                           {"points", theirs}}));
    EXPECT_EQ(current->participant_them().pointsEarned(), theirs);
}

TEST_F(ClanWarModel, TheHistoryKeepsTwoSeasonsOfWarDaysAndAnEndedWarLeavesOnlyItsDaysLogs) {
    login(Profile::Veteran);
    const auto dayOf = [](const Json& entry) {
        return Json::object({{"season", Json(entry["season"].asString()).asInt()}, {"day", entry["day"]}});
    };
    Json oldest;
    std::string oldestReplay;
    onServer([&](sandbox::Call& call) {
        const Json clan = sandbox::ownClan(call);
        const Json entry =
            clan["clanWar"]["history"][static_cast<int64_t>(clan["clanWar"]["history"].size()) - 1];
        oldest = dayOf(entry);
        oldestReplay =
            call.document("clanWarDay", concat(clan["id"].asString(), "_", entry["season"].asString(), "_",
                                               entry["day"].asInt()))["replays"][0]
                .asString();
    });
    ASSERT_EQ(refusal("clanWarGetDayHistory", oldest), "");

    // Nine days of war reach a week after the sample's newest season; the companions of both clans, who
    // fight on their own, stay away, so that the days pass quickly.
    onServer([](sandbox::Call& call) {
        for (Json user : call.documents("user"))
            user.remove("hoursAway");
    });
    for (int day = 0; day < 9; ++day) {
        skipToServerTime(war().time_nextWar() + 1);
        complete(war().action_getStatus());
    }
    size_t days = 0;
    Json newest;
    onServer([&](sandbox::Call& call) {
        for (const Json& clan : {sandbox::ownClan(call), sandbox::clanTitled(call, "Red Talon")}) {
            const Json history = clan["clanWar"]["history"];
            std::set<std::string> seasons;
            for (const Json& entry : history.items())
                seasons.insert(entry["season"].asString());
            EXPECT_EQ(seasons.size(), 2u);
            days += history.size();
        }
        newest = dayOf(sandbox::ownClan(call)["clanWar"]["history"][0]);
        EXPECT_EQ(call.documents("clanWarDay").size(), days) << "a day's log goes with its day";
        EXPECT_EQ(call.documents("clanWar").size(), 1u) << "only the war under way is kept";
        EXPECT_TRUE(call.document("replay", oldestReplay).empty()) << "a dropped day's replays go with it";
    });
    EXPECT_EQ(refusal("clanWarGetDayHistory", newest), "");
    EXPECT_EQ(refusal("clanWarGetDayHistory", oldest), "NotFound");
}

// The clan's season end is the Monday midnight at which the war's days start their next season; 1 January
// 1970, day 0, was a Thursday.
TEST_F(ClanWarModel, TheClansSeasonEndIsTheMondayMidnightThatStartsTheNextWarSeason) {
    login(Profile::Veteran);
    const auto seasonEnd = [&] {
        return complete(core().commandManager->clan->clanGetInfo())->body()["clanWarEndSeasonTime"].asInt64();
    };
    constexpr int64_t day = 86400;
    const int64_t today = serverNow() / day;
    const int64_t monday = (today + 7 - (today - 4) % 7) * day;
    EXPECT_EQ(seasonEnd(), monday);
    skipTo((monday - 1) * 1000);
    EXPECT_EQ(seasonEnd(), monday) << "the last second of Sunday";
    skipTo(monday * 1000);
    EXPECT_EQ(seasonEnd(), monday + 7 * day);
}

// At the season's turn the week's standing becomes last week's: the first places of a league go up one, and
// every member has the week's letter with its division's reward, and one of the promotion. It stood still.
TEST_F(ClanWarModel, TheSeasonTurnMovesTheLeagueStandingAndSendsTheMembersTheirLetters) {
    login(Profile::Veteran);
    const auto leagueInfo = [&] {
        return complete(core().commandManager->clanWar->clanWarLeagueInfo())->body();
    };
    const Json before = leagueInfo();
    ASSERT_EQ(before["leagueId"].asInt(), 2);
    const int64_t end =
        complete(core().commandManager->clan->clanGetInfo())->body()["clanWarEndSeasonTime"].asInt64();
    // The letters of a type that the clan's members have had since the first turn, by member.
    const auto letters = [&](const std::string& type) {
        std::map<std::string, int> count;
        onServer([&](sandbox::Call& call) {
            const Json clan = call.document("clan", call.player["clanId"].asString());
            for (const std::string& id : clan["members"].asStrings())
                for (const Json& letter : call.document("user", id)["mail"]["letters"].items())
                    if (letter["type"] == type && letter["ctime"].asInt64() >= end)
                        ++count[id];
        });
        return count;
    };
    const size_t members = war().playerClan()->members().size();
    // With its plan emptied the clan meets no rival on the days skipped, so the turn moves the standing
    // alone.
    onServer([](sandbox::Call& call) { sandbox::ownClan(call)["clanWar"].set("plan", Json::object()); });

    skipTo(end * 1000);
    Json info = leagueInfo();
    EXPECT_EQ(info["prevLeague"].asInt(), 2);
    EXPECT_EQ(info["prevPoints"], before["points"]);
    EXPECT_EQ(info["prevPosition"], before["position"]);
    EXPECT_EQ(info["leagueId"].asInt(), 2) << "third place stays in the league of two promotions";
    EXPECT_EQ(info["points"].asInt(), 0);
    std::map<std::string, int> weekly = letters("clanWarWeekly");
    EXPECT_EQ(weekly.size(), members);
    for (const auto& [id, count] : weekly)
        EXPECT_EQ(count, 1) << id;
    EXPECT_TRUE(letters("clanWarPromote").empty());

    // A week won at the top of the league.
    onServer([](sandbox::Call& call) {
        call.document("clan", call.player["clanId"].asString())["clanWar"]["leagueInfo"]
            .set("points", 300)
            .set("position", 1)
            .set("clanPlace", 1);
    });
    skipTo((end + 7 * 86400) * 1000);
    info = leagueInfo();
    EXPECT_EQ(info["prevLeague"].asInt(), 2);
    EXPECT_EQ(info["prevPosition"].asInt(), 1);
    EXPECT_EQ(info["prevPoints"].asInt(), 300);
    EXPECT_EQ(info["leagueId"].asInt(), 1);
    EXPECT_EQ(complete(core().commandManager->clan->clanGetInfo())->body()["clan"]["league"].asInt(), 1)
        << "the clan's own record follows";
    const std::map<std::string, int> promoted = letters("clanWarPromote");
    EXPECT_EQ(promoted.size(), members);
    for (const auto& [id, count] : letters("clanWarWeekly"))
        EXPECT_EQ(count, 2) << id;
}

// A war counts for the week even when the clan took nothing in it: the clan stands last in its league, and at
// the turn its members have the letter of that place, with the reward that the league's window gives it.
TEST_F(ClanWarModel, AWarWithoutPointsStillPlacesTheClanForTheWeeksReward) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        Json clan = call.document("clan", call.player["clanId"].asString());
        clan["clanWar"]["leagueInfo"].set("points", 0).set("position", 0).set("clanPlace", 0);
        sandbox::clanWarStartNow(call);
        // It ends as it starts, before any attack falls due; with its plan emptied, the clan meets no rival
        // on the days up to the week's end.
        Json started = sandbox::clanWarOf(call);
        started.set("end", started["start"]);
        clan["clanWar"].set("plan", Json::object());
    });
    const Json info = complete(core().commandManager->clanWar->clanWarLeagueInfo())->body();
    EXPECT_EQ(info["points"].asInt(), 0);
    EXPECT_EQ(info["position"].asInt(), 8) << "behind the seven rivals of its league";
    const int64_t end =
        complete(core().commandManager->clan->clanGetInfo())->body()["clanWarEndSeasonTime"].asInt64();
    skipTo(end * 1000);
    complete(core().commandManager->clanWar->clanWarLeagueInfo());
    onServer([&](sandbox::Call& call) {
        Json weekly;
        for (const Json& letter : call.player["mail"]["letters"].items())
            if (letter["type"] == "clanWarWeekly" && letter["ctime"].asInt64() >= end)
                weekly = letter;
        ASSERT_TRUE(weekly.hasValue());
        EXPECT_EQ(weekly["params"]["position"].asInt(), 8);
        const ClanWarLeagueDescription& league = *DataStorage::clanWar().getLeagueById(2);
        EXPECT_EQ(weekly["params"]["division"].asInt(), league.divisions.back().id);
        EXPECT_EQ(weekly["reward"].toString(), league.divisions.back().data["reward"].toString());
    });
}

// A week's letter comes once to a member, though he moves after his clan's turn to a clan whose turn of the
// same week comes later.
TEST_F(ClanWarModel, AMemberHasOneWeeksLetterWhateverClanHeMovesTo) {
    login(Profile::Veteran);
    const auto turn = [&] { complete(core().commandManager->clanWar->clanWarLeagueInfo()); };
    const int64_t end =
        complete(core().commandManager->clan->clanGetInfo())->body()["clanWarEndSeasonTime"].asInt64();
    skipTo(end * 1000);
    turn();
    onServer([&](sandbox::Call& call) {
        Json left = sandbox::ownClan(call);
        std::vector<std::string> members = left["members"].asStrings();
        std::erase(members, call.userId());
        left.set("members", members);
        Json other = sandbox::newClan(call, Json::object({{"title", "Second Watch"}, {"league", 2}}));
        other.objectAt("clanWar")
            .set("seasonEnd", end)
            .set("leagueInfo",
                 Json::object({{"leagueId", 2}, {"position", 2}, {"clanPlace", 2}, {"points", 250}}));
        sandbox::enrol(other, call.player, sandbox::LEADER);
    });
    turn();
    onServer([&](sandbox::Call& call) {
        int weekly = 0;
        for (const Json& letter : call.player["mail"]["letters"].items())
            weekly += letter["type"] == "clanWarWeekly" && letter["ctime"].asInt64() >= end;
        EXPECT_EQ(weekly, 1);
        EXPECT_EQ(sandbox::ownClan(call)["clanWar"]["leagueInfo"]["prevPosition"].asInt(), 2)
            << "the new clan's week turned all the same";
    });
}

// A season turned late is its members' of that week: a newcomer whose first call after its end is to join the
// clan has none of its letters, while those who were members have theirs, dated by the week's end.
TEST_F(ClanWarModel, ASeasonTurnedLatePaysOnlyThoseWhoWereInTheClanThatWeek) {
    login(Profile::Veteran);
    const std::string veteran = player().getUserInfo()->uid().toString();
    const int64_t end =
        complete(core().commandManager->clan->clanGetInfo())->body()["clanWarEndSeasonTime"].asInt64();
    std::string clanId;
    onServer([&](sandbox::Call& call) {
        // A companion makes room for the newcomer.
        clanId = makeRoomInOwnClan(call);
    });
    quit();
    Caller newcomer(server(), 1000);
    newcomer.registerAccount();
    const std::string newcomerId = newcomer.send("userGetInfo")["id"].asString();
    // He starts in no clan, free to join one at once.
    server().act(newcomerId, readyToJoinAtOnce);
    skipTo((end + 86400) * 1000);
    ASSERT_FALSE(newcomer.send("clanJoin", Json::object({{"clanId", clanId}})).empty());
    for (const auto& [id, expected] : {std::pair(veteran, 1), std::pair(newcomerId, 0)})
        server().act(id, [&](sandbox::Call& call) {
            int weekly = 0;
            for (const Json& letter : call.player["mail"]["letters"].items())
                if (letter["type"] == "clanWarWeekly" && letter["ctime"].asInt64() >= end) {
                    ++weekly;
                    EXPECT_EQ(letter["ctime"].asInt64(), end) << "dated by the week's end, not the day after";
                }
            EXPECT_EQ(weekly, expected) << id;
        });
}

// A day's war is the server's: it is held whoever calls first, and a day that nobody called is held at the
// next call of anyone, as it would have been, across the season's end too. The season turns between the days,
// its points are the days' own, and nothing is held or paid twice.
TEST_F(ClanWarModel, EachDaysWarIsHeldWhoeverCallsAndThoughNobodyCallsAcrossTheSeasonsEnd) {
    constexpr int64_t DAY = 86400;
    login(Profile::Veteran);
    const std::string veteran = player().getUserInfo()->uid().toString();
    const int64_t end =
        complete(core().commandManager->clan->clanGetInfo())->body()["clanWarEndSeasonTime"].asInt64();
    const int64_t today = serverNow() / DAY * DAY;
    int64_t startHour = 0;
    int weekPoints = 0;
    onServer([&](sandbox::Call& call) {
        startHour = call.rule("clanWar")["startHour"].asInt64() * 3600;
        weekPoints = sandbox::ownClan(call)["clanWar"]["leagueInfo"]["points"].asInt();
    });
    quit();
    Caller stranger(server(), 1000);
    stranger.registerAccount();
    const auto callAt = [&](int64_t time) {
        skipTo(time * 1000);
        stranger.send("userGetInfo");
    };
    Json clan;
    const auto lookAtTheClan = [&] {
        server().act(veteran, [&](sandbox::Call& call) { clan = sandbox::ownClan(call).clone(); });
    };

    // A player of no clan calls after the war's hour: the clan meets its rival.
    callAt(today + startHour + 3600);
    lookAtTheClan();
    ASSERT_TRUE(clan["clanWar"]["war"].hasValue()) << "today's war runs";
    // Nobody calls again until two days into the next season.
    const int64_t now = end + 2 * DAY + startHour + 3600;
    callAt(now);
    lookAtTheClan();
    const int64_t days = (end + 2 * DAY - today) / DAY;
    const Json history = clan["clanWar"]["history"];
    ASSERT_GE(history.size(), static_cast<size_t>(days));
    int before = weekPoints;
    int after = 0;
    std::set<std::string> seasons;
    for (int64_t n = 0; n < days; ++n) {
        const int64_t day = end + DAY - n * DAY;
        const Json entry = history[n];
        SCOPED_TRACE(concat("the day ", day));
        EXPECT_EQ(entry["day"].asInt(), ((day - end) / DAY % 7 + 7) % 7 + 1);
        EXPECT_TRUE(entry["enemyClan"]["id"].hasValue());
        (day >= end ? after : before) += entry["points"].asInt();
        seasons.insert(entry["season"].asString());
        server().act(veteran, [&](sandbox::Call& call) {
            const Json log =
                call.document("clanWarDay", concat(clan["id"].asString(), "_", entry["season"].asString(),
                                                   "_", entry["day"].asInt()));
            EXPECT_FALSE(log["attack"].empty() && log["defence"].empty()) << "its battles were fought";
        });
    }
    EXPECT_EQ(seasons.size(), 2u);
    const Json league = clan["clanWar"]["leagueInfo"];
    EXPECT_EQ(league["prevPoints"].asInt(), before) << "the old season's days count for it";
    EXPECT_EQ(league["points"].asInt(), after);
    server().act(veteran, [&](sandbox::Call& call) {
        const Json war = call.document("clanWar", clan["clanWar"]["war"].asString());
        EXPECT_EQ(war["start"].asInt64(), end + 2 * DAY + startHour) << "the day's war runs from its hour";
    });
    const auto weeklyLetters = [&] {
        std::map<std::string, int> count;
        server().act(veteran, [&](sandbox::Call& call) {
            for (const std::string& id : clan["members"].asStrings())
                for (const Json& letter : call.document("user", id)["mail"]["letters"].items())
                    count[id] += letter["type"] == "clanWarWeekly" && letter["ctime"].asInt64() >= end;
        });
        return count;
    };
    for (const auto& [id, count] : weeklyLetters())
        EXPECT_EQ(count, 1) << id;

    // More calls of the same day, and the veteran's own, hold and pay nothing again.
    callAt(now + 60);
    login(Profile::Veteran);
    const Json info = complete(core().commandManager->clanWar->clanWarLeagueInfo())->body();
    EXPECT_EQ(info["prevPoints"], league["prevPoints"]);
    EXPECT_EQ(info["points"], league["points"]);
    const Json kept = clan["clanWar"]["history"];
    lookAtTheClan();
    EXPECT_EQ(clan["clanWar"]["history"].toString(), kept.toString());
    for (const auto& [id, count] : weeklyLetters())
        EXPECT_EQ(count, 1) << id;
}

TEST(ClanWarUpgrade, AnOlderSandboxsDayLogsLeaveTheClanForDocumentsOfTheirOwn) {
    const TempDir folder;
    const std::string path = folder.path() + "/sandbox.db";
    const Json log = Json::parse(R"({"attack": [{"slotId": 1, "attackerId": "5", "replayId": "11"}],
                                     "defence": [], "replays": ["11"]})");
    const Json history = Json::parse(R"([{"season": "3", "day": 2}, {"season": "3", "day": 1}])");
    {
        sandbox::Database database(path);
        sandbox::Transaction old(database);
        old.document("clan", "7").set("id", 7).set("title", "Old Oak");
        old.document("clan", "7").objectAt("clanWar").set("history", history.clone());
        old.document("clan", "7")["clanWar"]
            .objectAt("days")
            .set("3_2", log.clone())
            .set("3_1", Json::object());
        old.document("clan", "8").set("id", 8).set("title", "No War");
        old.document("replay", "11").set("id", "11");
        old.commit();
    }
    // Opening it again finds nothing more to move.
    for (int opening = 0; opening < 2; ++opening)
        sandbox::Server({.contentDirectory = contentDir(), .databasePath = path});

    sandbox::Database database(path);
    sandbox::Transaction opened(database);
    const Json clan = opened.document("clan", "7");
    EXPECT_FALSE(clan["clanWar"].has("days"));
    EXPECT_EQ(clan["clanWar"]["history"], history);
    EXPECT_EQ(opened.document("clanWarDay", "7_3_2"), log);
    EXPECT_THAT(opened.ids("clanWarDay"), testing::ElementsAre("7_3_2")) << "an empty day is no log";
    EXPECT_FALSE(opened.document("clan", "8").has("clanWar"));
    EXPECT_FALSE(opened.document("replay", "11").empty()) << "the day's battle still opens";
}

TEST_F(ClanWarModel, ADisbandedClansWarEndsInTheRivalsHistoryAndItsOwnDaysGo) {
    login(Profile::Veteran);
    waitForTheWar();
    ASSERT_TRUE(war().hasActiveWar());
    std::string clanId;
    std::vector<std::string> days;
    std::vector<std::string> heldByItsDaysAlone;
    onServer([&](sandbox::Call& call) {
        const Json clan = sandbox::ownClan(call);
        clanId = clan["id"].asString();
        for (const Json& entry : clan["clanWar"]["history"].items()) {
            days.push_back(concat(clanId, "_", entry["season"].asString(), "_", entry["day"].asInt()));
            for (const std::string& id : call.document("clanWarDay", days.back())["replays"].asStrings())
                if (call.document("replay", id)["heldBy"].asInt() == 1)
                    heldByItsDaysAlone.push_back(id);
        }
    });
    ASSERT_FALSE(heldByItsDaysAlone.empty()) << "the sample's past days hold battles";
    complete(core().commandManager->clan->clanDisband());
    onServer([&](sandbox::Call& call) {
        const Json rival = sandbox::clanTitled(call, "Red Talon");
        EXPECT_FALSE(rival["clanWar"]["war"].hasValue()) << "the rival is free for its next matching";
        EXPECT_EQ(rival["clanWar"]["history"][0]["enemyClan"]["id"].asString(), clanId);
        EXPECT_TRUE(call.documents("clanWar").empty());
        for (const std::string& id : days)
            EXPECT_TRUE(call.document("clanWarDay", id).empty()) << id;
        for (const std::string& id : heldByItsDaysAlone)
            EXPECT_TRUE(call.document("replay", id).empty()) << id;
    });
}

TEST_F(ClanWarModel, LeavingTheClanForgetsItsPlanAndItsChampions) {
    login(Profile::Veteran);
    ASSERT_FALSE(war().defenders().empty());
    arrange([](sandbox::Call& call) { call.player.set("clanRole", sandbox::MEMBER); });
    complete(core().commandManager->clan->clanDismissMember());
    EXPECT_FALSE(war().playerClan());
    EXPECT_TRUE(war().defenders().empty());
    EXPECT_TRUE(war().slotTable().empty());
    EXPECT_EQ(war().warriorsCount(), 0);
    EXPECT_FALSE(war().property_playerIsWarrior().value());
}

TEST(ClanWarRecords, TheSideShowsTheTriesThatItsMaximumLeaves) {
    // Three participants with a personal limit of 2: 6 in all, of which 3 are used.
    const Json raw = Json::object({{"a", 2}, {"b", 1}, {"c", 0}, {"clan", 9}});
    struct Case {
        int sideMax;
        int shown;
    };
    for (const Case& side : {Case{5, 2}, Case{6, 3}, Case{9, 3}}) {
        PlayerClanWarParticipantTries tries(raw, side.sideMax, 2);
        EXPECT_EQ(tries.displayValue_triesLeft().value(), side.shown) << side.sideMax;
        EXPECT_EQ(tries.displayValue_maxTries().value(), side.sideMax);
        EXPECT_TRUE(tries.getUserIsParticipant("c"));
        EXPECT_FALSE(tries.getUserIsParticipant("clan"));
    }
}

// A state read after the server had caught up on the companions' attacks counts them, and their pushes come
// after it: four companions spent, the player's two left, as the clan's tries showed "-6" a day's turn after.
TEST(ClanWarRecords, AnAttackThatTheStateAlreadyCountedTakesNoTriesBelowNone) {
    const Json raw = Json::object({{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}, {"me", 2}, {"clan", 2}});
    PlayerClanWarParticipantTries tries(raw, 40, 2);
    ASSERT_EQ(tries.displayValue_triesLeft().value(), 2);
    for (const char* companion : {"a", "b", "c", "d"})
        for (int attack = 0; attack < 2; ++attack)
            tries.decrementUserTries(companion);
    EXPECT_EQ(tries.getUserTries("a"), 0);
    EXPECT_EQ(tries.displayValue_triesLeft().value(), 2);
    tries.decrementUserTries("me");
    EXPECT_EQ(tries.getUserTries("me"), 1) << "a try that was there is still spent";
    EXPECT_EQ(tries.displayValue_triesLeft().value(), 1);
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

// The tries, the war and the enabling tell of a change only, the points' maximum of every setting; an answer
// without a record turns the war off and leaves the attack in progress as it was.
TEST(ClanWarBriefInfo, AnswersFireTheirSignalsAndAResetBeforeTheFirstKeepsItsWaiters) {
    using namespace clan_war;
    const auto info = make<ClanWarBriefInfo>();
    std::vector<std::string> heard;
    for (auto [signal, name] : {std::pair{&info->clanWarEnableChange, "enable"},
                                {&info->hasCurrentWarChange, "war"},
                                {&info->myTriesUpdate, "tries"},
                                {&info->arePointsMaxChange, "max"}})
        signal->add(info.get(), [&heard, name] { heard.emplace_back(name); });
    int ready = 0;
    info->ready().isReady(info.get(), [&ready] { ++ready; });
    info->reset();
    EXPECT_THAT(heard, testing::IsEmpty());

    ClanWarBriefInfoData record;
    record.myTries = 3;
    record.hasActiveWar = true;
    record.nextWarTime = 1000;
    record.slotPoints = 5;
    info->setInfo(record);
    EXPECT_EQ(ready, 1);
    EXPECT_THAT(heard, testing::ElementsAre("tries", "war", "enable"));

    heard.clear();
    info->setMyTries(3);
    info->setArePointsMax(false);
    EXPECT_THAT(heard, testing::ElementsAre("max"));

    heard.clear();
    info->setInfo(std::nullopt);
    EXPECT_THAT(heard, testing::ElementsAre("tries", "war", "enable"));
    EXPECT_TRUE(std::isnan(info->nextWarTime()));
    EXPECT_EQ(info->currentBattle().slotPoints(), 5);

    info->reset();
    EXPECT_FALSE(info->ready().isReady());
    EXPECT_EQ(ready, 1);
}

TEST(ClanWarTypes, ALeagueTableTypeIsOneInstanceForEachAliasKnownOrNot) {
    EXPECT_EQ(LeagueLeaderBoardType::valueOf("rewards"), LeagueLeaderBoardType::REWARDS());
    const LeagueLeaderBoardType* other = LeagueLeaderBoardType::valueOf("seasonTop");
    EXPECT_EQ(other->alias, "seasonTop");
    EXPECT_TRUE(other->isSame(*LeagueLeaderBoardType::valueOf("seasonTop")));
    EXPECT_FALSE(other->isSame(*LeagueLeaderBoardType::CURRENT_WEEK()));
}

TEST(ClanWarTypes, NamesTakeTheKindsPrefixAndTheLibReadsTheWarBetweenServers) {
    using namespace clan_war;
    EXPECT_EQ(ClanWarType::LOCAL.addPrefix("clanWarFillFortification"), "clanWarFillFortification");
    EXPECT_EQ(ClanWarType::GLOBAL.addPrefix("clanWarFillFortification"), "globalClanWarFillFortification");
    EXPECT_EQ(ClanWarType::GLOBAL.suffix(), "GLOBAL_");
    EXPECT_EQ(ClanWarSlotId::valueOf(7), ClanWarSlotId::valueOf(7));

    ClanWarLib lib("global_clan_pvp", ClanWarType::GLOBAL);
    lib.parse(Json::parse(R"({
        "fortification": {"1": {"id": 1, "globalPointReward": 80, "pointReward": 10, "tier": 1},
                          "2": {"id": 2, "globalPointReward": 90, "tier": 2, "tierUnlock": 3}},
        "fortificationSlot": [{"id": 12, "fortificationId": 1, "type": "hero"},
                              {"id": 11, "fortificationId": 1, "type": "titan"},
                              {"id": 21, "fortificationId": 2, "type": "hero"},
                              {"id": 31, "fortificationId": 3, "type": "hero"}]})"),
              Json::parse(R"({"lockHour": 3, "startHour": 5, "slotSize": {"hero": 2}})"), Json());
    EXPECT_EQ(lib.lockNextWarDefenceDuration, 2 * 3600);
    EXPECT_EQ(lib.getSlotSize(UnitType::HERO), 2);
    EXPECT_EQ(lib.getSlotSize(UnitType::TITAN), 1);
    EXPECT_TRUE(lib.getDailyRewards().empty());
    const auto* first = lib.getFortificationById(ClanWarFortificationId::valueOf(1));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pointReward, 80);
    EXPECT_FALSE(first->tierUnlock);
    EXPECT_EQ(first->getSlotIndex(*lib.getSlotById(ClanWarSlotId::valueOf(12))), 2);
    EXPECT_EQ(first->getSlotIndex(*lib.getSlotById(ClanWarSlotId::valueOf(21))), 0);
    EXPECT_EQ(lib.getSlotById(ClanWarSlotId::valueOf(31)), nullptr)
        << "a slot of no fortification is skipped";
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

TEST(ClanWarTitles, ARoleNameCannotRecolourTheTextAfterIt) {
    EXPECT_EQ(highlightedTitle("Chief"), "^{252 252 249}^Chief^{252 229 183}^");
    EXPECT_EQ(highlightedTitle("Red^{255 0 0}^Chief"),
              "^{252 252 249}^Red\u02C6{255 0 0}\u02C6Chief^{252 229 183}^");
}

TEST(ClanWarTitles, WithoutAClanTheRoleTitlesAreEmpty) {
    EXPECT_EQ(highlightedLeaderTitle(nullptr), "");
    EXPECT_EQ(highlightedWarlordTitle(nullptr), "");
}

} // namespace
} // namespace velmora::test
