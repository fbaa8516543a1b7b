#include "base/collections.h"
#include "base/game_timer.h"
#include "base/strings.h"
#include "base/translate.h"
#include "display/stage.h"
#include "features/adventures/model/adventure_view_manager.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/ui/bank_popup.h"
#include "features/campaign/ui/world_map_view.h"
#include "features/chests/model/town_chest.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_description.h"
#include "game/data/item_storages.h"
#include "game/data/resource_list.h"
#include "game/data/reward.h"
#include "game/offers/cost_replace.h"
#include "game/offers/icon_description.h"
#include "game/offers/offer_entries.h"
#include "game/offers/offer_library.h"
#include "game/offers/offer_manager.h"
#include "game/offers/player_offers.h"
#include "game/offers/presentations.h"
#include "game/offers/sort_order.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/command.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "sandbox/offers.h"
#include "sandbox/registry.h"
#include "support/client/client_fixture.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

constexpr int REPLACE_BILLING = 101;
constexpr int TIMER = 104;
constexpr int SIMPLE = 105;
constexpr int SCHEDULED = 106;

class Offers : public GameTest {
protected:
    Offers() { server().options().specialOffers = true; }

    /// A player far enough on for every sample offer, the boss chest's at level 22 the last of them.
    void loginAtAnyOffersLevel() {
        loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 22); });
    }

    PlayerSpecialOfferData& offers() { return *player().specialOffer; }
    SpecialOfferManager& manager() { return *core().events->specialOffer; }

    std::vector<int> ids() {
        std::vector<int> list;
        for (const auto& entry : offers().unsafeList())
            list.push_back(entry->id());
        return list;
    }
    Json record(int id, const char* type, int64_t endTime) {
        return Json::object({{"id", id}, {"offerType", type}, {"endTime", endTime}});
    }
    void update(std::vector<Json> updated, std::vector<int> ended = {}) {
        offers().applyUpdates({std::move(updated), std::move(ended)});
    }
};

// The deals come a few at a time as the player grows, each when what it sells has opened: the chest's sale
// after the first levels, the campaign's week and the bank's deals with the arena, the quiz a little later,
// the festival of the new year with the adventures.
TEST_F(Offers, ANewPlayerMeetsOnlyTheStarterOffersAndTheRestWaitForTheirLevels) {
    login();
    EXPECT_EQ(ids(), (std::vector{101, 102}));
    EXPECT_EQ(offers().getIcons().size(), 1U);
    const struct {
        int level;
        std::vector<int> ids;
    } steps[] = {{4, {101, 102}},
                 {5, {101, 102, 103}},
                 {10, {101, 102, 103, 104, 105, 107}},
                 {13, {101, 102, 103, 104, 105, 107, 180}},
                 {20, {190, 101, 102, 103, 104, 105, 107, 180}}};
    for (const auto& [level, expected] : steps) {
        arrange([level](sandbox::Call& call) { call.player.set("level", level); });
        EXPECT_EQ(ids(), expected) << "at level " << level;
    }
    expectModelMatchesFreshLogin();
}

TEST_F(Offers, ANewPlayersFirstLoginStartsTheScheduleAndTheirIcons) {
    loginAtAnyOffersLevel();
    EXPECT_EQ(ids(), (std::vector{190, 101, 102, 103, 104, 105, 107, 108, 180}));
    // The icons are registered although the entries were made from the login's own answer.
    std::vector<int> iconOffers;
    for (const auto& icon : offers().getIcons())
        iconOffers.push_back(icon->specialOffer->id());
    EXPECT_EQ(iconOffers, (std::vector{190, 101, 103, 105, 107, 180}));
    EXPECT_TRUE(manager().model().ready().isReady());
    // The scheduled offer is known by its start, so the controller wakes for it.
    EXPECT_GT(manager().lib().getById(SCHEDULED)->timeToStart(), 0);
    EXPECT_GT(manager().controller().startWaitMs(), 0);
    expectModelMatchesFreshLogin();
}

// The timer offer's countdown beside the campaign's portal names what ends, and hides no building, no
// building's name and no button of the town's bars, at any shape of the window.
TEST_F(Offers, TheCountdownBesideThePortalNamesItsOfferAndHidesNothing) {
    loginAtAnyOffersLevel();
    ASSERT_TRUE(offers().getSpecialOfferById(TIMER));
    EXPECT_EQ(text("tf_title"), Translate::translate("LIB_SPECIALOFFER_104_TITLE"));
    EXPECT_FALSE(text("tf_time").empty());
    const auto* week = dynamic_cast<PlayerSpecialOfferWithTimer*>(offers().getSpecialOfferById(TIMER));
    ASSERT_TRUE(week);
    EXPECT_NEAR(week->secondsLeft(), 7 * 86400, 60) << "the campaign's week lasts a week";
    for (const auto& [width, height] : {std::pair{1136, 640}, {1024, 768}, {2340, 1080}}) {
        resizeScreen(width, height);
        const Rect countdown = element("offer_campaign_timer").getBounds(nullptr);
        const Rect portal = element("button_campaign/labelBackground").getBounds(nullptr);
        EXPECT_LT(std::abs(countdown.y + countdown.height / 2 - (portal.y + portal.height / 2)),
                  countdown.height)
            << "beside the portal's foot, at " << width << " x " << height;
        EXPECT_NEAR(countdown.x, portal.right() + 30, 30) << width << " x " << height;
        for (DisplayObject* object : shownObjects(stage())) {
            const std::string& name = object->name();
            if (name == "hitTest_image" || name == "labelBackground" || name.starts_with("btn_"))
                EXPECT_FALSE(object->getBounds(nullptr).intersects(countdown))
                    << name << " of " << (object->parent() ? object->parent()->name() : "") << " at " << width
                    << " x " << height;
        }
    }
}

// The countdown names the campaign's week, so a click on it opens the campaign, as the portal beside it does.
TEST_F(Offers, AClickOnTheCountdownOpensTheCampaign) {
    loginAtAnyOffersLevel();
    tap("offer_campaign_timer");
    EXPECT_EQ(topWindowName(), WorldMapView::WINDOW_NAME);
}

// A new login within the running game, as the error screen's Reload or the console's restart makes, brings
// the offers anew while the town stays built: the portal carries the week's countdown again, once.
TEST_F(Offers, TheCountdownComesBackBesideThePortalAfterANewLoginWithinTheGame) {
    loginAtAnyOffersLevel();
    const auto countdowns = [] {
        return std::ranges::count_if(shownObjects(stage()), [](const DisplayObject* object) {
            return object->name() == "offer_campaign_timer";
        });
    };
    ASSERT_EQ(countdowns(), 1);
    for (int login = 1; login <= 2; ++login) {
        core().account->service().restart("test");
        waitForGame();
        // The offers' own windows come up a moment after the login.
        for (int tries = 0; tries < 3; ++tries) {
            wait(3000);
            GamePopupManager::closeAll();
        }
        rest();
        ASSERT_EQ(topWindowName(), "");
        EXPECT_EQ(countdowns(), 1) << "after new login " << login;
    }
    tap("offer_campaign_timer");
    EXPECT_EQ(topWindowName(), WorldMapView::WINDOW_NAME);
}

// The campaign's week has nothing left to offer once every mission is won: the answer after the last win
// ends it, the portal loses its countdown, and a fresh login does not bring it back.
TEST_F(Offers, TheCountdownLeavesThePortalOnceTheWholeCampaignIsWon) {
    loginAtAnyOffersLevel();
    ASSERT_TRUE(offers().getSpecialOfferById(TIMER));
    onServer([](sandbox::Call& call) {
        for (const Json& mission : call.lib()["mission"].items())
            call.player.objectAt("missions")
                .set(mission["id"].asInt(), Json::object({{"id", mission["id"]}, {"stars", 3}}));
    });
    complete(core().commandManager->request("missionGetAll"));
    EXPECT_FALSE(offers().getSpecialOfferById(TIMER));
    EXPECT_FALSE(offers().hooks.homeScreenCampaign.firstElement().value());
    EXPECT_TRUE(offers().getSpecialOfferById(SIMPLE)) << "the other offers run on";
    restart();
    EXPECT_FALSE(offers().getSpecialOfferById(TIMER));
    EXPECT_TRUE(offers().getSpecialOfferById(SIMPLE));
}

// The hooks after a call ask the schedule again and again, and some change the player's document between two
// questions: each question answers by the document as it stands then, whatever the change and however deep.
TEST_F(Offers, WithinOneCallTheScheduleFollowsEachChangeToThePlayersDocument) {
    loginAtAnyOffersLevel();
    onServer([](sandbox::Call& call) {
        EXPECT_TRUE(sandbox::offerRunning(call, TIMER));
        for (const Json& mission : call.lib()["mission"].items())
            call.player.objectAt("missions").objectAt(mission["id"].asInt()).set("stars", 3);
        EXPECT_FALSE(sandbox::offerRunning(call, TIMER)) << "a mission's stars, deep in the document";

        EXPECT_TRUE(sandbox::offerRunning(call, SIMPLE));
        call.player.set("level", 9);
        EXPECT_FALSE(sandbox::offerRunning(call, SIMPLE)) << "a member at the top";

        sandbox::startOffer(call, SIMPLE);
        EXPECT_TRUE(sandbox::offerRunning(call, SIMPLE)) << "the offer's own state, as a code starts it";
    });
}

// The evening market, met in the morning, opens at six in the evening and closes at ten.
TEST_F(Offers, AScheduledOfferArrivesWithin30SecondsOfItsStartAndEndsWithItsTime) {
    loginAtAnyOffersLevel();
    const int64_t start = serverNow() + manager().lib().getById(SCHEDULED)->timeToStart();
    EXPECT_EQ(start % GameTimer::ONE_DAY, 18 * 3600);
    skipToServerTime(static_cast<double>(start) - 60);
    waitUntil([&] { return offers().getSpecialOfferById(SCHEDULED) != nullptr; }, 2 * 60 * 1000);
    EXPECT_LE(serverNow(), start + 30);
    auto* entry = dynamic_cast<PlayerSpecialOfferWithTimer*>(offers().getSpecialOfferById(SCHEDULED));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->endTime(), start + 4 * 3600);
    skipToServerTime(static_cast<double>(entry->endTime()) - 60);
    waitUntil([&] { return !offers().getSpecialOfferById(SCHEDULED); }, 2 * 60 * 1000);
    settle();
    expectModelMatchesFreshLogin();
}

TEST_F(Offers, AnOfferThatRunsOutAsksForTheListsOnceEach) {
    loginAtAnyOffersLevel();
    // A week later, when the timer offer has half a minute left.
    arrange([](sandbox::Call& call) { call.player.set("registrationTime", call.now - 7 * 86400 + 30); });
    const size_t lists = network().calls("offerGetAll").size();
    const size_t billings = network().calls("billingGetAll").size();
    ASSERT_TRUE(offers().getSpecialOfferById(TIMER));
    waitUntil([&] { return !offers().getSpecialOfferById(TIMER); });
    wait(10000);
    settle();
    // The end alarm removed it, and the controller asked for both lists once; the billing refresh carries
    // the second "offerGetAll".
    EXPECT_EQ(network().calls("offerGetAll").size(), lists + 2);
    EXPECT_EQ(network().calls("billingGetAll").size(), billings + 1);
    EXPECT_TRUE(manager().model().byId(TIMER).completed());
}

TEST_F(Offers, UpdatesAddChangeAndEndEntriesAndSayOnceThatTheSetChanged) {
    loginAtAnyOffersLevel();
    int updates = 0;
    offers().signal_updated.add(this, [&] { ++updates; });
    PlayerSpecialOfferEntry* held = offers().getSpecialOfferById(SIMPLE);
    ASSERT_TRUE(offers().hooks.homeScreenCampaign.firstElement().value());

    // A newer record updates in place, and moves its end.
    update({record(SIMPLE, "simpleOfferWithIcon", serverNow() + 50)});
    EXPECT_EQ(offers().getSpecialOfferById(SIMPLE), held);
    EXPECT_EQ(updates, 0);
    // Unknown kinds, records without a kind and past records make nothing.
    update({record(900, "nosuchkind", serverNow() + 50),
            Json::object({{"id", 901}, {"endTime", serverNow() + 50}}),
            record(902, "timer", serverNow() - 5)});
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(offers().getSpecialOfferById(900) || offers().getSpecialOfferById(901) ||
                 offers().getSpecialOfferById(902));

    update({}, {102, 103, 104});
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(ids(), (std::vector{190, 101, 105, 107, 108, 180}));
    // The timer offer's icon has left the campaign portal with it.
    EXPECT_FALSE(offers().hooks.homeScreenCampaign.firstElement().value());

    wait(51000);
    EXPECT_FALSE(offers().getSpecialOfferById(SIMPLE));
    EXPECT_EQ(updates, 2);
}

TEST_F(Offers, ARemovedEntrysAlarmCannotEndANewerEntryOfTheSameOffer) {
    loginAtAnyOffersLevel();
    update({record(950, "timer", serverNow() + 20)});
    update({}, {950});
    update({record(950, "timer", serverNow() + 100)});
    wait(30000);
    EXPECT_TRUE(offers().getSpecialOfferById(950));
    wait(80000);
    EXPECT_FALSE(offers().getSpecialOfferById(950));
}

// Offer times are seconds since 1970: those past 2038 are read whole, where 32 bits wrapped them into the
// past and ended the offer at once.
TEST_F(Offers, TimesPast2038AreReadWhole) {
    loginAtAnyOffersLevel();
    const int64_t past2038 = 4102444800; // 2100-01-01
    const OfferLibItem& desc = *manager().lib().parseOffer(
        Json::object({{"id", 950}, {"startDate", past2038}, {"endDate", past2038 + 100}}));
    EXPECT_EQ(desc.startTime(), past2038);
    EXPECT_EQ(desc.endTime(), past2038 + 100);

    Json listed = record(950, "timer", past2038 + 100);
    listed.set("delayEndTime", past2038);
    server().registry().on("offerGetAll", [&](sandbox::Call&) { return Json::array({listed}); });
    manager().service().getAll();
    settle();
    const SpecialOfferModel& model = manager().model().byId(950);
    EXPECT_EQ(model.endTime(), past2038 + 100);
    EXPECT_GT(model.timeToStart(), 0) << "the run is still to come";
    EXPECT_FALSE(model.completed());

    update({record(951, "timer", past2038)});
    const auto* entry = dynamic_cast<PlayerSpecialOfferWithTimer*>(offers().getSpecialOfferById(951));
    ASSERT_TRUE(entry) << "an end past 2038 is still ahead";
    EXPECT_EQ(entry->endTime(), past2038);

    core().settings->local().setValue(concat(SpecialOffersViewManager::SHOWN_KEY, 950), past2038);
    EXPECT_EQ(view().events->specialOffers->getShownTime(950), past2038);
}

TEST_F(Offers, ResetDropsWhatTheListLacksAndAlwaysSaysSo) {
    loginAtAnyOffersLevel();
    int updates = 0;
    offers().signal_updated.add(this, [&] { ++updates; });
    offers().reset(Json::array({record(REPLACE_BILLING, "replaceBilling", serverNow() + 500)}));
    EXPECT_EQ(ids(), std::vector{REPLACE_BILLING});
    offers().reset(Json::array({record(REPLACE_BILLING, "replaceBilling", serverNow() + 500)}));
    EXPECT_EQ(updates, 2);
    offers().reset(Json::array());
    EXPECT_TRUE(ids().empty());
}

// The next run of an offer is listed with its times ahead, while the entry of the run before may still be
// held: the daily skin coins have no end alarm, and only the list lets them go.
TEST_F(Offers, AListedRunStillToComeDropsTheEntryOfTheRunBefore) {
    loginAtAnyOffersLevel();
    constexpr int DAILY_COINS = 131;
    const int64_t now = serverNow();
    offers().reset(Json::array({record(DAILY_COINS, "dailyReward", 0)}));
    ASSERT_TRUE(offers().getSpecialOfferById(DAILY_COINS));
    Json begun = record(DAILY_COINS, "dailyReward", now + 3600);
    begun.set("delayEndTime", now - 60);
    offers().reset(Json::array({begun}));
    EXPECT_TRUE(offers().getSpecialOfferById(DAILY_COINS)) << "a run that has begun updates its entry";
    offers().reset(Json::array());
    Json justBegun = record(DAILY_COINS, "dailyReward", now + 3600);
    justBegun.set("delayEndTime", now + 2);
    offers().reset(Json::array({justBegun}));
    EXPECT_TRUE(offers().getSpecialOfferById(DAILY_COINS))
        << "a run the server has just begun, by a clock a moment ahead of this one, is no run to come";

    const Json next = Json::object({{"id", DAILY_COINS},
                                    {"startDate", now + 3 * 86400},
                                    {"endDate", now + 7 * 86400},
                                    {"delayEndTime", now + 3 * 86400},
                                    {"endTime", now + 7 * 86400}});
    offers().reset(Json::array({next}));
    EXPECT_FALSE(offers().getSpecialOfferById(DAILY_COINS));
}

TEST_F(Offers, WhileTheOfferRunsTheBankShowsTheDoubledPacksWithThePlainGemsCrossedOut) {
    loginAtAnyOffersLevel();
    std::vector<int> products;
    for (const auto& product : player().billingData->list())
        products.push_back(product->id);
    EXPECT_TRUE(contains(products, 14) && contains(products, 15));

    std::vector<Ref<BillingPopupValueObject>> entries;
    for (const auto& product : player().billingData->list())
        entries.push_back(make<BillingPopupValueObject>(*product, player()));
    const auto slots = BillingPopupMediator::chooseSlots(entries, false);
    for (const auto& [slot, shown, plain] : {std::tuple(3, 14, 300), std::tuple(4, 15, 550)}) {
        EXPECT_EQ(slots[slot - 1]->desc().id, shown);
        EXPECT_EQ(slots[slot - 1]->baseStarmoneyReward, plain) << "crossed out: the slot's plain gems";
    }
}

// An open bank counts the doubled packs' last hours down every second, as the town's badge does, rather than
// showing the time that was left when it drew them.
TEST_F(Offers, TheBanksDoubledPacksCountTheirOffersLastHoursDownWhileTheBankStaysOpen) {
    loginAtAnyOffersLevel();
    const auto offer = [this] {
        return dynamic_cast<PlayerSpecialOfferPaymentReplaceBilling*>(
            offers().getSpecialOfferById(REPLACE_BILLING));
    };
    ASSERT_NE(offer(), nullptr);
    skipToServerTime(static_cast<double>(serverNow() + offer()->secondsLeft() - 3 * GameTimer::HOUR));
    settle();
    ASSERT_NE(offer(), nullptr);
    ASSERT_FALSE(offer()->someDaysLeft());
    tap("button_plus");
    ASSERT_EQ(topWindowName(), "bank_gems");
    const std::string drawn = text("tf_timer_label");
    EXPECT_EQ(drawn, offer()->timerString());
    wait(3000);
    EXPECT_EQ(text("tf_timer_label"), offer()->timerString());
    EXPECT_NE(text("tf_timer_label"), drawn);
}

TEST_F(Offers, APaymentRepeatMarksTheProductsThatReplaceOthersAndOnlyThose) {
    login();
    const Json replace = Json::object({{"3", 14}, {"4", 15}, {"7", 20}, {"9", 21}});
    struct Case {
        const char* what;
        Json billingIds;
        int billingId;
        std::vector<int> marked;
    };
    const std::vector<Case> cases{
        {"no list: every replacing product", Json(), 0, {14, 15, 20, 21}},
        {"the listed ones and its own", Json::array({7}), 9, {20, 21}},
        {"its own alone", Json(), 4, {15}},
    };
    for (const Case& c : cases) {
        Json offer = record(REPLACE_BILLING + 50, "replaceBilling", serverNow() + 90000);
        offer.set("offerData", Json::object({{"replace", replace}}));
        offer.set("clientData", Json::object({{"multiplier", 1.5}}));
        if (c.billingIds.hasValue())
            offer.set("billingIds", c.billingIds);
        offer.set("billingId", c.billingId);
        update({offer});
        const auto* entry = dynamic_cast<PlayerSpecialOfferPaymentReplaceBilling*>(
            offers().getSpecialOfferById(REPLACE_BILLING + 50));
        ASSERT_NE(entry, nullptr) << c.what;
        std::vector<int> marked;
        for (int product : {3, 4, 7, 8, 9, 14, 15, 20, 21})
            if (entry->marks(product))
                marked.push_back(product);
        EXPECT_EQ(marked, c.marked) << c.what << ": a product that is replaced is never marked";
        EXPECT_EQ(entry->saleValueString(), "x1.5");
        EXPECT_TRUE(entry->moreThanOneDayLeft()) << "25 hours left";
        EXPECT_FALSE(entry->someDaysLeft());
        update({}, {REPLACE_BILLING + 50});
    }
}

TEST_F(Offers, TheTownChestSaleChargesItsPackPriceUntilItEnds) {
    login(Profile::Veteran);
    const int gems = player().starmoney();
    complete(chestBuy(*DataStorage::chest().CHEST_TOWN, false, true));
    EXPECT_EQ(player().starmoney(), gems - 1260);
    expectModelMatchesFreshLogin();

    // Two days on, the sale is over.
    arrange([](sandbox::Call& call) { call.player.set("registrationTime", call.now - 2 * 86400 - 10); });
    const ChestDescription& chest = *DataStorage::chest().CHEST_TOWN;
    const int left = player().starmoney();
    complete(chestBuy(chest, false, true));
    EXPECT_EQ(player().starmoney(), left - chest.packCost.starmoney);
    expectModelMatchesFreshLogin();
}

TEST(OfferLibrary, ARecordKeepsWhatItDoesNotRepeatAndStandsOnceInItsGroup) {
    SpecialOffersLib lib;
    lib.parseOffer(Json::parse(R"({"id": 7, "offerType": "threeBoxes", "startDate": 100, "endDate": 200,
        "clientData": {"group": "summoningCircle", "startDelay": 500, "redirectWindow": "bank_gems",
                       "specialQuestEvent_type": 4, "state_icon_not_active": "hero"}})"));
    lib.parseOffer(Json::parse(R"({"id": 7, "endDate": 300})"));
    lib.parseOffer(Json::parse(R"({"id": 7, "clientData": {"group": "summoningCircle"}})"));
    const OfferLibItem& item = *lib.getById(7);
    EXPECT_EQ(item.type(), OfferTypes::THREE_BOXES());
    EXPECT_EQ(item.startTime(), 100);
    EXPECT_EQ(item.endTime(), 300);
    EXPECT_EQ(item.startDelay(), 500);
    EXPECT_EQ(item.specialQuestEvent(), 4);
    EXPECT_EQ(item.stateIconNotActive(), OfferStateIconTypes::HERO());
    EXPECT_EQ(lib.getByGroup(SUMMONING_CIRCLE()).size(), 1u);
    EXPECT_EQ(OfferGroupType::valueOf("summoningCircle"), SUMMONING_CIRCLE());
    EXPECT_EQ(lib.parseOffer(Json::parse(R"({"id": 8})"))->startDelay(), -1);

    // The static data may not give one id to two offers, as two content files once did.
    EXPECT_THROW(SpecialOffersLib().init(Json::parse(R"([{"id": 7}, {"id": 8}, {"id": 7}])")), LibParseError);
}

TEST(CostReplace, ARunningOfferPricesTheBossChestPacksItNamesAndTheNewestWins) {
    PlayerSpecialOfferCostReplaceData prices;
    const auto gems = [](int amount) { return ResourceListData(Json::object({{"starmoney", amount}})); };
    const ResourceListData regular = gems(1000);
    prices.addModifier(7, Json::parse(R"({"bossChest": {"10": {"cost": {"starmoney": 700}}},
        "artifactChest": {"x10Free": {"cost": {"starmoney": 5}}},
        "summoningCircle": {"3": {"cost": {"starmoney": 9}}, "x50": {"cost": {"starmoney": 400}}}})"));
    prices.addModifier(9, Json::parse(R"({"bossChest": {"10": {"cost": {"starmoney": 600}}}})"));
    EXPECT_EQ(prices.bossChestX10(regular).starmoney, 600);
    EXPECT_EQ(prices.bossChestX10(regular).offerId(), 9) << "the sale whose end the purchase keeps to";
    EXPECT_EQ(prices.bossChestX100(regular).starmoney, 1000);
    EXPECT_EQ(prices.bossChestX100(regular).offerId(), 0);
    prices.removeModifier(9);
    EXPECT_EQ(prices.bossChestX10(regular).starmoney, 700);
    EXPECT_EQ(prices.bossChestX10(regular).offerId(), 7);
    prices.removeModifier(7);
    EXPECT_EQ(prices.bossChestX10(regular).starmoney, 1000);
}

TEST_F(Offers, ASortOrderPlacesItemsByIdThenByKeyThenByKindAndWhatItNamesNowhereFirst) {
    loginAtAnyOffersLevel();
    const RewardData reward(Json::parse(R"({"starmoney": 10, "gold": 20, "fragmentHero": {"5": 3, "6": 4},
        "coin": {"1": 2}})"));
    const InventoryItemSortOrder order(
        Json::parse(R"(["fragmentHero", "gold", "fragmentHero5", "starmoney"])"));
    std::vector<std::string> names;
    for (const Ref<InventoryItem>& item : order.sortReward(reward))
        names.push_back(concat(toString(item->item()->type), item->id()));
    // The coin is named nowhere; hero 5 by its id, hero 6 by its key.
    EXPECT_EQ(names.front(), concat("coin", 1));
    const auto at = [&](const std::string& name) { return std::ranges::find(names, name) - names.begin(); };
    EXPECT_LT(at("hero6"), at("hero5"));
    EXPECT_LT(at("hero5"), at(concat("pseudo", DataStorage::pseudo().STARMONEY->id)));
    EXPECT_EQ(order.sortFastWithCopy(reward.outputDisplay()).size(), names.size());
}

TEST_F(Offers, TheControllerCapsBothWaitsAtAnHour) {
    loginAtAnyOffersLevel();
    offers().reset(Json::array());
    manager().lib().parseOffer(Json::object({{"id", SCHEDULED}, {"startDate", serverNow() + 40 * 86400}}));
    manager().lib().parseOffer(Json::object({{"id", 990},
                                             {"startDate", serverNow() + 30 * 86400},
                                             {"clientData", Json::object({{"startDelay", 0}})}}));
    Json far = record(991, "timer", serverNow() + 5000);
    manager().acceptRecords(Json::array({far}));
    manager().model().byId(991).setup(0, serverNow() + 5000);
    manager().model().complete(manager().model().byId(991));
    EXPECT_EQ(manager().controller().startWaitMs(), 3600 * 1000);
    EXPECT_LE(manager().controller().endWaitMs(), 3600 * 1000);
}

} // namespace
} // namespace velmora::test
