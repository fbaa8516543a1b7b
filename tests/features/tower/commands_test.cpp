// The tower's requests against the sandbox: what they send, what they apply, and what the server refuses.

#include "battle/data/hero_description.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/team.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/battle_wave.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/team_resolver.h"
#include "features/tower/model/player_tower.h"
#include "features/tower/model/tower_commands.h"
#include "features/tower/model/tower_manager.h"
#include "features/tower/model/tower_value_objects.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"
#include "sandbox/tower.h"
#include "sandbox/units.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"

#include <climits>

namespace velmora::test {
namespace {

class TowerCommands : public GameTest {
protected:
    TowerCommands() {
        login(Profile::Veteran);
        GamePopupManager::closeAll();
    }

    PlayerTowerData& tower() const { return *player().tower; }
    TowerCommandList& commands() const { return *core().commandManager->tower; }
    PlayerHeroList strongest() const { return player().heroes->teamGathering->strongest(5); }
};

TEST_F(TowerCommands, AStartWithADifficultyIsOneRequestOfTwoCalls) {
    const Ref<CommandTowerStartBattle> start =
        commands().towerStartBattleWithDifficulty(strongest(), TowerBattleDifficulty::HARD);
    EXPECT_EQ(start->rpcRequest.names(),
              (std::vector<std::string>{"towerChooseDifficulty", "towerStartBattle"}));
    start->setupDifficulty(TowerBattleDifficulty::NORMAL);
    EXPECT_EQ(start->rpcRequest.body()["difficulty"].asInt(), 2) << "a second choice changes nothing";
    complete(start);
    const auto& floor = *as<PlayerTowerBattleFloor>(tower().currentFloor());
    EXPECT_EQ(floor.difficulty(), TowerBattleDifficulty::HARD);
    EXPECT_TRUE(start->battleData()["attackers"].hasValue());
    fightToTheEnd(*this);
    expectModelMatchesFreshLogin();
}

// The preloader that a start opens goes when the server refuses the start, instead of waiting for good.
TEST_F(TowerCommands, ARefusedStartClosesTheBattlesPreloader) {
    core().commandManager->registerErrorExecutor("NotAvailable", {this, [] {}});
    network().fail("towerStartBattle", "NotAvailable");
    commands().towerStartBattle(strongest());
    settle();
    wait(1000);
    takeErrors();
    EXPECT_EQ(Object::liveObjects()["BattlePreloaderPopup"], 0);

    server().registry().on("towerStartBattle",
                           [](sandbox::Call&) { return sandbox::softError("Busy", "Not now"); });
    commands().towerStartBattle(strongest());
    settle();
    wait(1000);
    EXPECT_EQ(Object::liveObjects()["BattlePreloaderPopup"], 0);
    EXPECT_FALSE(isBattleShown());
}

// The end of the climb is told once a day, with the battle floors passed, and never below a floor told
// already.
TEST_F(TowerCommands, TheEndOfTheClimbCountsTheBattleFloorsBelow) {
    tower().parseNewState(Json::parse(R"({"floorNumber": 4, "floorType": "battle"})"));
    tower().towerEndMessage();
    rest();
    EXPECT_TRUE(showsText(
        "All your heroes have fallen. Battle floors passed today: 2. Come back tomorrow for a new climb."));
    GamePopupManager::closeAll();
    tower().parseNewState(Json::parse(R"({"floorNumber": 3, "floorType": "battle"})"));
    tower().towerEndMessage();
    rest();
    EXPECT_EQ(topWindow(), nullptr);
}

// Any answer may bring the day's effects up to date; those that it does not list stay.
TEST_F(TowerCommands, AnAnswersTowerUpdateSetsTheEffectsThatItLists) {
    server().registry().on("testTowerUpdate", [](sandbox::Call& call) {
        call.extras().set("towerUpdate", call.args["update"].clone());
        return Json();
    });
    tower().parseEffects(Json::parse(R"({"a": 3})"));
    int updates = 0;
    tower().signal_effectsUpdated().add(this, [&] { ++updates; });
    complete(sendCommand("testTowerUpdate", Json::parse(R"({"update": {"effects": {"k": 10}}})")));
    complete(sendCommand("testTowerUpdate", Json::parse(R"({"update": {}})")));
    EXPECT_EQ(updates, 2);
    std::map<std::string, int> effects;
    for (const PlayerTowerBuffEffect& effect : tower().getEffectList())
        effects[effect.type] = effect.value;
    EXPECT_EQ(effects, (std::map<std::string, int>{{"a", 3}, {"k", 10}}));
}

TEST_F(TowerCommands, ABuffSendsItsHeroOnlyWhenItActsOnOne) {
    const TowerBuffDescription& team = *DataStorage::tower().getBuffById(1);
    const TowerBuffDescription& hero = *DataStorage::tower().getBuffById(4);
    EXPECT_FALSE(make<CommandTowerBuyBuff>(team, 0)->rpcRequest.body().has("heroId"));
    EXPECT_EQ(make<CommandTowerBuyBuff>(hero, 0)->rpcRequest.body()["heroId"].asInt(), 0);
    EXPECT_EQ(make<CommandTowerBuyBuff>(hero, 3)->rpcRequest.body()["heroId"].asInt(), 3);
}

class TowerBuffPrices : public ClientTest {};

// The skull cost is read in the coin that the rule names for buffs, whatever its id.
TEST_F(TowerBuffPrices, ABuffsSkullCostIsInTheRulesCoin) {
    server().content().addSplit(Json::parse(R"({"rule": {"tower": {"buffCoinId": 3}},
        "tower": {"buff": {"4": {"id": 4, "type": "hero", "effect": {"effect": "hp", "value": 40},
                                 "cost": {"coin": {"3": 4, "7": 9}}}}}})"));
    login(Profile::Veteran);
    ASSERT_EQ(DataStorage::rule().towerRule->buffCoinId, 3);
    PlayerTowerBuffEntry entry(Json::parse(R"({"id": 4})"));
    EXPECT_EQ(TowerBuffValueObject(entry).skullCost(), 4);
}

TEST_F(TowerCommands, AWonBattlesPointsFollowItsStarsAndAnAnswerWithoutThemGivesNone) {
    complete(commands().towerStartBattleWithDifficulty(strongest(), TowerBattleDifficulty::NORMAL));
    fightToTheEnd(*this);
    const auto ends = network().calls("towerEndBattle");
    ASSERT_EQ(ends.size(), 1u);
    // The battle's seed comes from the sandbox's one random sequence, so its stars are not fixed here.
    const int stars = ends[0]["result"]["stars"].asInt();
    ASSERT_TRUE(ends[0]["result"]["win"].asBool());
    EXPECT_EQ(tower().points().value(), 5 * stars);

    auto end = make<CommandTowerEndBattle>(make<MultiBattleResult>());
    EXPECT_EQ(end->towerPoint(), 0);
    expectModelMatchesFreshLogin();
}

// The battle gives a hero more health than its record lists (strength and passive skills add to it); the
// carried-over state is measured against the battle's maximum, also for a hero whose first state comes from
// a buff.
TEST_F(TowerCommands, TheCarriedHealthIsMeasuredAgainstTheBattlesMaximum) {
    const int tonicked = strongest().front()->id();
    arrange([](sandbox::Call& call) { sandbox::enterTowerFloor(call, 7); });
    complete(commands().towerBuyBuff(*DataStorage::tower().getBuffById(5), tonicked));
    ASSERT_TRUE(serverPlayer()["tower"]["heroes"][tonicked].hasValue());

    arrange([](sandbox::Call& call) { sandbox::enterTowerFloor(call, 8); });
    complete(commands().towerStartBattleWithDifficulty(strongest(), TowerBattleDifficulty::NORMAL));
    waitUntil(isBattleShown);
    const BattleThread& thread = *BattleScreen::instance().thread();
    waitForBattleTime(*this, thread, 0.01);
    std::map<int, int> maxHp;
    for (battle::Hero* hero : thread.currentBattle()->engine().objects.attackers().heroes) {
        maxHp[hero->desc->heroId] = hero->getMaxHp();
        EXPECT_EQ(hero->state->hp, hero->getMaxHp()) << "hero " << hero->desc->heroId << " starts wounded";
    }
    ASSERT_TRUE(maxHp.contains(tonicked));
    fightToTheEnd(*this);
    for (const auto& [id, max] : maxHp) {
        const Json state = serverPlayer()["tower"]["heroes"][id];
        EXPECT_EQ(state["maxHp"].asInt(), max) << id;
        EXPECT_LE(state["hp"].asInt(), max) << id;
    }
    expectModelMatchesFreshLogin();
}

// The climb grows harder: the hard enemy is stronger than the normal one, and the last floors than the first.
// The enemies' heroes stay of levels near the player's, stronger by their colours rather than by levels that
// no team of his could have.
TEST_F(TowerCommands, TheEnemiesGrowStrongerUpTheTower) {
    const auto powers = [this](int floor) {
        std::pair<int, int> power;
        onServer([&](sandbox::Call& call) {
            sandbox::enterTowerFloor(call, floor);
            const Json enemies = call.player["tower"]["floor"]["userData"];
            power = {enemies["1"]["power"].asInt(), enemies["2"]["power"].asInt()};
            int lowest = INT_MAX;
            int highest = 0;
            for (const Json& hero : call.player["heroes"].items()) {
                lowest = std::min(lowest, hero["level"].asInt());
                highest = std::max(highest, hero["level"].asInt());
            }
            const Json owners = call.player["tower"]["floor"]["users"];
            for (const char* difficulty : {"1", "2"}) {
                const Json owner = owners[enemies[difficulty]["userId"].asString()];
                for (const Json& unit : enemies[difficulty]["heroes"].items()) {
                    EXPECT_GE(unit["level"].asInt(), lowest - 3) << floor;
                    EXPECT_LE(unit["level"].asInt(), highest + 3) << floor;
                    EXPECT_LE(unit["level"].asInt(), owner["level"].asInt()) << "a team that allows it";
                }
            }
        });
        return power;
    };
    const auto [firstNormal, firstHard] = powers(1);
    const auto [lastNormal, lastHard] = powers(49);
    EXPECT_LT(firstNormal, firstHard);
    EXPECT_LT(lastNormal, lastHard);
    EXPECT_LT(firstNormal * 3 / 2, lastNormal);
}

// Heroes whose skills were never raised meet heroes of their levels whose skills were not raised either: the
// first floor asks for little more than half their power, as it does of any team, and the hard enemy still
// stands above the normal one.
TEST_F(TowerCommands, HeroesWhoseSkillsWereNeverRaisedMeetTeamsLikeTheirs) {
    onServer([](sandbox::Call& call) {
        Json heroes = Json::object();
        int power = 0;
        for (int id : {1, 2, 3, 4}) {
            Json hero = sandbox::makeUnit(call, id, 20);
            for (const std::string& skill : hero["skills"].keys())
                hero["skills"].set(skill, 1);
            heroes.set(id, hero);
            power += sandbox::powerOf(call, hero);
        }
        call.player.set("heroes", heroes);
        int battleFloors = 0;
        for (int floor = 1; floor <= 30; ++floor) {
            sandbox::enterTowerFloor(call, floor);
            const Json enemies = call.player["tower"]["floor"]["userData"];
            if (!enemies.has("1"))
                continue;
            ++battleFloors;
            if (floor == 1)
                EXPECT_LT(enemies["1"]["power"].asInt(), power * 3 / 4) << "of " << power;
            EXPECT_LT(enemies["1"]["power"].asInt(), enemies["2"]["power"].asInt()) << "floor " << floor;
        }
        EXPECT_GT(battleFloors, 10);
    });
}

// A crit multiplies gold and coins; an item comes out as it is, and is never told as a crit.
TEST_F(TowerCommands, OnlyGoldAndCoinsComeOutOfAChestMultiplied) {
    int items = 0;
    onServer([&](sandbox::Call& call) {
        for (int round = 0; round < 20; ++round) {
            sandbox::enterTowerFloor(call, 5);
            for (int num = 0; num < 3; ++num) {
                sandbox::Call open(call.batch(), "towerOpenChest", Json::object({{"num", num}}));
                server().registry().dispatch(open);
                const Json chest = open.response["chest"];
                if (!chest["reward"].has("consumable"))
                    continue;
                ++items;
                EXPECT_EQ(chest["critMultiplier"].asNumber(), 1) << "round " << round << ", chest " << num;
            }
        }
    });
    EXPECT_GT(items, 10);
}

// The day's third and fifth chests bring the gold buffs of the sample data, from the rule's team level on.
TEST_F(TowerCommands, TheDaysThirdAndFifthChestsBringTheGoldBuffs) {
    const auto effect = [this](std::string_view kind) {
        for (const PlayerTowerBuffEffect& owned : tower().getEffectList())
            if (owned.type == kind)
                return owned.value;
        return 0;
    };
    const auto open = [this](int num, int openedBefore, int level) {
        arrange([=](sandbox::Call& call) {
            call.player.set("level", level);
            call.player["tower"].set("chestsOpened", openedBefore);
        });
        core().commandManager->request("towerOpenChest", Json::object({{"num", num}}));
        settle();
    };
    arrange([](sandbox::Call& call) { sandbox::enterTowerFloor(call, 5); });
    open(0, 2, 60);
    EXPECT_EQ(effect("percentBuff_allAttacks"), 10);
    EXPECT_EQ(effect("percentBuff_armor"), 0);
    open(1, 4, 60);
    EXPECT_EQ(effect("percentBuff_allAttacks"), 10) << "each once";
    EXPECT_EQ(effect("percentBuff_armor"), 15);
    EXPECT_EQ(serverPlayer()["tower"]["effects"]["percentBuff_armor"].asInt(), 15);

    arrange([](sandbox::Call& call) { sandbox::enterTowerFloor(call, 10); });
    open(0, 2, 24);
    EXPECT_EQ(effect("percentBuff_allAttacks"), 10) << "none below the rule's team level";
}

// The enemies belong to the tower's own characters, whom nobody else borrows: none of them speaks in the
// server's chat.
TEST_F(TowerCommands, TheEnemiesOwnersAreNoChatters) {
    onServer([](sandbox::Call& call) {
        const Json chat = call.document("chat", concat("server_", call.player["serverId"].asString()));
        ASSERT_FALSE(chat["messages"].empty());
        for (const std::string& owner : call.player["tower"]["floor"]["users"].keys())
            for (const Json& message : chat["messages"].items())
                EXPECT_NE(message["userId"].asString(), owner);
    });
}

TEST_F(TowerCommands, TheServerTakesNothingOnTrust) {
    arrange([](sandbox::Call& call) {
        call.player["tower"].objectAt("heroes").set(
            2, Json::object({{"hp", 0}, {"maxHp", 900}, {"energy", 0}, {"isDead", true}}));
        call.player["tower"]["floor"].set("state", 1).set("difficulty", 1);
    });
    struct Case {
        const char* what;
        const char* name;
        const char* args;
        const char* error;
    };
    const Case starts[] = {
        {"a fallen hero", "towerStartBattle", R"({"heroes": [1, 2]})", "NotAvailable"},
        {"a hero twice", "towerStartBattle", R"({"heroes": [1, 1]})", "InvalidArgument"},
        {"six heroes", "towerStartBattle", R"({"heroes": [1, 3, 4, 5, 7, 8]})", "InvalidArgument"},
        {"a hero not owned", "towerStartBattle", R"({"heroes": [6]})", "NotFound"},
        {"a second choice", "towerChooseDifficulty", R"({"difficulty": 2})", "NotAvailable"},
        {"a buff off its floor", "towerBuyBuff", R"({"buffId": 1})", "NotAvailable"},
        {"a chest off its floor", "towerOpenChest", R"({"num": 0})", "NotAvailable"},
        {"a skip not allowed", "towerSkipFloor", "{}", "NotAvailable"},
        {"a full skip not allowed", "towerFullSkip", "{}", "NotAvailable"},
        {"an end without a battle", "towerEndBattle",
         R"({"result": {"win": true, "stars": 3}, "progress": []})", "NotFound"},
    };
    for (const Case& c : starts)
        EXPECT_EQ(refusal(c.name, Json::parse(c.args)), c.error) << c.what;

    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 2);
        call.player["tower"].objectAt("heroes").set(
            1, Json::object({{"hp", 900}, {"maxHp", 900}, {"energy", 0}, {"isDead", false}}));
    });
    EXPECT_EQ(refusal("towerBuyBuff", Json::parse(R"({"buffId": 6})")), "NotFound") << "a buff not offered";
    EXPECT_EQ(refusal("towerBuyBuff", Json::parse(R"({"buffId": 4, "heroId": 1})")), "NotAvailable")
        << "health for a hero who has all of it";
    EXPECT_EQ(refusal("towerBuyBuff", Json::parse(R"({"buffId": 4, "heroId": 6})")), "NotFound")
        << "a hero not owned";

    // Past a reset, the chests alone go on from a won battle only.
    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 3);
        call.player["tower"].set("chestSkip", true);
    });
    EXPECT_EQ(refusal("towerNextChest", Json::object()), "NotAvailable")
        << "a chest skip past a battle not won";

    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 5);
        call.player.set("vipPoints", 0);
        for (int num : {0, 1})
            call.player["tower"]["floor"]["chests"][num].set("opened", true);
    });
    EXPECT_EQ(refusal("towerOpenChest", Json::parse(R"({"num": 3})")), "InvalidArgument");
    EXPECT_EQ(refusal("towerOpenChest", Json::parse(R"({"num": 0})")), "NotAvailable") << "an open chest";
    // Below VIP 3 the third chest stays shut, and the player is only told why.
    const Ref<RPCCommandBase> locked =
        core().commandManager->request("towerOpenChest", Json::parse(R"({"num": 2})"));
    settle();
    ASSERT_TRUE(locked->softError());
    EXPECT_EQ(locked->softError()->name, "NotAvailable");
    EXPECT_EQ(locked->softError()->message, "The third chest opens at VIP 3. Nothing was spent.");
    EXPECT_FALSE(serverPlayer()["tower"]["floor"]["chests"][2]["opened"].asBool());
}

// A full skip pays each battle of the day once: those already passed brought their points then.
TEST_F(TowerCommands, AFullSkipPaysOnlyTheBattlesNotYetPassed) {
    const TowerRuleValueObject& rule = *DataStorage::rule().towerRule;
    int whole = 0;
    int firstThree = 0;
    for (const TowerFloorDescription& floor : DataStorage::tower().getFloorList())
        if (floor.type == TowerFloorType::BATTLE) {
            whole += rule.getMaxPointReward(floor.pointReward);
            if (floor.floor <= 3)
                firstThree += rule.getMaxPointReward(floor.pointReward);
        }
    arrange([firstThree](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 4);
        call.player["tower"].set("completedYesterday", true).set("best", 3).set("points", firstThree);
    });
    complete(commands().towerFullSkip(tower().fullSkipCost()));
    EXPECT_EQ(tower().points().value(), whole);
    EXPECT_EQ(serverPlayer()["tower"]["points"].asInt(), whole);
    expectModelMatchesFreshLogin();
}

// The top reached yesterday lets the day's climb be skipped only from the rule's raid level on, as the
// completion panel promises it.
TEST_F(TowerCommands, AFullSkipWaitsForTheRaidLevel) {
    const int raidLevel = core().tower->lib().minRaidLevel;
    int level = 0;
    onServer([&](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 1);
        call.player["tower"].set("completedYesterday", true);
        level = call.player["level"].asInt();
        call.player.set("level", raidLevel - 1);
        sandbox::Call info(call.batch(), "towerGetInfo", Json::object());
        call.batch().server.registry().dispatch(info);
        EXPECT_FALSE(info.response["mayFullSkip"].asBool());
    });
    EXPECT_EQ(refusal("towerFullSkip", Json::object()), "NotAvailable");
    EXPECT_EQ(refusal("towerNextChest", Json::object()), "NotAvailable") << "the chests alone";

    arrange([level](sandbox::Call& call) { call.player.set("level", level); });
    ASSERT_GE(level, raidLevel);
    EXPECT_TRUE(tower().mayFullSkip());
}

// A player of VIP 6 climbs again once a day: from the first floor, with his fallen heroes back, and with the
// points that the day has earned.
TEST_F(TowerCommands, AResetClimbsAgainOnceADayAndKeepsTheDaysPoints) {
    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 4);
        call.player.set("vipPoints", 1000);
        call.player["tower"]
            .set("points", 40)
            .objectAt("heroes")
            .set(2, Json::object({{"hp", 0}, {"maxHp", 900}, {"energy", 0}, {"isDead", true}}));
    });
    EXPECT_EQ(refusal("towerReset", Json::object()), "NotAvailable") << "at VIP 5";

    arrange([](sandbox::Call& call) { call.player.set("vipPoints", 2000); });
    complete(commands().towerReset());
    EXPECT_EQ(tower().floor().value(), 1);
    EXPECT_EQ(tower().points().value(), 40);
    EXPECT_EQ(tower().heroes().getHeroState(2), nullptr);
    EXPECT_EQ(refusal("towerReset", Json::object()), "NotAvailable") << "a second reset on the same day";
    expectModelMatchesFreshLogin();
}

// A battle is judged by its replay: a claimed victory that the replay does not give counts as none.
TEST_F(TowerCommands, AClaimedVictoryIsJudgedByItsReplay) {
    arrange([](sandbox::Call& call) { call.player["tower"]["floor"].set("state", 1).set("difficulty", 1); });
    onServer([this](sandbox::Call& call) {
        sandbox::Call start(call.batch(), "towerStartBattle", Json::parse(R"({"heroes": [1, 2, 3, 4, 5]})"));
        server().registry().dispatch(start);
    });
    auto claim = make<MultiBattleResult>();
    claim->setVictory(3);
    const Ref<CommandTowerEndBattle> end = complete(commands().towerEndBattle(claim));
    EXPECT_FALSE(end->success());
    EXPECT_FALSE(end->reward());
    EXPECT_EQ(serverPlayer()["tower"]["points"].asInt(), 0);
    EXPECT_EQ(serverPlayer()["tower"]["floor"]["state"].asInt(), 1);
    EXPECT_THAT(takeErrors(), testing::Each("PVE:InvalidTower"));
    GamePopupManager::closeAll();
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
