// The clan dungeon state: its reading, the save points and the sandbox's answer.

#include "features/dungeon/model/dungeon_description.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "features/titans/model/player_titan_data.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "sandbox/battles.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"

#include <limits>

namespace velmora::test {
namespace {

/// A state on a floor, whose battle is "open" or "finished".
Json state(int floor, int respawn, const char* battle = "open") {
    // maxFloorPassed stays 0 whatever the floor, so a higher value seen after parsing must have
    // been worked out by the model, not copied from this state.
    return Json::object({{"floorNumber", floor},
                         {"floorType", "hero"},
                         {"respawnFloor", respawn},
                         {"maxFloorReached", floor},
                         {"maxFloorPassed", 0},
                         {"floor", Json::object({{"state", battle}})}});
}

/// A battle floor whose enemy rolls are keyed `side`.
Json floor(int id, Json isStatic, const char* side = "hero", int rolls = 1) {
    // The number of rolls matters as much as their key, since the reader tells a single titan
    // fight from a choice by it. With `rolls` 0 the array is there but empty, which leaves the
    // floor without a type.
    Json rollData = Json::array();
    for (int n = 0; n < rolls; ++n)
        rollData.push(Json::object({{side, Json::object()}}));
    return Json::object(
        {{"id", id}, {"isStatic", isStatic}, {"type", "battle"}, {"battleRollData", rollData}});
}

TEST(DungeonFloors, TheStaticFloorsComeOnceAndTheDynamicBlockRepeats) {
    Json floors = Json::array();
    // The flag comes as a number on ids 1 to 29 and as the string "1" on 30, and both must count
    // as static. If 30 were missed, floor 30 would already fall into the repeating block.
    for (int id = 1; id <= 30; ++id)
        floors.push(floor(id, id == 30 ? Json("1") : Json(1)));
    // The dynamic floors go in from 50 down to 41, so the block has to be put in order of id. Id
    // 41 carries the flag 2, which must not count as static.
    for (int id = 50; id >= 41; --id)
        floors.push(floor(id, id == 41 ? Json(2) : Json(0)));
    DungeonDescriptionStorage storage;
    storage.init(Json::object({{"floor", floors}}));
    // Past the 30 static floors the block of ten repeats: floor 57 is 26 places after floor 31, 26
    // % 10 = 6, and 41 + 6 gives id 47. Floor 1000 is 969 places on, remainder 9, hence id 50.
    for (const auto& [number, id] : std::vector<std::pair<int, int>>{
             {1, 1}, {30, 30}, {31, 41}, {40, 50}, {41, 41}, {57, 47}, {1000, 50}})
        EXPECT_EQ(storage.getDescriptionByFloorNumber(number)->id, id) << number;
    // Floors are numbered from 1, so 0 has no description and must give null instead of wrapping
    // round into the block.
    EXPECT_EQ(storage.getDescriptionByFloorNumber(0), nullptr);

    DungeonDescriptionStorage dynamicOnly;
    // With no static floors the block starts at floor 1, and a null flag counts as dynamic. Floor
    // 4 is three places on, 3 % 2 = 1, so it takes the second entry, id 8.
    dynamicOnly.init(Json::object({{"floor", Json::array({floor(7, Json()), floor(8, Json())})}}));
    EXPECT_EQ(dynamicOnly.getDescriptionByFloorNumber(1)->id, 7);
    EXPECT_EQ(dynamicOnly.getDescriptionByFloorNumber(4)->id, 8);
    EXPECT_EQ(DungeonDescriptionStorage().getDescriptionByFloorNumber(1), nullptr);
}

TEST(DungeonFloors, TheFirstRollTellsWhoFights) {
    using T = DungeonFloorType;
    // The key of the roll picks heroes or titans, and for titans the count picks the kind: one
    // roll is a single fight, two or four are a choice. Three hero rolls are still a plain hero
    // battle. An unknown key or an empty list gives no type.
    struct Case {
        const char* side;
        int rolls;
        std::optional<T> type;
    };
    for (const Case& c :
         {Case{"hero", 3, T::BATTLE_HERO}, Case{"prime", 2, T::BATTLE_TITAN_CHOICE},
          Case{"neutral", 1, T::BATTLE_TITAN_SINGLE}, Case{"nonprime", 4, T::BATTLE_TITAN_CHOICE},
          Case{"chest", 1, std::nullopt}, Case{"hero", 0, std::nullopt}})
        EXPECT_EQ(DungeonFloorDescription(floor(1, 1, c.side, c.rolls)).type, c.type) << c.side << c.rolls;
    // The floor keeps its hero roll here, so the missing battle type below comes from its type
    // being "save", not from missing rolls.
    Json lever = floor(1, 1);
    lever.set("type", "save");
    lever.set("savePointInteraction", "lever");
    const DungeonFloorDescription save(lever);
    EXPECT_FALSE(save.type);
    EXPECT_EQ(save.saveInteractionType, SaveInteractionType::LEVER);
}

class DungeonModel : public GameTest {};

TEST_F(DungeonModel, SavePointsMoveInPairsOfEntranceAndLever) {
    login(Profile::New);
    // The three answers hang together: the entrance is the first one above the respawn floor, and
    // the levers are those on either side of that entrance. Respawn 1 gives entrance 11, so lever
    // 10 is behind and lever 20 ahead. A result of -1 means there is none.
    struct Case {
        int respawn, entrance, lastLever, nextLever;
    };
    // The sample floors have entrances on 1, 11, 21... and levers on 10, 20, 30... A respawn floor at the top
    // of the numbers has no save point above it.
    for (const Case& c : {Case{0, 1, -1, 10}, Case{1, 11, 10, 20}, Case{11, 21, 20, 30},
                          Case{std::numeric_limits<int>::max(), -1, -1, 10}}) {
        const Ref<PlayerDungeonData> dungeon = make<PlayerDungeonData>();
        dungeon->reset(state(5, c.respawn));
        EXPECT_EQ(dungeon->getNextNotCapturedSaveEntrance(), c.entrance) << c.respawn;
        EXPECT_EQ(dungeon->findLastCapturedSaveLeverFloor(), c.lastLever) << c.respawn;
        EXPECT_EQ(dungeon->findNextNotCapturedSaveLeverFloor(), c.nextLever) << c.respawn;
    }

    struct SaveCase {
        Json raw;
        DungeonFloorSaveState save;
    };
    // Saving needs both the next uncaptured lever floor and a finished battle. With respawn 0 that
    // lever is 10, so an open floor 10 and a finished floor 9 both fail. With respawn 1 the next
    // entrance is 11, so lever 10 is already behind it and 20 is the next to pull.
    const std::vector<SaveCase> saves = {
        {state(10, 0, "finished"), DungeonFloorSaveState::CAN_SAVE},
        {state(10, 0), DungeonFloorSaveState::NOT_SAVED_YET},
        {state(9, 0, "finished"), DungeonFloorSaveState::NOT_SAVED_YET},
        {state(10, 1), DungeonFloorSaveState::ALREADY_SAVED},
        {state(20, 1), DungeonFloorSaveState::NOT_SAVED_YET},
    };
    for (const SaveCase& c : saves) {
        const Ref<PlayerDungeonData> dungeon = make<PlayerDungeonData>();
        dungeon->reset(c.raw);
        EXPECT_EQ(dungeon->currentFloor()->state_save.value(), c.save) << c.raw.dump();
    }
}

TEST_F(DungeonModel, ReadingAStateKeepsTheFloorRecordOfTheSameKindAndSignalsOnce) {
    login(Profile::New);
    const Ref<PlayerDungeonData> dungeon = make<PlayerDungeonData>();
    int inits = 0;
    int floorChanges = 0;
    // Both listeners are added before the first state is read, so the counts below include what
    // that first reading fires.
    dungeon->signal_init.add(this, [&] { ++inits; });
    dungeon->floor().signal_update.add(this, [&](const int&) { ++floorChanges; });

    dungeon->action_parseNewState(state(7, 1));
    // The address is kept to tell an update in place from a new record: views that hold on to the
    // floor record see the battle state change only if the record stays the same.
    PlayerDungeonBattleFloor* first = dungeon->currentFloor();
    dungeon->action_parseNewState(state(7, 1, "finished"));
    EXPECT_EQ(dungeon->currentFloor(), first) << "the same kind is updated in place";
    EXPECT_EQ(first->state_battle.value(), DungeonFloorBattleState::BATTLE_FINISHED);
    EXPECT_EQ(floorChanges, 1) << "the same floor number fires nothing";

    // The state itself says maxFloorPassed 0, so the 7 expected below can come only from the step
    // from floor 7 to 8. Three readings have now fired the init signal once.
    dungeon->action_parseNewState(state(8, 1));
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(floorChanges, 2);
    EXPECT_GE(dungeon->maxFloorPassed().value(), 7) << "the floor left behind counts as passed";

    // A change of floorType from "hero" to "titanChoice" is what forces a new record. The two
    // enemies differ in team number and elements, so a mix-up between them or between attacker and
    // defender would show.
    Json titans = state(9, 1);
    titans.set("floorType", "titanChoice");
    titans.set("floor", Json::parse(R"({"state": "open", "element": "fire", "enemies": [
        {"team": 1, "kind": "titanChoice", "attacker": "fire", "defender": "water"},
        {"team": 2, "kind": "titanChoice", "attacker": "neutral", "defender": "earth"}]})"));
    dungeon->action_parseNewState(titans);
    PlayerDungeonBattleFloor& floor = *dungeon->currentFloor();
    EXPECT_NE(&floor, first) << "another kind makes a new record";
    ASSERT_TRUE(floor.enemy_2());
    EXPECT_EQ(floor.enemy_1()->attackerType, DungeonFloorElement::FIRE);
    EXPECT_EQ(floor.enemy_1()->defenderType, DungeonFloorElement::WATER);
    EXPECT_EQ(floor.enemy_2()->teamNum, 2);
    EXPECT_EQ(floor.elements().element, DungeonFloorElement::FIRE);
    dungeon->dispose();
}

TEST_F(DungeonModel, UnitStatesAreReplacedWhole) {
    PlayerDungeonHeroTeamState states;
    states.parse(
        Json::parse(R"({"7": {"hp": 10, "maxHp": 90, "isDead": false}, "8": {"hp": 0, "isDead": true}})"));
    EXPECT_TRUE(states.isDead(8));
    EXPECT_EQ(states.getHeroState(7)->hp, 10);
    // The second reading leaves unit 8 out, and its earlier death must not linger. A merge into
    // the old map would keep a healed unit dead. No record at all, rather than a record at full
    // health, stands for a whole unit.
    states.parse(Json::parse(R"({"7": {"hp": 0, "isDead": true}})"));
    EXPECT_EQ(states.getHeroState(8), nullptr) << "a unit left out is whole again";
    EXPECT_TRUE(states.isDead(7));
}

TEST_F(DungeonModel, TheVeteranComesBackInOnFloorThirteenWithHurtHeroes) {
    login(Profile::Veteran);
    PlayerDungeonData& dungeon = *player().dungeon;
    // The request is answered by the sandbox server, and rest() lets that answer arrive before the
    // state is looked at.
    dungeon.initRequest();
    rest();
    ASSERT_TRUE(dungeon.initialized());
    EXPECT_EQ(dungeon.floor().value(), 13);
    EXPECT_EQ(dungeon.respawnFloor().value(), 1);
    // From respawn floor 1 the next entrance is 11, and the first lever above that is 20. Lever 10
    // is already behind the party, although it stands on 13.
    EXPECT_EQ(dungeon.findNextNotCapturedSaveLeverFloor(), 20);
    EXPECT_TRUE(dungeon.teamState_heroes->isDead(3));
    // His wounds are shares of the full health that a battle starts him from, which his bars show.
    int fullHp = 0;
    // The full health is worked out on the server's side for a team of hero 1 alone, with the same
    // "tower" reckoning that the expected maxHp must match. A number written here would break with
    // any change to the sample hero.
    onServer([&](sandbox::Call& call) {
        fullHp = sandbox::fullHp(call, sandbox::battleTeam(call, call.player, {1}), "tower")["1"].asInt();
    });
    const TowerHeroState* hurt = dungeon.teamState_heroes->getHeroState(1);
    EXPECT_EQ(hurt->maxHp, fullHp);
    // Health is a whole number, so the share is compared with some room: at a full health of 1000
    // anything from 340 to 360 would pass.
    EXPECT_NEAR(static_cast<double>(hurt->hp) / fullHp, 0.35, 0.01);
    ASSERT_TRUE(dungeon.currentFloor()->enemy_1());
    EXPECT_EQ(dungeon.currentFloor()->state_battle.value(), DungeonFloorBattleState::BATTLE_CAN_START);

    // The flag must drop within the dispatch itself, as nothing is waited for in between.
    // Otherwise the next account could be shown the last one's floor.
    core().account->model().userChangeComplete.dispatch();
    EXPECT_FALSE(dungeon.initialized()) << "another account's dungeon is asked for anew";
}

/// The ids of the units in their order.
std::vector<int> idsOf(const UnitList& units) {
    // The order of the list is kept, so comparing two results checks the places in the party as
    // well as its members.
    std::vector<int> ids;
    for (const UnitDescription* unit : units)
        ids.push_back(unit->id);
    return ids;
}

TEST_F(DungeonModel, ThePartyIsTheSavedTeamElseTheFirstLivingUnits) {
    login(Profile::Veteran);
    PlayerDungeonData& dungeon = *player().dungeon;
    // Hero 8 is the one fallen hero. Those without a record count as living, so the list of living
    // heroes below needs to leave out just this id.
    dungeon.teamState_heroes->parse(Json::parse(R"({"8": {"hp": 0, "isDead": true}})"));
    // The veteran's saved teams set aside.
    for (const char* element : {"", "neutral", "earth", "fire", "water"})
        player().heroes->teamData->saveTeamByDungeonElement({}, element);
    std::vector<int> living;
    for (const Ref<PlayerHeroEntry>& hero : player().heroes->getList())
        if (hero->id() != 8 && living.size() < 5)
            living.push_back(hero->id());
    EXPECT_EQ(idsOf(dungeon.getActiveHeroes(player())), living) << "five living heroes of the list";

    // The saved team has two heroes, one of them fallen. It must come back as it was saved,
    // neither filled up to five nor thinned out, unlike the choice made without a saved team.
    const UnitList saved = {player().heroes->getList()[0]->unit(), DataStorage::hero().getUnitById(8)};
    player().heroes->teamData->saveTeamByDungeonElement(saved, "");
    EXPECT_EQ(idsOf(dungeon.getActiveHeroes(player())), idsOf(saved))
        << "a fallen hero stays in the saved team";

    // The steps below use the first four titans by index, hence the check on the size before them.
    const PlayerTitanList titans = player().titans->getList();
    ASSERT_GE(titans.size(), 4u);
    EXPECT_EQ(dungeon.getActiveTitans(player()).size(), 3u);
    EXPECT_EQ(dungeon.getActiveTitans(player())[0], titans[0]->unit())
        << "without saved teams, the list's own";

    // The titan party is gathered from the teams saved under several elements. Four titans are
    // saved in two teams and one of them falls, which leaves the three expected below.
    player().heroes->teamData->saveTeamByDungeonElement({titans[0]->unit(), titans[1]->unit()}, "neutral");
    player().heroes->teamData->saveTeamByDungeonElement({titans[2]->unit(), titans[3]->unit()}, "fire");
    dungeon.teamState_titans->parse(
        Json::object({{std::to_string(titans[1]->id()), Json::parse(R"({"isDead": true})")}}));
    UnitList party = dungeon.getActiveTitans(player());
    ASSERT_EQ(party.size(), 3u);
    EXPECT_FALSE(contains(party, titans[1]->unit())) << "a fallen titan does not walk";
    // Neighbours are compared from the second on: the party runs from the weakest to the strongest
    // by sort power, whatever order the teams were saved in, and equal powers may stand side by
    // side.
    for (size_t n = 1; n < party.size(); ++n)
        EXPECT_LE(player().titans->getById(party[n - 1]->id)->getSortPower(),
                  player().titans->getById(party[n]->id)->getSortPower());
}

TEST_F(DungeonModel, ANewPlayerOutsideAClanGetsNoDungeon) {
    login(Profile::New);
    PlayerDungeonData& dungeon = *player().dungeon;
    int inits = 0;
    // The listener is in place before the request, so the zero below shows that the answer fired
    // nothing, not that the signal was missed.
    dungeon.signal_init.add(this, [&] { ++inits; });
    dungeon.initRequest();
    rest();
    EXPECT_FALSE(dungeon.initialized());
    EXPECT_EQ(inits, 0);
}

} // namespace
} // namespace velmora::test
