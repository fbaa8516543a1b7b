#include "base/scheduler.h"
#include "features/arena/model/arena_description.h"
#include "features/billing/model/billing_library.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/ui/bundle_reward_popup.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_types.h"
#include "features/chat/model/chats_model.h"
#include "features/mail/model/player_mail.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/reward.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "game/server/rpc/rpc_client.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/shell/lock_screen.h"
#include "platform/application.h"
#include "sandbox/call.h"
#include "sandbox/offers.h"
#include "sandbox/server.h"
#include "sandbox/test_store.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

/// The pack's text once its gift is taken, with the store's price and the bonuses that it unlocks.
constexpr const char* PACK_TEXT =
    "Only now, for 1,99 USD. It also unlocks two bonuses: double gems in the bank "
    "and ten town chests at a sale price.";

class WelcomeBack : public GameTest {
protected:
    WelcomeBack() { server().options().returning = true; }

    /// The veteran comes back and takes the window's gift, which leaves its pack on sale.
    void comeBackAndTakeTheGift() {
        login(Profile::Veteran);
        tap("button_buy");
        tap("button_ok");
    }
};

TEST_F(WelcomeBack, AReturningPlayerTakesTheGiftBuysThePackAndGetsTheBonuses) {
    login(Profile::Veteran);
    ASSERT_EQ(topWindowName(), "offer_welcome_back");
    EXPECT_EQ(text("tf_header"), "Welcome back, champion!");
    EXPECT_FALSE(isShown("button_close"));
    EXPECT_FALSE(isShown("tf_purchase_extras")) << "the gift is all that it gives";
    const int gems = player().starmoney();

    tap("button_buy");
    EXPECT_EQ(topWindowName(), "offer_welcome_back_reward");
    EXPECT_EQ(player().starmoney(), gems + 200);
    tap("button_ok");
    ASSERT_EQ(topWindowName(), "offer_welcome_back");
    EXPECT_EQ(text("tf_description"), PACK_TEXT);
    EXPECT_TRUE(isShown("button_close"));
    // The pack's tiles list its 500 gems; the window says before the purchase what the server adds to them.
    EXPECT_EQ(text("tf_purchase_extras"), "Your VIP level adds 50 gems to the pack.");

    tap("button_buy");
    tap("test_store_dialog/button_buy");
    EXPECT_EQ(topWindowName(), "offer_welcome_back_reward");
    EXPECT_TRUE(showsText("Large Experience Potion")) << "every good of the pack is listed";
    // The pack's 500 gems, with the veteran's VIP bonus of a tenth.
    EXPECT_EQ(player().starmoney(), gems + 200 + 550);
    tap("button_ok");
    ASSERT_EQ(topWindowName(), "offer_welcome_back_bonuses");
    EXPECT_EQ(text("tf_chest_sale/label"), "-40%");
    EXPECT_EQ(text("tf_billing_sale/label"), "x2");
    EXPECT_EQ(player().specialOffer->getSpecialOfferById(120), nullptr);

    tap("button_billing");
    EXPECT_EQ(topWindowName(), "bank_gems");
    EXPECT_TRUE(showsText("x2"));
    expectModelMatchesFreshLogin();
}

// A game that stutters lets two taps land in one frame, before the claim has left or locked the screen: the
// gift is claimed once, where the second claim was refused onto the error screen.
TEST_F(WelcomeBack, TheGiftTappedTwiceInOneFrameIsClaimedOnce) {
    login(Profile::Veteran);
    const int gems = player().starmoney();
    tapTwiceInOneFrame("button_buy");
    EXPECT_EQ(network().calls("offerFarmReward").size(), 1u);
    EXPECT_EQ(topWindowName(), "offer_welcome_back_reward");
    EXPECT_EQ(player().starmoney(), gems + 200);
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

// The sandbox pays the gift once, and takes no claim for an offer that the purchase has ended. The next
// run's window opens on the sale.
TEST_F(WelcomeBack, TheGiftIsPaidOnceAndNotAfterThePurchase) {
    login(Profile::Veteran);
    const Json claim = Json::object({{"offerId", 120}});
    tap("button_buy");
    tap("button_ok");
    EXPECT_EQ(refusal("offerFarmReward", claim), "AlreadyObtained");
    // In the next run its window opens straight on the sale.
    kill();
    launch();
    waitForGame();
    GamePopupManager::closeAll();
    tapOnSideBar("offer_120");
    ASSERT_EQ(topWindowName(), "offer_welcome_back");
    EXPECT_EQ(text("tf_description"), PACK_TEXT);
    EXPECT_TRUE(isShown("button_close"));

    tap("button_buy");
    tap("test_store_dialog/button_buy");
    tap("button_ok");
    EXPECT_EQ(refusal("offerFarmReward", claim), "NotFound");
}

// The start-up greets with the pack's window once a day by the UTC calendar: not again in a later run of the
// same day, and again in the first run of the next.
TEST_F(WelcomeBack, ThePresentationGreetsOnceAUtcDay) {
    login(Profile::Veteran);
    ASSERT_EQ(topWindowName(), "offer_welcome_back");
    GamePopupManager::closeAll();
    rest();
    kill();
    launch();
    waitForGame();
    EXPECT_NE(topWindowName(), "offer_welcome_back");

    GamePopupManager::closeAll();
    skipToServerTime((serverNow() / sandbox::DAY + 1) * sandbox::DAY);
    kill();
    launch();
    waitForGame();
    EXPECT_EQ(topWindowName(), "offer_welcome_back");
}

// The bonuses last two days from the purchase: then the window and both offers go, and the bank's doubled
// packs with them.
TEST_F(WelcomeBack, TheBonusesWindowClosesWhenTheBonusesEnd) {
    comeBackAndTakeTheGift();
    tap("button_buy");
    tap("test_store_dialog/button_buy");
    tap("button_ok");
    ASSERT_EQ(topWindowName(), "offer_welcome_back_bonuses");
    const auto* chestSale =
        dynamic_cast<PlayerSpecialOfferWithTimer*>(player().specialOffer->getSpecialOfferById(121));
    ASSERT_NE(chestSale, nullptr);
    EXPECT_NEAR(chestSale->endTime() - serverNow(), 2 * sandbox::DAY, 5);

    skipToServerTime(chestSale->endTime() + 1);
    wait(3000);
    settle();
    EXPECT_NE(topWindowName(), "offer_welcome_back_bonuses");
    EXPECT_EQ(player().specialOffer->getSpecialOfferById(121), nullptr);
    EXPECT_EQ(player().specialOffer->getSpecialOfferById(122), nullptr);
    onServer([](sandbox::Call& call) { EXPECT_FALSE(sandbox::offerRunning(call, 122)); });
}

// The window of a purchase, and what waits on it for the bonuses, goes with the game that showed it, though
// the bonuses have not come yet.
TEST_F(WelcomeBack, ThePurchaseWindowGoesWithTheGame) {
    comeBackAndTakeTheGift();
    tap("button_buy");
    tap("test_store_dialog/button_buy");
    ASSERT_EQ(topWindowName(), "offer_welcome_back_reward");
    quit();
    for (const char* type :
         {"WelcomeBackRewardPopup", "WelcomeBackBonusesWaiter", "HeroBundleRewardPopupClip"})
        EXPECT_EQ(Object::liveObjects()[type], 0) << type;
    launch();
    waitForGame();
}

// A game brought back while support has written opens the VIP chat, but not over a window that sells: the
// welcome back's, as the bank's, stays in front.
TEST_F(WelcomeBack, BroughtBackOverTheWindowThatSellsThePackTheGameKeepsTheVipChatAway) {
    comeBackAndTakeTheGift();
    ASSERT_EQ(topWindowName(), "offer_welcome_back");
    ASSERT_TRUE(core().chat->model().getModel(chat_type::VIP).haveNewMessage());

    Application::instance().signal_invoke.dispatch({});
    rest();
    EXPECT_EQ(topWindowName(), "offer_welcome_back");
}

// A player who closes the pack unbought finds it again on the town's side bar, until he buys it; then the
// bonuses wait there in its place.
TEST_F(WelcomeBack, AClosedPackAndThenItsBonusesWaitOnTheSideBar) {
    comeBackAndTakeTheGift();
    ASSERT_EQ(topWindowName(), "offer_welcome_back");
    tap("button_close");
    GamePopupManager::closeAll();
    rest();

    tapOnSideBar("offer_120");
    ASSERT_EQ(topWindowName(), "offer_welcome_back");
    EXPECT_EQ(text("tf_header"), "A pack for your return");
    tap("button_buy");
    tap("test_store_dialog/button_buy");
    GamePopupManager::closeAll();
    rest();
    EXPECT_FALSE(isShown("offer_120"));
    ASSERT_EQ(topWindowName(), "offer_welcome_back_bonuses");
    tap("button_close");

    tapOnSideBar("offer_122");
    EXPECT_EQ(topWindowName(), "offer_welcome_back_bonuses");
}

// The sale's price comes from the store, which may answer late: until it has, the window keeps the screen
// under the spinner, and then its description shows the price.
TEST_F(WelcomeBack, TheSaleWaitsUnderTheSpinnerUntilTheStoreTellsItsPrice) {
    comeBackAndTakeTheGift();
    ASSERT_EQ(topWindowName(), "offer_welcome_back");
    quit();

    // The store starts, and its first ask for the prices goes unheard until the client asks again.
    network().inject(sandbox::TestStore::PATH, Fault::None);
    network().inject(sandbox::TestStore::PATH, Fault::DropRequest);
    launch();
    waitUntil([] { return GameModel::instance().ready().isReady(); });
    view().navigator->navigateTo(
        "offer_welcome_back", {},
        WeakRef<PlayerSpecialOfferEntry>(player().specialOffer->getSpecialOfferById(120)));
    bool waited = false;
    waitUntil([&] {
        const bool onTop = topWindowName() == "offer_welcome_back";
        waited |=
            onTop && view().lockScreen->spiner->isLocked() && core().commandManager->rpcClient().isIdle();
        return onTop && !view().lockScreen->spiner->isLocked() && text("tf_description") == PACK_TEXT;
    });
    EXPECT_TRUE(waited) << "the price was missing at first";
    settle();
    EXPECT_THAT(takeErrors(), testing::Contains("On product info error"));
}

// A store that failed to start tells no price until it starts again, which on a desktop may be never: the
// sale shows the server's price and leaves the player free, and a store that fails while the sale waits lets
// go of the spinner.
TEST_F(WelcomeBack, TheSaleDoesNotWaitUnderTheSpinnerOnAStoreThatFailedToStart) {
    comeBackAndTakeTheGift();
    ASSERT_EQ(topWindowName(), "offer_welcome_back");
    quit();

    network().inject(sandbox::TestStore::PATH, Fault::Break);
    launch();
    waitUntil([] {
        return GameModel::instance().ready().isReady() && !core().billing->model()->billingsAvailable();
    });
    view().navigator->navigateTo(
        "offer_welcome_back", {},
        WeakRef<PlayerSpecialOfferEntry>(player().specialOffer->getSpecialOfferById(120)));
    settle();
    ASSERT_EQ(topWindowName(), "offer_welcome_back");
    EXPECT_FALSE(view().lockScreen->spiner->isLocked());
    EXPECT_THAT(text("tf_description"), testing::HasSubstr("1,99 USD")) << "the server's price";
    tap("button_close");
    EXPECT_NE(topWindowName(), "offer_welcome_back");
    quit();

    // The store's start is not answered before the sale opens, and then fails.
    network().inject(sandbox::TestStore::PATH, Fault::DropAnswer);
    launch();
    waitUntil([] { return GameModel::instance().ready().isReady(); });
    ASSERT_TRUE(core().billing->model()->billingsAvailable());
    view().navigator->navigateTo(
        "offer_welcome_back", {},
        WeakRef<PlayerSpecialOfferEntry>(player().specialOffer->getSpecialOfferById(120)));
    waitUntil([] { return view().lockScreen->spiner->isLocked(); });
    waitUntil([] { return !core().billing->model()->billingsAvailable(); });
    EXPECT_FALSE(view().lockScreen->spiner->isLocked());
    EXPECT_EQ(topWindowName(), "offer_welcome_back");
    takeErrors();
}

// The pack's goods with the gift of a next-payment offer make five.
TEST_F(WelcomeBack, ThePurchaseWindowListsFiveGoods) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    openPopup<WelcomeBackRewardPopup>(
        {},
        HeroBundleRewardPopupDescription{.title = "Purchase complete",
                                         .buttonLabel = "OK",
                                         .reward = RewardData(Json::parse(
                                             R"({"starmoney": 700, "gold": 200000, "consumable": {"3": 5},
                                                 "vipPoints": 20, "fragmentHero": {"5": 30}})"))},
        "offer_welcome_back.rsx");
    rest();
    ASSERT_EQ(topWindowName(), WelcomeBackRewardPopup::WINDOW_NAME);
    for (const char* name : {"Gems", "Gold", "Large Experience Potion", "VIP points", "Vixa (soul stone)"})
        EXPECT_TRUE(showsText(name)) << name;
}

// He was away for weeks: his letters came meanwhile, his arena battles have come back, the teams that he had
// sent out are back, and his first call starts the day that he missed, whose notice is the only letter of
// today.
TEST_F(WelcomeBack, AReturningPlayerFindsTheDayHeMissedBegunAndHisBattlesBack) {
    login(Profile::Veteran);
    const PlayerRefillableEntry& tries =
        *player().refillable->getById(DataStorage::arena().arena.refillableBattleId);
    EXPECT_EQ(tries.value(), tries.maxValue());

    std::vector<std::string> today;
    int older = 0;
    onServer([&](sandbox::Call& call) {
        for (const Json& letter : call.player["mail"]["letters"].items()) {
            const int64_t age = call.now - letter["ctime"].asInt64();
            if (age < sandbox::DAY)
                today.push_back(letter["type"].asString());
            else if (age >= 30 * sandbox::DAY)
                ++older;
        }
        EXPECT_GT(call.player["dayEnd"].asInt64(), call.now);
        int away = 0;
        for (const Json& expedition : call.player["expedition"]["list"].items())
            if (expedition["heroes"].size() > 0) {
                ++away;
                EXPECT_LE(expedition["endTime"].asInt64(), call.now) << expedition["id"].asInt();
            }
        EXPECT_EQ(away, 2);
    });
    EXPECT_THAT(today, testing::Contains("mass"));
    EXPECT_GE(older, 15) << "what came while he was away";
}

// His account dates from long before he left, yet the welcome back counts its days from his return, and
// every letter of his mailbox came after the account was made.
TEST_F(WelcomeBack, TheWelcomeBackRunsFromHisReturnOnAnAccountOfLongAgo) {
    login(Profile::Veteran);
    const Json me = serverPlayer();
    const int64_t registered = me["registrationTime"].asInt64();
    EXPECT_LT(registered, me["awaySince"].asInt64() - 30 * sandbox::DAY)
        << "he had played long before he left";

    const auto* welcome =
        dynamic_cast<PlayerSpecialOfferWithTimer*>(player().specialOffer->getSpecialOfferById(120));
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->endTime(), me["returnedAt"].asInt64() + 3 * sandbox::DAY);
    EXPECT_EQ(player().lastLoginTime(), me["returnedAt"].asInt64());

    const MailLetters letters = player().mail->getFilteredList(IncludeMailTypeFilter({}, true));
    ASSERT_FALSE(letters.empty());
    for (const Ref<PlayerMailEntry>& letter : letters)
        EXPECT_GE(letter->ctime(), registered) << letter->id();
}

// Any player who has not come for a month is met by the welcome back as he comes again, and a second such
// return meets its gift again. Three weeks away are no return.
TEST_F(WelcomeBack, AVeteranBackAfterAMonthAwayIsWelcomedBackEachTime) {
    server().options().returning = false;
    const auto comeBackAfter = [this](int days) {
        quit();
        skipTo(Scheduler::instance().unixTimeMs() + int64_t{days} * sandbox::DAY * 1000);
        login(Profile::Veteran);
    };
    login(Profile::Veteran);
    EXPECT_EQ(player().specialOffer->getSpecialOfferById(120), nullptr);
    comeBackAfter(21);
    EXPECT_EQ(player().specialOffer->getSpecialOfferById(120), nullptr);

    for (const int days : {31, 120}) {
        comeBackAfter(days);
        ASSERT_EQ(topWindowName(), "offer_welcome_back") << days;
        // The window fills in once its textures have come, which a long catch-up's answers delay.
        waitUntil([] { return isShown("tf_header"); });
        EXPECT_EQ(text("tf_header"), "Welcome back, champion!");
        const int gems = player().starmoney();
        tap("button_buy");
        EXPECT_EQ(player().starmoney(), gems + 200) << "the gift of this return";
        tap("button_ok");
    }
    expectModelMatchesFreshLogin();
}

TEST_F(WelcomeBack, TheBonusesWindowOpensOnlyForEntriesOfTheRightKinds) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    // The welcome back itself is neither a chest sale nor a bonus on the bank.
    for (const std::vector<int>& ids : {std::vector<int>{120, 120}, {998, 999}, {121}})
        view().navigator->navigateTo("offer_welcome_back_bonuses", {}, ids);
    EXPECT_EQ(topWindowName(), "");
}

} // namespace
} // namespace velmora::test
