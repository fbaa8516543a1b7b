#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/dungeon/ui/dungeon_battle_floor.h"
#include "features/dungeon/ui/dungeon_screen.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "support/client/battle_fixture.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

/// The veteran on a floor of his dungeon, its enemies drawn anew.
void enterFloor(sandbox::Call& call, int floor, const char* battle = "open") {
    call.player["dungeon"]
        .set("floorNumber", floor)
        .set("maxFloorReached", floor)
        .set("floorState", battle)
        .remove("enemies");
}

void openScreen(Gallery& gallery) {
    make<DungeonScreenMediator>(GameModel::player())->open();
    gallery.rest();
}

GALLERY(dungeon, screen) {
    make<DungeonScreenMediator>(GameModel::player())->open();
}

// A won lever: the enemies stand aside and the lever may be pulled.
ARRANGED_GALLERY(dungeon, screen_lever) {
    arrange([](sandbox::Call& call) { enterFloor(call, 20, "finished"); });
    openScreen(*this);
}

// The last room of a row, whose stairs lead down to the next one beside the close button.
ARRANGED_GALLERY(dungeon, screen_stairs) {
    arrange([](sandbox::Call& call) { enterFloor(call, 15); });
    openScreen(*this);
}

// The party walks in over the bridge that the won floor has laid.
GALLERY(dungeon, screen_bridge) {
    openScreen(*this);
    PlayerDungeonData& dungeon = *GameModel::player().dungeon;
    dungeon.action_parseNewState(Json::object({{"floorNumber", 14},
                                               {"floorType", "hero"},
                                               {"respawnFloor", dungeon.respawnFloor().value()},
                                               {"maxFloorReached", 14},
                                               {"maxFloorPassed", 13},
                                               {"floor", Json::object({{"state", "open"}})}}));
    showTimeMs = 7000;
}

GALLERY(dungeon, battle_floor) {
    openScreen(*this);
    tap("battle_display_container/button");
}

// Two titan teams to choose between, each fought by titans of one element.
ARRANGED_GALLERY(dungeon, battle_floor_titans) {
    arrange([](sandbox::Call& call) { enterFloor(call, 12); });
    openScreen(*this);
    tap("battle_display_container/button");
}

// The wounded carry their bars, the fallen hero cannot be picked.
GALLERY(dungeon, team_gather) {
    openScreen(*this);
    tap("battle_display_container/button");
    tap("enemy$0/button_fight");
}

ARRANGED_GALLERY(dungeon, team_gather_titans) {
    arrange([](sandbox::Call& call) {
        enterFloor(call, 12);
        call.player["dungeon"]["states"].objectAt("titans").set(
            "4010", Json::object({{"hp", 0}, {"maxHp", 9000}, {"energy", 0}, {"isDead", true}}));
    });
    openScreen(*this);
    tap("battle_display_container/button");
    tap("enemy$0/button_fight");
}

GALLERY(dungeon, victory) {
    showTimeMs = 1500;
    BattleGuiMediator::enableTestSpeedUp().setValue(true);
    arrange([](sandbox::Call& call) {
        call.player["dungeon"].set(
            "enemies",
            Json::array({Json::array({Json::object({{"id", 4}, {"level", 1}, {"star", 1}, {"color", 1}})})}));
    });
    openScreen(*this);
    tap("battle_display_container/button");
    tap("enemy$0/button_fight");
    tap("button_start");
    waitUntil(isBattleShown);
    rest();
    tap("button_auto");
    // The window stands over the blurred battle.
    waitUntil([] { return isShown("button_ok"); }, 900000);
}

/// Fights the first enemy team of the floor on Auto until the defeat window opens over the battle.
void loseTheFloor(Gallery& gallery) {
    BattleGuiMediator::enableTestSpeedUp().setValue(true);
    openScreen(gallery);
    gallery.tap("battle_display_container/button");
    gallery.tap("enemy$0/button_fight");
    gallery.tap("button_start");
    gallery.waitUntil(isBattleShown);
    gallery.rest();
    gallery.tap("button_auto");
    gallery.waitUntil([] { return PlayerDriver::topWindowName() == "mission_defeat"; }, 900000);
}

// Lost to five heroes far above the party: the cards name the heroes who fought.
GALLERY(dungeon, defeat) {
    showTimeMs = 1500;
    arrange([](sandbox::Call& call) {
        call.player["dungeon"].set("enemies", Json::array({unitsAt(130, {4, 5, 6, 7, 8}, 6, 15)}));
    });
    loseTheFloor(*this);
}

// Lost on a titans' floor: the card shows one of the titans who fought, and names him.
GALLERY(dungeon, defeat_titans) {
    showTimeMs = 1500;
    arrange([](sandbox::Call& call) {
        enterFloor(call, 12);
        const Json titans = unitsAt(130, {4010, 4011, 4012, 4013, 4020});
        call.player["dungeon"].set("enemies", Json::array({titans, titans.clone()}));
    });
    loseTheFloor(*this);
}

ARRANGED_GALLERY(dungeon, save_reward) {
    arrange([](sandbox::Call& call) { enterFloor(call, 20, "finished"); });
    openScreen(*this);
    tap("save_display_button/button");
    wait(1600);
}

GALLERY(dungeon, rules) {
    openScreen(*this);
    tap("button_guide");
}

} // namespace
} // namespace velmora::test
