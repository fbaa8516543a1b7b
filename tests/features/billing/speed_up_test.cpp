/*
 * Starts a battle as a player with an active subscription, taps the speed-up button and checks
 * that the pace rises without a pause or the subscription window.
 */
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_controller.h"
#include "game/ui/popups/popup_manager.h"
#include "support/client/battle_fixture.h"

namespace velmora::test {
namespace {

class SubscribersBattle : public GameTest {};

TEST_F(SubscribersBattle, AnActiveSubscriptionSpeedsTheBattleUp) {
    // The veteran's subscription runs for another twenty days.
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    const auto thread = showBattle(
        *this, expectantOf(issueRecord(*this, unitsAt(30, {1, 2, 3}), Json::array({unitsAt(25, {1001})}))));
    const BattleController& controller = *thread->controller();
    // Read before the tap, so that the comparison holds whatever pace the battle starts at.
    const double pace = controller.timeScale();
    tap("button_speed_up");
    EXPECT_FALSE(controller.isPaused());
    EXPECT_GT(controller.timeScale(), pace);
    EXPECT_NE(topWindowName(), "subscription");
}

} // namespace
} // namespace velmora::test
