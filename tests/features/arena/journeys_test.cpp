// The classic arena played by taps from the town, against the sandbox's rivals.

#include "features/arena/model/arena_description.h"
#include "features/arena/model/player_arena_data.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_screen.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "sandbox/economy.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class ArenaJourney : public GameTest {
protected:
    PlayerRefillableEntry& refillable(int id) const { return *player().refillable->getById(id); }
    PlayerRefillableEntry& tries() const { return refillable(DataStorage::arena().arena.refillableBattleId); }
    PlayerRefillableEntry& cooldown() const {
        return refillable(DataStorage::arena().arena.refillableCooldownId);
    }

    /// Plays the battle that the attack has started, on auto and at once.
    void fightToTheEnd() {
        waitUntil(isBattleShown);
        BattleThread& thread = *BattleScreen::instance().thread();
        waitUntil([&] {
            if (!thread.completed())
                thread.fastCompleteBattle();
            return thread.completed();
        });
        settle();
        rest();
    }

    /// The attack picker when the player has more heroes than a team holds.
    void startIfAsked() {
        rest();
        if (isShown("button_start"))
            tap("button_start");
    }
};

TEST_F(ArenaJourney, ANewcomerGetsADefenceAndAPlaceAndClimbsByAWin) {
    login();
    arrange([](sandbox::Call& call) {
        call.player.set("level", 10);
        // Strong enough to beat the rivals at the bottom of the ladder.
        for (int id : {1, 2, 3})
            call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id, 60, 6, 10));
    });
    tap("button_arena");
    EXPECT_EQ(topWindowName(), "arena");
    EXPECT_EQ(network().calls("arenaSetHeroes").size(), 1u);
    EXPECT_EQ(network().calls("arenaFindEnemies").size(), 1u);
    const int start = player().arena->getPlace();
    ASSERT_GT(start, 0);
    EXPECT_EQ(text("tf_place"), std::to_string(start));
    ASSERT_TRUE(isShown("player_3"));

    const int coins = player().inventory->getItemCount(DataStorage::coin().getByIdent("arena"));
    const int target = player().arena->getEnemies()->front()->place();
    tap("player_1/button_attack");
    fightToTheEnd();

    ASSERT_EQ(topWindowName(), "arenaVictoryPopup");
    EXPECT_EQ(text("tf_place_before"), std::to_string(start));
    EXPECT_EQ(text("tf_place_after"), std::to_string(target));
    EXPECT_EQ(player().arena->getPlace(), target);
    EXPECT_GT(player().inventory->getItemCount(DataStorage::coin().getByIdent("arena")), coins);
    tap("button_ok");
    EXPECT_EQ(text("tf_place"), std::to_string(target));
    expectModelMatchesFreshLogin();
}

TEST_F(ArenaJourney, WithoutTriesOrWhileTheWaitRunsTheAttackGoesOnAfterTheRefill) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    tap("button_arena");
    ASSERT_EQ(tries().value(), 0);
    const int gems = player().starmoney();

    tap("player_3/button_attack");
    EXPECT_EQ(topWindowName(), "arena_battle");
    tap("button_buy");
    startIfAsked();
    fightToTheEnd();
    EXPECT_EQ(tries().value(), tries().maxValue() - 1);
    EXPECT_EQ(cooldown().value(), 0);
    EXPECT_LT(player().starmoney(), gems);
    pressBack();
    rest();

    tap("player_1/button_attack");
    EXPECT_EQ(topWindowName(), "arena_cooldown");
    tap("btn_skip_cooldown");
    startIfAsked();
    fightToTheEnd();
    EXPECT_EQ(tries().value(), tries().maxValue() - 2);
    EXPECT_EQ(network().calls("arenaAttack").size(), 2u);
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
