// The dungeon's requests against the sandbox: what they apply, and what the server refuses.

#include "features/battles/model/battle_storages.h"
#include "features/battles/model/instant_battle.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/dungeon/model/dungeon_commands.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/dungeon/ui/dungeon_screen.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_description.h"
#include "features/titans/model/titan_entry.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

/// In place of the veteran's titans, the two whose stones a newcomer's quest of team level 20 brings, as
/// summoned: one of water and one of fire.
void giveTheNewcomersTitans(sandbox::Call& call) {
    Json titans = Json::object();
    for (int id : {4000, 4010})
        titans.set(id, sandbox::makeUnit(call, id));
    call.player.set("titans", titans);
}

class DungeonCommands : public GameTest {
protected:
    PlayerDungeonData& dungeon() const { return *player().dungeon; }
    DungeonCommandList& commands() const { return *core().commandManager->dungeon; }
    ClanPrivateInfoValueObject& clan() const { return *player().clan->clan(); }

    void readDungeon() {
        dungeon().initRequest();
        settle();
    }
    std::vector<Ref<UnitEntry>> heroes(std::initializer_list<int> ids) const {
        std::vector<Ref<UnitEntry>> units;
        for (int id : ids)
            units.push_back(player().heroes->getById(id));
        return units;
    }
    /// Fights the current floor's first enemy team on auto and ends the battle as its replay does.
    bool winsCurrentFloor(const std::vector<Ref<UnitEntry>>& team, const battle::BattleConfig& config) {
        const Ref<CommandDungeonStartBattle> start = complete(commands().dungeonStartBattle(team, 1));
        const auto run =
            make<BattleInstantPlay>(start->battleInfo().clone(), BattlePresets(false, false, true, config));
        run->start();
        return complete(commands().dungeonEndBattle(run->result()))->victory();
    }
};

TEST_F(DungeonCommands, TheServerTakesNothingOnTrust) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { call.player.set("vipPoints", 10); });
    struct Case {
        const char* what;
        const char* name;
        const char* args;
        const char* error;
    };
    // The veteran stands on floor 13, a hero floor of one enemy team, with hero 3 fallen.
    const Case cases[] = {
        {"a fallen hero", "dungeonStartBattle", R"({"heroes": [1, 3], "teamNum": 1})", "NotAvailable"},
        {"titans on a hero floor", "dungeonStartBattle", R"({"heroes": [4000], "teamNum": 1})",
         "InvalidArgument"},
        {"an enemy team the floor lacks", "dungeonStartBattle", R"({"heroes": [1], "teamNum": 2})",
         "InvalidArgument"},
        {"a hero twice", "dungeonStartBattle", R"({"heroes": [1, 1], "teamNum": 1})", "InvalidArgument"},
        {"an end without a battle", "dungeonEndBattle",
         R"({"result": {"win": true, "stars": 3}, "progress": [{}], "autoBattle": false})", "NotFound"},
        {"an automatic end below its VIP level", "dungeonEndBattle",
         R"({"result": {"win": true, "stars": 3}, "progress": [{}], "autoBattle": true})", "NotAvailable"},
        {"a lever off a lever floor", "dungeonSaveProgress", "{}", "NotAvailable"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(c.name, Json::parse(c.args)), c.error) << c.what;

    // Floor 12 offers two titan teams; the first is fought by fire titans only.
    arrange([](sandbox::Call& call) { call.player["dungeon"].set("floorNumber", 12).remove("enemies"); });
    EXPECT_EQ(refusal("dungeonStartBattle", Json::parse(R"({"heroes": [4000], "teamNum": 1})")),
              "InvalidArgument")
        << "a water titan against the fire titans' enemy";
    EXPECT_EQ(refusal("dungeonStartBattle", Json::parse(R"({"heroes": [4010, 4011], "teamNum": 1})")), "");
    readDungeon();
    for (const PlayerDungeonBattleEnemy* enemy :
         {dungeon().currentFloor()->enemy_1(), dungeon().currentFloor()->enemy_2()}) {
        ASSERT_TRUE(enemy);
        ASSERT_TRUE(enemy->defenderType);
        EXPECT_EQ(enemy->units.size(), 3u) << "each enemy team is three titans";
        for (const Json& unit : enemy->units.items())
            EXPECT_EQ(DataStorage::titan().getTitanById(unit["id"].asInt())->details.element,
                      identOf(*enemy->defenderType));
    }

    // A lever whose battle is not won is not pulled.
    arrange([](sandbox::Call& call) { call.player["dungeon"].set("floorNumber", 20).remove("enemies"); });
    EXPECT_EQ(refusal("dungeonSaveProgress", Json::object()), "NotAvailable");
}

// A floor reached before the player had titans was drawn with empty enemy teams; once titans come, the
// floor fields teams for them, and a battle there has enemies to fight.
TEST_F(DungeonCommands, AFloorReachedWithoutTitansFieldsTeamsOnceTheyCome) {
    Json titans;
    loginArranged(Profile::Veteran, [&](sandbox::Call& call) {
        titans = call.player["titans"].clone();
        call.player.set("titans", Json::object());
        call.player["dungeon"].set("floorNumber", 12).remove("enemies");
    });
    readDungeon();
    arrange([&](sandbox::Call& call) { call.player.set("titans", titans); });
    readDungeon();
    ASSERT_TRUE(dungeon().currentFloor()->enemy_1());
    EXPECT_EQ(dungeon().currentFloor()->enemy_1()->units.size(), 3u);
    const std::vector<Ref<UnitEntry>> team{player().titans->getById(4010), player().titans->getById(4011)};
    const Ref<CommandDungeonStartBattle> start = complete(commands().dungeonStartBattle(team, 1));
    ASSERT_FALSE(start->error());
    EXPECT_EQ(start->battleInfo()["defenders"][0].size(), 3u);
}

// A battle is judged by its replay: a claimed victory that the replay does not give counts as none.
TEST_F(DungeonCommands, AClaimedVictoryIsRejectedAndChangesNothing) {
    login(Profile::Veteran);
    readDungeon();
    const int hurt = dungeon().teamState_heroes->getHeroState(1)->hp;
    onServer([this](sandbox::Call& call) {
        sandbox::Call start(call.batch(), "dungeonStartBattle",
                            Json::parse(R"({"heroes": [1, 2], "teamNum": 1})"));
        server().registry().dispatch(start);
    });
    const int titanite = clan().dungeonActivityPoints.value();
    auto claim = make<MultiBattleResult>();
    claim->setVictory(3);
    const Ref<CommandDungeonEndBattle> end = complete(commands().dungeonEndBattle(claim));
    EXPECT_FALSE(end->success());
    EXPECT_FALSE(end->reward());
    EXPECT_EQ(dungeon().floor().value(), 13);
    EXPECT_EQ(dungeon().teamState_heroes->getHeroState(1)->hp, hurt) << "the wounds stay as they were";
    EXPECT_EQ(clan().dungeonActivityPoints.value(), titanite);
    EXPECT_EQ(serverPlayer()["dungeon"]["floorNumber"].asInt(), 13);
    EXPECT_THAT(takeErrors(), testing::Each("CommandDungeonEndBattle"));
    GamePopupManager::closeAll();
    expectModelMatchesFreshLogin();
}

// Titanite is the clan's: the reward shows it, the clan and the player's own figures count it, and the
// inventory never holds it.
TEST_F(DungeonCommands, AnAutomaticVictoryCountsItsTitaniteForTheClan) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.set("vipPoints", 100);
        call.player["dungeon"].set(
            "enemies",
            Json::array({Json::array({Json::object({{"id", 4}, {"level", 1}, {"star", 1}, {"color", 1}})})}));
    });
    readDungeon();
    const int personal = clan().stat.dungeonActivitySum.value();
    const int gold = player().gold();
    const Ref<CommandDungeonStartBattle> start =
        complete(commands().dungeonStartBattle(heroes({1, 2, 4}), 1));
    const auto run = make<BattleInstantPlay>(
        start->battleInfo().clone(), BattlePresets(false, false, true, *DataStorage::battleConfig().tower()));
    run->start();
    const Ref<CommandDungeonEndBattle> end = complete(dungeon().action_instantBattle(run->result()));
    ASSERT_TRUE(end->success());
    ASSERT_TRUE(end->victory());
    EXPECT_TRUE(network().calls("dungeonEndBattle").at(0)["autoBattle"].asBool());
    EXPECT_EQ(end->reward()->dungeonActivity, 5) << "four for a hero floor, one more for each ten floors";
    EXPECT_EQ(player().gold(), gold + end->reward()->gold);
    EXPECT_EQ(clan().stat.dungeonActivitySum.value(), personal + 5);
    int clanPoints = 0;
    onServer([&](sandbox::Call& call) {
        clanPoints = call.document("clan", call.player["clanId"].asString())["dungeonPoints"].asInt();
    });
    EXPECT_EQ(clan().dungeonActivityPoints.value(), clanPoints);
    EXPECT_EQ(dungeon().floor().value(), 14) << "the floor moves after the automatic victory";
    expectModelMatchesFreshLogin();
}

// The veteran's floor is one he can pass: the party he last fought with, wounds and all, wins it on auto, and
// on the titans' floor above it the titans he saved for it win too.
TEST_F(DungeonCommands, TheVeteransPartyWinsHisFloorAndTheTitansTheFloorAbove) {
    login(Profile::Veteran);
    readDungeon();
    std::vector<Ref<UnitEntry>> party;
    for (const UnitDescription* hero : dungeon().getActiveHeroes(player()))
        party.push_back(player().heroes->getById(hero->id));
    ASSERT_EQ(party.size(), 5u);
    EXPECT_TRUE(winsCurrentFloor(party, *DataStorage::battleConfig().tower()));
    readDungeon();
    ASSERT_EQ(dungeon().floor().value(), 14);
    ASSERT_TRUE(dungeon().currentFloorIsTitanBattle());
    std::vector<Ref<UnitEntry>> titans;
    for (const UnitDescription* titan :
         player().heroes->teamData->getByDungeonElement("neutral").value_or(UnitList{}))
        titans.push_back(player().titans->getById(titan->id));
    ASSERT_EQ(titans.size(), 5u);
    const ConsumableDescription* potion = player().titans->levelUpPotionDescription();
    const int potions = player().inventory->getItemCount(potion);
    EXPECT_TRUE(winsCurrentFloor(titans, *DataStorage::battleConfig().titan()));
    EXPECT_EQ(player().inventory->getItemCount(potion), potions + 3)
        << "the titans' potions are found in the dungeon: two on a titans' floor, one more for each ten "
           "floors";
}

// A newcomer meets the dungeon at team level 20 with the two titans whose stones that level's quest brings,
// as summoned, and the first world's five heroes at 20 in colour 2: the titans win the floor above the gate
// and the heroes the first floor of heroes, whichever enemies each draws. The titans once lost where the
// floor drew a super titan, stronger than any of his at their level.
TEST_F(DungeonCommands, ANewcomersTitansAndHeroesWinTheFirstFloorsOfTheirKind) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        giveTheNewcomersTitans(call);
        Json heroes = Json::object();
        for (int id : {1, 2, 3, 4, 9})
            heroes.set(id, sandbox::makeUnit(call, id, 20, 0, 2));
        call.player.set("heroes", heroes);
    });
    // Only the dungeon changes from draw to draw, and reading it fetches it whole: no restart is needed.
    for (int draw = 0; draw < 8; ++draw) {
        onServer([](sandbox::Call& call) { call.player.remove("dungeon"); });
        readDungeon();
        ASSERT_EQ(dungeon().floor().value(), 2);
        const std::vector<Ref<UnitEntry>> titans{player().titans->getById(4000),
                                                 player().titans->getById(4010)};
        EXPECT_TRUE(winsCurrentFloor(titans, *DataStorage::battleConfig().titan())) << "draw " << draw;
        onServer([](sandbox::Call& call) { call.player["dungeon"].set("floorNumber", 4).remove("enemies"); });
        readDungeon();
        ASSERT_FALSE(dungeon().currentFloorIsTitanBattle());
        EXPECT_TRUE(winsCurrentFloor(heroes({1, 2, 3, 4, 9}), *DataStorage::battleConfig().tower()))
            << "draw " << draw;
    }
}

// A newcomer's two titans are of two elements, and on a floor that asks for an element only one of them may
// fight each team: each team is modelled on the titans who may fight it, one enemy for his one titan, and
// his fire titan wins the fire titans' team of floor 3. Modelled on both, each team was two titans of his
// level against his one, and he lost floor 3 for good: only won floors bring the potions that raise them.
TEST_F(DungeonCommands, ATitansTeamIsModelledOnTheTitansWhoMayFightIt) {
    loginArranged(Profile::Veteran, giveTheNewcomersTitans);
    for (int draw = 0; draw < 8; ++draw) {
        onServer([](sandbox::Call& call) { call.player.remove("dungeon"); });
        readDungeon();
        onServer([](sandbox::Call& call) { call.player["dungeon"].set("floorNumber", 3).remove("enemies"); });
        readDungeon();
        ASSERT_EQ(dungeon().floor().value(), 3);
        for (const PlayerDungeonBattleEnemy* enemy :
             {dungeon().currentFloor()->enemy_1(), dungeon().currentFloor()->enemy_2()}) {
            ASSERT_TRUE(enemy);
            EXPECT_EQ(enemy->units.size(), 1u) << "draw " << draw;
        }
        EXPECT_TRUE(winsCurrentFloor({player().titans->getById(4010)}, *DataStorage::battleConfig().titan()))
            << "draw " << draw;
    }
}

// A newcomer's skills lag far behind his heroes' levels. A hero team modelled on his has its skills lag as
// far: at the enemies' own level, a floor of heroes seven levels below his five outweighed them by half.
TEST_F(DungeonCommands, AHeroTeamsSkillsLagAsThoseOfTheHeroesItIsModelledOn) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        for (const std::string& id : call.player["heroes"].keys()) {
            Json skills = call.player["heroes"][id]["skills"];
            for (const std::string& skill : skills.keys())
                skills.set(skill, 10);
        }
    });
    for (int floor : {7, 13}) {
        onServer([floor](sandbox::Call& call) {
            call.player["dungeon"].set("floorNumber", floor).remove("enemies");
        });
        readDungeon();
        onServer([floor](sandbox::Call& call) {
            const int64_t enemy = sandbox::summedPower(call.player["dungeon"]["enemies"][0]);
            EXPECT_LT(enemy, sandbox::strongestPower(call, call.player, "heroes", sandbox::TEAM_SIZE))
                << "floor " << floor;
        });
    }
}

// A newcomer whose two titans fall on their first floor has no one left to fight it, and the next lever lies
// above it: they get up again, at once after the lost battle, and at the next look for a party fallen before.
TEST_F(DungeonCommands, APartyWithNoOneLeftToFightItsFloorGetsUpAgain) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        giveTheNewcomersTitans(call);
        call.player.remove("dungeon");
    });
    restart();
    readDungeon();
    ASSERT_EQ(dungeon().floor().value(), 2);
    arrange([](sandbox::Call& call) {
        Json strong = Json::array();
        for (int id : {4001, 4002, 4003})
            strong.push(Json::object({{"id", id}, {"level", 60}, {"star", 6}, {"color", 1}}));
        call.player["dungeon"].set("enemies", Json::array({strong}));
    });
    readDungeon();
    const std::vector<Ref<UnitEntry>> titans{player().titans->getById(4000), player().titans->getById(4010)};
    EXPECT_FALSE(winsCurrentFloor(titans, *DataStorage::battleConfig().titan()));
    for (int id : {4000, 4010}) {
        const TowerHeroState* state = dungeon().teamState_titans->getHeroState(id);
        EXPECT_TRUE(!state || !state->isDead) << "titan " << id << " stands again after the lost battle";
    }
    EXPECT_EQ(dungeon().floor().value(), 2);
    EXPECT_FALSE(complete(commands().dungeonStartBattle(titans, 1))->error());

    arrange([](sandbox::Call& call) {
        Json fallen = call.player["dungeon"].objectAt("states").objectAt("titans");
        for (const char* id : {"4000", "4010"})
            fallen.set(id, Json::object({{"hp", 0}, {"energy", 0}, {"isDead", true}, {"maxHp", 1000}}));
    });
    readDungeon();
    for (int id : {4000, 4010}) {
        const TowerHeroState* state = dungeon().teamState_titans->getHeroState(id);
        EXPECT_TRUE(!state || !state->isDead) << "titan " << id << " stands again at the next look";
    }
    expectModelMatchesFreshLogin();
}

// A save that fails gives the lever back, and the next floor change is a walk again.
TEST_F(DungeonCommands, AFailedSaveGivesTheLeverBack) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player["dungeon"].set("floorNumber", 20).set("floorState", "finished").remove("enemies");
    });
    const auto screen = make<DungeonScreenMediator>(player());
    screen->open();
    settle();
    ASSERT_TRUE(screen->leverIsUsable());
    server().registry().on("dungeonSaveProgress",
                           [](sandbox::Call&) { return sandbox::softError("Busy", "The lever is stuck."); });
    screen->action_initiateSaving();
    EXPECT_FALSE(screen->findFloorValueObject(20)->state_saveCanBeCaptured.value())
        << "the lever is being pulled";
    EXPECT_EQ(network().calls("dungeonSaveProgress").size(), 0u) << "the save waits for its lead-in";
    wait(1600);
    settle();
    EXPECT_EQ(network().calls("dungeonSaveProgress").size(), 1u);
    EXPECT_FALSE(screen->saving());
    EXPECT_TRUE(screen->leverIsUsable());
    EXPECT_TRUE(screen->findFloorValueObject(20)->state_saveCanBeCaptured.value());
    EXPECT_EQ(dungeon().currentFloor()->state_save.value(), DungeonFloorSaveState::CAN_SAVE);
    EXPECT_TRUE(showsText("The lever is stuck."));
    GamePopupManager::closeAll();
}

// The screen's rows are made anew for a window of another size, which must not drop a save on its way.
TEST_F(DungeonCommands, ALeverPulledAsTheWindowIsResizedStillSaves) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player["dungeon"].set("floorNumber", 20).set("floorState", "finished").remove("enemies");
    });
    const auto screen = make<DungeonScreenMediator>(player());
    screen->open();
    settle();
    screen->action_initiateSaving();
    wait(300);
    resizeScreen(2560, 1080);
    wait(1600);
    settle();
    EXPECT_EQ(network().calls("dungeonSaveProgress").size(), 1u);
    resizeScreen(1136, 640);
    GamePopupManager::closeAll();
}

} // namespace
} // namespace velmora::test
