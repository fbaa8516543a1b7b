/*
 * Checks how the spinner, the connection badge and the lock message share the screen over time.
 * Each is held by owners, told apart by address, and stays locked until its owner lets go. The
 * tests move the clock to just before and just after a limit, then ask which layer takes a touch,
 * what is visible and what is locked; the two answers can differ, as a layer may block touches
 * while still transparent.
 */
#include "controls/label.h"
#include "display/stage.h"
#include "game/server/account/account_manager.h"
#include "game/ui/game.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/shell/lock_screen.h"
#include "sandbox/call.h"
#include "sandbox/server.h"
#include "support/client/client_fixture.h"
#include "support/display/stage_fixture.h"

namespace velmora::test {
namespace {

class LockScreenTest : public ClientTest {
protected:
    // The client is logged in before each test body, because the accessors below reach through the
    // view's lock screen.
    LockScreenTest() { login(); }

    // Looked up anew at each call and not kept, so the accessors still work after a test restarts
    // the client.
    static Spiner& spinner() { return *view().lockScreen->spiner; }
    static NetworkStatus& badge() { return *view().lockScreen->networkStatus; }
    static LockMessage& message() { return *view().lockScreen->lockMessage; }
    static std::string header() { return as<Label>(message().findByName("tf_header"))->text(); }
    // Probes a point near the corner, away from the pictures in the middle, so the answer tells
    // which layer covers the screen.
    static bool takesTouches(const Sprite& layer) {
        return layer.contains(StageDriver::stage().hitTest({9, 9}));
    }

    /// How far the spinner's picture, at the screen's centre, has turned.
    static double turned() {
        // The last child of the spinner is its centre, and that one's first child turns. Without
        // them the answer is 0, which makes the later comparison fail instead of crashing.
        const auto* centre = dynamic_cast<const Sprite*>(spinner().children().back().get());
        return centre && !centre->children().empty() ? centre->children().front()->rotation() : 0;
    }

    // Lock owners: their addresses count, not their equal values. They are two separate members so
    // that one can be released while the other holds.
    const int purchase = 0;
    const int call = 0;
};

TEST_F(LockScreenTest, TheSpinnerBlocksAtOnceShowsLaterAndRaisesTheMessageOnlyWhenAsked) {
    // The false flag asks for no message, so even 25400 ms of waiting leaves the spinner alone.
    spinner().lock(&purchase, false);
    wait(400);
    EXPECT_TRUE(takesTouches(spinner()));
    EXPECT_EQ(spinner().alpha(), 0);
    wait(25000);
    EXPECT_EQ(spinner().alpha(), 1);
    EXPECT_FALSE(message().visible());
    StageDriver::savePicture("lock_spinner");
    const double turnedBefore = turned();
    wait(100);
    EXPECT_NE(turned(), turnedBefore) << "the spinner stands still";

    // A call answered in time leaves no message behind it, though the purchase holds the spinner on.
    spinner().lock(&call, true);
    // 19900 ms is just short of the limit. The further 1000 after the unlock passes it, so a timer
    // left running would raise the message here.
    wait(19900);
    spinner().unlock(&call);
    wait(1000);
    EXPECT_FALSE(message().isLocked());
    EXPECT_TRUE(takesTouches(spinner()));

    // The count begins again with the new lock: nothing at 19900 ms, the message at 20100.
    spinner().lock(&call, true);
    wait(19900);
    EXPECT_FALSE(message().visible());
    wait(200);
    EXPECT_TRUE(takesTouches(message()));
    EXPECT_EQ(header(), "Connection lost");
    StageDriver::savePicture("lock_message");

    spinner().unlock(&call);
    EXPECT_FALSE(message().isLocked()) << "the message goes with the call";
    EXPECT_TRUE(takesTouches(spinner()));
    // The last owner gone, touches pass through at once, while visible() is checked after a pause.
    spinner().unlock(&purchase);
    EXPECT_FALSE(takesTouches(spinner()) || takesTouches(message()));
    wait(400);
    EXPECT_FALSE(message().visible());
}

// A call of the start may be answered with a soft error before the game's window screen exists: its message
// stands among the game's windows all the same, beneath the lock screen, whose spinner takes the touches
// over it.
TEST_F(LockScreenTest, AMessageOfTheStartLiesAmongTheGamesWindowsBeneathTheLockScreen) {
    // Set before the restart, since the call is made during the start itself.
    server().registry().on("shopGet", [](sandbox::Call&) { return sandbox::softError("Busy", "Closed."); });
    restart();
    DisplayObject* message = GamePopupManager::getTopPopup();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(Game::instance().contains(message) && message->stage()) << "shown among the game's windows";
    spinner().lock(&call, false);
    EXPECT_TRUE(spinner().contains(StageDriver::stage().hitTest(message->getBounds(nullptr).center())));
    spinner().unlock(&call);
}

TEST_F(LockScreenTest, ABadConnectionShowsTheBadgeAndThenTheMessage) {
    // The badge is still hidden at 900 ms and stands at 1500.
    badge().lock(this);
    wait(900);
    EXPECT_FALSE(badge().visible());
    wait(600);
    EXPECT_TRUE(badge().visible());
    StageDriver::savePicture("lock_badge");

    // This owner never locked the badge, so its unlock must change nothing: at 20500 ms the lock
    // of the fixture has brought up the message in the badge's place.
    badge().unlock(&call);
    wait(19000);
    EXPECT_FALSE(badge().visible());
    EXPECT_TRUE(message().isLocked());
    badge().unlock(this);
    EXPECT_FALSE(message().isLocked());
}

// A call that waits on a bad connection shows both: the badge stands under the turning spinner, not over it.
TEST_F(LockScreenTest, TheBadgeStandsClearOfTheSpinner) {
    spinner().lock(&call, false);
    badge().lock(this);
    wait(1500);
    ASSERT_TRUE(spinner().visible() && badge().visible());
    // Follows the same path as turned(), one child deeper, to the ring itself. Both bounds are
    // taken with nullptr, so that they can be compared.
    const auto* centre = dynamic_cast<const Sprite*>(spinner().children().back().get());
    const auto* turning = dynamic_cast<const Sprite*>(centre->children().front().get());
    const Rect ring = turning->children().front()->getBounds(nullptr);
    const Rect pill = badge().children().front()->getBounds(nullptr);
    EXPECT_GE(pill.y, ring.bottom()) << "the badge stands under the spinner, as its caption";
    EXPECT_NEAR(pill.x + pill.width / 2, ring.x + ring.width / 2, 4);
    StageDriver::savePicture("lock_spinner_and_badge");
    badge().unlock(this);
    spinner().unlock(&call);
}

TEST_F(LockScreenTest, TheRestartMessageOutlastsAQuickLoginAndWaitsForASlowOne) {
    const IExpectant loggedIn = core().account->service().restart();
    // The login is done by 900 ms, yet the message stays, so that it does not merely flash; by
    // 1100 it is gone.
    wait(900);
    EXPECT_TRUE(loggedIn.isReady());
    EXPECT_TRUE(message().isLocked());
    EXPECT_EQ(header(), "One moment");
    wait(200);
    EXPECT_FALSE(message().isLocked());

    network().inject("mobileLogin", Fault::DropRequest);
    core().account->service().restart();
    // Far beyond the 1100 ms of the quick case, so it is the unanswered login that holds the
    // message now.
    wait(3000);
    EXPECT_TRUE(message().isLocked());
    settle();
    EXPECT_FALSE(message().isLocked());
}

} // namespace
} // namespace velmora::test
