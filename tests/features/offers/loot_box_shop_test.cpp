#include "base/strings.h"
#include "base/translate.h"
#include "display/stage.h"
#include "features/inventory/ui/items_list_popup.h"
#include "features/quests/ui/special_quest_event_popup.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/offers/offer_library.h"
#include "game/offers/offer_manager.h"
#include "game/offers/offer_models.h"
#include "game/offers/player_offers.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <set>

namespace velmora::test {
namespace {

class LootBoxShop : public GameTest {
protected:
    LootBoxShop() { server().options().timedPacks = true; }

    int shownRewards() {
        int shown = 0;
        for (int n = 0; n < 10; ++n)
            shown += isShown(concat("reward$", n)) ? 1 : 0;
        return shown;
    }
};

TEST_F(LootBoxShop, TenBoxesFlyTheirDropAndCanBeBoughtAgain) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    tapOnSideBar("offer_140");
    ASSERT_EQ(topWindowName(), "lootBoxPopUp");
    // One box in three lots, each named by its count.
    EXPECT_EQ(text("action$0/label"), "Buy 1");
    EXPECT_EQ(text("action$1/label"), "Buy 5");
    EXPECT_EQ(text("action$2/label"), "Buy 10");

    tap("action$2/button");
    ASSERT_EQ(topWindowName(), "lootBoxOpening");
    EXPECT_FALSE(isShown("ui/action$2/button"));
    // The items leave the box only when its opening (a second) has played out; the first lands 0.2 s later.
    wait(1100);
    EXPECT_EQ(shownRewards(), 0);
    // The list's background waits, as the interface does, for half the drop to have landed.
    for (const char* faded : {"ui", "reward_bg"})
        EXPECT_EQ(element(faded).alpha(), 0) << faded;
    wait(2000);
    EXPECT_EQ(shownRewards(), 10);
    EXPECT_TRUE(isShown("ui/action$2/button"));
    for (const char* faded : {"ui", "reward_bg"})
        EXPECT_EQ(element(faded).alpha(), 1) << faded;
    EXPECT_EQ(text("tf_item_name"), "") << "ten tiles go unnamed";

    // Bought again from the opening window, with gold this time.
    tap("ui/action$0/button");
    EXPECT_FALSE(isShown("ui/action$2/button"));
    wait(3000);
    EXPECT_EQ(shownRewards(), 1);
    // It stood in the first of the ten places; it stands in the list's middle.
    const Rect list = element("reward_bg").getBounds(&stage());
    const Rect tile = element("reward$0").getBounds(&stage());
    EXPECT_NEAR(tile.x + tile.width / 2, list.x + list.width / 2, 1);
    EXPECT_NEAR(tile.y + tile.height / 2, list.y + list.height / 2, 1);
    // A lone item is named under its tile, inside the list.
    EXPECT_FALSE(text("tf_item_name").empty());
    const Rect name = element("tf_item_name").getBounds(&stage());
    EXPECT_GE(name.y, tile.y + tile.height);
    EXPECT_LE(name.y + name.height, list.y + list.height);
    expectModelMatchesFreshLogin();
}

// A new player meets the shop when the merchant opens to him, within the days of its run.
TEST_F(LootBoxShop, ANewPlayerMeetsTheShopWhenTheMerchantOpens) {
    login();
    GamePopupManager::closeAll();
    const int merchantLevel = MechanicStorage::PERSONAL_MERCHANT->teamLevel;
    arrange([merchantLevel](sandbox::Call& call) { call.player.set("level", merchantLevel - 1); });
    EXPECT_FALSE(player().specialOffer->getSpecialOfferById(140));
    arrange([merchantLevel](sandbox::Call& call) { call.player.set("level", merchantLevel); });
    ASSERT_TRUE(player().specialOffer->getSpecialOfferById(140));
    tapOnSideBar("offer_140");
    EXPECT_EQ(topWindowName(), "lootBoxPopUp");
}

// The shop's run counts from the day that the merchant opened, however late that was: a player who took four
// days to get there still meets the whole of it, its fair, and the fair's sale of the next day.
TEST_F(LootBoxShop, APlayerWhoReachesTheMerchantLateMeetsTheWholeRun) {
    login();
    GamePopupManager::closeAll();
    sleepFor(4 * 86400 * 1000);
    settle();
    const int merchantLevel = MechanicStorage::PERSONAL_MERCHANT->teamLevel;
    arrange([merchantLevel](sandbox::Call& call) { call.player.set("level", merchantLevel); });
    const auto* shop =
        dynamic_cast<PlayerSpecialOfferWithTimer*>(player().specialOffer->getSpecialOfferById(140));
    ASSERT_TRUE(shop);
    const int64_t end = shop->endTime();
    EXPECT_NEAR(end - serverNow(), 3 * 86400, 60);
    EXPECT_FALSE(player().specialOffer->getSpecialOfferById(142)) << "the sale starts a day later";
    tapOnSideBar("offer_140");
    EXPECT_EQ(topWindowName(), "lootBoxPopUp");
    GamePopupManager::closeAll();
    tapOnSideBar("offer_141");
    EXPECT_EQ(topWindowName(), "simultaneousMultiOffer");
    EXPECT_TRUE(isShown("item$0/button_go"));
    EXPECT_EQ(text("item$2/text_label_2"), "Sold out") << "until its day";
    GamePopupManager::closeAll();

    sleepFor(86400 * 1000 + 60 * 1000);
    settle();
    EXPECT_TRUE(player().specialOffer->getSpecialOfferById(142));
    tapOnSideBar("offer_141");
    ASSERT_EQ(topWindowName(), "simultaneousMultiOffer");
    EXPECT_TRUE(isShown("item$2/button_go")) << "its day has come";
    EXPECT_FALSE(isShown("item$2/text_label_2"));
    GamePopupManager::closeAll();
    skipToServerTime(static_cast<double>(end) + 1);
    wait(11000);
    settle();
    EXPECT_FALSE(player().specialOffer->getSpecialOfferById(140));
    expectModelMatchesFreshLogin();
}

// The fair's sale of the next day wakes a client left open in the shop at its start, as no other call may
// come by then: its description carries its group's start, long past, and its own day is the run it is
// listed by.
TEST_F(LootBoxShop, TheSaleOfTheNextDayBeginsInAShopLeftOpen) {
    login();
    GamePopupManager::closeAll();
    const int merchantLevel = MechanicStorage::PERSONAL_MERCHANT->teamLevel;
    arrange([merchantLevel](sandbox::Call& call) { call.player.set("level", merchantLevel); });
    ASSERT_FALSE(player().specialOffer->getSpecialOfferById(142));
    const int64_t start = serverNow() + core().events->specialOffer->model().byId(142).timeToStart();
    ASSERT_GT(start, serverNow() + 3600);
    tapOnSideBar("offer_140");
    ASSERT_EQ(topWindowName(), "lootBoxPopUp");

    skipToServerTime(static_cast<double>(start) - 60);
    settle();
    ASSERT_FALSE(player().specialOffer->getSpecialOfferById(142));
    // The waits as they stand a minute before: the sale's start, spread by its "startDelay".
    SpecialOfferController& controller = core().events->specialOffer->controller();
    controller.refresh();
    EXPECT_GE(controller.startWaitMs(), 60 * 1000);
    EXPECT_LE(controller.startWaitMs(), 90 * 1000);
    wait(60 * 1000 + 31000);
    settle();
    EXPECT_TRUE(player().specialOffer->getSpecialOfferById(142)) << "its day has come";
    EXPECT_EQ(topWindowName(), "lootBoxPopUp");
}

// A purchase whose answer never comes, as when the client is killed, goes with the client that made it.
TEST_F(LootBoxShop, APurchaseThatNeverEndsIsFreedWithItsClient) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    tapOnSideBar("offer_140");
    // Killed while the call is on its way.
    StageDriver::tap(&element("action$1/button"));
    ASSERT_EQ(network().calls("offerBuyItem").size(), 1u);
    kill();
    for (const char* type : {"SpecialOfferLootBoxShopAction", "CommandOfferBuyItem"})
        EXPECT_EQ(Object::liveObjects()[type], 0) << type;
    launch();
    waitForGame();
}

TEST_F(LootBoxShop, TheFairShowsItsOffersOneSoldOutAndItsBoxTileOpensTheShop) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    tapOnSideBar("offer_141");
    ASSERT_EQ(topWindowName(), "simultaneousMultiOffer");
    EXPECT_TRUE(isShown("item$0/button_go"));
    EXPECT_TRUE(isShown("item$1/button_go"));
    EXPECT_FALSE(isShown("item$2/button_go"));
    EXPECT_EQ(text("item$2/text_label_2"), "Sold out");
    // Each picture is captioned with its offer's text.
    EXPECT_EQ(text("item$0/tf_text$0"), "Treasure boxes");
    EXPECT_EQ(text("item$2/tf_text$0"), "Chests");
    // A tap anywhere on a tile leads on, except on a sold-out one; the button leads on once.
    tap("item$2/text_label_2");
    EXPECT_EQ(topWindowName(), "simultaneousMultiOffer");
    tap("item$0/text_label_1");
    EXPECT_EQ(topWindowName(), "lootBoxPopUp");
    GamePopupManager::closeAll();
    tapOnSideBar("offer_141");
    tap("item$0/button_go");
    EXPECT_EQ(topWindowName(), "lootBoxPopUp");
    EXPECT_EQ(GamePopupManager::instance().popups().size(), 1u);
}

// The fair's window stays open to the end of the whole group, then says so and closes.
TEST_F(LootBoxShop, TheFairsWindowClosesAtTheEndOfItsGroup) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    const PlayerSpecialOfferEntry* fair = player().specialOffer->getSpecialOfferById(141);
    ASSERT_TRUE(fair && fair->libItem());
    const SpecialOfferGroupModel& group =
        core().events->specialOffer->model().byGroup(fair->libItem()->group());
    tapOnSideBar("offer_141");
    ASSERT_EQ(topWindowName(), "simultaneousMultiOffer");
    const int64_t end = serverNow() + group.timeLeft();

    skipToServerTime(static_cast<double>(end) - 60);
    settle();
    EXPECT_EQ(topWindowName(), "simultaneousMultiOffer") << "a minute before the group's end";
    skipToServerTime(static_cast<double>(end) + 1);
    wait(2000);
    settle();
    EXPECT_NE(topWindowName(), "simultaneousMultiOffer");
}

// A tile whose offer names its event opens that event, not the last one that an offer of its group names.
TEST_F(LootBoxShop, AFairTileThatNamesAnEventOpensThatEvent) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    SpecialOffersLib& lib = core().events->specialOffer->lib();
    for (const auto& [id, event] : {std::pair{141, 1}, std::pair{142, 2}}) {
        Json clientData = lib.getById(id)->clientData();
        clientData.set("redirectWindow", "special_quest");
        clientData.set("specialQuestEvent_type", event);
        lib.parseOffer(Json::object({{"id", id}, {"clientData", clientData}}));
    }
    tapOnSideBar("offer_141");
    tap("item$1/text_label_1");
    ASSERT_EQ(topWindowName(), "special_quest");
    auto* events = dynamic_cast<SpecialQuestEventPopupMediator*>(topWindow()->popupMediator());
    ASSERT_TRUE(events);
    EXPECT_EQ(events->selectQuest(), 1);
}

// The preview shows each treasure of the box once, with the amounts of all its drops added, as the words over
// it say: the gold box drops gems as 50 and as 300, and gold as 10 000 and as 25 000.
TEST_F(LootBoxShop, ThePreviewShowsEachTreasureWithItsDropsAdded) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    tapOnSideBar("offer_140");
    std::set<std::string> amounts;
    for (int pass = 0; pass < 10; ++pass) {
        for (int tile = 0; tile < 6; ++tile)
            if (const std::string counter = concat("item$", tile, "/item_counter"); isShown(counter))
                amounts.insert(text(counter));
        wait(2000);
    }
    EXPECT_THAT(Translate::translate("BLACKFRIDAY_LOOTBOX_CTA"), testing::HasSubstr("added"));
    for (const char* sum : {"350", "35 000"})
        EXPECT_TRUE(amounts.contains(sum)) << sum;
    for (const char* drop : {"50", "300", "10 000", "25 000"})
        EXPECT_FALSE(amounts.contains(drop)) << drop;
}

// The drop list is the plain list of items, drawn from the shop's own file, and leads back to the shop.
TEST_F(LootBoxShop, TheDropListPutsTheRarestFirst) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    tapOnSideBar("offer_140");
    tap("info_button");
    ASSERT_EQ(topWindowName(), "getDropByBox");
    EXPECT_TRUE(topWindow<InventoryItemsListPopup>());
    EXPECT_EQ(text("title_tf"), Translate::translate("UI_DIALOG_LOOT_BOX_SHOP_TITLE"));
    EXPECT_EQ(text("message_tf"), Translate::translate("UI_DIALOG_LOOT_BOX_DROP_MESSAGE"));
    // The gold box's rarest drop is 300 gems, its likeliest 10 000 gold.
    EXPECT_EQ(text("item_counter#0"), "300");
    EXPECT_EQ(text("item_counter#9"), "10 000");
    pressBack();
    EXPECT_EQ(topWindowName(), "lootBoxPopUp");
    // Opened again, it is a new window; the shop's end takes it down with the shop.
    tap("info_button");
    ASSERT_EQ(topWindowName(), "getDropByBox");
    skipToServerTime(core().events->specialOffer->model().byId(140).endTime() + 1);
    wait(1100);
    EXPECT_EQ(GamePopupManager::instance().popups().size(), 0u);
}

// A box's ten drops take two rows: the list's frame ends below them, with no empty room, and the shortened
// window still stands in the middle of the screen.
TEST_F(LootBoxShop, AShortDropListIsAsTallAsItsRows) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    tapOnSideBar("offer_140");
    tap("info_button");
    ASSERT_EQ(topWindowName(), "getDropByBox");
    const Rect list = element("list_backdrop").getBounds(&stage());
    const Rect lastRow = element("item_counter#9").getBounds(&stage());
    EXPECT_GT(list.bottom(), lastRow.bottom());
    EXPECT_LT(list.bottom() - lastRow.bottom(), 40);
    const Rect window = element("frame").getBounds(&stage());
    EXPECT_NEAR(window.y + window.height / 2, stage().stageHeight() / 2, 20);
}

// The ten drops take a row of seven and one of three, which stands in the middle under it, as the last row of
// every grid of tiles does.
TEST_F(LootBoxShop, AShortLastRowOfDropsStandsInTheMiddle) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    tapOnSideBar("offer_140");
    tap("info_button");
    ASSERT_EQ(topWindowName(), "getDropByBox");
    std::map<double, std::vector<Rect>> rows;
    for (int tile = 0; tile < 10; ++tile) {
        const Rect icon = element(concat("item_border_image#", tile)).getBounds(&stage());
        rows[icon.y].push_back(icon);
    }
    ASSERT_EQ(rows.size(), 2u);
    const auto middle = [](const std::vector<Rect>& row) {
        return (std::ranges::min(row, {}, &Rect::x).x + std::ranges::max(row, {}, &Rect::right).right()) / 2;
    };
    EXPECT_EQ(rows.rbegin()->second.size(), 3u);
    EXPECT_NEAR(middle(rows.rbegin()->second), middle(rows.begin()->second), 1);
}

} // namespace
} // namespace velmora::test
