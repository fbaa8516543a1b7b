#include "game/offers/player_offers.h"
#include "game/offers/welcome_back.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class SkinShop : public GameTest {
protected:
    SkinShop() { server().options().timedPacks = true; }
};

TEST_F(SkinShop, TheEventWindowsSkinShopTakesTheDaysCoinsOnceAndListsTheSkins) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    view().navigator->navigateTo(
        "special_quest", {},
        WeakRef<PlayerSpecialOfferEntry>(player().specialOffer->getSpecialOfferById(130)));
    // The day's coins come with the first showing, in a window of their own, over the shop.
    waitUntil([] { return showsText("Your daily skin coins"); });
    const auto* daily =
        dynamic_cast<PlayerSpecialOfferDailyReward*>(player().specialOffer->getSpecialOfferById(131));
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(daily->freeRewardObtained());
    tap("button_ok");
    waitUntil([] { return showsText("Three Royal Looks"); });
    EXPECT_TRUE(isShown("renderer$2/button_to_store"));
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
