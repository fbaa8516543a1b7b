#include "clip/gui/gui_animation.h"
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
    /// `saleLeft` seconds before the sale's end, when it is given.
    void openChests(bool sale, std::optional<int> saleLeft = {}) {
        // The gems count the prices alone, with no super prize's among them.
        server().content().addSplit(Json::parse(R"({"rule": {"bossChest": {"superPrize": {"chance": 0}}}})"));
        loginArranged(Profile::Veteran, [sale, saleLeft](sandbox::Call& call) {
            call.player.set("specialOffersScheduled", sale);
            if (saleLeft)
                call.player.set("registrationTime", call.now - 3 * 86400 + *saleLeft);
            Json boss = call.player.objectAt("boss");
            for (const Json& entry : call.lib()["boss"]["list"].items())
                boss.objectAt("bosses").set(
                    entry["id"].asString(),
                    Json::object({{"bossMapId", 2}, {"chestMapId", 2}, {"chestsOpened", 0}}));
        });
        if (saleLeft)
            restart();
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

// The pack is bought as the sale ends, and its request, lost on the way, goes again after the end.
TEST_F(BossChestSale, APackWhoseRetryComesAfterTheSaleCostsWhatTheServerChargedAndSaysSo) {
    openChests(true, 30);
    ASSERT_EQ(text("cost_button_pack/tf_new_cost"), "190");
    const int gems = player().starmoney();
    buyAsTheSaleEnds("bossOpenChest", "cost_button_pack");

    EXPECT_EQ(player().starmoney(), gems - 270);
    EXPECT_TRUE(showsText(priceChangedNotice("270", "190")));
    tap("button_ok");
    ASSERT_EQ(topWindowName(), "bossChestReward");
    waitUntil([] { return isShown("cost_button_more"); });
    EXPECT_EQ(text("cost_button_more/tf_item_cost"), "270") << "the next pack offered at the sale's price";
    expectModelMatchesFreshLogin();
}

// The pack is bought as the sale ends, and the phone sleeps past the end before it is sent.
TEST_F(BossChestSale, APackStillUnsentAtTheSalesEndIsNotBoughtAndSaysSo) {
    openChests(true, 30);
    ASSERT_EQ(text("cost_button_pack/tf_new_cost"), "190");
    const int gems = player().starmoney();
    buyAsThePhoneSleepsPastTheSaleEnd("cost_button_pack");

    EXPECT_TRUE(network().calls("bossOpenChest").empty());
    EXPECT_EQ(player().starmoney(), gems);
    EXPECT_TRUE(showsText(SALE_ENDED_UNSENT));
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "bossChest");
    EXPECT_EQ(text("cost_button_pack/tf_item_cost"), "270");
    EXPECT_FALSE(isShown("cost_button_pack/block_old_cost")) << "the ended sale's price crossed out";
    expectModelMatchesFreshLogin();
}

// The chest's idle animation changes its bounds from frame to frame; the badge keeps its place whatever frame
// the animation stands at when the window comes back from a chest's reward.
TEST_F(BossChestSale, TheBadgeKeepsItsPlaceWhenTheWindowComesBackFromAReward) {
    openChests(true);
    const Rect placed = element("offer_boss_chest_sale").getBounds(nullptr);
    GuiAnimation& chest = bound<GuiAnimation>("anim_idle");
    const double builtTop = chest.container()->getBounds(nullptr).y;
    int movedFrame = 0;
    for (int frame = 0; frame <= chest.lastFrame() && movedFrame == 0; ++frame) {
        chest.gotoAndStop(frame);
        if (std::abs(chest.container()->getBounds(nullptr).y - builtTop) > 5)
            movedFrame = frame;
    }
    ASSERT_NE(movedFrame, 0) << "an idle chest whose bounds never move";

    tap("cost_button_single");
    ASSERT_EQ(topWindowName(), "bossChestReward");
    tap("button_close");
    ASSERT_EQ(topWindowName(), "bossChest");
    ASSERT_EQ(chest.currentFrame(), movedFrame);
    const Rect back = element("offer_boss_chest_sale").getBounds(nullptr);
    EXPECT_NEAR(back.x, placed.x, 0.5);
    EXPECT_NEAR(back.y, placed.y, 0.5);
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
