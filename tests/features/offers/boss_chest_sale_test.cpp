#include "features/boss/model/player_boss.h"
#include "features/boss/ui/boss_popups.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class BossChestSale : public GameTest {
protected:
    /// Today's first boss has been beaten, so its chests are open; with or without the offers' sales.
    void openChests(bool sale) {
        login(Profile::Veteran);
        // The gems count the prices alone, with no super prize's among them.
        server().content().addSplit(Json::parse(R"({"rule": {"bossChest": {"superPrize": {"chance": 0}}}})"));
        arrange([sale](sandbox::Call& call) {
            call.player.set("specialOffersScheduled", sale);
            Json boss = call.player.objectAt("boss");
            for (const Json& entry : call.lib()["boss"]["list"].items())
                boss.objectAt("bosses").set(
                    entry["id"].asString(),
                    Json::object({{"bossMapId", 2}, {"chestMapId", 2}, {"chestsOpened", 0}}));
        });
        wait(1500);
        GamePopupManager::closeAll();
        PlayerBossData& boss = *player().boss;
        boss.action_selectBoss(*boss.getTodayBosses().front()->type());
        make<BossMapScreenMediator>(player())->open();
        tap("button_chests");
    }
};

TEST_F(BossChestSale, ThePackButtonsCrossOutTheRegularPriceAndTheServerChargesTheSalePrice) {
    openChests(true);
    EXPECT_EQ(text("cost_button_pack/block_old_cost"), "270");
    EXPECT_EQ(text("cost_button_pack/tf_new_cost"), "190");
    EXPECT_TRUE(isShown("offer_boss_chest_sale"));
    const int gems = player().starmoney();
    tap("cost_button_pack");
    EXPECT_EQ(player().starmoney(), gems - 190);
    expectModelMatchesFreshLogin();
}

TEST_F(BossChestSale, WithoutASaleTheWindowKeepsItsOwnButtons) {
    openChests(false);
    EXPECT_FALSE(isShown("cost_button_pack/block_old_cost"));
    EXPECT_FALSE(isShown("offer_boss_chest_sale"));
    const int gems = player().starmoney();
    tap("cost_button_pack");
    EXPECT_EQ(player().starmoney(), gems - 270);
}

} // namespace
} // namespace velmora::test
