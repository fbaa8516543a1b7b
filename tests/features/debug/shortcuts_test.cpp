/*
 * Drives a logged-in client with key presses, typed console commands and taps, then checks which
 * debug panels show and what reaches the sandbox server. The tests that need the console set
 * clientConfig.console before login; the first leaves it unset, and there the same backquote key
 * acts on the frame panel instead. Typed commands go through one helper that opens the console
 * when needed.
 */
#include "display/stage.h"
#include "features/debug/ui/global_keyboard.h"
#include "platform/input.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class Shortcuts : public GameTest {
protected:
    static bool overlayShown() { return isShown("stats_overlay"); }
    bool ctrl(Key key) { return pressKey(KeyEvent{.key = key, .control = true}); }
    /// A command that answers leaves the console open.
    void enter(const std::string& line) {
        // Backquote is pressed only while the console is hidden, so calls can follow one another
        // whatever state the last command left.
        if (!isShown("log_console")) {
            pressKey(Key::Backquote);
            rest();
        }
        type("log_console/console_input", line);
        pressKey(Key::Enter);
        rest();
    }
};

TEST_F(Shortcuts, WithoutTheConsoleEitherBackquoteTogglesTheFramePanel) {
    login();
    EXPECT_FALSE(overlayShown());
    pressKey(Key::Backquote);
    EXPECT_TRUE(overlayShown());
    EXPECT_TRUE(ctrl(Key::Backquote)) << "the controller keeps Ctrl+backquote to itself";
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(isShown("log_console"));

    EXPECT_FALSE(stage().fullScreen());
    ctrl(keyOf('F'));
    EXPECT_TRUE(stage().fullScreen());
    ctrl(keyOf('F'));
    EXPECT_TRUE(stage().fullScreen()) << "nothing here leaves full screen";
}

TEST_F(Shortcuts, WithTheConsoleTheBackquoteIsItsAndCtrlBackquoteThePanels) {
    clientConfig.console = true;
    login();
    // Here the panel already shows after login, so the single Ctrl+backquote below hides it.
    EXPECT_TRUE(overlayShown());
    pressKey(Key::Backquote);
    EXPECT_TRUE(isShown("log_console"));
    EXPECT_TRUE(overlayShown());
    ctrl(Key::Backquote);
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(isShown("log_console")) << "Ctrl+backquote leaves the console alone";
}

// A thin line in the corner, under the heroes' button, which the tutorial lights for a new player: the button
// shows whole and takes its taps.
TEST_F(Shortcuts, TheFramePanelLeavesTheCornersButtonFree) {
    clientConfig.console = true;
    login(Profile::Veteran);
    const Rect panel = element("stats_overlay").getBounds(nullptr);
    const Rect button = element("btn_heroes").getBounds(nullptr);
    // The button's bounds reach a few points below its label's plate, into its shadow.
    EXPECT_GE(panel.y, button.bottom() - 10);
    // The panel extends past the button's left edge, so the check above must keep them apart
    // vertically: with a button bottom of 100, the panel may start at 90 or lower.
    EXPECT_GT(panel.right(), button.x);
    StageDriver::tap(button.center());
    rest();
    EXPECT_EQ(topWindowName(), "heroes");
}

TEST_F(Shortcuts, PushTestsReachTheSandboxForKnownProductsOnly) {
    clientConfig.console = true;
    login(Profile::Veteran);
    enter("test_push");
    // The id is read from the leading number: "2abc" sends 2 and "0x3" sends 3, while "abc" has
    // none and sends nothing.
    enter("test_push_billing 2abc");
    enter("test_push_billing abc");
    EXPECT_EQ(text("log_console/log_list"), "the player has no store product abc");
    enter("test_push_billing 0x3");
    settle();
    EXPECT_EQ(network().calls("pushSend").size(), 1u);
    const std::vector<Json> billings = network().calls("pushBilling");
    // Stops the test here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(billings.size(), 2u);
    EXPECT_EQ(billings[0]["id"].asInt(), 2);
    EXPECT_EQ(billings[1]["id"].asInt(), 3);
    // Asks the server directly, without the console's own product check.
    EXPECT_NE(refusal("pushBilling", Json::object({{"id", 999}})), "") << "an unknown product is refused";
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
