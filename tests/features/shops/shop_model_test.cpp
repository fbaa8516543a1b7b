#include "base/game_timer.h"
#include "features/clan/model/clan_commands.h"
#include "features/gear/model/gear_description.h"
#include "features/profile/model/users_manager.h"
#include "features/shops/model/shop_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "game/server/server_clock.h"
#include "platform/application.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace velmora::sandbox {
void registerShops(Registry& registry);
} // namespace velmora::sandbox

namespace velmora::test {
namespace {

class ShopModels : public GameTest {
protected:
    void SetUp() override {
        login(Profile::Veteran);
        settle();
    }

    ShopModel& merchant() const { return *core().shop->model->getShopByType(ShopType::MERCHANT); }
    ShopService& service() const { return *core().shop->service; }

    Ref<ShopSlotValueObject> slotPricedIn(bool gold) const {
        for (const Ref<ShopSlotValueObject>& slot : merchant().getSlots())
            if (!slot->bought && (gold ? slot->cost.gold > 0 : slot->cost.starmoney > 0))
                return slot;
        throw std::runtime_error("the merchant has no such slot");
    }

    static std::vector<int> idsOf(const ShopSlots& slots) {
        std::vector<int> ids;
        for (const Ref<ShopSlotValueObject>& slot : slots)
            ids.push_back(slot->id * 1000 + (slot->item ? slot->item->id() : 0));
        return ids;
    }
};

TEST_F(ShopModels, TheStaticDataNamesEveryShopAndItsGoods) {
    const ShopLib& lib = core().shop->lib;
    // With the New Year adventure's fair and special shop, the robbers' shop, the clan's Soul Merchant and
    // the grand arena's shop.
    EXPECT_EQ(lib.getShopsTypes().size(), 14u);
    const ShopDescription& shop = *lib.getShopByType(ShopType::MERCHANT);
    EXPECT_EQ(shop.name(), "Merchant");
    EXPECT_TRUE(shop.resettable);
    EXPECT_FALSE(lib.getShopByType(ShopType::GOBLIN)->resettable);
    EXPECT_EQ(shop.getSlotTypeIds(InventoryItemType::GEAR).size(), 29u);
    EXPECT_TRUE(shop.getSlotTypeIds(InventoryItemType::TITAN).empty());
    EXPECT_EQ(lib.getShopByType("nowhere"), nullptr);
    EXPECT_EQ(core().shop->model->getShopByType("nowhere"), nullptr);
}

TEST_F(ShopModels, AnAvailableShopIsFetchedAtLoginAndTheOthersStayEmpty) {
    EXPECT_EQ(merchant().getSlots().size(), 12u);
    EXPECT_TRUE(merchant().ready().isReady());
    EXPECT_GT(merchant().getTimeLeft(), 0);
    const ShopUtils& utils = *core().shop->utils;
    EXPECT_TRUE(utils.isShopAvailable(ShopType::SOUL_SHOP));
    // The Soul Merchant serves clan members of team level 20, as the veteran is.
    EXPECT_TRUE(utils.isShopAvailable(ShopType::TITAN_SOUL_SHOP));
    // The war shop's mechanic opens at a lower level than the veteran's, so its tab waits only on the data.
    EXPECT_TRUE(utils.isShopAvailable(ShopType::CLAN_WAR));
    EXPECT_EQ(network().calls("shopGet").size(), 12u);
}

// At team level 35 the merchant still sold white gloves and scarves, where the heroes of the fourth world
// want the gear of colours 5 and 6: his first two slots follow the team level from 20 on.
using MerchantGoods = GameTest;

TEST_F(MerchantGoods, TheFirstSlotsFollowTheTeamLevel) {
    login();
    const auto merchant = []() -> ShopModel& {
        return *core().shop->model->getShopByType(ShopType::MERCHANT);
    };
    struct Case {
        int level;
        std::set<int> first, second;
    };
    const std::vector<Case> cases = {{1, {1, 2, 3, 4, 5, 6}, {7, 8, 9}},
                                     {19, {1, 2, 3, 4, 5, 6}, {7, 8, 9}},
                                     {20, {16}, {20, 22, 23, 25, 26}},
                                     {35, {16}, {20, 22, 23, 25, 26}}};
    for (const Case& c : cases) {
        arrange([&](sandbox::Call& call) {
            call.player.set("level", c.level);
            call.player.objectAt("shops").remove("1");
        });
        settle();
        ASSERT_EQ(merchant().getSlots().size(), 12u) << "team level " << c.level;
        const auto soldIn = [&merchant](int slotId) {
            for (const Ref<ShopSlotValueObject>& slot : merchant().getSlots())
                if (slot->id == slotId && slot->item)
                    return slot->item->id();
            return 0;
        };
        EXPECT_TRUE(c.first.contains(soldIn(1))) << "team level " << c.level << ": " << soldIn(1);
        EXPECT_TRUE(c.second.contains(soldIn(2))) << "team level " << c.level << ": " << soldIn(2);
    }
}

// The Soul Merchant's titan fragments are soul stones by name, as a hero's are; a gear fragment is not.
TEST_F(ShopModels, ATitansFragmentsAreNamedSoulStones) {
    int titans = 0;
    for (const Ref<ShopSlotValueObject>& slot :
         core().shop->model->getShopByType(ShopType::TITAN_SOUL_SHOP)->getSlots())
        if (slot->item && slot->item->item()->type == InventoryItemType::TITAN) {
            ++titans;
            EXPECT_EQ(slot->item->name(), slot->item->item()->name() + " (soul stone)");
        }
    EXPECT_GT(titans, 0);
    const InventoryItemDescription* gear = DataStorage::gear().getById(1);
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->fragmentName(), gear->name() + " (fragment)");
}

TEST_F(ShopModels, OneBuyIsUnderWayAtATimeInAllShops) {
    const Ref<ShopSlotValueObject> slot = slotPricedIn(true);
    const int gold = player().gold();
    int bought = 0;
    core().shop->model->boughtSignal.add(nullptr, [&](ShopSlotValueObject& done) {
        EXPECT_TRUE(done.bought);
        ++bought;
    });
    service().slotBuy(slot);
    service().slotBuy(slotPricedIn(false));
    service().slotBuy(core().shop->model->getShopByType(ShopType::SOUL_SHOP)->getSlots().front());
    settle();

    EXPECT_EQ(network().calls("shopBuy").size(), 1u);
    EXPECT_EQ(bought, 1);
    EXPECT_TRUE(slot->bought);
    EXPECT_FALSE(slot->canBuy());
    EXPECT_EQ(player().gold(), gold - slot->cost.gold);
    expectModelMatchesFreshLogin();
}

TEST_F(ShopModels, AFailedCheckOrASoftErrorFreesTheNextBuy) {
    arrange([](sandbox::Call& call) { call.player.set("gold", 0); });
    settle();
    service().slotBuy(slotPricedIn(true));
    settle();
    takeErrors();
    EXPECT_TRUE(network().calls("shopBuy").empty());

    server().registry().on("shopBuy",
                           [](sandbox::Call&) { return sandbox::softError("Closed", "Come back later."); });
    service().slotBuy(slotPricedIn(false));
    settle();
    service().slotBuy(slotPricedIn(false));
    settle();
    EXPECT_EQ(network().calls("shopBuy").size(), 2u);
    EXPECT_FALSE(slotPricedIn(false)->bought);
}

// Sent together, the server would refresh first and sell the new goods of the slot that the player chose
// among the old ones.
TEST_F(ShopModels, ABuyAndARefreshAskedTogetherSendOnlyTheFirst) {
    service().slotBuy(slotPricedIn(false));
    service().shopRefresh(ShopType::MERCHANT);
    settle();
    EXPECT_EQ(network().calls("shopBuy").size(), 1u);
    EXPECT_TRUE(network().calls("shopRefresh").empty());

    service().shopRefresh(ShopType::MERCHANT);
    service().slotBuy(slotPricedIn(false));
    settle();
    EXPECT_EQ(network().calls("shopRefresh").size(), 1u);
    EXPECT_EQ(network().calls("shopBuy").size(), 1u);
    expectModelMatchesFreshLogin();
}

TEST_F(ShopModels, ABoughtOrExpiredSlotIsRefusedByTheServer) {
    const Ref<ShopSlotValueObject> slot = slotPricedIn(false);
    service().slotBuy(slot);
    settle();
    slot->setBought(false);
    service().slotBuy(slot);
    settle();
    EXPECT_FALSE(takeErrors().empty());
}

TEST_F(ShopModels, APaidRefreshDrawsNewGoodsAtTheNextPrice) {
    PlayerRefillableEntry& refreshes = *player().refillable->getById(merchant().desc->resetRefillableId);
    EXPECT_EQ(refreshes.refillCost().starmoney, 10);
    const std::vector<int> before = idsOf(merchant().getSlots());
    const int64_t refreshTime = merchant().refreshTime();
    const int gems = player().starmoney();

    service().shopRefresh(ShopType::MERCHANT);
    service().shopRefresh(ShopType::MERCHANT);
    settle();

    EXPECT_EQ(network().calls("shopRefresh").size(), 1u);
    EXPECT_NE(idsOf(merchant().getSlots()), before);
    EXPECT_EQ(merchant().refreshTime(), refreshTime);
    EXPECT_EQ(player().starmoney(), gems - 10);
    EXPECT_EQ(refreshes.refillCost().starmoney, 20);
    expectModelMatchesFreshLogin();
}

TEST_F(ShopModels, TheAssortmentFetchedAheadReplacesTheShopAtItsTimeWithoutARequest) {
    // Goods fetched ahead are kept only while the server's clock, even if ahead, has not yet renewed the
    // shop.
    Scheduler::instance().skip((merchant().getTimeLeft() - SERVER_CLOCK_LEEWAY - 2) * int64_t(1000));
    settle();
    ASSERT_TRUE(core().shop->model->nextShop(ShopType::MERCHANT));
    const std::vector<int> next = idsOf(core().shop->model->nextShop(ShopType::MERCHANT)->slots);
    const size_t fetched = network().calls("shopGet").size();

    Scheduler::instance().skip((SERVER_CLOCK_LEEWAY + 3) * 1000);
    settle();

    EXPECT_EQ(idsOf(merchant().getSlots()), next);
    EXPECT_EQ(network().calls("shopGet").size(), fetched);
    EXPECT_GT(merchant().getTimeLeft(), 3600);
    EXPECT_FALSE(core().shop->model->nextShop(ShopType::MERCHANT));
    expectModelMatchesFreshLogin();
}

TEST_F(ShopModels, GoodsFetchedAheadThatTheServerDrewAfterItsRenewalAreNotPutUp) {
    // The server's clock runs ahead of ours, by which the woken phone sets its timers: it has renewed the
    // merchant while ours still shows the old goods for three seconds, so what it sends as the next goods
    // are those of the period after.
    GameTimer::instance().adjustServerTime(static_cast<double>(serverNow() - 5) * 1000, 0);
    Application::instance().signal_activate.dispatch();
    Scheduler::instance().skip((merchant().getTimeLeft() - 3) * int64_t(1000));
    settle();
    service().shopGetNext(ShopType::MERCHANT);
    settle();

    Scheduler::instance().skip(4000);
    settle();
    const Ref<ShopSlotValueObject> slot = slotPricedIn(false);
    service().slotBuy(slot);
    settle();

    EXPECT_TRUE(takeErrors().empty());
    EXPECT_TRUE(slot->bought);
    expectModelMatchesFreshLogin();
}

TEST_F(ShopModels, EveryShopAfterTheDayResetIsWhatAFreshLoginSees) {
    for (int day = 0; day < 7; ++day) {
        turnTheDay(*this);
    }
    expectModelMatchesFreshLogin();
}

TEST_F(ShopModels, ANewTimeZoneMovesTheRenewalsButRenewsNothingBeforeItsTime) {
    const Ref<ShopSlotValueObject> slot = slotPricedIn(true);
    service().slotBuy(slot);
    settle();
    const std::vector<int> goods = idsOf(merchant().getSlots());
    const int64_t refresh = merchant().refreshTime();

    // Seven hours east the merchant's hours 0, 8 and 16 come seven hours sooner.
    core().users->service().setTimeZone(7);
    settle();

    EXPECT_EQ(idsOf(merchant().getSlots()), goods);
    EXPECT_EQ(merchant().refreshTime(), refresh);
    const ShopSlots& slots = merchant().getSlots();
    EXPECT_TRUE(std::ranges::any_of(slots, [&](const auto& held) {
        return held->id == slot->id && held->bought;
    })) << "what was bought stays sold";
    Scheduler::instance().skip((merchant().getTimeLeft() + 5) * int64_t(1000));
    settle();
    const int64_t dayStart = GameTimer::instance().nextDayTimestamp() - GameTimer::ONE_DAY;
    EXPECT_EQ((merchant().refreshTime() - dayStart) % (8 * GameTimer::HOUR), 0);
    expectModelMatchesFreshLogin();
}

/// A move of an hour east or west, whose merchant's hours no longer fall on those that his goods were drawn
/// by.
class ShopsAfterAMove : public ShopModels, public testing::WithParamInterface<int> {
protected:
    // A move west closes the league's day under way, whose letter only a fresh login sees: this player has
    // never fought there.
    ShopsAfterAMove() { server().options().leaguesUnplayed = true; }
};

// The goods fetched ahead are those that the server renews the shop to at the held goods' refresh time,
// though the new zone has moved its periods since those were drawn: they are put up then, and what is bought
// from them is sold. Asked for just before that time, when no period of the new zone begins in between.
TEST_P(ShopsAfterAMove, TheGoodsFetchedAheadAreThoseThatComeAtTheHeldGoodsEnd) {
    complete(core().users->service().setTimeZone(GetParam()));
    settle();
    Scheduler::instance().skip((merchant().getTimeLeft() - SERVER_CLOCK_LEEWAY - 2) * int64_t(1000));
    settle();
    core().shop->model->takeNextShop(ShopType::MERCHANT);
    service().shopGetNext(ShopType::MERCHANT);
    settle();
    ASSERT_TRUE(core().shop->model->nextShop(ShopType::MERCHANT));

    Scheduler::instance().skip((SERVER_CLOCK_LEEWAY + 3) * 1000);
    settle();
    const Ref<ShopSlotValueObject> slot = slotPricedIn(true);
    service().slotBuy(slot);
    settle();

    EXPECT_THAT(takeErrors(), testing::IsEmpty());
    EXPECT_TRUE(slot->bought);
    expectModelMatchesFreshLogin();
}

// A slot bought after the goods were fetched ahead, and before the held goods' end, is still sold once those
// come up: a move west has the server go on with the held goods then, and the copy fetched ahead was made
// before the buy. A move east brings new goods, which sell it anew.
TEST_P(ShopsAfterAMove, ASlotBoughtAfterTheFetchAheadIsSoldInTheGoodsThatComeNext) {
    complete(core().users->service().setTimeZone(GetParam()));
    settle();
    Scheduler::instance().skip((merchant().getTimeLeft() - SERVER_CLOCK_LEEWAY - 2) * int64_t(1000));
    settle();
    core().shop->model->takeNextShop(ShopType::MERCHANT);
    service().shopGetNext(ShopType::MERCHANT);
    settle();
    ASSERT_TRUE(core().shop->model->nextShop(ShopType::MERCHANT));
    const Ref<ShopSlotValueObject> slot = slotPricedIn(true);
    service().slotBuy(slot);
    settle();
    ASSERT_TRUE(slot->bought);
    EXPECT_EQ(core().shop->model->nextShop(ShopType::MERCHANT) != nullptr, GetParam() > 0)
        << "the goods going on are fetched ahead anew, new ones are kept";

    Scheduler::instance().skip((SERVER_CLOCK_LEEWAY + 3) * 1000);
    settle();

    EXPECT_THAT(takeErrors(), testing::IsEmpty());
    expectModelMatchesFreshLogin();
}

INSTANTIATE_TEST_SUITE_P(OneHour, ShopsAfterAMove, testing::Values(-1, 1),
                         [](const testing::TestParamInfo<int>& zone) {
                             return std::string(zone.param < 0 ? "West" : "East");
                         });

TEST_F(ShopModels, AFailedRenewalIsTriedAgainAMinuteLater) {
    Scheduler::instance().skip((merchant().getTimeLeft() - 2) * int64_t(1000));
    settle();
    core().shop->model->takeNextShop(ShopType::MERCHANT);
    server().registry().on("shopGet",
                           [](sandbox::Call&) { return sandbox::softError("Busy", "Try later."); });
    Scheduler::instance().skip(3000);
    settle();
    EXPECT_EQ(merchant().getTimeLeft(), 0);

    sandbox::registerShops(server().registry());
    Scheduler::instance().skip(ShopController::RETRY_MS);
    settle();
    EXPECT_GT(merchant().getTimeLeft(), 0);
    expectModelMatchesFreshLogin();
}

// A server whose answers name a refresh time already past must not be asked in a loop: the shop asks once at
// once, once a minute later, and then waits for the next activation, which asks once again.
// A renewal time is seconds since 1970: one past 2038 is read whole and is still ahead.
TEST_F(ShopModels, ARefreshTimePast2038IsReadWhole) {
    const int64_t past2038 = 4102444800; // 2100-01-01
    server().registry().on("shopGet", [&](sandbox::Call&) {
        return Json::object({{"slots", Json::array()}, {"refreshTime", past2038}});
    });
    EXPECT_EQ(complete(service().shopGet(ShopType::MERCHANT))->refreshTime, past2038);
    EXPECT_EQ(merchant().refreshTime(), past2038);
    EXPECT_GT(merchant().getTimeLeft(), 0);
}

TEST_F(ShopModels, AnAnswerWhoseRefreshTimeIsPastIsAskedForOnceAndThenWaits) {
    Scheduler::instance().skip((merchant().getTimeLeft() - 2) * int64_t(1000));
    settle();
    core().shop->model->takeNextShop(ShopType::MERCHANT);
    server().registry().on("shopGet", [](sandbox::Call& call) {
        return Json::object({{"slots", Json::array()}, {"refreshTime", call.now - 60}});
    });
    const auto merchantCalls = [&] {
        return std::ranges::count_if(network().calls("shopGet"), [&](const Json& args) {
            return args["shopId"].asInt() == merchant().desc->id;
        });
    };
    const auto before = merchantCalls();

    Scheduler::instance().skip(3000);
    settle();
    EXPECT_EQ(merchantCalls(), before + 2) << "the renewal, and once more for the past time";
    Scheduler::instance().skip(ShopController::RETRY_MS);
    settle();
    Scheduler::instance().skip(10 * ShopController::RETRY_MS);
    settle();
    EXPECT_EQ(merchantCalls(), before + 3);

    Application::instance().signal_activate.dispatch();
    settle();
    Scheduler::instance().skip(10 * ShopController::RETRY_MS);
    settle();
    EXPECT_EQ(merchantCalls(), before + 5);

    sandbox::registerShops(server().registry());
    Application::instance().signal_activate.dispatch();
    settle();
    EXPECT_GT(merchant().getTimeLeft(), 0);
    EXPECT_FALSE(merchant().getSlots().empty());
}

// The server names the call that it refused by its place in the batch: a shop asked for if it is open, which
// hears the batch's failure first, does not read another shop's refusal under the same call name as its own
// shop having closed. The batch fails as a whole, under the call that was refused.
TEST_F(ShopModels, AShopAskedForIfOpenIsNotClosedByAnotherShopsRefusal) {
    const auto& types = core().shop->lib.getShopsTypes();
    const auto closed = std::ranges::find_if(
        types, [](const std::string& type) { return !core().shop->utils->isShopAvailable(type); });
    ASSERT_NE(closed, types.end());
    service().shopGetIfOpen(ShopType::MERCHANT);
    service().shopGet(*closed);
    settle();

    EXPECT_EQ(merchant().getSlots().size(), 12u);
    EXPECT_GT(merchant().getTimeLeft(), 0);
    EXPECT_THAT(takeErrors(), testing::ElementsAre("shopGet : NotAvailable"));
}

TEST_F(ShopModels, AClansShopIsNotRenewedOnceThePlayerHasLeft) {
    ShopModel& guild = *core().shop->model->getShopByType(ShopType::GUILD);
    ASSERT_GT(guild.getTimeLeft(), 2);
    complete(core().commandManager->clan->clanDisband());
    ASSERT_FALSE(core().shop->utils->isShopAvailable(ShopType::GUILD));
    auto guildCalls = [&] {
        size_t calls = 0;
        for (const char* name : {"shopGet", "shopGetNext"})
            for (const Json& args : network().calls(name))
                calls += args["shopId"].asInt() == guild.desc->id;
        return calls;
    };
    const size_t before = guildCalls();

    Scheduler::instance().skip((guild.getTimeLeft() + 1) * int64_t(1000));
    settle();

    EXPECT_EQ(guildCalls(), before);
    EXPECT_TRUE(takeErrors().empty());
}

TEST_F(ShopModels, AChangeOfUserDropsWhatWasFetchedAhead) {
    core().shop->model->setNextShop(std::string(ShopType::MERCHANT), {{}, 1});
    core().shop->onUser(UserId());
    settle();
    EXPECT_FALSE(core().shop->model->nextShop(ShopType::MERCHANT) &&
                 core().shop->model->nextShop(ShopType::MERCHANT)->refreshTime == 1);
    EXPECT_EQ(merchant().getSlots().size(), 12u);
}

} // namespace
} // namespace velmora::test
