#include "base/game_timer.h"
#include "base/translate.h"
#include "display/stage.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/billing_library.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/store.h"
#include "features/billing/model/subscription.h"
#include "features/billing/model/test_store.h"
#include "features/billing/ui/bank_popup.h"
#include "features/billing/ui/subscription_popups.h"
#include "features/campaign/model/mission_description.h"
#include "features/campaign/ui/mission_enter.h"
#include "features/heroes/model/hero_description.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_entries.h"
#include "features/refills/ui/refill_popup.h"
#include "game/core/game_core.h"
#include "game/core/resource_manager.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/offers/player_offers.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/player/player_inventory.h"
#include "game/server/account/account_manager.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/shell/error_controller.h"
#include "game/ui/shell/error_screens.h"
#include "game/ui/shell/lock_screen.h"
#include "game/ui/widgets/clip_button.h"
#include "platform/http.h"
#include "sandbox/call.h"
#include "sandbox/database.h"
#include "sandbox/server.h"
#include "sandbox/test_store.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <climits>

namespace velmora::test {
namespace {

class Bank : public GameTest {
protected:
    void openBank() {
        tap("button_plus");
        ASSERT_EQ(topWindowName(), "bank_gems");
    }

    void openTheNewcomersBank() {
        login(Profile::New);
        openBank();
    }

    /// The prices of the slots, in display order.
    std::vector<std::string> slotPrices() {
        std::vector<std::string> prices;
        for (int slot = 0; slot < BillingPopupMediator::SLOT_COUNT; ++slot)
            prices.push_back(text(concat("billings_item$", slot, "/tf_price")));
        return prices;
    }

    void buyInTestStore() { tap("test_store_dialog/button_buy"); }

    /// How many of the store's sheets stand over the game.
    static int sheets() {
        return static_cast<int>(std::ranges::count_if(view().stage->children(), [](const auto& child) {
            return child->name() == "test_store_dialog";
        }));
    }

    /// A call fails, and the player reloads the game from the error screen.
    void reloadFromTheErrorScreen() {
        network().fail("getTime", "Broken");
        core().commandManager->request("getTime");
        waitUntil([] { return ErrorController::instance().screen() != nullptr; });
        wait(1000);
        tap(ErrorController::instance().screen()->findByName("button_ok"));
        waitUntil([] { return !ErrorController::instance().screen(); });
        waitForTheRestart();
        settle();
    }
    /// The game says that it restarts until the new login is in, and keeps the keys meanwhile.
    void waitForTheRestart() {
        waitUntil([] { return !view().lockScreen->holdsKeys(); });
    }

    /// The panel and its button each open the code window, once.
    void expectTheCodesPanelLeadsToTheCodeWindow() {
        for (const char* control : {"raid_promo2/button", "raid_promo2"}) {
            openBank();
            ASSERT_TRUE(isShown("raid_promo2"));
            EXPECT_TRUE(text("raid_promo2/tf_desc").starts_with("Have a code?"));
            EXPECT_EQ(text("raid_promo2/button"), "Redeem");
            const int windows = GamePopupManager::instance().popupCount();
            tap(control);
            EXPECT_EQ(topWindowName(), "promoCodes") << control;
            EXPECT_EQ(GamePopupManager::instance().popupCount(), windows + 1) << control;
            GamePopupManager::closeAll();
        }
    }
};

TEST_F(Bank, ANewPlayerBuysGemsAndReachesTheFirstVipLevel) {
    openTheNewcomersBank();
    EXPECT_EQ(slotPrices(), (std::vector<std::string>{"3,99 USD", "0,99 USD", "2,99 USD", "4,99 USD",
                                                      "19,99 USD", "99,99 USD"}));
    const int gems = player().starmoney();

    tap("billings_item$2");
    EXPECT_EQ(text("test_store_dialog/tf_message"), "Test store: no money is charged");
    buyInTestStore();

    EXPECT_EQ(topWindowName(), "billing_success");
    EXPECT_EQ(text("tf_gem_amount"), "300");
    EXPECT_EQ(text("tf_vip_reward"), "+10");
    EXPECT_FALSE(isShown("tf_gem_note")) << "the pack's own gems need no word";
    EXPECT_FALSE(isShown("reward_list")) << "gems and VIP points have lines of their own";
    // The band of the note and the tiles goes, so that the VIP points stand under the gems.
    const double gap =
        find("tf_vip_reward")->getBounds(&stage()).y - find("tf_gem_amount")->getBounds(&stage()).bottom();
    EXPECT_LT(gap, 40);
    EXPECT_EQ(player().starmoney(), gems + 300);
    EXPECT_EQ(player().vipLevel()->level, 1);
    // The refresh after the purchase brings the quest of the first purchase, ready to be farmed.
    const auto quests = player().questData->getList();
    const auto firstPurchase = std::ranges::find_if(quests, [](const auto& quest) {
        const auto* function = quest->desc()->farmCondition.stateFunc;
        return function && function->ident == "billingPaymentCount";
    });
    ASSERT_NE(firstPurchase, quests.end());
    EXPECT_TRUE((*firstPurchase)->canFarm());

    tap("button_ok");
    EXPECT_EQ(topWindowName(), "vip_level_up");
    tap("button_close");
    EXPECT_EQ(topWindowName(), "GoldRaidTicketReward");
    tap("button_go");
    EXPECT_EQ(topWindowName(), "bank_gems");
    EXPECT_TRUE(storeQueue().empty());
    expectModelMatchesFreshLogin();
}

// The energy window stays open beneath the bank, and the VIP level bought there raises the day's limit that
// it shows as soon as the bank closes.
TEST_F(Bank, AVipLevelBoughtOverTheEnergyWindowRaisesTheLimitItShows) {
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("vipPoints", 10); });
    make<StaminaRefillPopupMediator>()->open();
    rest();
    EXPECT_EQ(text("tf_limit"), "Purchases left today: 3 of 3");

    openBank();
    const std::vector<std::string> prices = slotPrices();
    const auto hundredPoints = std::ranges::find(prices, "19,99 USD") - prices.begin();
    tap(concat("billings_item$", hundredPoints));
    buyInTestStore();
    tap("button_ok");
    ASSERT_EQ(topWindowName(), "vip_level_up");
    EXPECT_EQ(player().vipLevel()->level, 2);
    tap("button_close");
    ASSERT_EQ(topWindowName(), "bank_gems");
    tap("button_close");
    ASSERT_EQ(topWindowName(), "stamina");
    EXPECT_EQ(text("tf_limit"), "Purchases left today: 4 of 4");
    expectModelMatchesFreshLogin();
}

// The row shows the VIP word to a player with VIP points and the gem to one without them; the picture it
// hides leaves no gap.
TEST_F(Bank, TheVipRowClosesUpAroundThePictureItHides) {
    const auto gap = [](std::string_view left, std::string_view right) {
        const std::string block = "points_needed_block/";
        return element(block + std::string(right)).getBounds(nullptr).x -
               element(block + std::string(left)).getBounds(nullptr).right();
    };
    login(Profile::Veteran);
    openBank();
    ASSERT_FALSE(isShown("points_needed_block/icon_gem"));
    EXPECT_NEAR(gap("tf_need_label", "tf_need_value"), 4, 1);

    arrange([](sandbox::Call& call) {
        call.player.set("vipPoints", 0);
        call.player.objectAt("billing").remove("subscription");
    });
    GamePopupManager::closeAll();
    openBank();
    ASSERT_TRUE(isShown("points_needed_block/icon_gem"));
    EXPECT_NEAR(gap("tf_need_value", "tf_for_label"), 4, 1);
}

// The rule "promocode" shows the bank's way to the code window, its button and its panel alike; each opens
// one window.
TEST_F(Bank, TheCodesPanelLeadsToTheCodeWindow) {
    login(Profile::Veteran);
    expectTheCodesPanelLeadsToTheCodeWindow();
}

// Codes need no store, so the panel is lettered and leads to them before, or without, the bank's slots.
TEST_F(Bank, WithoutAStoreTheCodesPanelStillLeadsToTheCodeWindow) {
    clientConfig.services["testStore"] = "";
    login(Profile::Veteran);
    expectTheCodesPanelLeadsToTheCodeWindow();
}

TEST_F(Bank, EveryPricePlateIsAsWideAsTheWidestPriceAndStandsAroundItsOwn) {
    login(Profile::Veteran);
    openBank();
    std::vector<Rect> plates;
    for (int slot = 0; slot < BillingPopupMediator::SLOT_COUNT; ++slot) {
        const std::string path = concat("billings_item$", slot, "/");
        const Rect plate = element(path + "price_back").getBounds(nullptr);
        const Rect price = element(path + "tf_price").getBounds(nullptr);
        EXPECT_NEAR(plate.x, price.x - 10, 1) << slot;
        EXPECT_NEAR(plate.width, price.width + 20, 1) << slot;
        plates.push_back(plate);
    }
    for (const Rect& plate : plates)
        EXPECT_NEAR(plate.width, plates.front().width, 0.5);
}

TEST_F(Bank, ASlowAnswerLeavesTheServersTimeOfThePaymentNotTheClients) {
    openTheNewcomersBank();
    tap("billings_item$2");
    network().inject("billingCompleteMobileTransaction", Fault::Delay);
    buyInTestStore();
    wait(SandboxNetwork::FAULT_DELAY_MS);
    settle();
    int64_t stamped = 0;
    onServer([&](sandbox::Call& call) { stamped = call.player["billing"]["lastPaymentTime"].asInt64(); });
    ASSERT_GT(stamped, 0);
    EXPECT_EQ(core().billing->model()->lastPaymentTime(), stamped);
    expectModelMatchesFreshLogin();
}

TEST_F(Bank, APurchaseThatOutlastsTheBankStillShowsItsResultAndThenTheLevelUp) {
    openTheNewcomersBank();
    tap("billings_item$2");
    GamePopupManager::closeAll();
    buyInTestStore();
    EXPECT_EQ(topWindowName(), "billing_success");
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "vip_level_up");
}

// A click that came as the sheet appeared was meant for the bank beneath it, and would have answered the
// sheet.
TEST_F(Bank, TheStoresSheetHoldsTheScreensPressesAsItAppears) {
    openTheNewcomersBank();
    wait(Stage::UNSEEN_MS);
    tap(&element("billings_item$2"));
    waitUntil([] { return sheets() == 1; });
    EXPECT_TRUE(stage().holdsPresses());
}

// The time that the purchase asked the server for came at once, so a player who takes his time over the sheet
// waits on no call: he used to read "Connection lost" behind it after 20 s, whether he then bought or not.
TEST_F(Bank, APlayerWhoTakesHisTimeOverTheStoresSheetIsNotToldTheConnectionIsLost) {
    login(Profile::New);
    for (const bool buy : {true, false}) {
        SCOPED_TRACE(buy);
        GamePopupManager::closeAll();
        settle();
        GamePopupManager::closeAll();
        openBank();
        tap("billings_item$1");
        wait(25000);
        EXPECT_FALSE(view().lockScreen->lockMessage->isLocked());
        EXPECT_TRUE(view().lockScreen->spiner->isLocked()) << "the sheet stands over the waiting game";
        tap(buy ? "test_store_dialog/button_buy" : "test_store_dialog/button_cancel");
        EXPECT_FALSE(view().lockScreen->lockMessage->isLocked());
        EXPECT_EQ(topWindowName(), buy ? "billing_success" : "message_popup");
    }
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"onPurchaseError"});
}

// Once the player has bought, the game waits on the store's answer: a link that fails then says so as a
// call's would, and the order asked again goes through.
TEST_F(Bank, ALinkLostAfterTheSheetRaisesTheMessageUntilTheStoreAnswers) {
    openTheNewcomersBank();
    const int gems = player().starmoney();
    tap("billings_item$1");
    wait(25000);
    network().inject(sandbox::TestStore::PATH, Fault::DropRequest);
    tap(&element("test_store_dialog/button_buy"));
    wait(Spiner::messageDelay() - 500);
    EXPECT_FALSE(view().lockScreen->lockMessage->isLocked());
    wait(1000);
    ASSERT_TRUE(view().lockScreen->lockMessage->isLocked());
    EXPECT_EQ(text("tf_header"), "Connection lost");
    waitUntil([] { return topWindowName() == "billing_success"; });
    EXPECT_FALSE(view().lockScreen->lockMessage->isLocked());
    EXPECT_EQ(player().starmoney(), gems + 100);

    // A reload meanwhile leaves the order to the server, and the new game does not wait on it.
    GamePopupManager::closeAll();
    settle();
    GamePopupManager::closeAll();
    openBank();
    tap("billings_item$4");
    ASSERT_EQ(sheets(), 1);
    network().inject(sandbox::TestStore::PATH, Fault::DropRequest);
    tap(&element("test_store_dialog/button_buy"));
    core().account->service().restart("test");
    waitUntil([] { return core().account->model().loginComplete().isReady(); });
    wait(1000);
    EXPECT_FALSE(view().lockScreen->spiner->isLocked());
    waitUntil([&] { return player().starmoney() == gems + 200; });
}

// An order of the game that the player left still holds nothing when its answer comes late: the purchase of
// the new game, on a link lost meanwhile, keeps its own wait, its message and its window.
TEST_F(Bank, TheLateAnswerToAnOrderOfTheLastGameLeavesTheNewPurchasesWait) {
    login(Profile::New);
    const int gems = player().starmoney();
    openBank();
    tap("billings_item$1");
    network().inject(sandbox::TestStore::PATH, Fault::DropRequest);
    tap(&element("test_store_dialog/button_buy"));
    core().account->service().restart("test");
    waitUntil([] { return core().account->model().loginComplete().isReady(); });
    GamePopupManager::closeAll();
    // The old order is asked again, and answered, once its first request has timed out: the new one is
    // bought well before, late enough that its message is not yet due then.
    wait(HttpRequest::STALL_MS / 2);
    openBank();
    tap("billings_item$1");
    ASSERT_EQ(sheets(), 1);
    network().inject(sandbox::TestStore::PATH, Fault::DropRequest);
    tap(&element("test_store_dialog/button_buy"));
    // The old order's answer comes first; the player hears of his purchase when its own answer does, and of
    // the old one only by its gems.
    std::vector<bool> successesUnderTheWait;
    GamePopupManager::instance().signal_popupAdded.add(this, [&](DisplayObject&) {
        if (topWindowName() == "billing_success")
            successesUnderTheWait.push_back(view().lockScreen->spiner->isLocked());
    });
    bool told = false;
    waitUntil([&] {
        told |= view().lockScreen->lockMessage->isLocked();
        return player().starmoney() == gems + 200;
    });
    EXPECT_EQ(successesUnderTheWait, std::vector<bool>{false}) << "told of a purchase while his own waits";
    EXPECT_TRUE(told) << "the link lost under the new purchase was not told";
    settle();
    EXPECT_FALSE(view().lockScreen->spiner->isLocked());
    EXPECT_FALSE(view().lockScreen->lockMessage->isLocked());
    EXPECT_EQ(player().starmoney(), gems + 200);
    expectModelMatchesFreshLogin();
}

// An order of the game that the player left, which fails at last, was ended with that game: the purchase of
// the new game, whose sheet stands open meanwhile, is not failed by it.
TEST_F(Bank, AnOrderOfTheLastGameThatFailsLateLeavesTheNewPurchase) {
    login(Profile::New);
    const int gems = player().starmoney();
    openBank();
    tap("billings_item$1");
    for (int attempt = 0; attempt < 4; ++attempt)
        network().inject(sandbox::TestStore::PATH, Fault::DropRequest);
    tap(&element("test_store_dialog/button_buy"));
    core().account->service().restart("test");
    waitUntil([] { return core().account->model().loginComplete().isReady(); });
    GamePopupManager::closeAll();
    openBank();
    tap("billings_item$1");
    ASSERT_EQ(sheets(), 1);
    // Past the old order's last attempt, with the sheet still open.
    wait(4 * HttpRequest::STALL_MS + 10000);
    EXPECT_EQ(sheets(), 1);
    EXPECT_NE(topWindowName(), "message_popup") << "the new purchase was told it failed";
    tap(&element("test_store_dialog/button_buy"));
    waitUntil([] { return topWindowName() == "billing_success"; });
    EXPECT_EQ(player().starmoney(), gems + 100);
    EXPECT_EQ(takeErrors(), std::vector<std::string>{}) << "the old order ended with its game";
}

TEST_F(Bank, ACancelledPurchaseLeavesTheCloseOfferWhichSells) {
    openTheNewcomersBank();
    tap("billings_item$3");
    tap("test_store_dialog/button_cancel");
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"onPurchaseError"});
    EXPECT_EQ(topWindowName(), "message_popup");
    tap("button_ok");
    EXPECT_TRUE(bound<ClipButton>("billings_item$3").isEnabled());

    tap("button_close");
    EXPECT_EQ(topWindowName(), "billing_close_offer");
    EXPECT_EQ(text("tf_gem_value"), "800");
    EXPECT_FALSE(isShown("tf_purchase_extras")) << "nothing comes at VIP 0 beyond the gems";
    // Without the line, the price takes no more room above it than below it, down to the button.
    const Rect gemsRow = element("tf_gem_value").getBounds(&stage());
    const Rect price = element("tf_price").getBounds(&stage());
    const Rect buy = element("button_buy").getBounds(&stage());
    EXPECT_NEAR(price.y - gemsRow.bottom(), buy.y - price.bottom(), 16);
    const int gems = player().starmoney();
    tap("button_buy");
    buyInTestStore();
    EXPECT_EQ(topWindowName(), "billing_success");
    EXPECT_EQ(player().starmoney(), gems + 800);
    expectModelMatchesFreshLogin();
}

// A purchase gift comes with the close offer's gems: the window says so, and it arrives once.
TEST_F(Bank, TheCloseOfferTellsOfThePurchaseGiftThatComesWithIt) {
    server().options().specialOffers = true;
    openTheNewcomersBank();
    // The newcomer's doubled gems stand in the slots before; this one keeps its own product.
    tap("billings_item$4");
    tap("test_store_dialog/button_cancel");
    takeErrors();
    tap("button_ok");
    tap("button_close");
    ASSERT_EQ(topWindowName(), "billing_close_offer");
    EXPECT_EQ(text("tf_gem_value"), "3 600");
    EXPECT_EQ(text("tf_purchase_extras"), "An offer adds 150 gems and 30 Vixa (soul stone).");
    const auto* vixa = DataStorage::hero().getById(5);
    const int gems = player().starmoney();

    tap("button_buy");
    buyInTestStore();
    EXPECT_EQ(player().starmoney(), gems + 3600 + 150);
    EXPECT_EQ(player().inventory->getFragmentCount(vixa), 30);
    expectModelMatchesFreshLogin();
}

// A veteran who has never paid stands at VIP 0: a raid of ten sends him to the bank, and the bank, left after
// a cancelled purchase, offers more gems for the price; back leaves each window for the one beneath.
TEST_F(Bank, AVeteranWhoNeverPaidIsSentFromARaidOfTenToTheBankWhichOffersMoreAsHeLeaves) {
    server().options().neverPaid = true;
    login(Profile::Veteran);
    ASSERT_EQ(player().vipLevel()->level, 0);
    make<MissionEnterPopupMediator>(player(), *DataStorage::mission().getMissionById(9))->open();
    tap("button_raid_multi");
    ASSERT_EQ(topWindowName(), "NotEnoughVipPopup");
    pressBack();
    EXPECT_EQ(topWindowName(), "mission_enter");
    tap("button_raid_multi");
    tap("button_ok");
    ASSERT_EQ(topWindowName(), "bank_gems");

    tap("billings_item$3");
    tap("test_store_dialog/button_cancel");
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"onPurchaseError"});
    tap("button_ok");
    tap("button_close");
    ASSERT_EQ(topWindowName(), "billing_close_offer");
    pressBack();
    EXPECT_EQ(topWindowName(), "mission_enter");
    expectModelMatchesFreshLogin();
}

// Back used to go past the sheet to the window beneath, or with none open to the town's exit prompt, and
// left the sheet standing over whatever came next, such as a battle's end.
TEST_F(Bank, BackCancelsTheStoresSheetAndReachesNothingBeneathIt) {
    openTheNewcomersBank();
    tap("billings_item$3");
    GamePopupManager::closeAll();
    pressBack();
    EXPECT_FALSE(isShown("test_store_dialog"));
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"onPurchaseError"});
    EXPECT_EQ(topWindowName(), "message_popup");
    tap("button_ok");
    pressBack();
    EXPECT_EQ(topWindowName(), "exitWindow") << "the key is the town's again";
    pressBack();

    openBank();
    tap("billings_item$3");
    pressBack();
    EXPECT_FALSE(isShown("test_store_dialog"));
    EXPECT_EQ(topWindowName(), "message_popup");
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "bank_gems");
}

// The sheet used to outlive a reload of the game, over the town and deaf to back, and its late answer ended
// whichever purchase ran by then.
TEST_F(Bank, AReloadTakesTheStoresSheetAlongAndLeavesBackToTheTown) {
    openTheNewcomersBank();
    const int gems = player().starmoney();
    tap("billings_item$1");
    ASSERT_EQ(sheets(), 1);
    reloadFromTheErrorScreen();
    EXPECT_EQ(sheets(), 0);
    EXPECT_THAT(takeErrors(), testing::Not(testing::Contains("onPurchaseError")));
    EXPECT_FALSE(view().lockScreen->spiner->visible());
    pressBack();
    EXPECT_EQ(topWindowName(), "exitWindow");
    pressBack();

    openBank();
    tap("billings_item$1");
    EXPECT_EQ(sheets(), 1);
    buyInTestStore();
    EXPECT_EQ(topWindowName(), "billing_success");
    EXPECT_EQ(player().starmoney(), gems + 100);
    expectModelMatchesFreshLogin();
}

// The sheet that a reload left standing used to stay beside the next tap's own, two for one product, each
// answering for the purchase that ran by then.
TEST_F(Bank, OneTapAfterAReloadShowsOneSheet) {
    openTheNewcomersBank();
    const int gems = player().starmoney();
    tap("billings_item$1");
    core().account->service().restart("test");
    waitUntil([] { return core().account->model().loginComplete().isReady(); });
    settle();
    EXPECT_EQ(sheets(), 0);

    GamePopupManager::closeAll();
    openBank();
    int orders = 0;
    testStoreOrders().signal_order.add(this, [&](const Ref<TestStoreOrder>&) { ++orders; });
    tap("billings_item$1");
    EXPECT_EQ(orders, 1);
    EXPECT_EQ(sheets(), 1);
    buyInTestStore();
    EXPECT_EQ(sheets(), 0);
    EXPECT_EQ(topWindowName(), "billing_success");
    EXPECT_EQ(player().starmoney(), gems + 100);
}

// Confirmed in the store but not yet granted when the game reloads: the answer still lands, once.
TEST_F(Bank, APurchaseConfirmedJustBeforeAReloadIsGrantedOnce) {
    openTheNewcomersBank();
    const int gems = player().starmoney();
    tap("billings_item$1");
    tap(&element("test_store_dialog/button_buy"));
    core().account->service().restart("test");
    settle();
    EXPECT_EQ(sheets(), 0);
    EXPECT_EQ(player().starmoney(), gems + 100);
    EXPECT_TRUE(storeQueue().empty());
    restart();
    EXPECT_EQ(player().starmoney(), gems + 100);
    expectModelMatchesFreshLogin();
}

TEST_F(Bank, APurchaseCutShortArrivesAtTheNextStartAndOnlyOnce) {
    openTheNewcomersBank();
    const int gems = player().starmoney();
    tap("billings_item$1");
    network().inject("billingCompleteMobileTransaction", Fault::DropRequest);
    // The client goes before the server's answer to the completion.
    tap(&element("test_store_dialog/button_buy"));
    waitUntil([this] { return storeQueue().size() == 1; });

    restart();
    EXPECT_EQ(player().starmoney(), gems + 100);
    EXPECT_NE(topWindowName(), "billing_success");
    EXPECT_TRUE(storeQueue().empty());

    restart();
    EXPECT_EQ(player().starmoney(), gems + 100);
    expectModelMatchesFreshLogin();
}

// The player has no room for the gems that he bought: he is told so at the purchase and at each start while
// he has none, and the store keeps the purchase, which arrives once at a start once he has room for it.
TEST_F(Bank, APurchasePastTheLargestAmountWaitsInTheStoreUntilThereIsRoom) {
    login(Profile::Veteran);
    int payments = 0;
    arrange([&](sandbox::Call& call) {
        call.player.set("starMoney", INT_MAX);
        payments = call.player["billing"]["payments"].asInt();
    });
    openBank();
    tap("billings_item$1");
    buyInTestStore();
    const std::string kept =
        "The purchase would take your Gems past the most you can hold, so the store keeps it for you.";
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started ? "at the next start" : "at the purchase");
        if (started)
            restart();
        settle();
        EXPECT_EQ(topWindowName(), "message_popup");
        EXPECT_TRUE(showsText(kept));
        EXPECT_EQ(storeQueue().size(), 1u);
        EXPECT_EQ(player().starmoney(), INT_MAX);
    }

    arrange([](sandbox::Call& call) { call.player.set("starMoney", 0); });
    settle();
    const int granted = player().starmoney();
    EXPECT_GE(granted, 100);
    EXPECT_FALSE(showsText(kept));
    EXPECT_TRUE(storeQueue().empty());
    onServer(
        [&](sandbox::Call& call) { EXPECT_EQ(call.player["billing"]["payments"].asInt(), payments + 1); });
    restart();
    EXPECT_EQ(player().starmoney(), granted) << "once";
    EXPECT_THAT(takeErrors(), testing::IsEmpty());
    expectModelMatchesFreshLogin();
}

// The store's answer to an order is lost on the way, whether or not the order reached it: asked again, the
// order brings its first receipt, or is bought then, and the purchase ends as one that went well.
TEST_F(Bank, AnOrderWhoseAnswerIsLostIsAskedAgainAndGrantedOnce) {
    login(Profile::New);
    int bought = 0;
    for (const Fault fault : {Fault::Corrupt, Fault::Break, Fault::DropAnswer, Fault::DropRequest}) {
        SCOPED_TRACE(static_cast<int>(fault));
        // The level-up windows that a purchase brings come after its own.
        GamePopupManager::closeAll();
        settle();
        GamePopupManager::closeAll();
        openBank();
        const int gems = player().starmoney();
        // A payer sees the slots from the last: the pouch of gems either way.
        tap(bought == 0 ? "billings_item$1" : "billings_item$4");
        network().inject(sandbox::TestStore::PATH, fault);
        buyInTestStore();
        waitUntil([] { return topWindowName() == "billing_success"; });
        settle();
        EXPECT_EQ(takeErrors(), std::vector<std::string>{});
        EXPECT_EQ(player().starmoney(), gems + 100);
        EXPECT_TRUE(storeQueue().empty());
        ++bought;
        onServer([&](sandbox::Call& call) { EXPECT_EQ(call.player["billing"]["payments"].asInt(), bought); });
    }
    expectModelMatchesFreshLogin();
}

// While every answer is lost the purchase fails; the store did buy, and the next start grants it once.
TEST_F(Bank, AnOrderWhoseAnswersStayLostFailsAndArrivesAtTheNextStartOnce) {
    openTheNewcomersBank();
    const int gems = player().starmoney();
    tap("billings_item$1");
    for (int attempt = 0; attempt < 4; ++attempt)
        network().inject(sandbox::TestStore::PATH, Fault::Corrupt);
    buyInTestStore();
    waitUntil([] { return topWindowName() == "message_popup"; });
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"onPurchaseError"});
    EXPECT_EQ(player().starmoney(), gems);
    EXPECT_EQ(storeQueue().size(), 1u) << "one order, one receipt";

    restart();
    EXPECT_EQ(player().starmoney(), gems + 100);
    EXPECT_TRUE(storeQueue().empty());
    restart();
    EXPECT_EQ(player().starmoney(), gems + 100);
    expectModelMatchesFreshLogin();
}

// A purchase that the network brings to the store twice is one order: one receipt, granted once. A second
// receipt would wait in the store and be granted at the next start, or, for a pack sold once, refused.
TEST_F(Bank, APurchaseThatReachesTheStoreTwiceIsBoughtOnce) {
    openTheNewcomersBank();
    const int gems = player().starmoney();
    tap("billings_item$1");
    network().inject(sandbox::TestStore::PATH, Fault::Repeat);
    buyInTestStore();
    EXPECT_EQ(topWindowName(), "billing_success");
    EXPECT_EQ(player().starmoney(), gems + 100);
    EXPECT_TRUE(storeQueue().empty());

    restart();
    EXPECT_EQ(player().starmoney(), gems + 100);
    GamePopupManager::closeAll();
    openBank();
    const auto payments = [this] {
        int count = 0;
        onServer([&](sandbox::Call& call) { count = call.player["billing"]["payments"].asInt(); });
        return count;
    };
    EXPECT_EQ(payments(), 1);
    tap("billings_item$1");
    buyInTestStore();
    EXPECT_EQ(payments(), 2) << "a later order is a purchase of its own";
    expectModelMatchesFreshLogin();
}

// The server keeps the answer to each request, so a confirmation that reaches it twice gets the first
// answer, reward and all, once more: granted once, and not taken for a receipt completed before.
TEST_F(Bank, AConfirmationThatReachesTheServerTwiceIsGrantedOnceOnBothSides) {
    openTheNewcomersBank();
    const int gems = player().starmoney();
    tap("billings_item$1");
    network().inject("billingCompleteMobileTransaction", Fault::Repeat);
    buyInTestStore();
    EXPECT_EQ(topWindowName(), "billing_success");
    EXPECT_EQ(player().starmoney(), gems + 100);
    EXPECT_EQ(takeErrors(), std::vector<std::string>{});
    onServer([](sandbox::Call& call) { EXPECT_EQ(call.player["billing"]["payments"].asInt(), 1); });
    EXPECT_TRUE(storeQueue().empty());
    expectModelMatchesFreshLogin();
}

// The server grants the purchase and its answer comes cut off: the error screen, whose Reload logs in again
// with the gems and the time of this payment, which the offers that wait on it count from.
TEST_F(Bank, AReloadAfterACompletionWhoseAnswerWasLostKnowsWhenThePlayerLastPaid) {
    openTheNewcomersBank();
    EXPECT_EQ(network().calls("billingGetLast").size(), 1u) << "the start asks once";
    const int gems = player().starmoney();
    tap("billings_item$1");
    network().inject("billingCompleteMobileTransaction", Fault::Corrupt);
    buyInTestStore();
    waitUntil([] { return ErrorController::instance().screen() != nullptr; });
    EXPECT_THAT(takeErrors(), testing::Contains(testing::HasSubstr("response parse error")));
    const int64_t paid = serverPlayer()["billing"]["lastPaymentTime"].asInt64();
    ASSERT_GT(paid, 0);

    tap(ErrorController::instance().screen()->findByName("button_ok"));
    waitForGame();
    EXPECT_EQ(player().starmoney(), gems + 100);
    EXPECT_EQ(core().billing->model()->lastPaymentTime(), paid);
    EXPECT_EQ(network().calls("billingGetLast").size(), 2u);
}

TEST_F(Bank, TheVeteranSeesTheBonusBrowsesVipAndMeetsTheRunningSubscription) {
    login(Profile::Veteran);
    // The VIP plate of the town's player panel leads to the bank as well.
    tap("btn_vip");
    ASSERT_EQ(topWindowName(), "bank_gems");
    EXPECT_EQ(text("billings_item$0/tf_price"), "99,99 USD");
    // VIP 6 adds a tenth to bought gems, so every slot shows its plain amount crossed out.
    EXPECT_EQ(text("billings_item$0/tf_gem_value"), "16 500");
    EXPECT_EQ(text("billings_item$0/base_reward/tf_value"), "12 500");
    EXPECT_EQ(text("billings_item$4/base_reward/tf_value"), "100");
    EXPECT_EQ(text("billings_item$5/tf_gem_value"), "20");
    EXPECT_EQ(text("billings_item$5/tf_per_day"), "in a day");
    EXPECT_FALSE(isShown("billings_item$5/base_reward")) << "the gems of a day are marked down from nothing";

    tap("button_benefits");
    EXPECT_EQ(topWindowName(), "vip_benefits");
    EXPECT_EQ(text("tf_target"), "600 points to VIP 7");
    tap("button_next");
    tap("button_prev");
    EXPECT_TRUE(isShown("button_next"));
    tap("button_to_store");
    EXPECT_EQ(topWindowName(), "bank_gems");

    tap("billings_item$5");
    EXPECT_TRUE(showsText("It runs for another 19 d, and can be renewed in 16 d."));
    expectModelMatchesFreshLogin();
}

TEST_F(Bank, TheResultSaysWhereTheGemsBeyondThePacksOwnCameFrom) {
    login(Profile::Veteran);
    openBank();
    const int gems = player().starmoney();
    tap("billings_item$4");
    buyInTestStore();
    ASSERT_EQ(topWindowName(), "billing_success");
    // 100 of the pack, and a tenth more of VIP 6.
    EXPECT_EQ(text("tf_gem_amount"), "110");
    EXPECT_EQ(text("tf_gem_note"), "Your VIP level adds 10 gems to the pack.");
    // The level's badges stand clear of the frame's border, which is some 30 wide.
    const Rect frame = element("dialog_frame").getBounds(nullptr);
    EXPECT_GE(element("vip_level").getBounds(nullptr).x - frame.x, 40);
    EXPECT_GE(frame.right() - element("vip_level_next").getBounds(nullptr).right(), 40);
    // The gems and their amount, and the VIP points and their total, stand together in the middle.
    const auto middleOf = [](std::string_view left, std::string_view right) {
        return (element(left).getBounds(nullptr).x + element(right).getBounds(nullptr).right()) / 2;
    };
    EXPECT_NEAR(middleOf("icon_gems", "tf_gem_amount"), frame.x + frame.width / 2, 1);
    EXPECT_NEAR(middleOf("tf_vip_reward", "tf_vip_reward_label"), frame.x + frame.width / 2, 1);
    EXPECT_EQ(player().starmoney(), gems + 110);
}

TEST_F(Bank, CollectingTakesTheDailyRewardAndTheZeppelinGiftInOneCall) {
    login(Profile::Veteran);
    gameNavigator().navigateToMechanic(MechanicStorage::SUBSCRIPTION);
    rest();
    const int gems = player().starmoney();
    const int gold = player().gold();
    tap("button_collect");
    EXPECT_EQ(player().starmoney(), gems + 20);
    EXPECT_EQ(player().gold(), gold + 20000) << "the airship's gift alone pays gold";
    EXPECT_FALSE(isShown("button_collect"));
    ASSERT_EQ(network().calls("zeppelinGiftFarm").size(), 1u);
    expectModelMatchesFreshLogin();
}

// Two taps that land in one frame, before the collection has left and locked the screen, collect once.
TEST_F(Bank, CollectingTappedTwiceInOneFrameCollectsOnce) {
    login(Profile::Veteran);
    gameNavigator().navigateToMechanic(MechanicStorage::SUBSCRIPTION);
    rest();
    const int gems = player().starmoney();
    tapTwiceInOneFrame("button_collect");
    EXPECT_EQ(network().calls("zeppelinGiftFarm").size(), 1u);
    EXPECT_EQ(player().starmoney(), gems + 20);
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

// The day's turn renewed both gifts on the server, while the client kept them collected until the next login.
TEST_F(Bank, TheDaysTurnBringsBothGiftsBackWithoutANewLogin) {
    login(Profile::Veteran);
    gameNavigator().navigateToMechanic(MechanicStorage::SUBSCRIPTION);
    rest();
    tap("button_collect");
    ASSERT_FALSE(isShown("button_collect"));
    skipToServerTime(GameTimer::instance().nextDayTimestamp() + 5);
    wait(1100);
    rest();
    EXPECT_TRUE(isShown("button_collect"));
    EXPECT_TRUE(player().subscription->dailyReward().canFarm());
    EXPECT_TRUE(player().subscription->currentZeppelinGift().canFarm());
    expectModelMatchesFreshLogin();
}

// A renewal lengthens the subscription and raises its level, but the day's gift, once collected, waits for
// the next day like any other.
TEST_F(Bank, ARenewalOnTheDayOfACollectedGiftBringsNoSecondOne) {
    login(Profile::Veteran);
    gameNavigator().navigateToMechanic(MechanicStorage::SUBSCRIPTION);
    rest();
    tap("button_collect");
    ASSERT_FALSE(player().subscription->dailyReward().canFarm());
    arrange(
        [](sandbox::Call& call) { call.player["billing"]["subscription"].set("renewTime", call.now - 60); });
    openBank();
    tap("billings_item$5");
    buyInTestStore();
    settle();
    ASSERT_EQ(serverPlayer()["billing"]["subscription"]["level"].asInt(), 2) << "the renewal went through";
    EXPECT_TRUE(serverPlayer()["billing"]["subscription"]["dailyFarmed"].asBool());
    EXPECT_FALSE(player().subscription->dailyReward().canFarm());
    expectModelMatchesFreshLogin();
}

// A renewal raises the level as far as the top one and pays each level's gift once, on reaching it: one at
// the top lengthens the subscription for the pack's gems alone, and neither window promises the gift again.
TEST_F(Bank, ARenewalPaysEachLevelsGiftOnceAndNoneAtTheTop) {
    login(Profile::Veteran);
    struct Renewal {
        int gems;
        bool levelGift;
        std::string note;
    };
    const std::string vipNote = "Your VIP level adds 30 gems to the pack.";
    // The pack's 300 and VIP 6's tenth, and 200 on reaching the second level, the top one.
    const Renewal renewals[] = {{530, true, vipNote + "\nThe subscription's gift adds 200 gems."},
                                {330, false, vipNote}};
    for (const Renewal& renewal : renewals) {
        arrange([](sandbox::Call& call) {
            call.player["billing"]["subscription"].set("renewTime", call.now - 60);
        });
        const int gems = serverPlayer()["starMoney"].asInt();
        openBank();
        tap("billings_item$5");
        buyInTestStore();
        ASSERT_EQ(topWindowName(), "subscription_activated");
        EXPECT_TRUE(showsText("Your subscription is renewed! Collect its gifts every day."));
        EXPECT_EQ(isShown("level_panel"), renewal.levelGift) << renewal.gems;
        EXPECT_TRUE(isShown("daily_panel"));
        tap("button_ok");
        ASSERT_EQ(topWindowName(), "billing_success");
        EXPECT_EQ(text("tf_gem_amount"), toText(renewal.gems));
        EXPECT_EQ(text("tf_gem_note"), renewal.note);
        EXPECT_EQ(serverPlayer()["starMoney"].asInt(), gems + renewal.gems);
        EXPECT_EQ(player().starmoney(), gems + renewal.gems);
        EXPECT_EQ(serverPlayer()["billing"]["subscription"]["level"].asInt(), 2);
        GamePopupManager::closeAll();
    }
    expectModelMatchesFreshLogin();
}

// The subscription ends while the client runs, and no answer tells it so: the daily gift goes with it at
// once, as the server refuses it from then on, while the airship's gift, which needs no subscription, stays.
TEST_F(Bank, ASubscriptionThatEndsTakesItsDailyGiftAlongOnTheClock) {
    login(Profile::Veteran);
    int64_t end = 0;
    arrange([&](sandbox::Call& call) {
        end = call.now + 600;
        call.player["billing"]["subscription"].set("renewTime", end - 300).set("endTime", end);
    });
    ASSERT_LT(end, GameTimer::instance().nextDayTimestamp()) << "the day's turn would fetch the gifts anew";
    gameNavigator().navigateToMechanic(MechanicStorage::SUBSCRIPTION);
    rest();
    ASSERT_TRUE(player().subscription->dailyReward().canFarm());
    ASSERT_FALSE(isShown("button_buy"));
    // The renewal opens the sale again in the open window.
    skipToServerTime(end - 299);
    wait(100);
    EXPECT_TRUE(isShown("button_buy"));
    EXPECT_TRUE(player().subscription->dailyReward().canFarm());

    skipToServerTime(end);
    wait(100);
    EXPECT_FALSE(player().subscription->dailyReward().canFarm());
    EXPECT_FALSE(isShown("tf_time_left"));
    ASSERT_TRUE(isShown("button_collect")) << "the airship's gift is still there";
    const int gems = player().starmoney();
    const int gold = player().gold();
    tap("button_collect");
    // The airship's 20 000 gold, without the day's 20 gems.
    EXPECT_EQ(player().starmoney(), gems);
    EXPECT_EQ(player().gold(), gold + 20000);
    EXPECT_FALSE(serverPlayer()["billing"]["subscription"]["dailyFarmed"].asBool());
    expectModelMatchesFreshLogin();
}

// The time left reads in hours, which pass with no answer to tell of them: the airship's counter and the
// subscription window follow the clock while they stay open, as the bank's tile does.
TEST_F(Bank, TheTimeLeftOfTheSubscriptionFollowsTheClockInTheOpenWindows) {
    login(Profile::Veteran);
    int64_t end = 0;
    arrange([&](sandbox::Call& call) {
        end = call.now + 20 * 24 * 3600 + 600;
        call.player["billing"]["subscription"].set("renewTime", end - 3 * 24 * 3600).set("endTime", end);
    });
    ASSERT_LT(serverNow() + 700, GameTimer::instance().nextDayTimestamp())
        << "the day's turn would reopen both";
    gameNavigator().navigateToMechanic(MechanicStorage::ZEPPELIN);
    rest();
    ASSERT_EQ(text("btn_subscription/tf_status"), "Active: 20 d");
    skipToServerTime(end - 20 * 24 * 3600 + 1);
    wait(1100);
    EXPECT_EQ(text("btn_subscription/tf_status"), "Active: 19 d 23 h");

    gameNavigator().navigateToMechanic(MechanicStorage::SUBSCRIPTION);
    rest();
    ASSERT_EQ(text("tf_time_left"), "Time left: 19 d 23 h");
    skipToServerTime(end - (19 * 24 + 23) * 3600 + 1);
    wait(1100);
    EXPECT_EQ(text("tf_time_left"), "Time left: 19 d 22 h");
}

// A player who never subscribed has no airship gift yet: the daily gift and the bank's button stand in the
// middle of the window, where they stood at the left of an empty half.
TEST_F(Bank, TheSubscriptionOfANewPlayerCentresItsOnlyGiftAndButton) {
    login(Profile::New);
    make<SubscriptionPopupMediator>()->open();
    rest();
    ASSERT_FALSE(isShown("zeppelin_panel"));
    ASSERT_FALSE(isShown("button_collect"));
    const auto middle = [](std::string_view path) {
        const Rect bounds = element(path).getBounds(nullptr);
        return bounds.x + bounds.width / 2;
    };
    const double window = middle("dialog_frame");
    EXPECT_NEAR(middle("daily_panel"), window, 1);
    EXPECT_NEAR(middle("button_buy"), window, 1);
    tap("button_buy");
    EXPECT_EQ(topWindowName(), "bank_gems");
}

// The level's gift and the daily one stand side by side under their captions; where no level matches, the
// message stands alone and the window shortens.
TEST_F(Bank, TheActivationWindowCaptionsEachGiftAndFoldsThemAwayWithoutALevel) {
    login(Profile::Veteran);
    make<SubscriptionActivateRewardPopupMediator>(player())->open();
    rest();
    ASSERT_TRUE(isShown("level_panel") && isShown("daily_panel"));
    EXPECT_EQ(text("tf_level_caption"), "Right away");
    EXPECT_EQ(text("tf_daily_caption"), "Every day");
    const Rect level = element("level_panel").getBounds(nullptr);
    const Rect daily = element("daily_panel").getBounds(nullptr);
    EXPECT_EQ(level.y, daily.y);
    EXPECT_LE(level.right(), daily.x);
    const double withGifts = element("dialog_frame").height();
    pressBack();

    arrange([](sandbox::Call& call) { call.player.objectAt("billing").remove("subscription"); });
    make<SubscriptionActivateRewardPopupMediator>(player())->open();
    rest();
    EXPECT_FALSE(isShown("level_panel"));
    EXPECT_FALSE(isShown("daily_panel"));
    EXPECT_LT(element("dialog_frame").height(), withGifts - level.height);
    EXPECT_GE(element("button_ok").getBounds(nullptr).y, element("tf_message").getBounds(nullptr).bottom());
}

// The window that greets a subscription just bought has one tile for the day's gift, so that tile is all of
// it: the gems a day that the bank sold, and all that collecting the gift pays.
TEST_F(Bank, TheNewSubscriptionsOneDailyTileIsAllThatTheDayPays) {
    openTheNewcomersBank();
    tap("billings_item$0");
    buyInTestStore();
    rest();
    ASSERT_TRUE(player().subscription->subscriptionInfo().isActive());
    ASSERT_TRUE(player().subscription->currentZeppelinGift().reward().isEmpty())
        << "the airship is still shut";
    const Ref<InventoryItem> tile = make<SubscriptionActivateRewardPopupMediator>(player())->dailyReward;
    ASSERT_NE(tile, nullptr);
    const int gemsADay = DataStorage::subscription().theSubscription()->dailyReward.starmoney;
    EXPECT_EQ(player().subscription->dailyReward().reward().outputDisplay().size(), 1u);
    EXPECT_EQ(tile->amount(), gemsADay);

    const int gems = player().starmoney();
    const int gold = player().gold();
    make<SubscriptionPopupMediator>()->open();
    rest();
    tap("button_collect");
    EXPECT_EQ(player().starmoney(), gems + gemsADay);
    EXPECT_EQ(player().gold(), gold);
    expectModelMatchesFreshLogin();
}

/// The daily quest that takes the subscription's day's reward.
constexpr int SUBSCRIPTION_QUEST = 10030;

/// A player far below the airship's level buys the subscription, which the bank sells from the start.
void buySubscriptionAtTheStart(Bank& test) {
    test.login(Profile::New);
    ASSERT_LT(test.player().teamLevel(), MechanicStorage::SUBSCRIPTION->teamLevel);
    test.tap("button_plus");
    test.tap("billings_item$0");
    test.tap("test_store_dialog/button_buy");
    test.settle();
    ASSERT_TRUE(test.player().subscription->dailyReward().canFarm());
}

// Below the airship's level the subscription's window stays shut, so a quest of the day takes its gems; the
// day's reward is paid once, by whichever takes it first.
TEST_F(Bank, ASubscriberBelowTheAirshipTakesTheDaysGemsThroughAQuestOnce) {
    buySubscriptionAtTheStart(*this);
    PlayerQuestEntry* quest = player().questData->getQuest(SUBSCRIPTION_QUEST);
    ASSERT_TRUE(quest && quest->canFarm());
    const int gems = player().starmoney();
    complete(core().commandManager->quest->questFarm(*quest));
    EXPECT_EQ(player().starmoney(), gems + 20);
    EXPECT_FALSE(player().subscription->dailyReward().canFarm());

    complete(core().commandManager->playerCommands->subscriptionFarmGifts());
    EXPECT_EQ(player().starmoney(), gems + 20) << "the window has nothing left to take today";
    EXPECT_TRUE(serverPlayer()["billing"]["subscription"]["dailyFarmed"].asBool());
    expectModelMatchesFreshLogin();
}

TEST_F(Bank, TheDaysGemsTakenInTheWindowLeaveTheQuestNothingToTake) {
    buySubscriptionAtTheStart(*this);
    const int gems = player().starmoney();
    complete(core().commandManager->playerCommands->subscriptionFarmGifts());
    ASSERT_EQ(player().starmoney(), gems + 20);
    const PlayerQuestEntry* quest = player().questData->getQuest(SUBSCRIPTION_QUEST);
    ASSERT_TRUE(quest);
    EXPECT_FALSE(quest->canFarm());
    EXPECT_EQ(refusal("questFarm", Json::object({{"questId", SUBSCRIPTION_QUEST}})), "NotAvailable");
    expectModelMatchesFreshLogin();
}

// Without a subscription the quest is neither given nor taken.
TEST_F(Bank, NoSubscriptionNoQuestOfItsGems) {
    login(Profile::New);
    EXPECT_FALSE(player().questData->getQuest(SUBSCRIPTION_QUEST));
    EXPECT_EQ(refusal("questFarm", Json::object({{"questId", SUBSCRIPTION_QUEST}})), "NotFound");
}

// Without a subscription the time left folds away; one bought from the bank over the window brings it back.
TEST_F(Bank, TheSubscriptionWindowOpensTheTimeLeftWhenASubscriptionStarts) {
    login(Profile::New);
    make<SubscriptionPopupMediator>()->open();
    rest();
    ASSERT_FALSE(isShown("tf_time_left"));
    const double folded = element("dialog_frame").height();
    const double buttonY = element("button_buy").getBounds(nullptr).y;

    openBank();
    tap("billings_item$0");
    buyInTestStore();
    for (int window = 0; window < 8 && topWindowName() != "subscription"; ++window)
        pressBack();
    ASSERT_EQ(topWindowName(), "subscription");
    ASSERT_TRUE(isShown("tf_time_left"));
    EXPECT_FALSE(text("tf_time_left").empty());
    const double rise = element("dialog_frame").height() - folded;
    EXPECT_GT(rise, 20);
    // The gifts' row moved down with the frame, clear of the time left.
    EXPECT_GE(element("daily_panel").getBounds(nullptr).y,
              element("tf_time_left").getBounds(nullptr).bottom());
    EXPECT_GT(element("button_collect").getBounds(nullptr).y, buttonY);
}

TEST_F(Bank, BuyingTheSubscriptionStartsItsGiftsAndTheSpeedUp) {
    openTheNewcomersBank();
    // Its gems, those of a month of days with them, beat the plain pack's.
    EXPECT_EQ(text("billings_item$0/tf_gem_value"), "900");
    EXPECT_EQ(text("billings_item$0/base_reward/tf_value"), "300");
    tap("billings_item$0");
    buyInTestStore();
    ASSERT_EQ(topWindowName(), "subscription_activated");
    const auto* reward = as<SubscriptionActivateRewardPopupMediator>(topWindow()->popupMediator());
    ASSERT_TRUE(reward);
    EXPECT_FALSE(reward->isRenew) << "a first purchase is no renewal";
    EXPECT_EQ(reward->level(), 1);
    EXPECT_TRUE(reward->activationReward && reward->dailyReward);
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "billing_success");
    // The level's gift comes with the pack's gems; no offer runs.
    EXPECT_EQ(text("tf_gem_amount"), "400");
    EXPECT_EQ(text("tf_gem_note"), "The subscription's gift adds 100 gems.");
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "vip_level_up");
    tap("button_close");
    tap("button_go");
    EXPECT_EQ(topWindowName(), "bank_gems");
    // The player has VIP points now, so the slots run from the highest.
    EXPECT_EQ(text("billings_item$5/tf_gem_value"), "20");
    EXPECT_EQ(text("billings_item$5/tf_per_day"), "in a day");
    EXPECT_TRUE(player().subscription->subscriptionInfo().isActive());
    expectModelMatchesFreshLogin();
}

TEST_F(Bank, WithoutAStoreTheBankExplainsAndABuyIsRefusedAtOnce) {
    clientConfig.services["testStore"] = "";
    openTheNewcomersBank();
    EXPECT_TRUE(showsText("Purchases are not available on this computer."));
    EXPECT_FALSE(isShown("billings_item$0"));
    EXPECT_FALSE(isShown("button_setttings"));

    // Whoever sells elsewhere hears of the refusal in the next turn, and nothing waits behind a spinner.
    const auto entry = make<BillingPopupValueObject>(*player().billingData->getById(2), player());
    bool refused = false;
    core().billing->service()->billingBuy(entry)->signal_paymentBoxError.add(this, [&] { refused = true; });
    EXPECT_FALSE(refused);
    wait(0);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(view().lockScreen->spiner->isLocked());
    EXPECT_EQ(topWindowName(), "message_popup");

    // A shortage of gems elsewhere still leads here.
    GamePopupManager::closeAll();
    EXPECT_FALSE(core().resources->checkCost(ResourceListData(Json::parse(R"({"starmoney": 99999999})"))));
    rest();
    EXPECT_EQ(topWindowName(), "bank_gems");
    expectModelMatchesFreshLogin();
}

// A second tap before the refusal meets the spinner, as it would with a store: one message comes, not two.
TEST_F(Bank, WithoutAStoreABuyHoldsTheScreenUntilItsOneRefusal) {
    clientConfig.services["testStore"] = "";
    openTheNewcomersBank();
    const auto entry = make<BillingPopupValueObject>(*player().billingData->getById(2), player());
    bool refused = false;
    core().billing->service()->billingBuy(entry)->signal_paymentBoxError.add(this, [&] { refused = true; });
    EXPECT_TRUE(view().lockScreen->spiner->isLocked());
    wait(0);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(view().lockScreen->spiner->isLocked());
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "bank_gems");
}

TEST_F(Bank, ACancelledProductWithoutAReplacementLeavesNoCloseOffer) {
    openTheNewcomersBank();
    tap("billings_item$1");
    tap("test_store_dialog/button_cancel");
    takeErrors();
    tap("button_ok");
    tap("button_close");
    EXPECT_EQ(topWindowName(), "");
}

// Killed once the completion of a purchase has gone out, the client never hears that it was granted: the
// receipt still waits in the store, and the next start sends it again, which the server refuses to grant
// twice.
TEST_F(Bank, APurchaseKilledOnItsWayIsGrantedOnceAtTheNextStart) {
    openTheNewcomersBank();
    const int gems = player().starmoney();
    tap("billings_item$2");
    StageDriver::tap(&element("test_store_dialog/button_buy"));
    waitUntil([&] { return !network().calls("billingCompleteMobileTransaction").empty(); });
    // The server has granted it; its answer is on the way back.
    wait(SandboxNetwork::LATENCY_MS);
    ASSERT_EQ(serverPlayer()["billing"]["payments"].asInt(), 1);
    kill();
    launch();
    waitForGame();
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"Duplicate billing"});
    EXPECT_EQ(player().starmoney(), gems + 300);
    EXPECT_EQ(serverPlayer()["billing"]["payments"].asInt(), 1);
    EXPECT_TRUE(storeQueue().empty());
    expectModelMatchesFreshLogin();
}

TEST_F(Bank, ARepeatedReceiptIsGrantedOnceAndReportedWithoutItsText) {
    openTheNewcomersBank();
    tap("billings_item$1");
    buyInTestStore();
    std::string receipt;
    onServer([&](sandbox::Call& call) {
        for (const std::string& id : call.batch().documents.ids("storeReceipt"))
            receipt = id;
        call.document("storeQueue", call.player["accountId"].asString()).arrayAt("receipts").push(receipt);
    });
    const int gems = player().starmoney();

    restart();
    EXPECT_EQ(player().starmoney(), gems);
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"Duplicate billing"});
    for (const HttpRequest& report : network().requests("/client/"))
        EXPECT_EQ(report.body.find(receipt), std::string::npos);
    EXPECT_TRUE(storeQueue().empty());
}

/// An offer's block beside the bank, which says whether it was disposed.
class TestBlock : public IPopupSideBarBlock {
public:
    void initialize(const PopupStashEventParams&) override {}
    void dispose() override { disposed = true; }
    DisplayObject* graphics() override { return sprite.get(); }
    double popupOffset() const override { return 0; }

    Ref<Sprite> sprite = make<Sprite>();
    bool disposed = false;
};

TEST_F(Bank, ABlockThatGoesFadesUnlessANewOneComes) {
    login(Profile::New);
    std::shared_ptr<TestBlock> next = std::make_shared<TestBlock>();
    player().specialOffer->hooks.billingsSideBarValueObjects.add(
        this, [&](PlayerSpecialOfferHooks::SideBarBlocks& blocks) {
            if (!next)
                return;
            auto offer =
                make<BillingSideBarBlockValueObject>(BillingSideBarBlockValueObject::PRIORITY_SPECIAL_OFFER);
            offer->setSideBarBlock(next);
            blocks.push_back(offer);
        });
    const auto rebuild = [this] { player().billingData->signal_updated.dispatch(*player().billingData); };
    openBank();
    const std::shared_ptr<TestBlock> first = next;
    DisplayObject* bar = first->sprite->parent();
    ASSERT_TRUE(bar && bar->stage());

    next = nullptr;
    rebuild();
    wait(300);
    EXPECT_LT(bar->alpha(), 1);
    EXPECT_FALSE(first->disposed);

    next = std::make_shared<TestBlock>();
    rebuild();
    EXPECT_TRUE(first->disposed);
    EXPECT_EQ(bar->alpha(), 1);
    EXPECT_EQ(next->sprite->parent(), bar);
}

TEST_F(Bank, APromoProductComesAsALetterAndReloadsTheMail) {
    login(Profile::New);
    const auto buy = [this](int productId) {
        const auto entry = make<BillingPopupValueObject>(*player().billingData->getById(productId), player());
        core().billing->service()->billingBuy(entry);
        settle();
        buyInTestStore();
    };
    buy(2);
    EXPECT_EQ(network().calls("mailGetAll").size(), 1u) << "only the login's";
    buy(8);
    EXPECT_EQ(network().calls("mailGetAll").size(), 2u);
    const std::vector<Json> letters = serverPlayer()["mail"]["letters"].items();
    EXPECT_EQ(std::ranges::count_if(letters, [](const Json& letter) { return letter["type"] == "promo"; }),
              1);
}

TEST_F(Bank, AReceiptOfAnotherCharacterWaitsForItsOwner) {
    openTheNewcomersBank();
    tap("billings_item$1");
    network().inject("billingCompleteMobileTransaction", Fault::DropRequest);
    tap(&element("test_store_dialog/button_buy"));
    waitUntil([this] { return storeQueue().size() == 1; });
    onServer([](sandbox::Call& call) {
        for (const std::string& id : call.batch().documents.ids("storeReceipt"))
            call.document("storeReceipt", id).set("user", "someone else");
    });
    const int gems = player().starmoney();

    restart();
    EXPECT_TRUE(showsText("belongs to another character"));
    EXPECT_EQ(player().starmoney(), gems);
    EXPECT_EQ(storeQueue().size(), 1u);
}

// The test store sells whatever has a price, so the sandbox itself refuses a pack that the bank does not sell
// the player now: the doubled gems and the pack of offers that do not run, the subscription before its
// renewal, the fuller gems that the bank offers only to a player at VIP 0 as he leaves, and the product that
// only asks the store for its currency.
TEST_F(Bank, APackThatIsNotForSaleNowIsRefundedAndGrantsNothing) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        const Json before = call.player.clone();
        for (const char* productId :
             {"velmora.gems.550.x2", "velmora.pack.resources", "velmora.subscription.month",
              "velmora.offer.gems.800", "velmora.currency.probe"}) {
            const Json order = Json::object({{"op", "purchase"},
                                             {"account", call.player["accountId"].clone()},
                                             {"user", call.userId()},
                                             {"productId", productId},
                                             {"order", productId}});
            const Json bought = sandbox::TestStore(call.batch().documents, call.lib()).answer(order);
            sandbox::Call complete(call.batch(), "billingCompleteMobileTransaction",
                                   Json::object({{"receipt", bought["receipt"].clone()}}));
            complete.player = call.player;
            call.batch().server.registry().dispatch(complete);
            EXPECT_EQ(complete.response["softError"]["name"], "NotAvailable") << productId;
            EXPECT_TRUE(
                sandbox::TestStore::receipt(call.batch().documents, bought["receipt"].asString())["refunded"]
                    .asBool());
        }
        EXPECT_EQ(call.player["starMoney"], before["starMoney"]);
        EXPECT_EQ(call.player["vipPoints"], before["vipPoints"]);
        EXPECT_EQ(call.player["billing"]["payments"], before["billing"]["payments"]);
        EXPECT_EQ(call.player["billing"]["subscription"]["endTime"],
                  before["billing"]["subscription"]["endTime"]);
    });
    EXPECT_TRUE(storeQueue().empty());
}

TEST_F(Bank, ARefundedAccountIsToldAndLedToTheBank) {
    openTheNewcomersBank();
    onServer([](sandbox::Call& call) { call.player.objectAt("billing").set("refunded", true); });
    tap("billings_item$1");
    buyInTestStore();
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_TRUE(showsText("Some purchases of this account were refunded, so its purchases are on hold."));
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "bank_gems");
    expectModelMatchesFreshLogin();
}

// An order that the store sent on while the error screen was up used to lie over it, so that the reload
// button took no tap and the bank beneath stayed, with back leading nowhere.
TEST_F(Bank, AnOrderThatComesDuringTheErrorScreenLeavesItsReloadWithinReach) {
    login(Profile::Veteran);
    openBank();
    network().fail("getTime", "Broken");
    core().commandManager->request("getTime");
    waitUntil([] { return ErrorController::instance().screen() != nullptr; });
    wait(1000);
    // The store's sheet for a purchase that was asked for just before.
    testStoreOrders().signal_order.dispatch(
        make<TestStoreOrder>("late", "Late", "0,99 USD", Delegate<bool>()));
    ASSERT_EQ(sheets(), 1);
    const size_t logins = network().calls("mobileLogin").size();
    tap(ErrorController::instance().screen()->findByName("button_ok"));
    waitUntil([] { return !ErrorController::instance().screen(); });
    EXPECT_EQ(network().calls("mobileLogin").size(), logins + 1);
    settle();
    // This order is not the store's own, so the reload does not withdraw it; cancelling it leaves the town.
    tap("test_store_dialog/button_cancel");
    waitForTheRestart();
    pressBack();
    EXPECT_EQ(topWindowName(), "exitWindow");
    takeErrors();
}

// Coins of every kind that fly in over the bank stand in one row above its close button, made smaller, on a
// 16:9 screen and a wider one as on a 4:3 one, rather than in a column down over its cards.
TEST_F(Bank, TenCoinsThatFlyInStandInOneRowAboveTheBank) {
    login(Profile::Veteran);
    for (const auto& [width, height] : {std::pair{1136, 640}, std::pair{1386, 640}, std::pair{1136, 852}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        resizeScreen(width, height);
        openBank();
        PopupResourceList& bar = *GamePopupManager::instance().resourcePanel().panel();
        for (const char* ident :
             {"arena", "grand_arena", "tower", "guild", "social", "soul", "skull", "boss", "summon_key"})
            bar.addPanelItem(DataStorage::coin().getByIdent(ident));
        frames();
        const Rect row = bar.getBounds(nullptr);
        EXPECT_EQ(bar.numChildren(), 1);
        EXPECT_GE(bar.scaleX(), 0.75);
        EXPECT_LE(row.bottom(), element("button_close").getBounds(nullptr).y + 4);
        EXPECT_LT(row.bottom(), element("button_benefits").getBounds(nullptr).y);
        GamePopupManager::closeAll();
    }
}

} // namespace
} // namespace velmora::test
