#include "base/scheduler.h"
#include "features/billing/model/billing_library.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/store.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/skins/model/skin_description.h"
#include "features/skins/model/skin_shop.h"
#include "features/skins/ui/skin_unlock_popup.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/obtain_type.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"

#include <set>

namespace velmora::test {
namespace {

constexpr int THEMED = 1001;
/// The strength coins of the skin's price, and the store's product that sells them.
constexpr int COIN = 15;
constexpr int COIN_PRODUCT = 12;
constexpr int GEMS_PRODUCT = 2;

class SkinShop : public GameTest {
protected:
    void openUnlockWindow(int coins) {
        login(Profile::Veteran);
        onServer([coins](sandbox::Call& call) {
            call.player["inventory"].set("coin", Json::object({{std::to_string(COIN), coins}}));
        });
        // The client dates a payment by its own clock, which counts from the whole second of the login: a
        // login early in a second keeps that date the server's.
        waitUntil([] { return Scheduler::instance().unixTimeMs() % 1000 < 100; });
        restart();
        core().skinShop->model->skinCoinBought.add(this, [this](int id) { coinProducts.push_back(id); });
        openPopup<SkinUnlockPopup>({}, hero(), DataStorage::skin().getById(THEMED));
        rest();
    }

    PlayerHeroEntry& hero() const { return *player().heroes->getById(1); }
    int coins() const { return player().inventory->getItemCount(DataStorage::coin().getCoinById(COIN)); }

    std::vector<int> coinProducts;
};

// A skin's coins lead to the one product that sells them: a way that named another product offered that one
// in the unlock window, and reported its sale in the bank as skin coins bought.
TEST_F(SkinShop, EverySkinsCoinsAreSoldByTheProductThatTheirWayNames) {
    login(Profile::Veteran);
    std::set<const InventoryItemDescription*> coins;
    for (const SkinDescription* skin : DataStorage::skin().getSkins()) {
        if (!skin->skinShopCost)
            continue;
        const Ref<InventoryItem> price = skin->skinShopCost->outputDisplayFirst();
        if (!coins.insert(price->item()).second)
            continue;
        SCOPED_TRACE(skin->id);
        const PlayerBillingDescription* product = SkinShopUtils::billingGet(*skin);
        ASSERT_TRUE(product);
        const Ref<InventoryItem> sold = product->reward.outputDisplayFirst();
        ASSERT_TRUE(sold);
        EXPECT_EQ(sold->item(), price->item());
        EXPECT_EQ(sold->amount(), price->amount());
    }
    EXPECT_EQ(coins.size(), 3u);
}

TEST_F(SkinShop, WithCoinsTheSkinIsBoughtAtOnceAndPutOn) {
    openUnlockWindow(1000);
    EXPECT_FALSE(isShown("btn_unclock_2"));
    EXPECT_FALSE(isShown("tf_purchase_extras")) << "no store purchase, nothing beyond the skin";

    tap("btn_unclock_3");
    ASSERT_EQ(network().calls("heroSkinBuy").size(), 1u);
    EXPECT_EQ(network().calls("heroSkinBuy")[0]["skinId"].asInt(), THEMED);
    EXPECT_TRUE(topWindow<HeroBundleRewardPopup>());
    EXPECT_EQ(hero().currentSkin(), THEMED);
    EXPECT_EQ(coins(), 300);
    EXPECT_EQ(core().skinShop->model->getCurrentSkinId(), 0);
    EXPECT_EQ(core().skinShop->model->getLastSkinId(), 0);
    EXPECT_TRUE(coinProducts.empty());
    expectModelMatchesFreshLogin();
}

TEST_F(SkinShop, WithoutCoinsTheStoreSellsThemAndTheSkinFollowsWithWhatIsLeft) {
    openUnlockWindow(0);
    EXPECT_FALSE(isShown("tf_purchase_extras")) << "coins have no gems for the VIP level to add to";
    tap("btn_unclock_2");
    tap("test_store_dialog/button_buy");
    rest();

    ASSERT_EQ(network().calls("heroSkinBuy").size(), 1u);
    EXPECT_EQ(hero().currentSkin(), THEMED);
    // The product's thousand coins went on the skin; its own three hundred are left.
    const auto* shown = topWindow<HeroBundleRewardPopup>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(coins(), 300);
    EXPECT_EQ(coinProducts, std::vector<int>{COIN_PRODUCT});
    EXPECT_EQ(core().skinShop->model->getLastSkinId(), 0);
    expectModelMatchesFreshLogin();
}

// A purchase gift comes with the coins that the store sells: the window says so, and it arrives once.
TEST_F(SkinShop, TheUnlockWindowTellsOfThePurchaseGiftThatComesWithTheCoins) {
    server().options().specialOffers = true;
    login(Profile::New);
    arrange([](sandbox::Call& call) { call.player.set("level", 12); });
    GamePopupManager::closeAll();
    openPopup<SkinUnlockPopup>({}, hero(), DataStorage::skin().getById(THEMED));
    rest();
    ASSERT_TRUE(isShown("btn_unclock_2"));
    EXPECT_EQ(text("tf_purchase_extras"), "An offer adds 150 gems and 30 Vixa (soul stone).");
    const auto* vixa = DataStorage::hero().getById(5);
    const int gems = player().starmoney();

    tap("btn_unclock_2");
    tap("test_store_dialog/button_buy");
    rest();
    EXPECT_EQ(hero().currentSkin(), THEMED);
    EXPECT_EQ(player().starmoney(), gems + 150);
    EXPECT_EQ(player().inventory->getFragmentCount(vixa), 30);
    expectModelMatchesFreshLogin();
}

TEST_F(SkinShop, ACancelledPurchaseWaitsForItsOwnCoinsLaterInTheRunAndBuysTheSkinOnce) {
    openUnlockWindow(0);
    // Twice: the second purchase takes the place of the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        tap("btn_unclock_2");
        tap("test_store_dialog/button_cancel");
        rest();
        tap("button_ok");
    }
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"onPurchaseError"});
    EXPECT_EQ(core().skinShop->model->getLastSkinId(), THEMED);

    // Gems bought meanwhile neither complete the skin nor count as skin coins.
    core().billing->model()->billingSuccess.dispatch(
        ProductId::valueOf(player().billingData->getById(GEMS_PRODUCT)->productId));
    EXPECT_TRUE(network().calls("heroSkinBuy").empty());
    EXPECT_TRUE(coinProducts.empty());

    // The coin's own way to the store sells the same product, and that ends the waiting purchase.
    const SkinDescription* skin = DataStorage::skin().getById(THEMED);
    const auto& hint = skin->skinShopCost->outputDisplayFirst()->item()->obtainNavigatorData;
    ASSERT_TRUE(hint);
    view().navigator->navigateTo(hint->target, {}, hint->data);
    tap("test_store_dialog/button_buy");
    rest();

    EXPECT_EQ(network().calls("heroSkinBuy").size(), 1u);
    EXPECT_EQ(hero().currentSkin(), THEMED);
    EXPECT_EQ(coins(), 300);
    EXPECT_EQ(coinProducts, std::vector<int>{COIN_PRODUCT});
    expectModelMatchesFreshLogin();
}

// The skin was unlocked another way while its purchase waited: the coins bought later stay the player's, and
// the skin is not asked for again, which the server would refuse with an error screen.
TEST_F(SkinShop, ASkinUnlockedWhileItsPurchaseWaitedLeavesTheLaterCoinsAlone) {
    // Enough for the skin's first level, not for its price in the shop.
    openUnlockWindow(999);
    tap("btn_unclock_2");
    tap("test_store_dialog/button_cancel");
    rest();
    tap("button_ok");
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"onPurchaseError"});
    tap("btn_unclock_1");
    rest();
    ASSERT_EQ(network().calls("heroSkinUpgrade").size(), 1u);
    const int left = coins();

    const SkinDescription* skin = DataStorage::skin().getById(THEMED);
    const auto& hint = skin->skinShopCost->outputDisplayFirst()->item()->obtainNavigatorData;
    ASSERT_TRUE(hint);
    view().navigator->navigateTo(hint->target, {}, hint->data);
    tap("test_store_dialog/button_buy");
    rest();

    EXPECT_TRUE(network().calls("heroSkinBuy").empty());
    EXPECT_EQ(coins(), left + 1000);
    EXPECT_TRUE(takeErrors().empty());
    EXPECT_EQ(core().skinShop->model->getLastSkinId(), 0);
    expectModelMatchesFreshLogin();
}

TEST_F(SkinShop, CoinsPaidForAsTheClientDiedArePresentedAtTheNextStartAndLeadToTheSavedSkin) {
    openUnlockWindow(0);
    tap("btn_unclock_2");
    // The store takes the payment, and the client dies before the game has the receipt.
    network().inject("billingCompleteMobileTransaction", Fault::DropRequest);
    StageDriver::tap(&element("test_store_dialog/button_buy"));
    waitUntil([this] { return !network().calls("billingCompleteMobileTransaction").empty(); });
    kill();

    launch();
    waitUntil([] { return topWindowName() == SkinCoinPresentationPopup::WINDOW_NAME; });
    EXPECT_TRUE(network().calls("heroSkinBuy").empty());
    EXPECT_EQ(coins(), 1000);
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "skin_unlock");
    tap("btn_unclock_3");
    EXPECT_EQ(hero().currentSkin(), THEMED);
    EXPECT_EQ(coins(), 300);
    expectModelMatchesFreshLogin();
}

TEST_F(SkinShop, WithoutAStoreTheRouteSaysItIsUnavailableAndSpendsNothing) {
    clientConfig.services["testStore"] = "";
    openUnlockWindow(0);
    tap("btn_unclock_2");
    rest();

    EXPECT_TRUE(showsText("Purchases are not available on this computer."));
    EXPECT_TRUE(network().calls("heroSkinBuy").empty());
    EXPECT_NE(hero().currentSkin(), THEMED);
    EXPECT_EQ(coins(), 0);
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
