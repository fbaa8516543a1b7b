// The bridge between a page in the web view and the game, driven by a scripted page.

#include "base/codecs.h"
#include "display/stage.h"
#include "features/web/ui/web_view_popup.h"
#include "game/config/client_config.h"
#include "game/ui/game_view.h"
#include "game/ui/images/spinner.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/screen_data.h"
#include "game/ui/shell/lock_screen.h"
#include "game/web/web_view_bridge.h"
#include "platform/application.h"
#include "platform/device_services.h"
#include "platform/platform.h"
#include "support/client/player_driver.h"
#include "support/platform/child_process.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace velmora::test {
namespace {

/// Records what the game asks of the view, and plays the page's side of the bridge.
class ScriptedWebView : public WebView {
public:
    std::vector<std::string> scripts;
    std::string html, baseUrl;
    bool shown = false, hidden = false, closed = false, givenPage = true;
    std::array<double, 4> viewPort{};
    double zoom = 1;

    void setViewPort(double x, double y, double width, double height) override {
        viewPort = {x, y, width, height};
    }
    void setZoom(double factor) override { zoom = factor; }
    void setBackgroundColor(std::uint32_t) override {}
    void loadHtml(const std::string& page, const std::string& base) override { html = page, baseUrl = base; }
    bool showsGivenPage() const override { return givenPage; }
    void runScript(const std::string& script) override { scripts.push_back(script); }
    void show() override { shown = true; }
    void setHidden(bool value) override { hidden = value; }
    void close() override { closed = true; }

    /// The page's `Verrin.call`; true when the view let the address load.
    bool pageCalls(const Json& message) {
        return navigate("verrin:[SWVData]" + WebViewBridgeExternal::encode(message));
    }
    bool navigate(const std::string& address) {
        bool allow = true;
        signal_navigating.dispatch(address, allow);
        return allow;
    }
    /// The message of the last `Verrin.doCall`, or absent for a release.
    Json lastCall() const {
        const std::string& script = scripts.back();
        if (script == WebViewBridgeExternal::RELEASE_SCRIPT)
            return Json();
        const std::string prefix = "Verrin.doCall('";
        EXPECT_TRUE(script.starts_with(prefix)) << script;
        return WebViewBridgeExternal::decode(script.substr(prefix.size(), script.size() - prefix.size() - 3));
    }
};

class WebBridge : public ::testing::Test {
protected:
    Ref<ScriptedWebView> view = make<ScriptedWebView>();
    Ref<WebViewBridge> bridge = make<WebViewBridge>(view);
};

TEST(WebBridgeCodec, MessagesSurviveTheRoundAndEscapeAsThePageDoes) {
    const Json message = Json::object(
        {{"method", "saveSettings"}, {"arguments", Json::array({"Grüße & 'quotes' (1+1=2)", 0, false})}});
    EXPECT_EQ(WebViewBridgeExternal::decode(WebViewBridgeExternal::encode(message)), message);
    EXPECT_EQ(WebViewBridgeExternal::uriComponentEncode("a-_.!~*'() b/+ü"), "a-_.!~*'()%20b%2F%2B%C3%BC");
    EXPECT_EQ(WebViewBridgeExternal::uriComponentDecode("%5BSWVData%5D+x"), "[SWVData]+x");
    EXPECT_THROW(WebViewBridgeExternal::uriComponentDecode("100%"), DataError);
}

TEST(WebBridgeCodec, EveryExactHeadTagGetsThePageScript) {
    const std::string& script = WebViewBridge::injection();
    // Pages branch on the platform that they run on.
    EXPECT_TRUE(script.starts_with(
        concat("<head><script type=\"text/javascript\">var _os='", Platform::alias, "';if (!window.Verrin)")))
        << script.substr(0, 80);
    EXPECT_EQ(WebViewBridge::inject("<html><head></head><head>"), "<html>" + script + "</head>" + script);
    for (const char* untouched : {"<HEAD></HEAD>", "<head lang=\"en\">", "<body>no head</body>"})
        EXPECT_EQ(WebViewBridge::inject(untouched), untouched);
}

TEST_F(WebBridge, APageCallReachesItsFunctionAndOnlyAValueIsAnswered) {
    std::vector<Json> received;
    bridge->addCallback("echo", [&](const std::vector<Json>& arguments) {
        received = arguments;
        return arguments.empty() ? Json() : arguments.front();
    });
    const struct {
        Json arguments;
        bool replied;
    } cases[] = {
        {Json::array(), false},   {Json::array({nullptr}), false},  {Json::array({false}), true},
        {Json::array({0}), true}, {Json::array({"text", 2}), true},
    };
    for (const auto& [arguments, replied] : cases) {
        EXPECT_FALSE(view->pageCalls(
            Json::object({{"method", "echo"}, {"arguments", arguments}, {"callBack", "[SWVMethod]echo"}})));
        EXPECT_EQ(Json(received), arguments);
        const Json answer = view->lastCall();
        EXPECT_EQ(answer.hasValue(), replied) << arguments.dump();
        if (replied)
            EXPECT_EQ(answer, Json::object({{"method", "[SWVMethod]echo"},
                                            {"arguments", Json::array({arguments[0]})}}));
    }
}

TEST_F(WebBridge, AnEscapedMarkIsStillAMessageAndOrdinaryAddressesLoad) {
    int calls = 0;
    bridge->addCallback("closeView", [&](const std::vector<Json>&) { return ++calls, Json(); });
    const std::string encoded =
        WebViewBridgeExternal::encode(Json::object({{"method", "closeView"}, {"arguments", Json::array()}}));
    EXPECT_FALSE(view->navigate("verrin:%5BSWVData%5D" + encoded));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(view->navigate("https://example.org/news?id=5"));
    EXPECT_TRUE(view->navigate("https://example.org/100%"));
    EXPECT_EQ(calls, 1);
}

// Once the view has gone on from the game's page to another, an outside site among them, that page's
// messages are refused unheard: it could read the player's data through them and act for the player.
TEST_F(WebBridge, OnlyThePageTheGameGaveMaySendMessages) {
    int calls = 0;
    bridge->addCallback("getSystemSettings", [&](const std::vector<Json>&) {
        ++calls;
        return Json("codes");
    });
    const Json message = Json::object({{"method", "getSystemSettings"},
                                       {"arguments", Json::array()},
                                       {"callBack", "[SWVMethod]getSystemSettings"}});
    view->givenPage = false;
    EXPECT_FALSE(view->pageCalls(message)) << "a message never loads";
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(view->scripts.empty()) << "the other page hears nothing";
    EXPECT_TRUE(view->navigate("https://example.org/")) << "ordinary addresses still load";

    view->givenPage = true;
    view->pageCalls(message);
    EXPECT_EQ(calls, 1);
}

TEST_F(WebBridge, AMessageNobodyServesIsReportedAndFreesThePage) {
    for (const std::string& address :
         {"verrin:[SWVData]" + WebViewBridgeExternal::encode(
                                   Json::object({{"method", "missing"}, {"arguments", Json::array()}})),
          std::string("verrin:[SWVData]not base64 at all")}) {
        view->scripts.clear();
        EXPECT_FALSE(view->navigate(address));
        EXPECT_EQ(view->scripts,
                  std::vector<std::string>{std::string(WebViewBridgeExternal::RELEASE_SCRIPT)});
    }
}

TEST_F(WebBridge, ThePagesRepliesGoToTheLatestCallbackOfTheirName) {
    std::vector<std::string> got;
    bridge->call("page.sum", [&](const Json& result) { got.push_back("first " + result.toString()); },
                 {1, 2});
    EXPECT_EQ(view->lastCall(), Json::object({{"method", "page.sum"},
                                              {"arguments", Json::array({1, 2})},
                                              {"callBack", "[SWVMethod]page.sum"}}));
    bridge->call("page.sum", [&](const Json& result) { got.push_back("second " + result.toString()); });
    for (const int result : {3, 4})
        view->pageCalls(
            Json::object({{"method", "[SWVMethod]page.sum"}, {"arguments", Json::array({result})}}));
    EXPECT_EQ(got, (std::vector<std::string>{"second 3", "second 4"}));
    EXPECT_EQ(view->scripts.back(), WebViewBridgeExternal::RELEASE_SCRIPT);
}

TEST_F(WebBridge, AFunctionThatClosesTheBridgeIsAnsweredWithNothing) {
    bridge->addCallback("closeView", [&](const std::vector<Json>&) {
        bridge->dispose();
        return Json(true);
    });
    view->pageCalls(Json::object(
        {{"method", "closeView"}, {"arguments", Json::array()}, {"callBack", "[SWVMethod]closeView"}}));
    EXPECT_TRUE(view->scripts.empty());
}

TEST_F(WebBridge, APageIsLoadedUnderTheInternalAddressAndDisposingLetsGo) {
    ClientConfig::install(ClientConfig{.services = {{"webPagesBaseUrl", "https://pages.test"}}});
    bridge->openData("<head></head>", "newsfeed.tmpl");
    // Shown once the page is there, so that the engine's empty window never flashes over the game.
    EXPECT_FALSE(view->shown);
    view->signal_loaded.dispatch();
    EXPECT_TRUE(view->shown);
    EXPECT_EQ(view->baseUrl, "https://pages.test/newsfeed.tmpl");
    EXPECT_NE(view->html.find("window.Verrin"), std::string::npos);
    bridge->closeWebView();
    EXPECT_TRUE(view->closed);
    bridge->dispose();
    EXPECT_TRUE(view->navigate("verrin:[SWVData]x"));
}

class ScriptedWebViews : public WebViewService {
public:
    Ref<ScriptedWebView> last;
    bool isSupported() const override { return true; }
    Ref<WebView> create() override { return last = make<ScriptedWebView>(); }
};

class WebWindow : public GameTest {
protected:
    /// Gives the device web views that the test scripts. The device is the fixture's own, so the views go
    /// with the test.
    Ref<ScriptedWebViews> scriptWebViews(Ref<ScriptedWebViews> views = make<ScriptedWebViews>()) {
        Platform::instance().webViews = views;
        return views;
    }

    void open(const std::string& source) {
        view().navigator->navigateTo(WebViewPopup::WINDOW_NAME, {}, source);
        settle();
    }
};

TEST_F(WebWindow, WithoutAWebViewAnAddressOpensInTheBrowserAndAPageIsRefused) {
    login();
    std::vector<std::string> opened;
    Application::instance().signal_urlOpened.add(this,
                                                 [&](const std::string& url) { opened.push_back(url); });
    open("https://news.example.org/post?id=3");
    EXPECT_EQ(opened, std::vector<std::string>{"https://news.example.org/post?id=3"});
    EXPECT_TRUE(showsText("opened in your browser"));
    GamePopupManager::closeAll();
    open("file:///etc/passwd?x");
    open("newsfeed.tmpl");
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(showsText("This device cannot show web pages."));
}

// The browser's launcher is a real program. The player hears one message of the address: that it has opened
// in the browser once the launcher has done so, or that it cannot open when no browser starts.
TEST_F(WebWindow, WithoutAWebViewThePlayerHearsOnlyHowTheBrowserFared) {
    login();
    const std::string opened = "opened in your browser";
    const std::string cannot = "The link cannot be opened";
    struct Case {
        std::vector<std::string> launcher;
        bool starts;
        bool opens;
    };
    const Case cases[] = {
        {{"true"}, true, true}, {{"false"}, true, false}, {{"velmora-no-such-browser"}, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launcher.front());
        Application::instance().setBrowser(c.launcher);
        open("https://news.example.org/post?id=3");
        // The launcher ends on the real clock, however long a loaded machine takes; its watch then hears of
        // it on the game's.
        if (c.starts)
            ASSERT_TRUE(waitForAnEndedChild());
        for (int pass = 0; pass < 25 && !showsText(opened) && !showsText(cannot); ++pass)
            wait(100);
        EXPECT_EQ(showsText(opened), c.opens);
        EXPECT_EQ(showsText(cannot), !c.opens);
        GamePopupManager::closeAll();
        wait(1000);
        EXPECT_FALSE(showsText(opened) || showsText(cannot)) << "no second message follows";
    }
    Application::instance().setBrowser({});
}

TEST_F(WebWindow, ThePageCanOpenAnAddressAndCloseTheWindow) {
    login();
    const Ref<ScriptedWebViews> views = scriptWebViews();
    std::vector<std::string> opened;
    Application::instance().signal_urlOpened.add(this,
                                                 [&](const std::string& url) { opened.push_back(url); });
    open("newsfeed.tmpl");
    ASSERT_EQ(topWindowName(), WebViewPopup::WINDOW_NAME);
    ASSERT_TRUE(views->last);
    ScriptedWebView& page = *views->last;

    page.pageCalls(Json::object({{"method", "navigateToURL"},
                                 {"arguments", Json::array({"https://example.org/"})},
                                 {"callBack", "[SWVMethod]navigateToURL"}}));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/"});
    EXPECT_EQ(page.scripts.back(), WebViewBridgeExternal::RELEASE_SCRIPT)
        << "a function without a result answers nothing";

    page.pageCalls(Json::object({{"method", "closeView"}, {"arguments", Json::array()}}));
    settle();
    EXPECT_TRUE(page.closed);
    EXPECT_NE(topWindowName(), WebViewPopup::WINDOW_NAME);
}

// The page is laid out at the design's size and zoomed as the game's windows are: in a large window it covers
// the base screen as they do, rather than standing small and high in it.
TEST_F(WebWindow, ThePageIsZoomedToCoverTheBaseScreenAtAnySize) {
    login();
    const Ref<ScriptedWebViews> views = scriptWebViews();
    for (const auto [width, height] : {std::pair{1136, 640}, {1920, 1080}, {1366, 768}, {1024, 768}}) {
        SCOPED_TRACE(width);
        resizeScreen(width, height);
        open("newsfeed.tmpl");
        ASSERT_TRUE(views->last);
        const auto [x, y, pageWidth, pageHeight] = views->last->viewPort;
        const double zoom = views->last->zoom;
        EXPECT_NEAR(pageWidth / zoom, ScreenData::baseWidth, 1);
        EXPECT_NEAR(pageHeight / zoom, ScreenData::baseHeight, 1);
        EXPECT_NEAR(2 * x + pageWidth, width, 1);
        EXPECT_NEAR(2 * y + pageHeight, height, 1);
        GamePopupManager::closeAll();
        settle();
    }
}

// Resized while it is open, the page takes the place and the zoom that it would have opened with: it stayed
// in the corner of a wider window, and ran off the side of a narrower one.
TEST_F(WebWindow, AResizedWindowTakesThePageAlong) {
    login();
    const Ref<ScriptedWebViews> views = scriptWebViews();
    open("newsfeed.tmpl");
    ASSERT_TRUE(views->last);
    for (const auto [width, height] : {std::pair{2560, 1080}, {800, 1200}, {1366, 768}}) {
        SCOPED_TRACE(width);
        resizeScreen(width, height);
        const auto [x, y, pageWidth, pageHeight] = views->last->viewPort;
        const double zoom = views->last->zoom;
        EXPECT_NEAR(pageWidth / zoom, ScreenData::baseWidth, 1);
        EXPECT_NEAR(pageHeight / zoom, ScreenData::baseHeight, 1);
        EXPECT_NEAR(2 * x + pageWidth, width, 1);
        EXPECT_NEAR(2 * y + pageHeight, height, 1);
    }
}

/// A window whose page function gives back its argument, answers nothing to "nothing", and fails without one.
class EchoWindow : public WebViewPopup {
public:
    EchoWindow() : WebViewPopup("newsfeed.tmpl") {}

protected:
    void addCallbacks() override {
        WebViewPopup::addCallbacks();
        addCallback("echo", [](const std::vector<Json>& arguments) {
            if (arguments.empty())
                throw std::runtime_error("nothing to echo");
            return arguments.front() == Json("nothing") ? Json() : arguments.front();
        });
    }
};

// What a window's function gives back reaches the page as {"success", "data"}, null included; a failure as
// {"success": false, "error"}, and the window stays open.
TEST_F(WebWindow, ThePageGetsItsAnswerOrTheFailureWrapped) {
    login();
    const Ref<ScriptedWebViews> views = scriptWebViews();
    openPopup<EchoWindow>({});
    settle();
    ScriptedWebView& page = *views->last;
    const struct {
        Json arguments, answer;
    } cases[] = {
        {Json::array({"text"}), Json::object({{"success", true}, {"data", "text"}})},
        {Json::array({nullptr}), Json::object({{"success", true}, {"data", nullptr}})},
        {Json::array(), Json::object({{"success", false}, {"error", "nothing to echo"}})},
        {Json::array({"nothing"}), Json()},
    };
    for (const auto& [arguments, answer] : cases) {
        page.pageCalls(
            Json::object({{"method", "echo"}, {"arguments", arguments}, {"callBack", "[SWVMethod]echo"}}));
        const Json reply = page.lastCall();
        EXPECT_EQ(reply.hasValue() ? reply["arguments"][0] : Json(), answer) << arguments.dump();
    }
    EXPECT_EQ(topWindowName(), WebViewPopup::WINDOW_NAME);
}

// A page that the game does not have closed nothing: its spinner turned until the player gave up.
TEST_F(WebWindow, APageTheGameLacksClosesTheWindowAndSaysSo) {
    login();
    const Ref<ScriptedWebViews> views = scriptWebViews();
    open("https://velmora.example.org/news");
    EXPECT_NE(topWindowName(), WebViewPopup::WINDOW_NAME);
    EXPECT_TRUE(showsText("This page cannot be shown"));
    EXPECT_FALSE(views->last) << "no web view is made for it";
}

/// Whether a spinner turns in what is shown from there down: the lock screen keeps one of its own, hidden
/// while nothing waits.
bool showsSpinner(const DisplayObject& object) {
    if (!object.visible())
        return false;
    if (as<SpinnerSprite>(object.companion()))
        return true;
    const auto* sprite = dynamic_cast<const Sprite*>(&object);
    for (int n = 0; sprite && n < sprite->numChildren(); ++n)
        if (showsSpinner(*sprite->getChildAt(n)))
            return true;
    return false;
}

// A busy machine's engine may take many seconds to draw a loaded page; the player sees the dimmed game and
// the spinner until the view reports the page drawn, not an undrawn page.
TEST_F(WebWindow, TheSpinnerStaysUntilTheViewReportsThePageHoweverLong) {
    login();
    const Ref<ScriptedWebViews> views = scriptWebViews();
    open("newsfeed.tmpl");
    ASSERT_TRUE(views->last);
    ScriptedWebView& page = *views->last;
    ASSERT_FALSE(page.html.empty());
    wait(30000);
    EXPECT_TRUE(showsSpinner(stage()));
    EXPECT_FALSE(page.shown);
    page.signal_loaded.dispatch();
    settle();
    EXPECT_FALSE(showsSpinner(stage()));
    EXPECT_TRUE(page.shown);
    GamePopupManager::closeAll();
    settle();
}

/// As the desktop's, it learns whether it has web views only when it first starts its engine, which is slow.
class LateWebViews : public ScriptedWebViews {
public:
    bool supported = true;
    std::function<void()> onStart;
    bool isSupported() const override {
        if (!std::exchange(tried, true) && onStart)
            onStart();
        return supported;
    }
    bool answersAtOnce() const override { return tried; }

private:
    mutable bool tried = false;
};

// The page is a window of its own over the game's: the lock message that says the connection is lost stood
// unseen behind it, and the player could only wonder why nothing answered. The page steps aside while the
// message is up and comes back, as it was, once the message goes; the first page, which starts the engine
// a frame late, as well.
TEST_F(WebWindow, ThePageStepsAsideWhileTheLockMessageStandsOverTheGame) {
    login();
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late);
        const Ref<ScriptedWebViews> views =
            scriptWebViews(late ? make<LateWebViews>() : make<ScriptedWebViews>());
        open("newsfeed.tmpl");
        wait(100);
        ASSERT_TRUE(views->last);
        ScriptedWebView& page = *views->last;
        page.signal_loaded.dispatch();
        wait(100);
        EXPECT_FALSE(page.hidden);

        LockMessage& lost = *view().lockScreen->lockMessage;
        lost.lock(this);
        wait(100);
        EXPECT_TRUE(page.hidden);
        lost.unlock(this);
        wait(100);
        EXPECT_FALSE(page.hidden);
        EXPECT_FALSE(page.closed);
        EXPECT_EQ(topWindowName(), WebViewPopup::WINDOW_NAME);
        GamePopupManager::closeAll();
        settle();
    }
}

// The engine starts once the window's spinner has been drawn, and a device that turns out to have no web view
// closes the window and says so; later pages are decided before a window opens.
TEST_F(WebWindow, TheFirstPageStartsTheEngineOnlyOnceTheSpinnerShows) {
    login();
    for (const bool supported : {true, false}) {
        const Ref<LateWebViews> views = make<LateWebViews>();
        views->supported = supported;
        scriptWebViews(views);
        std::vector<std::string> startedUnder;
        views->onStart = [&] { startedUnder.push_back(topWindowName()); };

        open("newsfeed.tmpl");
        EXPECT_TRUE(startedUnder.empty()) << "not in the click's turn";
        wait(100);
        EXPECT_EQ(startedUnder, std::vector<std::string>{WebViewPopup::WINDOW_NAME}) << supported;
        EXPECT_EQ(views->last != nullptr, supported);
        EXPECT_EQ(topWindowName() == WebViewPopup::WINDOW_NAME, supported);
        EXPECT_EQ(showsText("This device cannot show web pages."), !supported);
        GamePopupManager::closeAll();
        settle();

        open("newsfeed.tmpl");
        EXPECT_EQ(startedUnder.size(), 1u);
        EXPECT_EQ(topWindowName() == WebViewPopup::WINDOW_NAME, supported);
        GamePopupManager::closeAll();
        settle();
    }
}

TEST_F(WebWindow, WithoutVideosTheGiftKeyAndTheFriendsButtonSayWhy) {
    login();
    view().navigator->navigateTo("firstPlacementVideo");
    settle();
    EXPECT_TRUE(showsText("This device cannot show videos")) << "not to come back later for what never comes";
    GamePopupManager::closeAll();
    view().navigator->navigateTo("friends");
    settle();
    EXPECT_TRUE(showsText("social network"));
    EXPECT_EQ(text("tf_header"), "Friends") << "the message stands under the button's name";
}

} // namespace
} // namespace velmora::test
