#include "controls/label.h"
#include "display/stage.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/tower/model/player_tower.h"
#include "features/tower/ui/tower_screen_mediator.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "sandbox/economy.h"
#include "sandbox/tower.h"
#include "support/client/battle_fixture.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

void wound(sandbox::Call& call, int hero, int hp, bool dead = false) {
    call.player["tower"].objectAt("heroes").set(
        hero, Json::object({{"hp", hp}, {"maxHp", 5000}, {"energy", dead ? 0 : 400}, {"isDead", dead}}));
}

/// Opens the tower, lets the team walk in, and taps the current floor.
void openCurrentFloor(Gallery& gallery) {
    make<TowerScreenMediator>(GameModel::player())->open();
    gallery.rest();
    gallery.wait(1000);
    gallery.tap(concat("floor_", GameModel::player().tower->floor().value(), "/button"));
}

/// Fights the current floor's first enemy on Auto, at the test speed, until the window `result` opens.
void fightTheFirstEnemyOnAuto(Gallery& gallery, std::string result) {
    BattleGuiMediator::enableTestSpeedUp().setValue(true);
    openCurrentFloor(gallery);
    gallery.tap("enemy$0/button_fight");
    gallery.tap("button_start");
    gallery.waitUntil(isBattleShown);
    gallery.rest();
    gallery.tap("button_auto");
    gallery.waitUntil([&] { return PlayerDriver::topWindowName() == result; }, 900000);
}

} // namespace

GALLERY(tower, screen) {
    showTimeMs = 3500;
    make<TowerScreenMediator>(player())->open();
}

// The tower completed the day before: the valkyrie on floor 1 offers the full skip.
ARRANGED_GALLERY(tower, screen_full_skip) {
    showTimeMs = 3500;
    arrange([](sandbox::Call& call) { call.player["tower"].set("completedYesterday", true); });
    make<TowerScreenMediator>(player())->open();
    rest();
    // The label is centred in its box: its words end half their width right of the box's middle.
    const Label& label = *as<Label>(&element("floor_1/tf_label"));
    const Rect box = label.getBounds(&stage());
    const double wordsEnd = box.x + (box.width + label.textSize().x * box.width / label.actualWidth()) / 2;
    EXPECT_LT(wordsEnd, element("floor_1/button").getBounds(&stage()).x) << "the label runs into the door";
}

// Two buffs in the screen's row, and a wounded team that walks on.
ARRANGED_GALLERY(tower, screen_buffs) {
    showTimeMs = 3500;
    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 4);
        call.player["tower"].set("effects",
                                 Json::object({{"percentBuff_allAttacks", 10}, {"percentBuff_armor", 15}}));
        wound(call, 2, 0, true);
    });
    make<TowerScreenMediator>(player())->open();
}

// The top floor with a chest open: the completion panel over the screen.
ARRANGED_GALLERY(tower, complete) {
    showTimeMs = 3500;
    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 50);
        Json chest = call.player["tower"]["floor"]["chests"][0];
        chest.set("opened", true).set("reward", Json::object({{"gold", 9500}}));
        call.player["tower"].arrayAt("reward").push(Json::object({{"gold", 9500}}));
        call.player["tower"].arrayAt("reward").push(sandbox::resource("coin", 3, 60));
    });
    make<TowerScreenMediator>(player())->open();
}

GALLERY(tower, battle_floor) {
    openCurrentFloor(*this);
}

// The hard enemy fixed after a lost battle: only its card can fight, and the floor may be skipped.
ARRANGED_GALLERY(tower, battle_floor_chosen) {
    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 1);
        call.player["tower"]["floor"].set("state", 1).set("difficulty", 2);
        call.player["tower"].set("yesterdayBest", 20);
    });
    openCurrentFloor(*this);
    // The floor may be skipped, so the tower asks first.
    tapText("Fight");
}

// A wounded hero's bars, and a fallen one who cannot be picked.
ARRANGED_GALLERY(tower, team_gather) {
    arrange([](sandbox::Call& call) {
        wound(call, 1, 2000);
        wound(call, 3, 0, true);
    });
    openCurrentFloor(*this);
    tap("enemy$0/button_fight");
}

GALLERY(tower, reward) {
    showTimeMs = 2500;
    fightTheFirstEnemyOnAuto(*this, TowerWindowKeys::VICTORY);
}

// Lost on Auto to an enemy far above the team: the cards name heroes who fought.
ARRANGED_GALLERY(tower, defeat) {
    showTimeMs = 1500;
    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 1);
        for (const char* difficulty : {"1", "2"})
            call.player["tower"]["floor"]["userData"][difficulty].set("heroes",
                                                                      unitsAt(130, {4, 5, 6, 7, 8}, 6, 15));
    });
    fightTheFirstEnemyOnAuto(*this, "mission_defeat");
}

// One buff bought, and four skulls left: enough for the next, too few for the last.
ARRANGED_GALLERY(tower, buff_floor) {
    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 2);
        call.player["tower"]["floor"][0].set("bought", true);
        sandbox::setOwned(call, "coin", sandbox::coinId(call, "skull"), 4);
    });
    openCurrentFloor(*this);
}

// The health buff: only the wounded living heroes may take it.
ARRANGED_GALLERY(tower, buff_hero_select) {
    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 2);
        wound(call, 1, 2000);
        wound(call, 2, 0, true);
    });
    openCurrentFloor(*this);
    tap("buff$1/button_buy");
    tap("unit_1");
}

// One chest open with a crit, the next priced in gems.
ARRANGED_GALLERY(tower, chest_floor) {
    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 5);
        call.player["tower"]["floor"]["chests"][1]
            .set("opened", true)
            .set("critMultiplier", 1.5)
            .set("reward", Json::object({{"gold", 4125}}));
    });
    openCurrentFloor(*this);
}

// Two chests open below VIP 3: the third is locked.
ARRANGED_GALLERY(tower, chest_floor_locked) {
    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 10);
        call.player.set("vipPoints", 100);
        for (int num : {0, 2})
            call.player["tower"]["floor"]["chests"][num]
                .set("opened", true)
                .set("reward", sandbox::resource("coin", 3, 20));
    });
    openCurrentFloor(*this);
}

ARRANGED_GALLERY(tower, skip_floor) {
    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 1);
        call.player["tower"].set("yesterdayBest", 12);
    });
    openCurrentFloor(*this);
}

GALLERY(tower, buy_skip) {
    openCurrentFloor(*this);
    tap("button_buy_skip");
}

ARRANGED_GALLERY(tower, full_skip) {
    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 1);
        call.player["tower"].set("completedYesterday", true);
    });
    openCurrentFloor(*this);
}

// Every reward of the day's climb, from the top floor's panel: the client knows them once the tower is open.
ARRANGED_GALLERY(tower, complete_rewards) {
    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 50);
        call.player["tower"]["floor"]["chests"][0]
            .set("opened", true)
            .set("reward", Json::object({{"gold", 2150}}));
        for (int n = 0; n < 9; ++n)
            call.player["tower"].arrayAt("reward").push(n % 2 ? Json::object({{"gold", 2000 + 150 * n}})
                                                              : sandbox::resource("coin", 3, 10 + n));
    });
    make<TowerScreenMediator>(player())->open();
    wait(3500);
    tap("button_browse");
}

ARRANGED_GALLERY(tower, rules) {
    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 1);
        call.player["tower"].set("points", 75);
    });
    make<TowerScreenMediator>(player())->open();
    rest();
    tap("button_rules");
}

} // namespace velmora::test
