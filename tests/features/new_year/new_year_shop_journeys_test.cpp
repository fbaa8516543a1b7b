// The New Year adventure's fair and the special shop, as a player meets them in the running client.

#include "base/game_timer.h"
#include "base/scheduler.h"
#include "display/stage.h"
#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_keys.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/description_popups.h"
#include "features/new_year/new_year_season.h"
#include "features/shops/model/shop_data.h"
#include "features/shops/model/shop_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/offer_manager.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/game_view.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/scrolled_list.h"
#include "sandbox/adventure.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {

namespace {

constexpr AdventureId NEW_YEAR = 2;
constexpr int64_t DAY = 24 * 3600;
/// The hero of the fair's featured slot.
constexpr int FEATURED_HERO = 51;

class NewYearShopJourney : public GameTest {
protected:
    /// The run's sixth day, when the tree has stopped growing and the fair is open.
    void loginInTheShopPhase() {
        loginArranged(Profile::Veteran, [](sandbox::Call& call) {
            sandbox::startAdventureRun(call, "new_year");
            call.player.objectAt("adventure").set("cycleStart", call.now - 5 * DAY - 3600);
        });
    }
    ShopSlotValueObject& fairSlot(int id) const {
        for (const Ref<ShopSlotValueObject>& slot :
             core().shop->model->getShopByType("new_year_fair")->getSlots())
            if (slot->id == id)
                return *slot;
        throw std::runtime_error("no such slot");
    }
    void openFair() {
        GamePopupManager::closeAll();
        view().navigator->navigateTo(AdventureWindowKeys::SHOP, {}, NEW_YEAR);
        waitUntil([] { return topWindowName() == "adventure_shop"; });
        rest();
    }
};

TEST_F(NewYearShopJourney, InTheShopPhaseTheTreeButtonOpensTheFairWhereSnowflakesBuy) {
    loginInTheShopPhase();
    tap("btn_adventure");
    waitUntil([] { return topWindowName() == "adventure_shop"; });
    rest();
    EXPECT_EQ(text("title"), "The New Year Fair");
    const int before = snowflakes();
    const int gold = player().gold();

    tap(&element("shop_tab/button_buy"));
    settle();
    EXPECT_TRUE(fairSlot(1).bought);
    EXPECT_EQ(snowflakes(), before - 10);
    EXPECT_EQ(player().gold(), gold + 20000);
    EXPECT_TRUE(isShown("shop_tab/tf_bought"));
    expectModelMatchesFreshLogin();
}

// A buy locks no screen: behind another request's slow answer it waits to be sent, and its button says so.
TEST_F(NewYearShopJourney, AFairBuyBehindASlowAnswerShowsThatItWaitsAndGoesOnce) {
    loginInTheShopPhase();
    openFair();
    const int before = snowflakes();
    network().inject("cinemaGetCounters", Fault::Delay);
    sendCommand("cinemaGetCounters");
    wait(100);

    tap(&element("shop_tab/button_buy"));
    wait(1000);
    EXPECT_TRUE(network().calls("shopBuy").empty()) << "held behind the slow answer";
    EXPECT_TRUE(fairSlot(1).buying);
    EXPECT_FALSE(bound<ClipButton>("shop_tab/button_buy").isEnabled()) << "the button waits";
    tap(&element("shop_tab/button_buy"));

    settle();
    EXPECT_EQ(network().calls("shopBuy").size(), 1u);
    EXPECT_TRUE(fairSlot(1).bought);
    EXPECT_FALSE(fairSlot(1).buying);
    EXPECT_EQ(snowflakes(), before - 10);
    EXPECT_TRUE(isShown("shop_tab/tf_bought"));
    expectModelMatchesFreshLogin();
}

// The band under the fair's title runs along the top of a wide and of a tall screen alike.
TEST_F(NewYearShopJourney, TheShopsBandRunsAlongTheTopOfEveryScreen) {
    loginInTheShopPhase();
    for (const auto [width, height] : {std::pair{2560, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        openFair();
        const Rect band = element("header_bg").getBounds(nullptr);
        EXPECT_LE(band.x, 1);
        EXPECT_LE(band.y, 1);
        EXPECT_GE(band.right(), stage().stageWidth() - 1);
        EXPECT_GT(band.bottom(), element("title").getBounds(nullptr).bottom()) << "the title stands on it";
    }
    resizeScreen(1136, 640);
}

// The fair's six goods fit under its band at either shape, with no bar beside them; the bar of a longer list
// comes out from under the band and ends above the screen's foot.
TEST_F(NewYearShopJourney, TheFairsGoodsFitTheScreenAndItsBarStaysOnIt) {
    loginInTheShopPhase();
    for (const auto [width, height] : {std::pair{1136, 640}, std::pair{1024, 768}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        openFair();
        EXPECT_EQ(shownObjects(element("scroll_slider_container")).size(), 1) << "no bar: nothing to scroll";
        const Rect bar = bound<GameScrolledListClip>("list_clip").slider->getBounds(nullptr);
        EXPECT_GE(bar.y, element("header_bg").getBounds(nullptr).bottom() - 8);
        EXPECT_LE(bar.bottom(), stage().stageHeight());
    }
    resizeScreen(1136, 640);
}

// The fair's goods are the run's: a phone put away with the fair open wakes after the run with the fair gone,
// not with goods that the server no longer sells.
TEST_F(NewYearShopJourney, TheFairClosesWithTheRun) {
    loginInTheShopPhase();
    tap("btn_adventure");
    waitUntil([] { return topWindowName() == "adventure_shop"; });
    rest();
    const int64_t end = core().events->adventure->model->byId(NEW_YEAR)->desc->endTime;

    sleepFor((end - serverNow() + 3600) * 1000);
    settle();

    EXPECT_NE(topWindowName(), "adventure_shop");
    expectModelMatchesFreshLogin();
}

// The featured hero's presentation, opened from the fair, stays open as the run ends and the fair closes
// beneath it: its Buy then sells nothing and says that the shop has closed, in place of the error screen.
TEST_F(NewYearShopJourney, TheHerosPresentationLeftOpenAfterTheRunSaysTheShopHasClosed) {
    loginInTheShopPhase();
    openFair();
    tap("hero_slot/hero_view");
    waitUntil([] { return topWindow<HeroPresentationPopup>() != nullptr; });
    rest();
    const int before = snowflakes();
    const int64_t end = core().events->adventure->model->byId(NEW_YEAR)->desc->endTime;
    Scheduler::instance().skip((end - serverNow() + 2) * 1000);
    wait(2000);
    rest();
    tap("shop_slot/button_buy");
    settle();
    rest();
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_TRUE(showsText("This shop has closed. Nothing was bought."));
    EXPECT_TRUE(network().calls("shopBuy").empty());
    EXPECT_EQ(snowflakes(), before);
    expectModelMatchesFreshLogin();
}

// A buy made in the fair's last seconds, whose retry reaches the server only after the run's end, is told
// that the shop has closed and costs nothing, in place of the error screen.
TEST_F(NewYearShopJourney, ABuyThatReachesTheFairAfterTheRunIsToldTheShopHasClosed) {
    loginInTheShopPhase();
    openFair();
    const int before = snowflakes();
    const Ref<ShopSlotValueObject> slot(&fairSlot(1));
    const int64_t end = core().events->adventure->model->byId(NEW_YEAR)->desc->endTime;
    skipToServerTime(static_cast<double>(end - 3));
    rest();
    network().inject("shopBuy", Fault::DropRequest);
    tap(&element("shop_tab/button_buy"));
    wait(500);
    ASSERT_TRUE(slot->buying);
    sleepFor(60 * 1000);
    settle();
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_TRUE(showsText("This shop has closed. Nothing was bought."));
    EXPECT_EQ(snowflakes(), before);
    EXPECT_FALSE(slot->buying);
    expectModelMatchesFreshLogin();
}

TEST_F(NewYearShopJourney, TheFeaturedHeroGlowsUntilItsPresentationWasOpened) {
    loginInTheShopPhase();
    openFair();
    EXPECT_FALSE(isShown("shop_tab/button_buy#6")) << "the hero and the key are not in the list";
    EXPECT_TRUE(isShown("hero_slot/info_button/glow"));

    tap("hero_slot/hero_view");
    waitUntil([] { return topWindow<HeroPresentationPopup>() != nullptr; });
    GamePopupManager::closeAll();
    openFair();
    EXPECT_FALSE(isShown("hero_slot/info_button/glow")) << "seen on this device";
}

TEST_F(NewYearShopJourney, AFeaturedBundleHeroShowsItsStars) {
    loginInTheShopPhase();
    openFair();
    // The fair sells its hero as a pack does, with the two stars that he comes with.
    const auto shown = shownObjects(element("hero_slot/hero_view"));
    EXPECT_EQ(std::ranges::count_if(shown,
                                    [](DisplayObject* object) { return object->name().starts_with("star"); }),
              2);
}

// The featured hero is bought from his presentation: a player who has him already gets his soul stones for
// the snowflakes, as from a pack, and one who lacks him gets the hero.
TEST_F(NewYearShopJourney, TheFeaturedHeroComesWholeOrElseAsHisStones) {
    loginInTheShopPhase();
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "owned" : "lacked");
        if (!owned)
            arrange([](sandbox::Call& call) {
                call.player.objectAt("heroes").remove(toText(FEATURED_HERO));
                // The fair's goods, which the first round bought, are drawn anew.
                call.player.objectAt("shops").remove("10");
            });
        ASSERT_EQ(player().heroes->getById(FEATURED_HERO) != nullptr, owned);
        const UnitDescription* hero = DataStorage::hero().getById(FEATURED_HERO);
        const int stones = player().inventory->getFragmentCount(hero);
        const int before = snowflakes();
        openFair();
        tap("hero_slot/hero_view");
        waitUntil([] { return topWindow<HeroPresentationPopup>() != nullptr; });
        rest();
        tap("shop_slot/button_buy");
        settle();

        EXPECT_TRUE(fairSlot(7).bought);
        EXPECT_EQ(snowflakes(), before - 150);
        EXPECT_TRUE(player().heroes->getById(FEATURED_HERO));
        EXPECT_EQ(player().inventory->getFragmentCount(hero), stones + (owned ? 30 : 0));
        expectModelMatchesFreshLogin();
    }
}

// A player short of snowflakes for the tree finds Grandfather Frost's cart on the square, through the
// snowflake's window, and buys more there.
TEST_F(NewYearShopJourney, ShortOfSnowflakesTheCartOnTheSquareSellsEverySlotOfItsShop) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::startAdventureRun(call, "new_year");
        call.player.objectAt("inventory").objectAt("coin").set(SNOWFLAKE, 5);
    });
    tap("btn_adventure");
    waitUntil([] { return topWindowName() == "new_year_adventure"; });
    rest();
    tap("button_upgrade");
    waitUntil([] { return topWindowName() == "adventure_coin"; });
    tap("button_map");
    waitUntil([] { return topWindowName() == "adventure_map"; });
    rest();
    // The first visit tells the square's story, which points to the cart.
    tap("adventure_splash/button");
    tap("adventure_splash/button");
    EXPECT_FALSE(isShown("adventure_splash"));
    tap("sector$0/shop$0");
    EXPECT_EQ(text("message_panel/button"), "To the cart");
    // With no progress to show, the button stands in the middle of its block rather than at its foot.
    const Rect block = element("message_panel/navigateBlock").getBounds(&stage());
    const Rect button = element("message_panel/button").getBounds(&stage());
    EXPECT_NEAR(button.y + button.height / 2, block.y + block.height / 2, 4);
    tap("sector$0/shop$0");
    waitUntil([] { return topWindowName() == "dialog_adventure_special_shop"; });
    rest();
    EXPECT_EQ(text("title"), "Grandfather Frost's Cart");
    EXPECT_TRUE(isShown("button_buy#3")) << "hero and key slots too";
    EXPECT_EQ(text("tf_item_name"), "20 pieces");
    // The price under the button reads at its own size.
    EXPECT_GT(element("cost_panel/tf_item_cost").width(), 20);

    const int gems = player().starmoney();
    tap(&element("button_buy"));
    settle();
    EXPECT_EQ(snowflakes(), 5 + 20);
    EXPECT_EQ(player().starmoney(), gems - 40);
    EXPECT_TRUE(isShown("tf_bought")) << "one of each";
    expectModelMatchesFreshLogin();
}

TEST_F(NewYearShopJourney, TheFeaturedHerosPriceTakesTheWarningColourWhileTheSnowflakesFallShort) {
    loginInTheShopPhase();
    const int heroPrice = fairSlot(7).cost.outputDisplayFirst()->amount();
    arrange([heroPrice](sandbox::Call& call) {
        call.player.objectAt("inventory").objectAt("coin").set(SNOWFLAKE, heroPrice - 1);
    });
    openFair();
    const ClipLabel& price = bound<ClipLabel>("hero_slot/shop_slot/cost_panel/tf_item_cost");
    const ClipLabel& payable = bound<ClipLabel>("shop_tab/cost_panel#0/tf_item_cost");
    ASSERT_EQ(price.text(), std::to_string(heroPrice));
    EXPECT_NE(price.textColor(), payable.textColor()) << "one snowflake short, as a tile beside it shows";

    player().takeReward(RewardData(Json::parse(R"({"coin": {"42": 1}})")));
    EXPECT_EQ(price.textColor(), payable.textColor()) << "payable once he has them";
}

TEST_F(NewYearShopJourney, ShortOfSnowflakesAtTheFairTheCartIsOnTheSquareToo) {
    loginInTheShopPhase();
    arrange(
        [](sandbox::Call& call) { call.player.objectAt("inventory").objectAt("coin").set(SNOWFLAKE, 5); });
    tap("btn_adventure");
    waitUntil([] { return topWindowName() == "adventure_shop"; });
    rest();
    tap(&element("shop_tab/button_buy"));
    waitUntil([] { return topWindowName() == "adventure_coin"; });
    tap("button_map");
    waitUntil([] { return topWindowName() == "adventure_map"; });
    rest();
    EXPECT_TRUE(isShown("sector$0/shop$0"));
    EXPECT_EQ(snowflakes(), 5) << "nothing was bought";
}

} // namespace
} // namespace velmora::test
