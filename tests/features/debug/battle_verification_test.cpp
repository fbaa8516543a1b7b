/*
 * Runs the battle verification window against the sandbox server, and calls the sandbox's
 * validation handler directly. The window is reached as a player would reach it, by a command
 * typed into the console, so each window test starts with that helper. The window then posts
 * batches of battles to /validate and counts battles and failures, which the tests read from its
 * mediator. The last test bypasses the window and checks the verdicts that those counts rest on.
 */
#include "features/debug/model/stored_battle.h"
#include "features/debug/ui/battle_verification.h"
#include "game/config/game_context.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class BattleVerification : public GameTest {
protected:
    void SetUp() override {
        clientConfig.console = true;
        login(Profile::Veteran);
    }
    BattleTestVerificationPopupMediator& window() const {
        // The cast is to a reference, so another mediator on top throws std::bad_cast; call this
        // once the verification window is open.
        return dynamic_cast<BattleTestVerificationPopupMediator&>(*topWindow()->popupMediator());
    }
    void openFromTheConsole() {
        pressKey(Key::Backquote);
        rest();
        type("log_console/console_input", "testVerification");
        pressKey(Key::Enter);
        rest();
        ASSERT_EQ(topWindowName(), "battle_verification");
    }
};

TEST_F(BattleVerification, TheSandboxConfirmsEveryBatchOfRandomBattles) {
    openFromTheConsole();
    EXPECT_EQ(text("button_toggle"), "Start");
    tap("button_toggle");
    EXPECT_EQ(text("button_toggle"), "Stop");
    waitUntil([&] { return window().count() >= 25; });
    settle();
    EXPECT_EQ(window().failCount(), 0);
    EXPECT_EQ(text("tf_count"), std::to_string(window().count()));
    tap("button_toggle");
    const int count = window().count();
    wait(1000);
    EXPECT_EQ(window().count(), count) << "a stopped test runs no battles";
    expectModelMatchesFreshLogin();
}

TEST_F(BattleVerification, ABrokenOrUnreadableAnswerCountsOnceAndTheTestGoesOn) {
    openFromTheConsole();
    // The three bad answers fail once each: the break, the text beside a passing true, and the
    // object that is no list. Waiting for a fourth request shows that none of them stopped the
    // test.
    network().inject("/validate", Fault::Break);
    network().answer("/validate", {.status = 200, .body = "[true, \"differs\"]"});
    network().answer("/validate", {.status = 200, .body = "{}"});
    tap("button_toggle");
    waitUntil([&] { return network().requests("/validate").size() == 4; });
    settle();
    EXPECT_EQ(window().failCount(), 3) << "the break, the one text of the short answer, and the object";
    EXPECT_GE(window().count(), 40);
}

TEST_F(BattleVerification, TheSandboxReplaysEachBattleAndSaysWhichEndedOtherwise) {
    const auto entry = [](std::string_view result) {
        return Json::object(
            {{"seed", 0}, {"desc", std::string(STORED_BATTLE_DESCRIPTION)}, {"result", result}});
    };
    Json tampered = Json::parse(STORED_BATTLE_RESULT);
    // The result stays well-formed but no longer matches the replay, so its verdict carries both
    // versions instead of an error.
    tampered["attackers"]["heroes"]["0"].set("hp", 1);
    const auto validate = [this](const std::string& body) {
        return server().handle({.method = "POST", .target = "/validate?action=batchValidate", .body = body});
    };

    const sandbox::Response answer = validate(
        Json::array({entry(STORED_BATTLE_RESULT), entry(tampered.dump()), entry("not a result")}).dump());
    ASSERT_EQ(answer.status, 200);
    const Json verdicts = Json::parse(answer.body);
    ASSERT_EQ(verdicts.size(), 3u);
    EXPECT_TRUE(verdicts[0].asBool());
    EXPECT_TRUE(verdicts[1].has("expected") && verdicts[1].has("got")) << verdicts[1].dump();
    EXPECT_TRUE(verdicts[2].has("error")) << verdicts[2].dump();
    EXPECT_EQ(validate("{}").status, 500) << "a batch is a list";
}

} // namespace
} // namespace velmora::test
