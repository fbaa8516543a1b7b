#include "base/scheduler.h"
#include "base/strings.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundles.h"
#include "features/billing/ui/auto_popups.h"
#include "features/billing/ui/bundle_carousel.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/model/player_skills.h"
#include "features/shops/model/special_shop.h"
#include "features/skins/model/skin_description.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/level_storage.h"
#include "game/offers/hooks.h"
#include "game/offers/player_offers.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_button.h"
#include "sandbox/bundles.h"
#include "sandbox/call.h"
#include "sandbox/offers.h"
#include "sandbox/test_store.h"
#include "sandbox/units.h"
#include "support/client/merchant_visit.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

class Bundles : public GameTest {
protected:
    Bundles() { server().options().timedPacks = true; }

    static BundlesModel& bundles() { return core().billing->bundle().model(); }
    void buyInTestStore() { tap("test_store_dialog/button_buy"); }
    /// The windows' own backdrops that stand on the screen with their pictures in.
    static int backdropsShown() {
        int shown = 0;
        for (const Ref<DisplayObject>& open : GamePopupManager::instance().popups())
            if (auto* window = as<PopupBase>(open); window && window->bg() && window->bg()->stage())
                shown += shownObjects(*window->bg()).size() > 1;
        return shown;
    }
    /// The carousel's offer waits for level 14, after the skins have opened.
    void loginWithTheCarousel() {
        loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 14); });
        GamePopupManager::closeAll();
    }
};

TEST_F(Bundles, TheStartUpPackSellsOnceAndLeaves) {
    login(Profile::New);
    ASSERT_EQ(topWindowName(), "bundle:1");
    EXPECT_EQ(backdropsShown(), 0) << "a pack of no carousel stands on the town";
    EXPECT_EQ(text("tf_old_price"), "24,95 USD");
    EXPECT_EQ(text("button_to_store"), "4,99 USD");
    EXPECT_EQ(text("timer/tf_label_timer"), "Ends in:");
    EXPECT_EQ(text("timer/tf_timer"), "72:00:00");
    // Each amount once, on the line under the item's name.
    EXPECT_EQ(text("reward_item$0/tf_item_amount"), "600");
    EXPECT_FALSE(isShown("reward_item$0/item_counter"));
    EXPECT_TRUE(isShown("raid_promo"));
    EXPECT_FALSE(isShown("tf_purchase_extras")) << "the cells are all that the purchase brings";
    tap("button_close");
    tapOnSideBar("bundle_1");
    ASSERT_EQ(topWindowName(), "bundle:1");
    const int gems = player().starmoney();

    tap("button_to_store");
    buyInTestStore();
    EXPECT_EQ(topWindowName(), "billing_success");
    EXPECT_EQ(text("tf_gem_amount"), "600");
    // The pack's gold, soul stones and potions are shown beside its gems, which alone have their line.
    EXPECT_EQ(texts(), (std::vector<std::string>{"600", "10", "40", "150 000", "+50", "VIP points: 50",
                                                 "Great", "Purchase complete"}));
    EXPECT_EQ(player().starmoney(), gems + 600);
    EXPECT_EQ(player().vipLevel()->level, 1) << "as the promo line says";
    EXPECT_EQ(bundles().byId(1)->bought(), 1);
    EXPECT_FALSE(bundles().byId(1)->available());
    GamePopupManager::closeAll();
    EXPECT_FALSE(isShown("bundle_1"));
    expectModelMatchesFreshLogin();
}

// The server adds the VIP level's gems and a running purchase gift to the pack: its window says so before the
// purchase, and the purchase brings exactly that.
TEST_F(Bundles, ThePacksWindowTellsWhatThePurchaseBringsBeyondItsCells) {
    server().options().specialOffers = true;
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    ASSERT_TRUE(player().specialOffer->getSpecialOfferById(102)) << "the purchase gift runs";
    tapOnSideBar("bundle_1");
    ASSERT_EQ(topWindowName(), "bundle:1");
    EXPECT_EQ(text("reward_item$0/tf_item_amount"), "600");
    EXPECT_EQ(text("tf_purchase_extras"),
              "Your VIP level adds 60 gems to the pack.\nAn offer adds 150 gems and 30 Vixa (soul stone).");
    const auto* vixa = DataStorage::hero().getById(5);
    const int gems = player().starmoney();
    const int stones = player().inventory->getFragmentCount(vixa);

    tap("button_to_store");
    buyInTestStore();
    EXPECT_EQ(player().starmoney(), gems + 600 + 60 + 150);
    EXPECT_EQ(player().inventory->getFragmentCount(vixa), stones + 40 + 30);
    expectModelMatchesFreshLogin();
}

// The line follows the gift while the window stands open: an answer that ends the offer takes its sentence
// away, and one that starts it again brings it back.
TEST_F(Bundles, AnOpenPacksWindowTellsAgainWhenThePurchaseGiftEndsOrStarts) {
    server().options().specialOffers = true;
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    tapOnSideBar("bundle_1");
    ASSERT_EQ(topWindowName(), "bundle:1");
    const std::string vip = "Your VIP level adds 60 gems to the pack.";
    const std::string gift = "An offer adds 150 gems and 30 Vixa (soul stone).";
    ASSERT_EQ(text("tf_purchase_extras"), vip + "\n" + gift);

    player().specialOffer->applyUpdates({{}, {102}});
    EXPECT_EQ(text("tf_purchase_extras"), vip);
    Json record = Json::parse(
        R"({"id": 102, "offerType": "nextPaymentReward", "reward": {"starmoney": 150, "fragmentHero": {"5": 30}}})");
    record.set("endTime", serverNow() + 3600);
    player().specialOffer->applyUpdates({{record}, {}});
    EXPECT_EQ(text("tf_purchase_extras"), vip + "\n" + gift);
}

// At its own end the pack's open window closes, its button leaves the side bar and the sandbox sells it no
// more.
TEST_F(Bundles, TheStartUpPackLeavesAtItsEndWithItsWindowOpen) {
    login(Profile::New);
    ASSERT_EQ(topWindowName(), "bundle:1");
    skipTo((bundles().byId(1)->endTime() + 1) * 1000);
    settle();
    EXPECT_NE(topWindowName(), "bundle:1");
    EXPECT_FALSE(isShown("bundle_1"));
    EXPECT_FALSE(bundles().byId(1)->available());
    onServer([](sandbox::Call& call) {
        EXPECT_FALSE(
            sandbox::onSale(call, sandbox::TestStore::product(call.lib(), "velmora.bundle.starter")));
    });
}

TEST_F(Bundles, AnOfferMayDecorateAnOpenPacksWindowUntilItCloses) {
    login(Profile::New);
    ASSERT_EQ(topWindowName(), "bundle:1");
    SpecialOfferDisplayObjectHook& spots = offerHooks().bundlePopupSpecialOffer;
    std::vector<bool> whileOpen, afterClosing;
    spots.add({this, [&](const OfferSpot& spot) { whileOpen.push_back(spot.graphics->stage()); }});
    tap("button_close");
    spots.add({this, [&](const OfferSpot&) { afterClosing.push_back(true); }});
    spots.reset();
    EXPECT_EQ(whileOpen, std::vector{true});
    EXPECT_TRUE(afterClosing.empty());
}

TEST_F(Bundles, TheStartUpPackOpensByItselfOnceADay) {
    login(Profile::New);
    ASSERT_EQ(topWindowName(), "bundle:1");
    tap("button_close");

    restart();
    EXPECT_NE(topWindowName(), "bundle:1");
    EXPECT_TRUE(isShown("bundle_1")) << "the side bar still sells it";

    quit();
    Scheduler::instance().skip(24 * 3600 * 1000);
    restart();
    EXPECT_EQ(topWindowName(), "bundle:1");
}

TEST_F(Bundles, TheAutomaticRulesQueueThePackAndGreetAVisitOnceTheScreenIsQuiet) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.arrayAt("personalMerchant").push(merchantVisit(7, call.now + 3600));
    });
    wait(3000);
    GamePopupManager::closeAll();
    const auto rules = make<AutoPopupMediator>(player());

    rules->initialize();
    wait(500);
    EXPECT_EQ(topWindowName(), "");
    wait(600);
    ASSERT_EQ(topWindowName(), "bundle:1");

    player().specialShop->model->signal_update.dispatch();
    rest();
    EXPECT_EQ(topWindowName(), "bundle:1") << "the greeting waits for the pack's window";
    tap("button_close");
    EXPECT_EQ(topWindowName(), "special_shop_welcome");
}

// A purchase whose store answers are all cut off leaves its receipt in the store, and the pack still on sale:
// a player who buys it again pays twice for a pack sold once. The receipt that comes too late is refunded
// rather than refused, which would fail every start that brings it.
TEST_F(Bundles, APackPaidTwiceIsGrantedOnceAndTheSecondPaymentIsRefunded) {
    login(Profile::New);
    ASSERT_EQ(topWindowName(), "bundle:1");
    const int gems = player().starmoney();
    tap("button_to_store");
    // The order and the three times that the store asks again.
    for (int attempt = 0; attempt < 4; ++attempt)
        network().inject(sandbox::TestStore::PATH, Fault::Corrupt);
    buyInTestStore();
    waitUntil([] { return topWindowName() == "message_popup"; });
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"onPurchaseError"});
    tap("button_ok");
    tap("button_to_store");
    buyInTestStore();
    EXPECT_EQ(topWindowName(), "billing_success");

    restart();
    EXPECT_TRUE(showsText("no longer on sale"));
    EXPECT_EQ(player().starmoney(), gems + 600);
    EXPECT_EQ(bundles().byId(1)->bought(), 1);
    EXPECT_TRUE(storeQueue().empty());
    restart();
    EXPECT_EQ(player().starmoney(), gems + 600);
    expectModelMatchesFreshLogin();
}

// The first hero's pack says what VIP level it leads to and which mission it is offered for; the purchase
// keeps the promise.
TEST_F(Bundles, TheFirstHerosPackBringsHimAndTheVipLevelItNames) {
    login(Profile::New);
    GamePopupManager::closeAll();
    // Both packs that a new player is offered stand on the side bar by their own names.
    waitUntil([] { return isShown("bundle_1") && isShown("bundle_5"); });
    EXPECT_EQ(text("bundle_1/tf_single_line"), "Treasury");
    EXPECT_EQ(text("bundle_5/tf_single_line"), "Gorran");
    tapOnSideBar("bundle_5");
    ASSERT_EQ(topWindowName(), "bundle:5");
    EXPECT_EQ(text("tf_mission_lock"), "Offered to see you through Foxglove Keep.");
    const std::string promised = text("tf_vip_after");
    ASSERT_FALSE(player().heroes->getById(9));

    tap("button_to_store");
    buyInTestStore();
    EXPECT_EQ(promised, concat("VIP ", player().vipLevel()->level, " after this purchase"));
    EXPECT_GT(player().vipLevel()->level, 0);
    EXPECT_TRUE(player().heroes->getById(9));
    EXPECT_EQ(bundles().byId(5)->bought(), 1);
    expectModelMatchesFreshLogin();
}

// To a player who has Gorran already, his pack shows him as he stands and says that his stones come instead,
// as the purchase pays: once it said he came at one star.
TEST_F(Bundles, TheFirstHerosPackTellsAPlayerWhoHasHimOfTheStonesThatComeInstead) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player.objectAt("heroes").set(9, sandbox::makeUnit(call, 9, 10, 2));
    });
    GamePopupManager::closeAll();
    const PlayerHeroEntry& gorran = *player().heroes->getById(9);
    ASSERT_EQ(gorran.starCount(), 2);
    tapOnSideBar("bundle_5");
    ASSERT_EQ(topWindowName(), "bundle:5");
    EXPECT_EQ(text("tf_hero_grade"), "Owned: +60 soul stones");

    const int stones = player().inventory->getFragmentCollection().getItemCount(gorran.hero());
    tap("button_to_store");
    buyInTestStore();
    EXPECT_EQ(gorran.starCount(), 2);
    EXPECT_EQ(player().inventory->getFragmentCollection().getItemCount(gorran.hero()), stones + 60);
    expectModelMatchesFreshLogin();
}

TEST_F(Bundles, TheCarouselStepsThroughItsPacksBothWays) {
    loginWithTheCarousel();
    tapOnSideBar("offer_110");
    EXPECT_EQ(topWindowName(), "bundle:2");
    EXPECT_EQ(backdropsShown(), 1) << "the offer's backdrop";
    EXPECT_EQ(text("bundle_carousel_view/tf_offer_num"), "1 of 3");
    EXPECT_THAT(text("bundle_carousel_view/tf_timer"), testing::MatchesRegex("[0-9]+:[0-9][0-9]:[0-9][0-9]"))
        << "the time in the clock's form, as at the window's foot";
    for (const char* next : {"bundle:3", "bundle:4", "bundle:2"}) {
        tap("button_next");
        EXPECT_EQ(topWindowName(), next);
        EXPECT_EQ(backdropsShown(), 1) << "the swap keeps one";
    }
    tap("button_prev");
    EXPECT_EQ(topWindowName(), "bundle:4");
    EXPECT_EQ(text("bundle_carousel_view/tf_offer_num"), "3 of 3");
    tap("button_close");
    EXPECT_EQ(BundleCarouselPopup::instanse(), nullptr);
}

// Asked for again while its window is open, a carousel pack only turns the window to it: no click is counted.
TEST_F(Bundles, AnOpenCarouselTurnsToAPackWithoutCountingAClick) {
    loginWithTheCarousel();
    tapOnSideBar("offer_110");
    ASSERT_EQ(topWindowName(), "bundle:2");
    gameNavigator().navigateToBundle(bundles().byId(3), PopupStashEventParams("town"));
    wait(StashEventAggregator::PERIOD_MS + 100);
    int clicks = 0;
    for (const Json& call : network().calls("stashClient"))
        for (const Json& event : call["data"].items())
            clicks += event["type"].asString() == StashEventDescription::BUTTON_CLICK &&
                      event["params"]["buttonName"].asString() == "bundle:3";
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(topWindowName(), "bundle:2");
    EXPECT_EQ(GamePopupManager::instance().popupCount(), 1);
}

// A skin's bonus reads like every other figure of the game: "+1 250", not "+1250".
TEST_F(Bundles, ASkinsBonusGroupsItsFigures) {
    loginWithTheCarousel();
    tapOnSideBar("offer_110");
    tap("button_next");
    ASSERT_EQ(topWindowName(), "bundle:3");
    const std::string bonus = text("tf_stat_bonus");
    EXPECT_NE(bonus.find("+1 250"), std::string::npos) << bonus;
    EXPECT_NE(bonus.find("+6 000"), std::string::npos) << bonus;
}

TEST_F(Bundles, BuyingTheCarouselsPackClosesItAndCountsThePurchase) {
    loginWithTheCarousel();
    tapOnSideBar("offer_110");
    tap("button_next");
    ASSERT_EQ(topWindowName(), "bundle:3");
    tap("button_to_store");
    buyInTestStore();
    EXPECT_EQ(BundleCarouselPopup::instanse(), nullptr);
    EXPECT_EQ(bundles().byId(3)->bought(), 1);
    // The result shows the skin as the pack's window did, not the face of its hero.
    ASSERT_EQ(topWindowName(), "billing_success");
    const auto& goods = bound<RewardList>("reward_list");
    ASSERT_EQ(goods.length(), 1);
    EXPECT_EQ(goods.itemAt<Ref<InventoryItem>>(0)->item(), DataStorage::skin().getSkinById(1001));
    // The skin of the first hero, whom every player has, is worn at once.
    EXPECT_EQ(player().heroes->getById(1)->skinData().getSkinLevelByID(1001), 1);
    EXPECT_EQ(player().heroes->getById(1)->currentSkin(), 1001);
    expectModelMatchesFreshLogin();
}

// A hero's pack brings the hero as its window shows him, with the pack's star, colour and skill levels, and
// the server keeps him so: not a new hero's first star, which the next login would have shown.
TEST_F(Bundles, AHerosPackBringsHimAtTheStarColourAndSkillsItsWindowShows) {
    loginWithTheCarousel();
    ASSERT_FALSE(player().heroes->getById(12));
    tapOnSideBar("offer_110");
    ASSERT_EQ(topWindowName(), "bundle:2");
    tap("button_to_store");
    buyInTestStore();
    const PlayerHeroEntry* hero = player().heroes->getById(12);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->starCount(), 3);
    EXPECT_EQ(hero->color()->color->id, 2);
    EXPECT_EQ(hero->skillData().getLevelByTier(1)->level, 60);
    EXPECT_EQ(hero->skillData().getLevelByTier(2)->level, 40);
    EXPECT_EQ(player().inventory->getFragmentCollection().getItemCount(hero->hero()), 20)
        << "the pack's stones besides";
    expectModelMatchesFreshLogin();

    // Bought again for the hero owned, it raises him where he stands lower, and brings his stones besides.
    arrange([](sandbox::Call& call) {
        call.player["heroes"][12].set("star", 4).set("color", 1).objectAt("skills").set(1201, 70);
        call.player.objectAt("bundles").objectAt(2).set("bought", 0);
    });
    GamePopupManager::closeAll();
    tapOnSideBar("offer_110");
    ASSERT_EQ(topWindowName(), "bundle:2");
    tap("button_to_store");
    buyInTestStore();
    hero = player().heroes->getById(12);
    EXPECT_EQ(hero->starCount(), 4);
    EXPECT_EQ(hero->color()->color->id, 2);
    EXPECT_EQ(hero->skillData().getLevelByTier(1)->level, 70);
    EXPECT_EQ(hero->skillData().getLevelByTier(2)->level, 40);
    EXPECT_EQ(player().inventory->getFragmentCollection().getItemCount(hero->hero()), 20 + 20 + 60);
    expectModelMatchesFreshLogin();
}

// The star pack gives the star where it is the hero's next one, and his stones where it is not; its window
// shows which of the two comes (it showed the stones to every player who had the hero).
TEST_F(Bundles, TheStarPackGivesTheNextStarOrElseTheStones) {
    loginWithTheCarousel();
    for (const int star : {3, 1}) {
        // The pack sells once: the second case sells it again.
        arrange([star](sandbox::Call& call) {
            call.player["heroes"][2].set("star", star);
            call.player.objectAt("bundles").objectAt(4).set("bought", 0);
        });
        GamePopupManager::closeAll();
        const PlayerHeroEntry& hero = *player().heroes->getById(2);
        const int stones = player().inventory->getFragmentCollection().getItemCount(hero.hero());
        tapOnSideBar("offer_110");
        tap("button_prev");
        ASSERT_EQ(topWindowName(), "bundle:4");
        EXPECT_EQ(text("reward_item$0/tf_item_amount"), star == 3 ? "+1 star" : "80") << star;
        tap("button_to_store");
        buyInTestStore();
        EXPECT_EQ(hero.starCount(), star == 3 ? 4 : 1) << star;
        EXPECT_EQ(player().inventory->getFragmentCollection().getItemCount(hero.hero()),
                  star == 3 ? stones : stones + 80)
            << star;
        expectModelMatchesFreshLogin();
    }
}

// Every update puts the carousel back at its first pack, which once bought used to greet the player again
// with its price, and the store charged and refunded him.
TEST_F(Bundles, ACarouselOpensOnAPackOnSaleAndShowsABoughtOneSoldOut) {
    loginWithTheCarousel();
    tapOnSideBar("offer_110");
    ASSERT_EQ(topWindowName(), "bundle:2");
    tap("button_to_store");
    buyInTestStore();
    // The VIP level that the pack brings waits behind the purchase's windows.
    for (int round = 0; round < 3 && GamePopupManager::instance().popupCount() > 0; ++round)
        GamePopupManager::closeAll();

    tapOnSideBar("offer_110");
    EXPECT_EQ(topWindowName(), "bundle:3");
    EXPECT_TRUE(bound<ClipButton>("button_to_store").isEnabled());
    tap("button_prev");
    ASSERT_EQ(topWindowName(), "bundle:2");
    EXPECT_EQ(text("button_to_store"), "Sold out");
    EXPECT_FALSE(bound<ClipButton>("button_to_store").isEnabled());
}

// The carousel comes again every week, and its packs with it: one bought in a week is on sale again in the
// next, once.
TEST_F(Bundles, ACarouselsPackBoughtInOneRunIsOnSaleInTheNext) {
    loginWithTheCarousel();
    tapOnSideBar("offer_110");
    ASSERT_EQ(topWindowName(), "bundle:2");
    tap("button_to_store");
    buyInTestStore();
    for (int round = 0; round < 3 && GamePopupManager::instance().popupCount() > 0; ++round)
        GamePopupManager::closeAll();
    const auto* offer =
        dynamic_cast<PlayerSpecialOfferWithTimer*>(player().specialOffer->getSpecialOfferById(110));
    ASSERT_NE(offer, nullptr);
    const auto packTwo = [](sandbox::Call& call) {
        for (const Json& record : sandbox::bundleRecords(call).items())
            if (record["id"] == 2)
                return record.clone();
        return Json();
    };
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(packTwo(call)["bought"].asInt(), 1);
        EXPECT_FALSE(packTwo(call)["available"].asBool());
    });
    // The next run begins a week after the first began, two days after its end.
    skipToServerTime(offer->endTime() + 2 * 86400 + 60);
    settle();
    onServer([&](sandbox::Call& call) {
        ASSERT_TRUE(sandbox::offerRunning(call, 110));
        EXPECT_EQ(packTwo(call)["bought"].asInt(), 0);
        EXPECT_TRUE(packTwo(call)["available"].asBool());
    });
}

// The veteran's carousel begins its next run at a day's turn, whose reset tells of the offer alone: a client
// left open across it sells the run's packs as a fresh login does.
TEST_F(Bundles, TheCarouselsNextRunBringsItsPacksToAClientLeftOpen) {
    login(Profile::Veteran);
    bool ended = false;
    for (int day = 0; day < 8; ++day) {
        turnTheDay(*this);
        const bool running = player().specialOffer->getSpecialOfferById(110) != nullptr;
        ended = ended || !running;
        if (ended && running)
            break;
    }
    ASSERT_TRUE(ended && player().specialOffer->getSpecialOfferById(110)) << "no new run within a week";
    for (int id : {2, 3, 4})
        EXPECT_TRUE(bundles().byId(id)->available()) << id;
    expectModelMatchesFreshLogin();
}

// The game restarts in the same process; a carousel left open must not outlive the client that showed it.
TEST_F(Bundles, ACarouselOpenAtAQuitOpensAgainInTheNextRun) {
    loginWithTheCarousel();
    tapOnSideBar("offer_110");
    ASSERT_TRUE(isShown("button_next"));
    quit();
    EXPECT_EQ(Object::liveObjects()["BundleCarouselPopup"], 0);
    loginWithTheCarousel();
    tapOnSideBar("offer_110");
    EXPECT_TRUE(isShown("button_next"));
}

// The carousel's packs end with its offer, even those that a code put on sale to run past it: at the offer's
// end its window and side-bar button go, and its packs are off sale, with no restart, as a fresh login knows
// them.
TEST_F(Bundles, TheCarouselsPacksLeaveWithItsOffer) {
    loginWithTheCarousel();
    const auto* offer =
        dynamic_cast<PlayerSpecialOfferWithTimer*>(player().specialOffer->getSpecialOfferById(110));
    ASSERT_NE(offer, nullptr);
    const int64_t offerEndMs = offer->endTime() * 1000;
    // An hour before the end, so that no turn of the day asks for the catalogue in between.
    skipTo(offerEndMs - 3600 * 1000);
    arrange([](sandbox::Call& call) {
        for (int id : {2, 3, 4})
            call.player.objectAt("bundles").objectAt(id).set("unlockedAt", call.now);
    });
    GamePopupManager::closeAll();
    ASSERT_GT(bundles().byId(2)->endTime() * 1000, offerEndMs);
    tapOnSideBar("offer_110");
    ASSERT_EQ(topWindowName(), "bundle:2");

    skipTo(offerEndMs + 1000);
    settle();
    EXPECT_EQ(BundleCarouselPopup::instanse(), nullptr);
    EXPECT_FALSE(isShown("offer_110"));
    for (int id : {2, 3, 4})
        EXPECT_FALSE(bundles().byId(id)->available()) << id;
    expectModelMatchesFreshLogin();
}

TEST_F(Bundles, TheResourcePackSellsItsOffersProduct) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    view().navigator->navigateTo(
        "valkyrie_offer_popup", {},
        WeakRef<PlayerSpecialOfferEntry>(player().specialOffer->getSpecialOfferById(160)));
    ASSERT_EQ(topWindowName(), "valkyrie_offer_popup");
    waitUntil([] { return isShown("button_to_store"); });
    EXPECT_EQ(text("button_to_store"), "3,99 USD");
    EXPECT_EQ(text("tf_old_price"), "19,95 USD");
    // The offer's own time, in the timer block under its label.
    EXPECT_EQ(text("timer/tf_label_timer"), "Ends in:");
    EXPECT_THAT(text("timer/tf_timer"), testing::MatchesRegex("[0-9].+"));
    const int gold = player().gold();
    tap("button_to_store");
    buyInTestStore();
    EXPECT_EQ(topWindowName(), "billing_success");
    EXPECT_EQ(player().gold(), gold + 300000);
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
