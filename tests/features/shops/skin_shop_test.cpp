/*
 * Taps a skin's unlock button with ten gems in hand and checks that no purchase goes out, that the
 * balance and the worn skin stay as they were, and that the shop model keeps the skin's id.
 */
#include "features/heroes/model/player_hero_data.h"
#include "features/skins/model/skin_description.h"
#include "features/skins/model/skin_shop.h"
#include "features/skins/ui/skin_unlock_popup.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

constexpr int THEMED = 1001;

class SkinShop : public GameTest {};

TEST_F(SkinShop, APlayerWhoCannotPaySpendsNothingAndTheSkinIsRememberedForLater) {
    login(Profile::Veteran);
    // The balance is set before the popup opens, so the popup never sees the veteran's own gems.
    arrange([](sandbox::Call& call) { call.player.set("starMoney", 10); });
    PlayerHeroEntry& hero = *player().heroes->getById(1);
    openPopup<SkinUnlockPopup>({}, hero, DataStorage::skin().getById(THEMED));
    rest();

    tap("btn_unclock_3");

    EXPECT_TRUE(network().calls("heroSkinBuy").empty());
    EXPECT_EQ(player().starmoney(), 10);
    EXPECT_NE(hero.currentSkin(), THEMED);
    EXPECT_EQ(core().skinShop->model->getLastSkinId(), THEMED);
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
