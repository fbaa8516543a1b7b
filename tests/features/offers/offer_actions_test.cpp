/*
 * Exercises buying from a loot box shop offer and reading such a shop's items out of offer data.
 * In the first test the fixture prepares purchase actions, the service starts them, and settle()
 * lets the answers arrive before success and drops are checked. The second test parses a
 * handwritten offer instead and buys nothing.
 */
#include "features/chests/model/loot_box.h"
#include "features/offers/model/loot_box_shop.h"
#include "game/core/game_core.h"
#include "game/offers/offer_library.h"
#include "game/offers/offer_manager.h"
#include "sandbox/server.h"
#include "support/client/client_fixture.h"

namespace velmora::test {
namespace {

constexpr int LOOT_BOX_SHOP = 140;

class OfferActions : public ClientTest {
protected:
    OfferActions() { server().options().timedPacks = true; }

    SpecialOffersService& service() { return core().events->specialOffer->service(); }
    // The argument is a position in the parsed item list, not an item id. The offer is
    // dereferenced unchecked, so the library must already hold it.
    Ref<SpecialOfferLootBoxShopAction> purchase(size_t item) {
        const OfferLibItem& offer = *core().events->specialOffer->lib().getById(LOOT_BOX_SHOP);
        Ref<SpecialOfferLootBoxShopAction> action(
            as<SpecialOfferLootBoxShopAction>(service().getAction(OfferTypes::LOOT_BOX_SHOP()).get()));
        action->init(offer, lootBoxShopItems(offer).at(item));
        return action;
    }
};

TEST_F(OfferActions, OnePurchaseOfAKindRunsAtATimeAndTheKindIsFreeWhenItsWaitersHear) {
    login(Profile::Veteran);
    EXPECT_FALSE(service().getAction(OfferTypes::TIMER()));

    // Both actions exist before either runs, so getAction must give a separate object each time,
    // or the second init would overwrite the first item.
    const auto tenBoxes = purchase(2);
    const auto oneBox = purchase(0);
    ASSERT_TRUE(service().executeAction(tenBoxes));
    EXPECT_FALSE(service().executeAction(oneBox));
    bool nextStarted = false;
    // Starting the refused action from inside the callback proves that the kind is released before
    // waiters are told.
    tenBoxes->ready().isReady(this, [&] { nextStarted = service().executeAction(oneBox); });
    settle();
    EXPECT_TRUE(tenBoxes->success());
    // One item per box, in the server's order.
    EXPECT_EQ(tenBoxes->getDrop().size(), 10u);
    EXPECT_TRUE(nextStarted);
    settle();
    EXPECT_TRUE(oneBox->success());
    EXPECT_EQ(oneBox->getDrop().size(), 1u);
    expectModelMatchesFreshLogin();
}

TEST_F(OfferActions, ShopItemsAreKeyedByIdAndSellTheFirstKindOfBoxThatTheirRewardNames) {
    login(Profile::Veteran);
    OfferLibItem offer(1);
    offer.parseData(Json::parse(R"({"offerType": "lootBoxShop", "offerData": {"items": {
        "7": {"cost": {"gold": 10}, "reward": {"lootBox": {"easter_box_gold": 3, "shop_box_gold": 1}}},
        "8": {"cost": {"gold": 10}, "reward": {"lootBox": {"no_such_box": 1}}},
        "9": {"cost": {"gold": 10}, "reward": {"gold": 5}}}}})"));
    const std::vector<SpecialOfferLootBoxShopItem> items = lootBoxShopItems(offer);
    // Only item 7 remains: 8 names an unknown box and 9 rewards no box.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, 7);
    EXPECT_EQ(items[0].lootBox->ident, "easter_box_gold");
    // The count belongs to the chosen kind alone: 3, not 3 + 1.
    EXPECT_EQ(items[0].lootBoxCount, 3);
}

} // namespace
} // namespace velmora::test
