#include "base/game_timer.h"
#include "display/sprite.h"
#include "display/stage.h"
#include "features/chests/model/loot_box.h"
#include "features/chests/ui/three_boxes_popups.h"
#include "game/data/data_storage.h"
#include "game/data/item_description.h"
#include "game/offers/bundle_offers.h"
#include "game/offers/player_offers.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/clip_list.h"
#include "sandbox/call.h"
#include "sandbox/economy.h"
#include "support/client/player_driver.h"

#include <map>

namespace velmora::test {

namespace {

/// The treasure fair of the sample offers, with its three boxes; only the bronze one opens free, once a day.
constexpr int FAIR = 170;
constexpr int64_t DAY = 86400;
constexpr int64_t FAIR_SECONDS = 432000;

class ThreeBoxes : public GameTest {
protected:
    ThreeBoxes() { server().options().timedPacks = true; }

    /// Logs in with the fair `secondsLeft` from its end, the start-up windows put away.
    void loginAtFair(int64_t secondsLeft) {
        loginArranged(Profile::Veteran, [secondsLeft](sandbox::Call& call) {
            call.player.set("registrationTime", call.now - FAIR_SECONDS + secondsLeft);
        });
        GamePopupManager::closeAll();
    }

    PlayerSpecialOfferThreeBoxes& fair() {
        return *dynamic_cast<PlayerSpecialOfferThreeBoxes*>(player().specialOffer->getSpecialOfferById(FAIR));
    }

    /// An offer of the test's own, of two boxes in the given order.
    void giveAnOfferOfTwoBoxes(const std::string& first, const std::string& second) {
        const auto box = [](int price, int order) {
            return Json::object({{"x1", Json::object({{"starmoney", price}})},
                                 {"x10", Json::object({{"starmoney", 8 * price}})},
                                 {"order", order}});
        };
        Json record = Json::parse(R"({"id": 901, "offerType": "threeBoxes",
            "clientData": {"popup": {"asset": "dialog_three_boxes.rsx", "clip": "easter_popup_graphic"}}})");
        // Listed the other way round: the window stands them by their order.
        record.objectAt("offerData")
            .set("lootBoxes", Json::object({{second, box(50, 2)}, {first, box(200, 1)}}));
        record.set("endTime", serverNow() + 600);
        player().specialOffer->applyUpdates({{record}, {}});
    }

    void openTheOfferOfTwoBoxes() {
        view().navigator->navigateTo(
            ThreeBoxesWindows::WINDOW_NAME, {},
            WeakRef<PlayerSpecialOfferEntry>(player().specialOffer->getSpecialOfferById(901)));
        settle();
    }
};

TEST_F(ThreeBoxes, TheFairMarksTheFreeBoxWhichOpensFreeThenTenForGemsUntilTheFairEnds) {
    loginAtFair(3600);
    tapOnSideBar("offer_170");
    ASSERT_EQ(topWindowName(), ThreeBoxesWindows::WINDOW_NAME);
    EXPECT_TRUE(isShown("marker_button_open_1"));
    EXPECT_FALSE(isShown("marker_button_open_2"));
    EXPECT_EQ(text("tf_box_3"), "Golden Box");

    tap("button_open_1");
    ASSERT_EQ(topWindowName(), "threeBoxesOneBox");
    EXPECT_TRUE(isShown("free_button_single"));
    EXPECT_FALSE(isShown("cost_button_single"));
    tap("free_button_single");
    ASSERT_EQ(topWindowName(), "loot_box_reward");
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "loot_box_reward") << "the box is still opening";
    wait(1500);
    // The one cell stands clear under the opened box's foot, with no band as tall as itself over the buttons.
    const auto& place = dynamic_cast<const Sprite&>(element("placeholder_chest"));
    ASSERT_EQ(place.numChildren(), 1) << "the box alone";
    const Rect cell = element("reward_item/item_icon").getBounds(&stage());
    EXPECT_GE(cell.y, place.getChildAt(0)->localToGlobal({0, 0}).y);
    EXPECT_LT(element("tf_open_pack").getBounds(&stage()).y - cell.bottom(), cell.height);
    tap("button_ok");

    ASSERT_EQ(topWindowName(), "threeBoxesOneBox");
    EXPECT_FALSE(isShown("free_button_single"));
    const int gems = player().starmoney();
    tap("cost_button_pack");
    ASSERT_EQ(topWindowName(), "loot_box_reward");
    EXPECT_EQ(player().starmoney(), gems - fair().boxes.front().x10Cost.starmoney);
    int cells = 0;
    for (int cell = 0; cell < 10; ++cell)
        cells += isShown(concat("reward_item$", cell, "/item_icon"));
    EXPECT_EQ(cells, 10);
    wait(1500);
    tap("button_ok");
    pressBack();
    ASSERT_EQ(topWindowName(), ThreeBoxesWindows::WINDOW_NAME);
    EXPECT_FALSE(isShown("marker_button_open_1")) << "the free opening is spent";
    expectModelMatchesFreshLogin();
}

// Only the bronze box opens free: once its opening is spent it counts down to the next, while the silver and
// the golden boxes, which never open free, promise no free opening at all.
TEST_F(ThreeBoxes, OnlyABoxThatOpensFreeCountsDownToItsNextFreeOpening) {
    loginAtFair(3600);
    tapOnSideBar("offer_170");
    tap("button_open_1");
    tap("free_button_single");
    wait(1500);
    tap("button_ok");
    ASSERT_EQ(topWindowName(), "threeBoxesOneBox");
    EXPECT_TRUE(text("tf_cooldown").starts_with("Free in "));
    pressBack();
    for (const char* box : {"button_open_2", "button_open_3"}) {
        SCOPED_TRACE(box);
        tap(box);
        ASSERT_EQ(topWindowName(), "threeBoxesOneBox");
        EXPECT_EQ(text("tf_cooldown"), "");
        EXPECT_TRUE(isShown("cost_button_single"));
        pressBack();
    }
}

// The bronze box's six drops take a row of four and one of two, which stands in the middle under it, as the
// last row of every grid of tiles does.
TEST_F(ThreeBoxes, AShortLastRowOfDropsStandsInTheMiddle) {
    loginAtFair(3600);
    tapOnSideBar("offer_170");
    tap("button_open_1");
    ASSERT_EQ(topWindowName(), "threeBoxesOneBox");
    std::map<double, std::pair<double, double>> rows;
    for (DisplayObject* frame : shownObjects(element("list")))
        if (frame->name() == "item_border_image") {
            const Rect tile = frame->getBounds(&stage());
            auto& [left, right] = rows.try_emplace(tile.y, tile.x, tile.right()).first->second;
            left = std::min(left, tile.x);
            right = std::max(right, tile.right());
        }
    ASSERT_EQ(rows.size(), 2u);
    const auto middle = [](const std::pair<double, double>& row) { return (row.first + row.second) / 2; };
    EXPECT_NEAR(middle(rows.rbegin()->second), middle(rows.begin()->second), 1);
}

TEST_F(ThreeBoxes, TenTappedTwiceInOneFrameAreOpenedAndPaidOnce) {
    loginAtFair(3600);
    tapOnSideBar("offer_170");
    tap("button_open_1");
    ASSERT_EQ(topWindowName(), "threeBoxesOneBox");
    const int gems = player().starmoney();
    tapTwiceInOneFrame("cost_button_pack");
    EXPECT_EQ(network().calls("lootBoxBuy").size(), 1u);
    EXPECT_EQ(player().starmoney(), gems - fair().boxes.front().x10Cost.starmoney);
    EXPECT_EQ(topWindowName(), "loot_box_reward");
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

// The fair's windows and the box's reward keep their curtains across the screen and the close button in its
// corner as the game's window is resized. The fair's sky hides what lies beneath its windows wherever it
// reaches the screen's edges, which a square screen's top and foot are beyond; the reward's dimmed stage
// shows it.
TEST_F(ThreeBoxes, AResizeKeepsTheCurtainsAcrossTheScreenAndTheCloseButtonInItsCorner) {
    loginAtFair(3600);
    tapOnSideBar("offer_170");
    const auto expectPlaced = [this](const char* window, std::vector<const char*> spanning, bool hides) {
        ASSERT_EQ(topWindowName(), window);
        resizeScreen(1000, 1000);
        EXPECT_FALSE(topWindow()->hidesStage()) << window << " on a square screen";
        for (const auto [width, height] :
             {std::pair{2560, 1080}, std::pair{1024, 768}, std::pair{1136, 640}}) {
            SCOPED_TRACE(concat(window, " at ", width, "x", height));
            resizeScreen(width, height);
            const double screen = stage().stageWidth();
            for (const char* band : spanning)
                expectAcrossTheScreen(band);
            if (isShown("button_close")) {
                const Rect close = element("button_close").getBounds(nullptr);
                EXPECT_GT(close.right(), screen - 100);
                EXPECT_LE(close.right(), screen);
            }
            EXPECT_EQ(topWindow()->hidesStage(), hides);
        }
    };
    expectPlaced(ThreeBoxesWindows::WINDOW_NAME, {"blindSideTop", "box_bottom"}, true);
    tap("button_open_1");
    expectPlaced("threeBoxesOneBox", {"blindSideTop"}, true);
    tap("free_button_single");
    expectPlaced("loot_box_reward", {"bg"}, false);
    wait(1500);
    tap("button_ok");
    EXPECT_NE(topWindowName(), "loot_box_reward");
}

TEST_F(ThreeBoxes, BothWindowsCloseWhenTheFairEnds) {
    loginAtFair(20);
    tapOnSideBar("offer_170");
    tap("button_open_2");
    ASSERT_EQ(topWindowName(), "threeBoxesOneBox");
    wait(21000);
    EXPECT_NE(topWindowName(), "threeBoxesOneBox");
    EXPECT_NE(topWindowName(), ThreeBoxesWindows::WINDOW_NAME);
}

TEST_F(ThreeBoxes, TheTimerShowsDaysOnlyBeyondTheLastDay) {
    loginAtFair(86400 + 5);
    tapOnSideBar("offer_170");
    EXPECT_NE(text("timer_text").find("01d 00h 00m"), std::string::npos) << text("timer_text");
    waitUntil([&] { return text("timer_text").find("24h 00m 00s") != std::string::npos; }, 10000);
}

TEST_F(ThreeBoxes, AnOfferOfTwoBoxesLeavesTheThirdColumnOut) {
    loginAtFair(3600);
    giveAnOfferOfTwoBoxes("easter_box_gold", "easter_box_bronze");
    openTheOfferOfTwoBoxes();
    ASSERT_EQ(topWindowName(), ThreeBoxesWindows::WINDOW_NAME);
    EXPECT_EQ(text("tf_box_1"), "Golden Box") << "the boxes stand in their order";
    EXPECT_TRUE(isShown("button_open_2"));
    EXPECT_FALSE(isShown("button_open_3"));
    EXPECT_FALSE(isShown("tf_box_3"));
}

// A box of many drops scrolls them under the bar, which follows them; as in every list, a box whose drops
// all fit shows no empty track.
TEST_F(ThreeBoxes, TheDropListsBarShowsAndFollowsOnlyWhileItScrolls) {
    loginAtFair(3600);
    giveAnOfferOfTwoBoxes("easter_box_bronze", "shop_box_gold");
    for (const bool many : {false, true}) {
        SCOPED_TRACE(many ? "the gold box" : "the bronze box");
        openTheOfferOfTwoBoxes();
        tap(many ? "button_open_2" : "button_open_1");
        ASSERT_EQ(topWindowName(), "threeBoxesOneBox");
        List& drops = *bound<ClipListBase>("list").list;
        ASSERT_EQ(drops.vertical().maxPosition() > 0, many);
        EXPECT_EQ(isShown("scrollbar"), many);
        if (many) {
            drops.scrollToDisplayIndex(drops.length() - 1);
            rest();
            EXPECT_EQ(bound<GameScrollBar>("scrollbar").value(), drops.vertical().maxPosition());
        }
        GamePopupManager::closeAll();
    }
}

TEST_F(ThreeBoxes, TheSandboxSellsOnlyTheRunningOffersBoxesAtItsPrices) {
    loginAtFair(3600);
    const PlayerSpecialOfferLootBox& bronze = fair().boxes.front();
    EXPECT_EQ(refusal("lootBoxBuy", Json::object({{"box", "easter_box_bronze"}, {"offerId", 171}})),
              "NotFound");
    EXPECT_EQ(refusal("lootBoxBuy", Json::object({{"box", "boss_1_chest"}, {"offerId", FAIR}})), "NotFound");
    // A free opening comes once a day, and only one at a time.
    EXPECT_EQ(refusal("lootBoxBuy",
                      Json::object({{"box", bronze.id}, {"offerId", FAIR}, {"free", true}, {"x10", true}})),
              "InvalidArgument");
    EXPECT_EQ(complete(lootBoxBuy(bronze, FAIR, true, false, {}))->rewardList().size(), 1u);
    lootBoxBuy(bronze, FAIR, true, false, {});
    settle();
    EXPECT_EQ(network().calls("lootBoxBuy").size(), 1u)
        << "the second free opening is refused before sending";
    expectModelMatchesFreshLogin();
}

TEST_F(ThreeBoxes, AFreeOpeningStartsTheWaitOverEvenWithOpeningsStillStored) {
    server().content().addSplit(Json::parse(R"({"refillable": {"8": {"maxValue": [3]}}})"));
    loginAtFair(3600);
    // One opening stored and a day and an hour gone: time has brought a second.
    arrange([](sandbox::Call& call) {
        sandbox::findRecord(call.player["refillable"], "id", 8)
            .set("amount", 1)
            .set("lastRefill", call.now - 90000);
    });
    restart();
    GamePopupManager::closeAll();
    const int64_t openedAt = serverNow();
    complete(lootBoxBuy(fair().boxes.front(), FAIR, true, false, {}));
    const Json openings = sandbox::findRecord(serverPlayer()["refillable"], "id", 8);
    EXPECT_EQ(openings["amount"].asInt(), 1);
    EXPECT_GE(openings["lastRefill"].asInt64(), openedAt);
    expectModelMatchesFreshLogin();
}

// A free opening that the server does not have is told of softly, and the window's wait becomes the server's,
// which runs from its own time of the last opening.
class ThreeBoxesRefusedFree : public ThreeBoxes {
protected:
    /// Logs in at the fair, as `loginAtFair` does, with three free openings of the bronze box a day, one at
    /// a time; collects what the player is told.
    void loginListening() {
        server().content().addSplit(Json::parse(R"({"refillable": {"8": {"maxRefillCount": [3]}}})"));
        loginAtFair(3600);
        core().commandManager->signal_softError.add(
            this, [this](const std::string& text, const std::string&) { told.push_back(text); });
    }
    void TearDown() override {
        core().commandManager->signal_softError.removeAll(this);
        ThreeBoxes::TearDown();
    }

    /// The window counts the wait for the bronze box's next free opening from the server's last one.
    void expectTheServersWait() {
        const PlayerSpecialOfferLootBox& bronze = fair().boxes.front();
        const Json openings = sandbox::findRecord(serverPlayer()["refillable"], "id", bronze.refillable);
        const LootBoxFreeOpenings shown(player(), bronze);
        EXPECT_FALSE(shown.availableNow());
        EXPECT_EQ(shown.nextFreeAt(),
                  openings["lastRefill"].asInt64() + PlayerRefillableEntry::CLIENT_REFILL_DELAY + DAY);
        EXPECT_EQ(told, std::vector<std::string>{"This box has no free opening now. Nothing was spent."});
        EXPECT_TRUE(takeErrors().empty()) << "no error screen";
        expectModelMatchesFreshLogin();
    }

    std::vector<std::string> told;
};

TEST_F(ThreeBoxesRefusedFree, TwoSentAtOnceOpenTheBoxOnce) {
    loginListening();
    const PlayerSpecialOfferLootBox& bronze = fair().boxes.front();
    const Ref<CommandLootBoxBuy> first = lootBoxBuy(bronze, FAIR, true, false, {});
    lootBoxBuy(bronze, FAIR, true, false, {});
    settle();
    EXPECT_EQ(network().calls("lootBoxBuy").size(), 2u);
    EXPECT_EQ(first->rewardList().size(), 1u);
    expectTheServersWait();
}

// The account's other device opened it a minute ago, which this client cannot know.
TEST_F(ThreeBoxesRefusedFree, OneTakenElsewhereShowsTheWaitFromThere) {
    loginListening();
    const PlayerSpecialOfferLootBox& bronze = fair().boxes.front();
    ASSERT_TRUE(LootBoxFreeOpenings(player(), bronze).availableNow());
    onServer([&](sandbox::Call& call) {
        sandbox::findRecord(call.player["refillable"], "id", bronze.refillable)
            .set("amount", 0)
            .set("lastRefill", call.now - 60)
            .set("boughtToday", 1);
    });
    lootBoxBuy(bronze, FAIR, true, false, {});
    settle();
    expectTheServersWait();
}

// A record of another refillable, or one that lacks its numbers, would reset what the refusal is not about:
// here the energy, or the box's wait to the start of time, which offers an opening the server does not have.
// Without a record the opening counts as taken. "$energy" and "$box" stand for the refillables' ids.
class ThreeBoxesForgedRefusal : public ThreeBoxesRefusedFree,
                                public testing::WithParamInterface<const char*> {};

TEST_P(ThreeBoxesForgedRefusal, TakesNothingFromIt) {
    loginListening();
    const PlayerSpecialOfferLootBox& bronze = fair().boxes.front();
    const PlayerRefillableEntry& energy = *player().refillable->stamina();
    const std::string record = replaceAll(replaceAll(GetParam(), "$energy", toText(energy.desc()->id)),
                                          "$box", toText(bronze.refillable));
    server().registry().on("lootBoxBuy", [&](sandbox::Call&) {
        Json refusal =
            sandbox::softError("NotEnough", "This box has no free opening now. Nothing was spent.");
        refusal["softError"].set("refillable", Json::parse(record));
        return refusal;
    });
    const int energyBefore = energy.value();
    lootBoxBuy(bronze, FAIR, true, false, {});
    settle();
    EXPECT_EQ(energy.value(), energyBefore);
    EXPECT_FALSE(LootBoxFreeOpenings(player(), bronze).availableNow());
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(takeErrors().empty()) << "no error screen";
}

INSTANTIATE_TEST_SUITE_P(Records, ThreeBoxesForgedRefusal,
                         testing::Values(R"({"id": $energy, "amount": 0, "lastRefill": 4000000000})",
                                         R"({"id": $box})",
                                         R"({"id": $box, "amount": "1", "lastRefill": "soon"})", "5",
                                         "null"));

TEST_F(ThreeBoxes, TheDropListPutsHeroesFirstThenConsumablesThenTheRest) {
    login();
    EXPECT_FALSE(LootBoxDescription(Json::parse(R"({"ident": "empty"})")).drop.has_value());
    EXPECT_TRUE(getDropByBox("no_such_box").empty());
    // The bronze box gives gold, potions, a group of gear and a hero's fragments.
    const InventoryItemList drops = getDropByBox("easter_box_bronze");
    ASSERT_GT(drops.size(), 3u);
    EXPECT_EQ(drops[0]->item()->type, InventoryItemType::HERO);
    EXPECT_EQ(drops[1]->item()->type, InventoryItemType::CONSUMABLE);
    for (size_t i = 2; i < drops.size(); ++i) {
        EXPECT_NE(drops[i]->item()->type, InventoryItemType::HERO);
        EXPECT_NE(drops[i]->item()->type, InventoryItemType::CONSUMABLE);
        if (i > 2 && drops[i]->item()->type == drops[i - 1]->item()->type)
            EXPECT_LE(drops[i - 1]->id(), drops[i]->id());
    }
}

} // namespace

} // namespace velmora::test
