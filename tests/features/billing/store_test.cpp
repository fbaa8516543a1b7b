#include "base/scheduler.h"
#include "features/billing/model/player_billing_data.h"
#include "game/offers/bundle_offers.h"
#include "game/offers/offer_library.h"
#include "game/player/player.h"
#include "platform/device_services.h"
#include "platform/platform.h"
#include "sandbox/server.h"
#include "support/client/client_fixture.h"

namespace velmora::test {
namespace {

/// A store that answers only what the test tells it to.
class ScriptedStore : public PurchaseService {
public:
    std::vector<std::vector<std::string>> batches;

    void start(const std::string&) override {
        Scheduler::instance().post({this, [this] { signal_started.dispatch(); }});
    }
    void requestProductInfo(const std::vector<std::string>& productIds) override {
        batches.push_back(productIds);
    }

    /// Prices every product of the list at 1 USD.
    void answer(const std::vector<std::string>& productIds) {
        Json details = Json::array();
        for (const std::string& id : productIds)
            details.push(Json::object(
                {{"productId", id}, {"price", "1,00 USD"}, {"price_currency_code", "USD"}, {"value", 1}}));
        signal_productInfo.dispatch(
            Json::object({{"details", details}, {"purchases", Json::array()}}).dump());
    }
};

class StorePrices : public ClientTest {
protected:
    StorePrices() {
        clientConfig.services["testStore"] = "";
        prepareDevice = [this](Platform& platform) { platform.purchases = _store = make<ScriptedStore>(); };
    }

    Ref<ScriptedStore> _store;
};

TEST_F(StorePrices, AnAnswerWithAForeignRecordAsksAgainAtOnceAndThenGivesUp) {
    login();
    ASSERT_FALSE(_store->batches.empty());
    const std::string left = "velmora.gems.100";
    std::vector<std::string> first = _store->batches.back();
    ASSERT_EQ(std::erase(first, left), 1u);
    first.push_back("a product that nobody asked for");

    _store->answer(first);
    ASSERT_EQ(_store->batches.back(), std::vector<std::string>{left});
    EXPECT_FALSE(player().billingData->isUpToDate());

    _store->answer({"another stranger"});
    settle();
    EXPECT_TRUE(player().billingData->isUpToDate());
    EXPECT_EQ(player().billingData->getByProductId(left)->costString(), "0 NAN");
}

// A purchase that the store reports before it has priced the product waits for the price; a client that ends
// meanwhile lets go of it and of the product's record.
TEST_F(StorePrices, APurchaseWaitingForItsPriceGoesWithTheClient) {
    login();
    ASSERT_FALSE(_store->batches.empty());
    const std::string product = _store->batches.back().front();
    _store->signal_purchased.dispatch(Json::object({{"productId", product}, {"receipt", "unpriced"}}).dump());
    settle();
    quit();
    EXPECT_EQ(Object::liveObjects()["MobilePlatformProductBilling"], 0);
}

// The skin bundle shows the store's prices of its skins, so its offer is not ready before the store has
// priced the catalogue; other offers are ready as they come.
TEST_F(StorePrices, TheSkinBundleOfferWaitsForTheStoresPrices) {
    server().options().timedPacks = true;
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 12); });
    const auto* bundle = player().specialOffer->getSpecialOffer<PlayerSpecialOfferTripleSkinBundle>(
        OfferType::valueOf("sideBarIcon_tripleSkinBundle"));
    ASSERT_TRUE(bundle);
    ASSERT_FALSE(player().billingData->isUpToDate());
    EXPECT_FALSE(bundle->ready().isReady());
    for (const Ref<PlayerSpecialOfferEntry>& other : player().specialOffer->unsafeList())
        EXPECT_TRUE(other.get() == bundle || other->ready().isReady()) << other->toString();

    for (const std::vector<std::string>& batch : std::vector(_store->batches))
        _store->answer(batch);
    settle();
    ASSERT_TRUE(player().billingData->isUpToDate());
    EXPECT_TRUE(bundle->ready().isReady());
}

} // namespace
} // namespace velmora::test
