#include "base/game_timer.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundles.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_description.h"
#include "game/data/item_storages.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

class BundleManager : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        login();
        model().update.add(&_counter, [this] { ++notices; });
    }

    static BundlesManager& manager() { return core().billing->bundle(); }
    static BundlesModel& model() { return manager().model(); }

    /// A server list of bundles: id, seconds left (0 for no end), offer.
    static Json list(std::initializer_list<std::tuple<int, int64_t, int>> bundles) {
        Json records = Json::array();
        for (const auto& [id, left, offer] : bundles)
            records.push(Json::object({{"id", id},
                                       {"endTime", left ? serverNow() + left : 0},
                                       {"bought", 0},
                                       {"available", true},
                                       {"offerId", offer}}));
        return Json::object({{"bundle", records}});
    }

    int notices = 0;

private:
    struct Counter : Object {
    } _counter;
};

TEST_F(BundleManager, TheTimerWaitsForTheNearestEndAndAtMostAnHour) {
    manager().applyUpdate(list({{1, 10, 0}, {2, 7200, 0}}), true);
    notices = 0;
    wait(10 * 1000 + 100);
    // The end of bundle 1: the timer's own notice, and the one of re-computing.
    EXPECT_EQ(notices, 2);
    EXPECT_FALSE(model().byId(1)->available());
    notices = 0;
    waitLong(*this, 3600 * 1000);
    // A capped wait only re-computes.
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(model().byId(2)->available());
}

// A bundle's end is seconds since 1970: one past 2038 is read whole, and the bundle is still on sale.
TEST_F(BundleManager, AnEndPast2038IsReadWhole) {
    const int64_t past2038 = 4102444800; // 2100-01-01
    manager().applyUpdate(list({{1, past2038 - serverNow(), 0}}), true);
    EXPECT_EQ(model().byId(1)->endTime(), past2038);
    EXPECT_TRUE(model().byId(1)->available());
}

TEST_F(BundleManager, UpdatesRegroupByOfferAndAFullListDeactivatesWhatItLacks) {
    manager().applyUpdate(list({{2, 0, 110}, {3, 0, 110}, {4, 0, 110}}), true);
    manager().service().switchToBundle(110, 2);
    EXPECT_EQ(model().getLastByOffer(110), model().byId(4));
    const BundleGroupList before = model().activeByOffer(110);

    // The same values again change nothing, yet the groups are new and the selection is back at the first.
    notices = 0;
    manager().applyUpdate(list({{2, 0, 110}}), false);
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(before.isValid());
    EXPECT_EQ(model().getLastByOffer(110), model().byId(2));

    // Only the offer changes: no notice, but the bundle moves to the other group.
    manager().applyUpdate(list({{3, 0, 111}}), false);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(model().activeByOffer(111).bundles.size(), 1u);

    manager().applyUpdate(list({{2, 0, 110}}), true);
    EXPECT_GT(notices, 0);
    EXPECT_FALSE(model().byId(3)->available());
    EXPECT_FALSE(model().byId(4)->available());
    // An ended bundle stays in its group, but is not active.
    EXPECT_EQ(model().activeByOffer(110).bundles.size(), 2u);
    EXPECT_EQ(model().active().size(), 1u);
}

TEST_F(BundleManager, TheLastActiveBundleStaysWhileItIsAvailable) {
    manager().applyUpdate(list({{1, 0, 0}, {2, 0, 0}}), true);
    EXPECT_EQ(model().getLastActive(), model().byId(1));
    manager().applyUpdate(list({{2, 0, 0}}), true);
    EXPECT_EQ(model().getLastActive(), model().byId(2));
    // Bundle 1 comes back, but the remembered one stays.
    manager().applyUpdate(list({{1, 0, 0}, {2, 0, 0}}), true);
    EXPECT_EQ(model().getLastActive(), model().byId(2));
}

// A bundle that a push brought, or that began after the others, comes last until a full list gives it the
// place that a fresh login gives it; one that the list lacks follows those that it holds.
TEST_F(BundleManager, AFullListGivesEachBundleItsPlace) {
    const auto firstThree = [] {
        std::vector<int> ids;
        for (const Ref<BundleModel>& bundle : model().all())
            if (ids.size() < 3)
                ids.push_back(bundle->id());
        return ids;
    };
    manager().applyUpdate(list({{1, 0, 0}}), true);
    manager().applyUpdate(list({{5, 0, 0}}), false);
    notices = 0;
    manager().applyUpdate(list({{1, 0, 0}, {2, 0, 110}, {5, 0, 0}}), true);
    EXPECT_EQ(firstThree(), (std::vector{1, 2, 5}));
    EXPECT_GT(notices, 0);
    manager().applyUpdate(list({{2, 0, 110}, {1, 0, 0}}), true);
    EXPECT_EQ(firstThree(), (std::vector{2, 1, 5}));
}

TEST_F(BundleManager, ARewardObjectIsSortedAndAListKeepsItsOrder) {
    const auto names = [](const InventoryItemList& items) {
        std::vector<std::string> kinds;
        for (const Ref<InventoryItem>& item : items)
            kinds.push_back(item->item()->getParserKey());
        return kinds;
    };
    const BundleDescription sorted(Json::parse(R"({"id": 9, "reward": {"gold": 5, "consumable": {"1": 2},
                                                   "fragmentHero": {"5": 3}, "starmoney": 7}})"));
    const std::vector<std::string> order = names(sorted.rewardList());
    EXPECT_EQ(order.front(), "pseudo");
    EXPECT_EQ(order.back(), "consumable");
    EXPECT_EQ(sorted.rewardList()[0]->item(), DataStorage::pseudo().STARMONEY);

    const BundleDescription listed(
        Json::parse(R"({"id": 9, "reward": [{"consumable": {"1": 2}}, {"starmoney": 7}],
                                                   "requirement": {"mission": [{"id": 3}]}})"));
    EXPECT_EQ(names(listed.rewardList()), (std::vector<std::string>{"consumable", "pseudo"}));
    // A requirement with one mission only names none.
    EXPECT_EQ(listed.requirementMissionId, 0);
}

} // namespace
} // namespace velmora::test
