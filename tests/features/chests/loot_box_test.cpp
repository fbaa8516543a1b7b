#include "features/chests/model/loot_box.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "sandbox/call.h"
#include "support/client/client_fixture.h"

namespace velmora::test {

namespace {

constexpr int OFFER = 77;

/// The record that the offers keep of a running three-boxes offer with one box.
const char* const OFFER_BOX =
    R"({"x1": {"starmoney": 50}, "x10": {"starmoney": 400}, "refillable": 8, "order": 1})";

class LootBoxes : public ClientTest {
protected:
    void runOffer(int64_t secondsLeft) {
        arrange([secondsLeft](sandbox::Call& call) {
            call.player.set(
                "specialOffers",
                Json::array({Json::object(
                    {{"id", OFFER},
                     {"type", "threeBoxes"},
                     {"endTime", call.now + secondsLeft},
                     {"lootBoxes", Json::object({{"easter_box_bronze", Json::parse(OFFER_BOX)}})}})}));
        });
    }

    const PlayerSpecialOfferLootBox box{"easter_box_bronze", Json::parse(OFFER_BOX)};
};

TEST_F(LootBoxes, TheFreeOpeningComesOnceAndThePackGivesTenAtItsPrice) {
    login(Profile::Veteran);
    runOffer(3600);
    const int gems = player().starmoney();

    EXPECT_EQ(complete(lootBoxBuy(box, OFFER, true, false, {}))->rewardList().size(), 1u);
    lootBoxBuy(box, OFFER, true, false, {});
    settle();
    EXPECT_EQ(network().calls("lootBoxBuy").size(), 1u)
        << "the second free opening is refused before sending";

    EXPECT_EQ(complete(lootBoxBuy(box, OFFER, false, true, box.x10Cost))->rewardList().size(), 10u);
    EXPECT_EQ(player().starmoney(), gems - box.x10Cost.starmoney);
    expectModelMatchesFreshLogin();
}

TEST(LootBoxData, ABoxWithoutADropTableHasNoDropList) {
    const LootBoxDescription box(Json::parse(R"({"ident": "empty"})"));
    EXPECT_FALSE(box.drop.has_value());
}

} // namespace

} // namespace velmora::test
