// The tower climbed by taps, from the town's building, against the sandbox.

#include "base/game_timer.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/tower/model/player_tower.h"
#include "features/tower/ui/tower_heroes.h"
#include "features/tower/ui/tower_screen_mediator.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "sandbox/economy.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class TowerJourney : public GameTest {
protected:
    TowerJourney() { BattleGuiMediator::enableTestSpeedUp().setValue(true); }

    PlayerTowerData& tower() const { return *player().tower; }
    int skulls() const { return player().inventory->getItemCount(tower().skullCoin()); }
    TowerScreenMediator* screen() const {
        auto* window = topWindow();
        return window ? as<TowerScreenMediator>(window->popupMediator()) : nullptr;
    }

    void openTower() {
        GamePopupManager::closeAll();
        rest();
        tap("button_tower");
        waitUntil([] { return topWindowName() == "tower"; });
        rest();
        // The team walks in.
        wait(3000);
    }
    /// The current floor's main button.
    void tapCurrentFloor() { tap(concat("floor_", tower().floor().value(), "/button")); }
    /// Plays the battle that is starting on auto, until the battle screen has gone.
    void fight() {
        waitUntil(isBattleShown);
        rest();
        tap("button_auto");
        waitUntil([] { return !isBattleShown(); }, 900000);
        rest();
    }
};

TEST_F(TowerJourney, TheVeteranWinsTheFirstFloorOnAutoAndWalksUp) {
    login(Profile::Veteran);
    openTower();
    ASSERT_EQ(tower().floor().value(), 1);
    EXPECT_FALSE(screen()->screenHero()->towerScreenHero().figures().empty());
    tapCurrentFloor();
    ASSERT_EQ(topWindowName(), TowerWindowKeys::BATTLE_FLOOR);
    tap("enemy$0/button_fight");
    EXPECT_EQ(topWindowName(), "tower_team_gather");
    tap("button_start");
    fight();
    ASSERT_EQ(topWindowName(), TowerWindowKeys::VICTORY);
    wait(2000);
    EXPECT_EQ(text("tf_star_points$2"), "5 points");
    EXPECT_EQ(text("tf_points_total"), "15 points");
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "tower");
    wait(6000);
    EXPECT_EQ(tower().floor().value(), 2);
    EXPECT_EQ(text("tf_points"), std::to_string(serverPlayer()["tower"]["points"].asInt()));
    EXPECT_EQ(text("tf_points"), "15");
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
