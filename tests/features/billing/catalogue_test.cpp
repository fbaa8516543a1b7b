/*
 * Checks the billing model, from price arithmetic up to a bank tile that follows the clock. The
 * plain tests come first and build their objects from literals or inline JSON, so they need no
 * player. The tests on the fixture log in first, because the entries, the catalogue and the
 * subscription they look at belong to the logged-in player or are built for that player. Bank
 * entries are made from descriptions that the fixture keeps, and are then handed to the slot
 * choice.
 */
#include "base/game_timer.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/billing_library.h"
#include "features/billing/model/billing_utils.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/subscription.h"
#include "features/billing/model/vip.h"
#include "features/billing/ui/bank_popup.h"
#include "features/billing/ui/bundle_reward_popup.h"
#include "features/heroes/model/hero_description.h"
#include "game/core/game_core.h"
#include "game/data/level_storage.h"
#include "game/player/player.h"
#include "sandbox/call.h"
#include "support/client/client_fixture.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

// The price before is the price divided by the share left after the discount: 4.99 at 80 is 4.99 /
// 0.20 = 24.95. A comma reads as the decimal point and a space between digits as a group
// separator, so "1 490" gives 7450. Zero decimals are dropped, and a discount of 100 or more,
// which leaves no share to divide by, gives an empty string.
TEST(BillingUtils, ThePriceBeforeADiscountReadsDigitGroupsAsOneNumber) {
    const struct {
        const char* price;
        int discount;
        const char* before;
    } cases[] = {
        {"4,99 USD", 80, "24.95 USD"}, {"2 USD", 50, "4 USD"},        {"10 EUR", 0, "10 EUR"},
        {"3,00 RUB", 50, "6 RUB"},     {"1 490 RUB", 80, "7450 RUB"}, {"1 234,50 EUR", 50, "2469 EUR"},
        {"4,99 USD", 100, ""},         {"4,99 USD", 120, ""},
    };
    for (const auto& [price, discount, before] : cases)
        EXPECT_EQ(BillingUtils::calcBasePrice(price, discount), before) << price << " at " << discount;
}

// A product listed twice is of its later type, and stands in the sets of both.
TEST(BillingsLib, AProductListedTwiceTakesItsLaterTypeAndStandsInBothSets) {
    const auto lib = make<BillingsLib>();
    lib->init(Json::parse(R"([{"productId": "p1", "type": "promo"}, {"productId": "p2", "type": "gems"},
                              {"productId": "p1", "type": "gems"}, {"productId": "p3"}])"));
    // The sets are compared by pointer, so the checks below rely on valueOf giving the same
    // pointer for the same text, here and inside init.
    const ProductId* p1 = ProductId::valueOf("p1");
    EXPECT_TRUE(lib->ready().isReady());
    EXPECT_EQ(lib->byProductId(p1)->type, BillingType::valueOf("gems"));
    EXPECT_EQ(lib->byType(BillingType::PROMO()), BillingsLib::ProductSet{p1});
    EXPECT_EQ(lib->byType(BillingType::valueOf("gems")),
              (BillingsLib::ProductSet{p1, ProductId::valueOf("p2")}));
    EXPECT_EQ(lib->byProductId(ProductId::valueOf("p3")), nullptr) << "a record without a type";
}

// Only the second and the fourth call are told. The count of two also pins that a new model starts
// out as available: one that started as unavailable would tell three times.
TEST(BillingsModel, TellsOnlyOfAChangeInWhetherTheStoreSells) {
    const auto model = make<BillingsModel>();
    int told = 0;
    model->billingsAvailableUpdate.add(nullptr, [&] { ++told; });
    for (const bool available : {true, false, false, true})
        model->setBillingsAvailable(available);
    EXPECT_EQ(told, 2);
}

// The code is matched in upper case, so de finds DE. The caller cannot tell a listed rate of 0
// from an unknown or empty code.
TEST(RuleFBVat, AnswersByUpperCaseCountryAndZeroElsewhere) {
    const RuleFBVat rule(Json::parse(R"({"DE": 19, "FR": 0})"));
    EXPECT_EQ(rule.getForCountryCode("de"), 19);
    EXPECT_EQ(rule.getForCountryCode("FR"), 0);
    EXPECT_EQ(rule.getForCountryCode(""), 0);
    EXPECT_EQ(rule.getForCountryCode("US"), 0);
}

// The second value of each case is the winner's index. In {1, 0, 0} the zeros tie and the last
// one, at 2, wins; in {0, 1, 0} the tie goes to the first, at 0. A change to the comparison must
// keep both outcomes.
TEST(BillingSideBar, TheLowestPriorityNumberWinsAndTiesGoToTheFirstOrTheLast) {
    const auto blocks = [](const std::vector<int>& priorities) {
        std::vector<Ref<BillingSideBarBlockValueObject>> list;
        for (int priority : priorities)
            list.push_back(make<BillingSideBarBlockValueObject>(priority));
        return list;
    };
    for (const auto& [priorities, winner] :
         std::vector<std::pair<std::vector<int>, int>>{{{1, 0, 0}, 2}, {{0, 1, 0}, 0}, {{1}, 0}}) {
        const auto list = blocks(priorities);
        EXPECT_EQ(BillingSideBarBlockValueObject::getMaxPriority(list), list[winner].get());
    }
    EXPECT_EQ(BillingSideBarBlockValueObject::getMaxPriority({}), nullptr);
}

class Catalogue : public ClientTest {
protected:
    /// Entries for products of these slots, inSlotPriorities and priorities, in that order.
    BillingPopupMediator::Entries entries(const std::vector<std::array<int, 3>>& products) {
        BillingPopupMediator::Entries list;
        for (const auto& [slot, inSlot, priority] : products) {
            // The id and the product name come from the number of descriptions kept so far,
            // starting at 1 and p0. That number grows across calls, so a second list in the same
            // test repeats neither.
            const auto desc =
                make<PlayerBillingDescription>(Json::object({{"id", static_cast<int>(_kept.size()) + 1},
                                                             {"productId", concat("p", _kept.size())},
                                                             {"reward", Json::object({{"starmoney", 10}})},
                                                             {"slot", slot},
                                                             {"inSlotPriority", inSlot},
                                                             {"priority", priority}}));
            _kept.push_back(desc);
            list.push_back(make<BillingPopupValueObject>(*desc, player()));
        }
        return list;
    }

    // An empty place is a null entry and reads as 0, so zeros in the expected lists stand for
    // places left unfilled.
    static std::vector<int> slotsOf(const BillingPopupMediator::Entries& chosen) {
        std::vector<int> slots;
        for (const Ref<BillingPopupValueObject>& entry : chosen)
            slots.push_back(entry ? entry->desc().slot : 0);
        return slots;
    }

    // Holds each description for the whole test, since the entries are built from it by reference
    // and the loop's own Ref ends with each pass.
    std::vector<Ref<PlayerBillingDescription>> _kept;
};

// Slot 3 has two products, with in-slot priorities 5 and 2, and the 2 wins. The product of slot 0
// gets no place although its numbers are the lowest.
TEST_F(Catalogue, SlotsTakeTheLowestInSlotPriorityAndRunBackwardsForPayers) {
    login();
    const auto list =
        entries({{1, 1, 1}, {2, 1, 2}, {3, 5, 3}, {3, 2, 3}, {4, 1, 4}, {5, 1, 5}, {6, 1, 6}, {0, 0, 0}});
    EXPECT_EQ(slotsOf(BillingPopupMediator::chooseSlots(list, false)), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Both candidates have slot 3, which slotsOf cannot tell apart, so the entry itself is
    // compared.
    EXPECT_EQ(BillingPopupMediator::chooseSlots(list, false)[2], list[3]);
    EXPECT_EQ(slotsOf(BillingPopupMediator::chooseSlots(list, true)), (std::vector<int>{6, 5, 4, 3, 2, 1}));

    // Nine slots with three products keep the three, and the empty places go last.
    EXPECT_EQ(slotsOf(BillingPopupMediator::chooseSlots(entries({{1, 1, 3}, {2, 1, 1}, {9, 1, 2}}), false)),
              (std::vector<int>{1, 2, 9, 0, 0, 0}));
    // Seven slots drop the product of the greatest priority number.
    EXPECT_EQ(
        slotsOf(BillingPopupMediator::chooseSlots(
            entries({{1, 1, 1}, {2, 1, 7}, {3, 1, 2}, {4, 1, 3}, {5, 1, 4}, {6, 1, 5}, {7, 1, 6}}), false)),
        (std::vector<int>{1, 3, 4, 5, 6, 7}));
}

// A tenth of 499 is 49.9, which is cut to 49 and not rounded up to 50. The rounding to hundredths
// comes first because a tenth has no exact binary form: a result that lands a hair under 30 would
// otherwise be cut to 29.
TEST_F(Catalogue, TheVipBonusIsRoundedToHundredthsBeforeItIsCut) {
    login(Profile::Veteran);
    const auto desc = [](int gems) {
        return make<PlayerBillingDescription>(Json::object({{"id", 99},
                                                            {"productId", "bonus"},
                                                            {"reward", Json::object({{"starmoney", gems}})},
                                                            {"slot", 0}}));
    };
    // VIP 6 gives a tenth more.
    for (const auto& [gems, bonus] : std::vector<std::pair<int, int>>{{499, 49}, {300, 30}, {1, 0}, {0, 0}}) {
        const auto product = desc(gems);
        EXPECT_EQ(BillingPopupValueObject(*product, player()).vipBonusStarmoney(), bonus) << gems;
    }
}

// A purchase leaves the catalogue out of date until an update comes. An update with no product
// list must still clear that state, or whoever waits for it would go on waiting.
TEST_F(Catalogue, ARefreshWithoutAListStillTellsTheBankThatItIsDone) {
    login();
    PlayerBillingData& catalogue = *player().billingData;
    catalogue.buy(RewardData());
    EXPECT_FALSE(catalogue.isUpToDate());
    catalogue.update(Json::object());
    EXPECT_TRUE(catalogue.isUpToDate());
    settle();
}

// The parts of the reward are summed, 100 + 50 = 150 starmoney, and the sum gives the name, while
// the list keeps three entries apart: starmoney, gold and starmoney again. The price is the
// record's own costString.
TEST_F(Catalogue, AProductReadsItsRewardListItsNameAndItsPriceBeforeTheStoreTells) {
    login();
    const auto product = make<PlayerBillingDescription>(Json::parse(R"({
        "id": 50, "productId": "pack", "type": "gems", "slot": 0, "costString": "5 USD",
        "reward": [{"starmoney": 100}, {"gold": 2000, "starmoney": 50}],
        "localeData": {"saleValue": "+5%", "rewardComment": "UI_DIALOG_BILLING_IN_A_DAY"}})"));
    product->applyLocale();
    EXPECT_EQ(product->reward.starmoney, 150);
    ASSERT_TRUE(product->rewardList);
    EXPECT_EQ(product->rewardList->size(), 3u);
    EXPECT_EQ(product->name, "150 gems");
    EXPECT_EQ(product->costString(), "5 USD");
    EXPECT_EQ(product->localeData.saleValue, "+5%");
    EXPECT_EQ(product->localeData.rewardComment, "in a day");
    EXPECT_FALSE(product->localeData.orderDuration);
    // The same list keyed by its places.
    const auto keyed = make<PlayerBillingDescription>(Json::parse(R"({
        "id": 52, "productId": "keyed", "reward": {"0": {"starmoney": 100}, "1": {"gold": 2000, "starmoney": 50}}})"));
    EXPECT_EQ(keyed->reward.starmoney, 150);
    ASSERT_TRUE(keyed->rewardList);
    EXPECT_EQ(keyed->rewardList->size(), 3u);
    // The keyed product above has no type or slot either and is accepted, so it is the missing
    // reward that throws.
    EXPECT_THROW(make<PlayerBillingDescription>(Json::parse(R"({"id": 51, "productId": "nothing"})")),
                 std::invalid_argument);
}

// Amounts do not decide the order: 500 gems come before 10 hero stones, and 100000 gold comes
// last.
TEST_F(Catalogue, RewardWindowsShowGemsFirstThenHeroesThenOtherResources) {
    login();
    HeroBundleRewardPopupDescription shown{
        .reward =
            RewardData(Json::parse(R"({"gold": 100000, "fragmentHero": {"1": 10}, "starmoney": 500})"))};
    // Captures shown by reference and sorts anew on each call, so the weight changed below takes
    // effect.
    const auto kinds = [&shown] {
        std::vector<std::string> names;
        for (const Ref<InventoryItem>& item : shown.sortedItems())
            names.push_back(item->item()->as<HeroDescription>() ? "hero" : item->name());
        return names;
    };
    EXPECT_EQ(kinds(), (std::vector<std::string>{"Gems", "hero", "Gold"}));
    shown.heroSortWeight = 20000;
    EXPECT_EQ(kinds().front(), "hero");
}

TEST_F(Catalogue, VipLevelsListWhatOpensAtThemAndWhatStaysOpen) {
    login();
    // Matches the whole line exactly, so a changed wording would let the negative checks pass
    // unnoticed; that is why each line expected to be absent is also expected at another level.
    const auto has = [](int level, const std::string& line) {
        for (const VipBenefitValueObject& benefit : VipBenefitDataAggregator().getBenefitsByLevel(level))
            if (benefit.text == line)
                return true;
        return false;
    };
    // The rule "vip" frees single raids of their tickets at 1 and opens raids of ten at 4.
    EXPECT_TRUE(has(1, "Raid missions without raid tickets"));
    EXPECT_FALSE(has(1, "Raid ten missions at once"));
    EXPECT_TRUE(has(4, "Raid ten missions at once"));
    EXPECT_FALSE(has(4, "Raid missions without raid tickets"));
    EXPECT_TRUE(has(4, "+10% gems on every purchase"));
    EXPECT_FALSE(has(3, "+10% gems on every purchase"));
    // Gifts to friends appear only at the level that opens them.
    EXPECT_TRUE(has(2, "Send friends a gift of 5 000 Gold"));
    EXPECT_FALSE(has(3, "Send friends a gift of 5 000 Gold"));
    // Each refillable that VIP raises names its new count at the level that raises it, the boss's battles
    // among them.
    EXPECT_TRUE(has(1, "Energy purchases a day: 3"));
    EXPECT_TRUE(has(3, "Boss battle purchases a day: 2"));
    EXPECT_FALSE(has(4, "Boss battle purchases a day: 2"));
    EXPECT_TRUE(has(5, "Boss battle purchases a day: 3"));

    const MercenaryRuleValueObject rule(
        Json::parse(R"({"log": 1, "k": 2, "pow": 0, "maxMercenaries": [1, 3]})"));
    // The list has two entries, so level 5 lies past its end and takes the last one, 3.
    EXPECT_EQ(rule.getMercenariesCountPerVipLevel(5), 3);
    EXPECT_EQ(rule.getHireProfit(0), 0);
}

// Days are cut, not rounded, so 47 hours read as 1 d. They begin only above 24 hours: 24 is still
// 24 h, and 25 is 1 d.
TEST_F(Catalogue, TheSubscriptionTimeReadsInDaysHoursOrLessThanAnHour) {
    login();
    for (const auto& [hours, text] : std::vector<std::pair<int, std::string>>{
             {48, "2 d"}, {47, "1 d"}, {25, "1 d"}, {24, "24 h"}, {1, "1 h"}, {0, "less than an hour"}})
        EXPECT_EQ(BillingPopupSubscriptionValueObject::formatHours(hours), text) << hours;
}

// The days and hours left of a subscription, as its windows and bank tile show them; the bank's message
// keeps the whole days above.
TEST_F(Catalogue, TheSubscriptionTimeLeftKeepsTheHoursBesideTheDays) {
    login();
    // The five seconds leave room for the clock to move between serverNow() and the reading: 30
    // days and 5 seconds still read as 30 d, while 5 seconds short of 30 days falls to 29 d 23 h.
    // Zero hours are left out beside the days.
    for (const auto& [seconds, text] :
         std::vector<std::pair<int64_t, std::string>>{{30 * 86400 - 5, "29 d 23 h"},
                                                      {30 * 86400 + 5, "30 d"},
                                                      {25 * 3600 + 5, "1 d 1 h"},
                                                      {24 * 3600 + 5, "24 h"},
                                                      {60, "less than an hour"}}) {
        const PlayerSubscriptionInfoValueObject info(Json::object({{"endTime", serverNow() + seconds}}));
        EXPECT_EQ(info.localeTimeLeft(), text) << seconds;
    }
}

// A bank left open while the clock runs: the tile's time left counts down without a new answer, and at the
// subscription's end the tile sells the product again.
TEST_F(Catalogue, TheSubscriptionTileFollowsTheClockToTheEnd) {
    login();
    const std::string product = "velmora.subscription.month";
    waitUntil([&] { return player().billingData->getByProductId(product) != nullptr; });
    const PlayerBillingDescription& desc = *player().billingData->getByProductId(product);
    // Read before the subscription is set, this is the text that the tile must return to at the
    // end.
    const std::optional<std::string> catalogueText =
        make<BillingPopupValueObject>(desc, player())->orderDuration();
    // The extra 30 seconds keep the tile at 2 h through the first wait; without them the time left
    // would at once fall under two hours.
    const int64_t end = serverNow() + 2 * 3600 + 30;
    player().subscription->update(Json::object(
        {{"subscription", Json::object({{"id", desc.subscriptionId}, {"level", 1}, {"endTime", end}})}}));
    const auto tile = make<BillingPopupSubscriptionValueObject>(desc, player());
    int updates = 0;
    tile->signal_updated()->add(tile.get(), [&updates] { ++updates; });
    EXPECT_EQ(tile->orderDuration(), "2 h");

    wait(1100);
    EXPECT_EQ(updates, 0) << "nothing that it shows has changed";
    // Leaves 3590 seconds, just under an hour. The jump passes over 1 h, so the text changes once
    // and one update is expected.
    skipToServerTime(end - 3600 + 10);
    wait(1100);
    EXPECT_EQ(tile->orderDuration(), "less than an hour");
    EXPECT_EQ(updates, 1);

    skipToServerTime(end + 10);
    wait(1100);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(tile->orderDuration(), catalogueText);
    EXPECT_TRUE(tile->available());
    EXPECT_EQ(tile->rewardComment(), make<BillingPopupValueObject>(desc, player())->rewardComment());
}

TEST_F(Catalogue, PromoAndGemProductsStandInTheirTypes) {
    login();
    const BillingsLib& lib = *core().billing->lib();
    EXPECT_TRUE(lib.byType(BillingType::PROMO()).contains(ProductId::valueOf("velmora.promo.pack")));
    EXPECT_FALSE(lib.byType(BillingType::PROMO()).contains(ProductId::valueOf("velmora.gems.100")));
    // An unknown type gives an empty set and not a failure.
    EXPECT_TRUE(lib.byType(BillingType::valueOf("nothing")).empty());
    EXPECT_EQ(lib.byProductId(ProductId::valueOf("velmora.gems.100"))->type, BillingType::valueOf("gems"));
}

} // namespace
} // namespace velmora::test
