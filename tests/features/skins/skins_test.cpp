#include "base/strings.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/skins/ui/skin_info_popup.h"
#include "features/skins/ui/skin_unlock_popup.h"
#include "game/config/player_settings.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/theme/theme.h"
#include "sandbox/economy.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

constexpr int THEMED = 1001;

class Skins : public GameTest {
protected:
    PlayerHeroEntry& hero() const { return *player().heroes->getById(1); }
    int level(int skinId) const { return hero().skinData().getSkinLevelByID(skinId); }
    void openUnlockWindow() { openPopup<SkinUnlockPopup>({}, hero(), DataStorage::skin().getById(THEMED)); }
    bool warnsOfUnlockPrice() {
        rest();
        return bound<ClipLabel>("btn_unclock_1/tf_item_cost").textColor() == VelmoraAssetFontColors::TOO_DEAR;
    }
};

TEST_F(Skins, ASkinIsUnlockedRaisedAndWorn) {
    login(Profile::Veteran);
    const int power = hero().getPower();
    tap("btn_heroes");
    tap("hero_1/bg_button");
    tap("TAB_SKINS");
    EXPECT_FALSE(isShown("button_wear"));

    tap("button_unlock");
    tap("btn_unclock_1");
    EXPECT_EQ(level(THEMED), 1);
    tap("button_upgrade#1");
    EXPECT_EQ(level(THEMED), 2);
    EXPECT_TRUE(showsText("Health +1 500"));
    EXPECT_GT(hero().getPower(), power);

    tap("button_wear");
    EXPECT_EQ(hero().currentSkin(), THEMED);
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(sandbox::battleRecord(call, sandbox::ownedHero(call, 1))["power"].asInt(),
                  hero().getPower());
    });
    expectModelMatchesFreshLogin();
}

TEST_F(Skins, ABoughtSkinIsPutOnAndPresented) {
    // The skin-shop price is in the coins of the hero's stat, which the skin gives some of back.
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player["inventory"].set("coin", Json::object({{"15", 1200}}));
    });
    openUnlockWindow();
    EXPECT_FALSE(warnsOfUnlockPrice());
    tap("btn_unclock_3");
    EXPECT_TRUE(topWindow<HeroBundleRewardPopup>());
    wait(3000);
    tap("button_ok");

    EXPECT_FALSE(topWindow());
    EXPECT_EQ(level(THEMED), 1);
    EXPECT_EQ(hero().currentSkin(), THEMED);
    EXPECT_EQ(player().inventory->getItemCount(DataStorage::coin().getCoinById(15)), 1200 - 1000 + 300);
    EXPECT_EQ(core().skinShop->model->getLastSkinId(), 0);
    expectModelMatchesFreshLogin();
}

// A game that stutters lets two taps land in one frame, before the buy has left or locked the screen: with
// the coins for two, the skin is bought once, where the second was refused onto the error screen and the
// purchase was left remembered as begun.
TEST_F(Skins, ABuyTappedTwiceInOneFrameIsSentOnce) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player["inventory"].set("coin", Json::object({{"15", 3000}}));
    });
    openUnlockWindow();
    rest();
    tapTwiceInOneFrame("btn_unclock_3");
    EXPECT_EQ(network().calls("heroSkinBuy").size(), 1u);
    EXPECT_TRUE(topWindow<HeroBundleRewardPopup>());
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

TEST_F(Skins, TheUnlockWindowWarnsAndStaysForAPlayerWhoCannotPay) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player["inventory"].set("coin", Json::object()); });
    openUnlockWindow();
    EXPECT_TRUE(warnsOfUnlockPrice());
    tap("btn_unclock_1");
    // The stones drop from the chests of the Beast's Lair, not from the campaign's bosses.
    EXPECT_TRUE(showsText("Beast's Lair"));
    EXPECT_FALSE(showsText("campaign"));
    pressBack();
    EXPECT_TRUE(topWindow<SkinUnlockPopup>());
    EXPECT_EQ(level(THEMED), 0);
}

TEST_F(Skins, TheCoinWindowLeadsBackToTheRememberedSkin) {
    login(Profile::Veteran);
    const RewardData coins(Json::parse(R"({"coin": {"15": 1000}})"));
    for (int remembered : {0, THEMED}) {
        player().settings->skinShopSavedSkin->setValue(remembered);
        openPopup<SkinCoinPresentationPopup>({}, coins);
        tap("button_ok");
        EXPECT_EQ(topWindowName(), remembered ? "skin_unlock" : "");
    }
}

// The coin window has one clip of four slots: a larger reward fills them in its own order and shows no more.
TEST_F(Skins, TheCoinWindowShowsAsMuchOfARewardAsItHasSlotsInTheRewardsOrder) {
    login(Profile::Veteran);
    const RewardData reward(Json::parse(
        R"({"coin": {"15": 1000}, "gold": 5000, "starmoney": 50, "stamina": 20, "experience": 30})"));
    openPopup<SkinCoinPresentationPopup>({}, reward);
    rest();
    ASSERT_EQ(topWindowName(), SkinCoinPresentationPopup::WINDOW_NAME);
    const InventoryItemList items = reward.getOutputDisplay(true);
    for (size_t slot = 0; slot < 4; ++slot)
        EXPECT_EQ(text(concat("reward_item$", slot, "/tf_name")), items[slot]->name()) << slot;
    EXPECT_FALSE(isShown("reward_item$4"));
}

TEST_F(Skins, TheInfoWindowPresentsTheOwnedLevelOrWhatTheFragmentsWillGive) {
    login(Profile::Veteran);
    player().inventory->getFragmentCollection().addItem(DataStorage::skin().getById(1006), 25);
    for (auto [skinId, level] : {std::pair{1, 5}, {THEMED, 1}, {6, 1}, {1006, 20}})
        EXPECT_EQ(make<SkinInfoPopUpMediator>(skinId)->skinLevel(), level) << skinId;
}

} // namespace
} // namespace velmora::test
