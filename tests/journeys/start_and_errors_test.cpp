// The client from its launch to the home screen, and every way in which that or the play can go wrong.

#include "app/mobile_loader.h"
#include "app/preloader.h"
#include "app/startup.h"
#include "base/codecs.h"
#include "base/logger.h"
#include "controls/label.h"
#include "display/stage.h"
#include "game/config/game_context.h"
#include "game/config/player_settings.h"
#include "game/config/settings.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/command_manager.h"
#include "game/ui/game.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/shell/consent.h"
#include "game/ui/shell/error_controller.h"
#include "game/ui/shell/error_screens.h"
#include "game/ui/shell/exit_popup.h"
#include "game/ui/shell/lock_screen.h"
#include "game/ui/shell/startup_dialogs.h"
#include "platform/application.h"
#include "platform/stores.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Journey : public GameTest {
protected:
    static bool isAtHome() {
        return view().viewReady().isReady() && Game::instance().screen->isCurrent(GameScreenType::Home) &&
               !ErrorController::instance().screen() && !view().lockScreen->lockMessage->visible() &&
               !view().lockScreen->spiner->visible();
    }

    template <class T>
    T& awaitScreen() {
        waitUntil([] { return as<T>(ErrorController::instance().screen()); });
        wait(1000);
        return *as<T>(ErrorController::instance().screen());
    }

    /// Unlike `tap`, it does not wait for the server afterwards.
    static void tapPart(const Sprite& owner, const char* name) {
        const DisplayObject* part = owner.findByName(name);
        ASSERT_TRUE(part) << name;
        ASSERT_TRUE(part->contains(stage().hitTest(centerOf(part)))) << name << " is covered";
        tap(part);
    }

    /// One field of each urgent statistic of a type, in the order of sending.
    std::vector<std::string> stats(const std::string& type, const std::string& field) {
        const std::string name = urlEncode(concat("info[", field, "]")) + "=";
        std::vector<std::string> values;
        for (const HttpRequest& request : network().requests("type=" + type))
            for (const std::string& pair : split(request.url, "&"))
                if (pair.starts_with(name))
                    values.push_back(pair.substr(name.size()));
        return values;
    }

    static void callServer() { core().commandManager->request("getTime"); }
    static ExitRequest exitRequest() { return Application::instance().exitRequest(); }
};

TEST_F(Journey, FirstStartAsksForConsentAndTheSecondDoesNot) {
    hasConsented = false;
    login();
    ASSERT_TRUE(topWindow<GDPRPopup>());
    EXPECT_FALSE(view().viewReady().isReady());

    tap("button_read");
    // The terms keep their margins inside the scrolled list.
    EXPECT_EQ(element("tf_description").x(), 39);
    EXPECT_EQ(element("tf_description").y(), 42);
    tap("button_accept");
    ASSERT_TRUE(topWindow<GDPRAcceptPopup>());
    pressBack();
    ASSERT_TRUE(topWindow<GDPRFullTextPopup>());
    tap("button_accept");
    tap("button_accept");

    waitUntil([] { return isAtHome() && view().startupDialogs->completed().isReady(); });
    EXPECT_EQ(network().calls("settingsSet").size(), 1);
    EXPECT_THAT(
        stats(".client.applicationLoading", "action"),
        testing::IsSupersetOf({"initialized", "logged_in", "index_loaded", "locale_loaded", "lib_loaded",
                               "model_initialized", "assets_loaded", "preloader_hide"}));
    EXPECT_THAT(stats(".client.applicationLoading", "loadingType"), testing::Each("first_launch"));
    EXPECT_EQ(network().requests("type=.user.completeLoading").size(), 1);

    network().log.clear();
    restart();
    EXPECT_TRUE(isAtHome());
    EXPECT_THAT(stats(".client.applicationLoading", "loadingType"), testing::Each("normal_launch"));
    EXPECT_THAT(network().requests(".rsx"), IsEmpty());
}

// Escape is the back key on a desktop: the game ends with no window of its own, so the terminal says why.
TEST_F(Journey, BackOnTheConsentWindowQuitsAndSaysWhy) {
    hasConsented = false;
    login();
    rest();
    std::vector<std::string> warnings;
    Logger::addHandler({this, [&](const std::string& line) { warnings.push_back(line); }}, Logger::WARNING);
    pressKey(Key::Back);
    EXPECT_EQ(exitRequest(), ExitRequest::Quit);
    EXPECT_FALSE(player().settings->gdprAccepted->getValue());
    EXPECT_THAT(warnings, Contains(HasSubstr("The game quits: the back key on the privacy terms")));
}

// The answer is kept on the device from the click on, so a kill before its request leaves does not ask again
// either: the next start sends it.
class KilledAfterConsent : public Journey, public testing::WithParamInterface<bool> {};

TEST_P(KilledAfterConsent, DoesNotAskAgain) {
    const bool beforeTheRequest = GetParam();
    hasConsented = false;
    login();
    tap("button_accept");
    ASSERT_TRUE(topWindow<GDPRAcceptPopup>());
    if (beforeTheRequest) {
        // Killed as the button is let go, in the same turn as the click.
        const Point button = centerOf(topWindow<GDPRAcceptPopup>()->findByName("button_accept"));
        press(button);
        frames();
        release(button);
    } else {
        tap("button_accept");
        settle();
    }
    EXPECT_EQ(network().calls("settingsSet").size(), beforeTheRequest ? 0u : 1u);
    kill();
    network().log.clear();
    restart();
    settle();
    EXPECT_EQ(network().calls("settingsSet").size(), beforeTheRequest ? 1u : 0u);
    EXPECT_TRUE(serverPlayer()["settings"]["gdprAccepted"].asBool());
    EXPECT_FALSE(topWindow<GDPRPopup>());
}

INSTANTIATE_TEST_SUITE_P(Consent, KilledAfterConsent, testing::Bool(), [](const auto& info) {
    return info.param ? "BeforeItsRequestLeaves" : "AfterItsAnswer";
});

TEST_F(Journey, ThePreloaderWaitsForASlowLoginAndFitsEveryShape) {
    network().inject("mobileLogin", Fault::DropRequest);
    launch();
    wait(3500);
    const Sprite& preloader = *startup().loader().preloader();
    EXPECT_EQ(text("tf_user_id"), "id " + core().account->model().authData().accountId);
    EXPECT_NE(text("tf_progress_message"), "");

    for (const auto& [width, height] : {std::pair{1024, 768}, {1680, 720}, {1280, 720}}) {
        stage().setViewport(width, height);
        wait(50);
        savePicture(concat("preloader_", width, "x", height));
        const Rect screen{0, 0, double(stage().stageWidth()), double(stage().stageHeight())};
        for (const char* name : {"logo", "progress", "tf_progress_message", "tf_user_id"}) {
            const Rect bounds = preloader.findByName(name)->getBounds(nullptr);
            EXPECT_EQ(screen.united(bounds), screen) << name << " at " << width << "x" << height;
        }
    }

    waitForGame();
    const auto steps = stats(".client.applicationLoading", "action");
    EXPECT_THAT(steps, Contains("tick"));
    wait(7000);
    EXPECT_EQ(stats(".client.applicationLoading", "action"), steps);
}

TEST_F(Journey, AServerThatIsDownAtTheStartIsWaitedFor) {
    for (int attempt = 0; attempt < 10; ++attempt)
        network().answer("indexGet", {.failure = HttpFailure::network, .error = "connection refused"});
    launch();
    wait(21000);
    EXPECT_EQ(text("tf_header"), "Connection lost");
    savePicture("server_down_at_start");

    waitForGame();
    waitUntil(isAtHome);
}

TEST_F(Journey, StartsThatKeepFailingOfferReloadAndThenSupport) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        network().inject("indexGet", Fault::Untrusted);
        launch();
        const ErrorView& screen = awaitScreen<ErrorView>();
        EXPECT_THAT(takeErrors(), testing::Not(IsEmpty()));
        EXPECT_EQ(screen.findByName("button_help") != nullptr, attempt == 3);
        if (attempt == 3)
            savePicture("error_login");
        // Reload is there before any login has succeeded too, or the screen would be a dead end.
        tapPart(screen, "button_ok");
        EXPECT_EQ(exitRequest(), ExitRequest::Restart);
    }
    EXPECT_THAT(stats(".client.criticalError", "type"), ElementsAre("connect", "connect", "login"));

    restart();
    EXPECT_EQ(core().context->so().get("loginErrorsCount").asInt(), 4);
    wait(10000);
    EXPECT_EQ(core().context->so().get("loginErrorsCount").asInt(), 0);
}

// A refusal is no lost connection, and another try meets it again: the screen says both may have happened.
TEST_F(Journey, ALoginCallThatTheServerRefusesDoesNotBlameTheConnection) {
    network().fail("heroGetAll", "NotAvailable");
    launch();
    const ErrorView& screen = awaitScreen<ErrorView>();
    EXPECT_THAT(takeErrors(), Contains(HasSubstr("NotAvailable")));
    EXPECT_THAT(stats(".client.criticalError", "type"), ElementsAre("connect"));
    EXPECT_EQ(text("tf_header"), "The game has stopped");
    EXPECT_THAT(text("tf_message"), HasSubstr("turned down one of the game's requests"));
    tapPart(screen, "button_ok");
    EXPECT_EQ(exitRequest(), ExitRequest::Restart);
}

TEST_F(Journey, AMandatoryFileThatCannotBeDecodedEndsInTheErrorScreen) {
    // An overridden file is not checked against the index, so it gets as far as the decoder.
    clientConfig.indexOverrides["assets/me/gui/dialog_basic.rsx"] = server().origin() + "/broken.rsx";
    network().answer("broken.rsx", {.status = 200, .body = "not a clip file"});
    launch();
    const ErrorView& screen = awaitScreen<ErrorView>();
    EXPECT_THAT(takeErrors(), Contains("mainQueueError"));

    tapPart(screen, "button_ok");
    EXPECT_EQ(exitRequest(), ExitRequest::Restart);
}

TEST_F(Journey, AServerLostInPlayIsLeftBehindByReload) {
    login();
    network().inject("getTime", Fault::Untrusted);
    callServer();
    waitUntil([] { return ErrorController::instance().screen() != nullptr; });
    EXPECT_TRUE(stage().holdsPresses()) << "a click as the screen appears was meant for what it covers";
    const ErrorView& screen = awaitScreen<ErrorView>();
    savePicture("error_connect");
    EXPECT_THAT(takeErrors(), testing::Not(IsEmpty()));
    EXPECT_THAT(stats(".client.criticalError", "type"), ElementsAre("connect"));

    // The first try fails too, and leaves the screen there for another.
    network().inject("mobileLogin", Fault::Untrusted);
    tapPart(screen, "button_ok");
    wait(2000);
    takeErrors();
    // A second tap before the answer is no second login.
    network().inject("mobileLogin", Fault::Delay);
    tapPart(screen, "button_ok");
    tapPart(screen, "button_ok");
    waitUntil(isAtHome);
    EXPECT_EQ(network().calls("mobileLogin").back()["reason"].asString(), "restart_uncaughtError");
    EXPECT_THAT(takeErrors(), IsEmpty());
}

// The same account started in another game has replaced this one's session: the player is told so, and Reload
// takes the account back here.
TEST_F(Journey, AGameWhoseAccountPlaysElsewhereSaysSoAndReloadTakesItBack) {
    login();
    network().fail("getTime", "InvalidSession");
    callServer();
    const ErrorView& screen = awaitScreen<ErrorView>();
    savePicture("error_played_elsewhere");
    EXPECT_THAT(takeErrors(), ElementsAre("getTime : InvalidSession"));
    EXPECT_EQ(text("tf_header"), "Playing elsewhere");
    EXPECT_THAT(text("tf_message"), HasSubstr("opened in another game"));
    EXPECT_EQ(screen.findByName("button_help"), nullptr) << "nothing is broken that support could mend";

    tapPart(screen, "button_ok");
    waitUntil(isAtHome);
    EXPECT_EQ(network().calls("mobileLogin").back()["reason"].asString(), "restart_uncaughtError");
}

TEST_F(Journey, ReloadsThatFailWhileTheStartUpDialogsAreChosenReportOnlyTheirOwnErrors) {
    login(Profile::Veteran);
    network().inject("getTime", Fault::Untrusted);
    callServer();
    tapPart(awaitScreen<ErrorView>(), "button_ok");
    // The reload's news of the clan war is lost, so the war's dialog stays undecided until the choice of
    // dialogs runs out of patience.
    network().inject("globalClanWarGetBriefInfo", Fault::Corrupt);
    wait(2000);
    const ErrorView& screen = awaitScreen<ErrorView>();
    wait(18000);
    // That happens while the next reload's login is lost too, after the models have dropped their data.
    network().inject("mobileLogin", Fault::Corrupt);
    tapPart(screen, "button_ok");
    wait(StartupDialogsViewManager::DECISION_LIMIT_MS - 20000);
    tapPart(screen, "button_ok");
    waitUntil(isAtHome);
    EXPECT_THAT(takeErrors(), testing::Each(testing::AnyOf(HasSubstr("response parse error"), "getTime")));
}

TEST_F(Journey, OnlyTheFirstCriticalErrorDecidesTheScreen) {
    login(Profile::Veteran);
    Scheduler::instance().runTurn([] { throw std::runtime_error("harmless"); });
    EXPECT_TRUE(isAtHome());

    network().fail("getTime", "Broken");
    callServer();
    const ErrorView& screen = awaitScreen<ErrorView>();
    savePicture("error_critical");
    network().answer("getTime", {.status = 510});
    callServer();
    settle();
    EXPECT_EQ(ErrorController::instance().screen(), &screen);
    EXPECT_THAT(takeErrors(), ElementsAre("harmless", "getTime : Broken", "Technical works"));

    std::string page;
    Application::instance().signal_urlOpened.add(this, [&](const std::string& url) { page = url; });
    tapPart(screen, "button_help");
    for (const std::string& field :
         {"iid=" + player().id(), std::string("vipLevel=6"), std::string("&token=")})
        EXPECT_THAT(page, HasSubstr(field));
}

// The screen covers the window that would tell of the failure, so the screen says it itself.
TEST_F(Journey, SupportThatNoBrowserOpensSaysSoOnTheErrorScreen) {
    login();
    network().fail("getTime", "Broken");
    callServer();
    const ErrorView& screen = awaitScreen<ErrorView>();
    EXPECT_THAT(takeErrors(), ElementsAre("getTime : Broken"));

    std::vector<std::string> logged;
    Logger::addHandler({this, [&](const std::string& line) { logged.push_back(line); }}, Logger::ERROR);
    Application::instance().setBrowser({"velmora-no-such-browser"});
    tapPart(screen, "button_help");
    Application::instance().setBrowser({});
    settle();
    savePicture("error_support_without_browser");
    EXPECT_THAT(as<Label>(screen.findByName("tf_message"))->text(),
                HasSubstr("no web browser could be started"));
    EXPECT_TRUE(screen.findByName("button_ok")->visible()) << "Reload is still the way on";
    // The page's address carries the player's support token, which the terminal must not show.
    EXPECT_THAT(logged, Contains(HasSubstr("Cannot open https://")));
    EXPECT_THAT(logged, testing::Each(testing::Not(HasSubstr("token="))));
}

TEST_F(Journey, MaintenanceCoversTheHeldSpinnerAndItsButtonQuits) {
    login();
    for (int attempt = 0; attempt < 10; ++attempt)
        network().answer("getTime", {.status = 510});
    callServer();
    const auto& screen = awaitScreen<TechnicalWorksPopup>();
    savePicture("maintenance");
    EXPECT_TRUE(view().lockScreen->spiner->isLocked());
    EXPECT_THAT(takeErrors(), ElementsAre("Technical works"));
    EXPECT_EQ(stats(".user.technicalWorks", "action").size(), 1);

    tapPart(screen, "button_ok");
    EXPECT_EQ(exitRequest(), ExitRequest::Quit);
}

TEST_F(Journey, AForcedUpdateIsRememberedForTheNextVersion) {
    clientConfig.services["storeUrl"] = "https://store.example/velmora";
    network().answer("indexGet", {.status = 410});
    launch();
    const auto& screen = awaitScreen<UpdateGamePopup>();
    savePicture("forced_update");
    std::string page;
    Application::instance().signal_urlOpened.add(this, [&](const std::string& url) { page = url; });
    tapPart(screen, "button_ok");
    EXPECT_EQ(page, "https://store.example/velmora");
    EXPECT_THAT(takeErrors(), ElementsAre("Wrong version"));
    EXPECT_THAT(stats(".user.forceUpdate", "action"), ElementsAre(urlEncode(" impression"), "click"));
    EXPECT_THAT(network().requests("criticalError"), IsEmpty());

    core().settings->local().setValue("appVersion", "0.0.1", true);
    restart();
    EXPECT_EQ(LoadingType::type(), "force_update");
}

// The sandbox names no store, and its update screen is the only way on: when no browser starts, the screen
// itself says where to go, since it covers every window that could.
TEST_F(Journey, AnUpdateWithoutAStoreOfItsOwnLeadsToTheGamesPage) {
    clientConfig.services.erase("storeUrl");
    network().answer("indexGet", {.status = 410});
    launch();
    const auto& screen = awaitScreen<UpdateGamePopup>();
    std::string page;
    Application::instance().signal_urlOpened.add(this, [&](const std::string& url) { page = url; });
    tapPart(screen, "button_ok");
    EXPECT_EQ(page, UpdateGamePopup::DEFAULT_STORE_PAGE);
    const auto message = [&] { return as<Label>(screen.findByName("tf_message"))->text(); };
    EXPECT_THAT(message(), HasSubstr("new version"));

    Application::instance().setBrowser({"velmora-no-such-browser"});
    tapPart(screen, "button_ok");
    Application::instance().setBrowser({});
    settle();
    savePicture("forced_update_without_browser");
    EXPECT_THAT(message(), HasSubstr(concat("Open ", UpdateGamePopup::DEFAULT_STORE_PAGE, " to update")));
    EXPECT_THAT(takeErrors(), ElementsAre("Wrong version"));
}

TEST_F(Journey, AnAnswerThatComesWhileMinimisedWaitsForTheReturn) {
    login();
    const auto command = core().commandManager->request("getTime");
    Application::instance().setActive(false);
    wait(3000);
    EXPECT_FALSE(command->completeExpectant().isReady());

    Application::instance().setActive(true);
    complete(command);
    EXPECT_THAT(network().calls("reactivateApp"), ElementsAre(Json::object({{"inactiveTime", 3}})));
    waitUntil(isAtHome);
}

TEST_F(Journey, TheExitWindowQuitsOnlyWhenConfirmed) {
    login();
    openPopup<ExitPopup>({});
    tap("button_reject");
    EXPECT_EQ(exitRequest(), ExitRequest::None);
    waitUntil(isAtHome);

    openPopup<ExitPopup>({});
    tap("button_confirm");
    EXPECT_EQ(exitRequest(), ExitRequest::Quit);
}

} // namespace
} // namespace velmora::test
