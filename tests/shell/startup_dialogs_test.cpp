/*
 * Drives the queue of dialogs shown after login, with static data written by each test. Most tests
 * build their own manager over probe dialogs, let the time for decisions pass, ask for the next
 * dialog several times and compare the names that were noted. The consent tests instead start the
 * client with changed data and look at the real popups.
 */
#include "base/collections.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/message_popups.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/shell/consent.h"
#include "game/ui/shell/startup_dialogs.h"
#include "support/client/client_fixture.h"

namespace velmora::test {
namespace {

using Names = std::vector<std::string>;

/// Notes its "name" when shown. It takes "after" milliseconds to decide, and "declines" if told to. One that
/// "renews" puts a new latch in place of its old one as a new login begins, and decides once it is done, as
/// the player's models do.
class Probe : public IStartupDialogController {
public:
    // Readiness comes from the scheduler and not from the constructor, so a probe with a long
    // "after" stays undecided while the others are judged.
    Probe(Json payload, Names& shown) : _payload(std::move(payload)), _shown(shown) {
        Scheduler::instance().after(_payload["after"].asInt(), {this, [this] { _ready.setReady(); }});
        if (!_payload["renews"])
            return;
        AccountsModel& account = core().account->model();
        // A decision made before the login is lost with the old latch. The new one is set by
        // userChangeComplete, so until then ready() answers with an undecided latch.
        account.userChangeStart.add(this, [this] {
            _ready.destroy();
            _ready = Expectant();
        });
        account.userChangeComplete.add(this, [this] { _ready.setReady(); });
    }

    IExpectant ready() override { return _ready; }
    bool isReadyToShow() override { return !_payload["declines"]; }
    void showDialog() override { _shown.push_back(_payload["name"].asString()); }

private:
    Json _payload;
    // Refers to the fixture's list, which the probes of one manager share, so the order of names
    // is the order of showing.
    Names& _shown;
    Expectant _ready;
};

class StartupDialogsTest : public ClientTest {
protected:
    /// Each row is enabled, of the probe's type and in group 1, unless it says otherwise.
    void configure(const char* rows, int limit = 0) {
        Json lib = core().config->lib().dto();
        lib.set("startPopupGroup", Json::parse(R"([{"id": 1, "priority": 1}, {"id": 2, "priority": 2},
                                                   {"id": 3, "priority": 3}])"));
        // The row is merged over the defaults and is also the payload, so one flat object serves
        // both: in {"name": "c", "groupId": 3} the manager reads the group and the probe reads the
        // name.
        lib.set("startPopup", mapped(Json::parse(rows).items(), [](const Json& row) {
                    return Json::object({{"enabled", 1}, {"type", "probe"}, {"groupId", 1}, {"payload", row}})
                        .merge(row);
                }));
        lib.objectAt("rule").objectAt("startPopups").set("startPopupsLimit", limit);
        // A new manager replaces that of the previous case. The factory is registered before
        // build(), which needs it to make the probes.
        _dialogs = make<StartupDialogsViewManager>();
        _dialogs->registerFactory("probe",
                                  [this](const Json& payload) { return make<Probe>(payload, _shown); });
        _dialogs->build();
    }

    Names showAll() {
        // After this wait a probe has either decided or used up its time. Four visits are one more
        // than the three groups, so a dialog beyond the limit would show itself. The exchange
        // empties the list for the next run.
        wait(StartupDialogsViewManager::DECISION_LIMIT_MS);
        for (int visit = 0; visit < 4; ++visit)
            _dialogs->showNext();
        EXPECT_TRUE(_dialogs->completed().isReady());
        return std::exchange(_shown, {});
    }

    Names logInAgain() {
        core().account->service().restart();
        settle();
        return showAll();
    }

    /// Starts the client with these changes to the static data.
    void loginWith(const char* changes) {
        launch();
        // Hooked in between launch() and waitForGame(), so the changes are merged as soon as the
        // library has loaded, while the start is still going on.
        core().config->lib().loaded().isReady(
            this, [changes] { Json(core().config->lib().dto()).mergeDeep(Json::parse(changes)); });
        waitForGame();
    }

private:
    Ref<StartupDialogsViewManager> _dialogs;
    Names _shown;
};

TEST_F(StartupDialogsTest, ARunShowsTheBestDialogOfEachOfTheBestGroups) {
    const char* threeGroups = R"([{"name": "a"}, {"name": "c", "groupId": 3}, {"name": "b", "groupId": 2}])";
    // With limit 0 one group is shown, the best; with 2, groups 3 and 2 give "c" and "b". Within a
    // group the higher priority wins even if it takes 5000 ms, but gives way to "low" when it
    // declines or outlasts the limit. Rows that are disabled, of unknown type or group, out of
    // reach or out of date show nothing, whereas an end date that cannot be read does not bar its
    // row.
    const struct {
        const char* rows;
        int limit;
        Names shown;
    } cases[] = {
        {"[]", 0, {}},
        {threeGroups, 0, {"c"}},
        {threeGroups, 2, {"c", "b"}},
        {R"([{"name": "low"}, {"name": "slow", "priority": 1, "after": 5000}])", 9, {"slow"}},
        {R"([{"name": "low"}, {"priority": 1, "after": 5000, "declines": true}])", 9, {"low"}},
        {R"([{"name": "low"}, {"priority": 1, "after": 99999999}])", 9, {"low"}},
        {R"([{"enabled": 0}, {"type": "unknown"}, {"groupId": 9}, {"requirements": {"teamLevel": 50}},
             {"startDate": "2037-01-01 00:00:00"}, {"endDate": "2001-01-01 00:00:00"}])",
         9,
         {}},
        {R"([{"name": "a", "startDate": "2001-01-01 00:00:00", "endDate": "soon"}])", 9, {"a"}},
    };
    login();
    for (const auto& [rows, limit, shown] : cases) {
        configure(rows, limit);
        EXPECT_EQ(showAll(), shown) << rows;
    }
}

TEST_F(StartupDialogsTest, CountsAndPausesCarryOverToLaterLogins) {
    login();
    configure(
        R"([{"id": 1, "name": "twice", "repeat": 2, "groupId": 2}, {"id": 2, "name": "paused", "delay": 45}])",
        9);
    EXPECT_EQ(showAll(), (Names{"twice", "paused"}));
    // The manager is kept between logins. "twice" spends its second and last showing here, while
    // "paused" is still within its delay; after the longer wait the third login shows "paused"
    // alone.
    EXPECT_EQ(logInAgain(), Names{"twice"});
    wait(20000);
    EXPECT_EQ(logInAgain(), Names{"paused"});
}

TEST_F(StartupDialogsTest, ADecisionOutlivesALatchRenewedByALoginThatFails) {
    login();
    configure(R"([{"name": "renewed", "renews": true}, {"priority": 1, "after": 99999999}])", 9);
    wait(1000);
    // The patience with the better one runs out while the new login is still unanswered.
    network().inject("mobileLogin", Fault::Corrupt);
    // By now "renewed" has decided, and this login swaps its latch for an unset one. The spoiled
    // answer ends the login in an error, and meanwhile the limit for the rival with the higher
    // priority passes. The next good login must still show "renewed", once.
    core().account->service().restart();
    wait(StartupDialogsViewManager::DECISION_LIMIT_MS);
    EXPECT_THAT(takeErrors(), testing::ElementsAre("mobileLogin : response parse error"));
    EXPECT_EQ(logInAgain(), Names{"renewed"});
}

TEST_F(StartupDialogsTest, ADialogWaitsForTheConsentWindow) {
    hasConsented = false;
    // The consent window opens during this start, as hasConsented was cleared before it. The
    // message has to stay away until that window closes, and then come without a new login.
    loginWith(
        R"({"startPopup": [{"enabled": 1, "type": "debugMessage", "groupId": 1, "payload": {"message": "Hi"}}]})");
    GamePopupManager& popups = GamePopupManager::instance();
    EXPECT_FALSE(popups.find<MessagePopup>());
    popups.find<GDPRPopup>()->close();
    wait(1000);
    EXPECT_TRUE(popups.find<MessagePopup>());
}

TEST_F(StartupDialogsTest, TheOtherConsentFlowsDoNotHoldTheViewBack) {
    hasConsented = false;
    // With "afterTutorial" the consent window is up but the view is ready all the same, and
    // closing it leaves no popup. With "never" a second start opens none at all.
    loginWith(R"({"rule": {"GDPRStart": {"type": "afterTutorial"}}})");
    EXPECT_TRUE(view().viewReady().isReady());
    GamePopupManager::instance().find<GDPRPopup>()->close();
    EXPECT_EQ(GamePopupManager::instance().popupCount(), 0);

    loginWith(R"({"rule": {"GDPRStart": {"type": "never"}}})");
    EXPECT_TRUE(view().viewReady().isReady());
    EXPECT_EQ(GamePopupManager::instance().popupCount(), 0);
}

} // namespace
} // namespace velmora::test
