// Pages in the system's web engine, under a display (as `xvfb-run`): the page and the game talk over the
// bridge for real. Without a display there is no web engine, and the tests are skipped.

#include "base/strings.h"
#include "features/playables/model/playables.h"
#include "features/playables/ui/playable_windows.h"
#include "game/config/client_config.h"
#include "game/config/player_settings.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/web/web_view_bridge.h"
#include "game/web/web_view_bridge_external.h"
#include "platform/device_services.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "support/client/player_driver.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

namespace velmora::test {
namespace {

/// The engine's views, the last of which the test can script as the player would play.
class RecordedWebViews : public WebViewService {
public:
    explicit RecordedWebViews(Ref<WebViewService> engine) : _engine(std::move(engine)) {}

    Ref<WebView> last;

    bool isSupported() const override { return _engine->isSupported(); }
    Ref<WebView> create() override { return last = _engine->create(); }

private:
    Ref<WebViewService> _engine;
};

/// A web host on this machine, on a port of its own: it answers every request with its one page, or, made
/// without a page, takes the connection and never answers, so that a load of it stays under way.
class LocalHost {
public:
    explicit LocalHost(std::optional<std::string> page = std::nullopt)
        : _socket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{
            .sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        socklen_t size = sizeof address;
        bind(_socket, reinterpret_cast<sockaddr*>(&address), size);
        listen(_socket, 8);
        getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
        _origin = concat("http://127.0.0.1:", ntohs(address.sin_port));
        if (page)
            _server = std::thread([this, answer = concat("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                                         "Connection: close\r\nContent-Length: ",
                                                         page->size(), "\r\n\r\n", *page)] {
                for (int client; (client = accept(_socket, nullptr, nullptr)) >= 0; close(client)) {
                    char request[4096];
                    (void)!read(client, request, sizeof request);
                    (void)!write(client, answer.data(), answer.size());
                }
            });
    }
    ~LocalHost() {
        shutdown(_socket, SHUT_RDWR);
        if (_server.joinable())
            _server.join();
        close(_socket);
    }
    const std::string& origin() const { return _origin; }

private:
    int _socket;
    std::string _origin;
    std::thread _server;
};

class RealPage : public GameTest {
protected:
    /// Logs in on a device with the engine's web views, which need a display.
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display for the web engine";
        prepareDevice = [this](Platform& platform) {
            views = make<RecordedWebViews>(makeDesktopWebViews(platform.directories));
            platform.webViews = views;
        };
        login(Profile::Veteran);
        ASSERT_TRUE(views->isSupported());
        GamePopupManager::closeAll();
    }
    void waitForPage() {
        ASSERT_TRUE(views->last);
        bool loaded = false;
        views->last->signal_loaded.add(this, [&loaded] { loaded = true; });
        waitFor([&] { return loaded; });
    }

    /// Starts the playable from its window and waits for its page.
    PlayableData& openPlayable(int id) {
        PlayableData& playable = *core().playable->model().getPlayable(PlayableId::valueOf(id));
        view().navigator->navigateTo(PlayableWindows::START, {}, &playable);
        settle();
        tap("okButton");
        EXPECT_EQ(topWindowName(), "webView");
        waitForPage();
        return playable;
    }

    /// The page runs on real time while the game's clock waits.
    void waitFor(const std::function<bool()>& condition) {
        for (int n = 0; n < 400 && !condition(); ++n) {
            wait(25);
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        ASSERT_TRUE(condition()) << "the page did not answer in ten seconds";
    }

    Ref<RecordedWebViews> views;
};

TEST_F(RealPage, APlayableWonInTheWebEngineIsRewarded) {
    PlayableData& lanterns = openPlayable(2);
    // The page's own bridge, as its last lantern would call it.
    views->last->runScript("Verrin.call('reloadEvent'); Verrin.call('winEvent');");
    waitFor([&] { return topWindowName() == PlayableWindows::REWARD; });
    EXPECT_TRUE(lanterns.passed());
    tap("okButton");
    expectModelMatchesFreshLogin();
}

TEST_F(RealPage, NoStarFallsBeforeThePlayerStartsTheRound) {
    PlayableData& stars = openPlayable(1);
    // A round begun on loading would have a star falling by now, and the page leaves; a star after Start
    // wins.
    views->last->runScript(
        "setTimeout(function () {"
        "  if (document.querySelector('.star')) return Verrin.call('closeEvent');"
        "  document.querySelector('#start button').click();"
        "  setTimeout(function () { if (document.querySelector('.star')) Verrin.call('winEvent'); }, 1500);"
        "}, 2000);");
    waitFor([&] { return topWindowName() != "webView"; });
    EXPECT_EQ(topWindowName(), PlayableWindows::REWARD);
    EXPECT_TRUE(stars.passed());
}

TEST_F(RealPage, NoLanternLightsBeforeThePlayerStartsTheRound) {
    PlayableData& lanterns = openPlayable(2);
    // A round shown on loading would have lit its three lanterns by now, and the page leaves; a lantern lit
    // after Start wins.
    views->last->runScript(
        "setTimeout(function () {"
        "  if (/^Now/.test(document.getElementById('hint').textContent)) return Verrin.call('closeEvent');"
        "  document.querySelector('#start button').click();"
        "  setTimeout(function () { if (document.querySelector('.lit')) Verrin.call('winEvent'); }, 500);"
        "}, 2500);");
    waitFor([&] { return topWindowName() != "webView"; });
    EXPECT_EQ(topWindowName(), PlayableWindows::REWARD);
    EXPECT_TRUE(lanterns.passed());
}

TEST_F(RealPage, EveryStarCaughtChimesThroughTheOneAudioContext) {
    PlayableData& stars = openPlayable(1);
    // A context for each chime kept two threads of the engine for every star caught, until the page closed.
    // The page wins with one context after three catches, and leaves as soon as it has made a second.
    views->last->runScript("var contexts = 0, Engines = window.AudioContext;"
                           "window.AudioContext = function () { contexts++; return new Engines(); };"
                           "sound = true;"
                           "document.querySelector('#start button').click();"
                           "var catching = setInterval(function () {"
                           "  document.querySelectorAll('.star').forEach(function (star) { star.click(); });"
                           "  if (contexts > 1) { clearInterval(catching); Verrin.call('closeEvent'); }"
                           "  else if (caught >= 3) { clearInterval(catching); Verrin.call('winEvent'); }"
                           "}, 200);");
    waitFor([&] { return topWindowName() != "webView"; });
    EXPECT_EQ(topWindowName(), PlayableWindows::REWARD) << "a chime made a context of its own";
    EXPECT_TRUE(stars.passed());
}

TEST_F(RealPage, APageIsReportedLoadedOnceTheEngineHasDrawnIt) {
    // Reported before its first frame, the page was shown as a black sheet until the engine drew it. Nor
    // may a page that stops its own frames, or an engine slow to draw (a page that holds it, here for
    // longer than the view once waited), bring an undrawn page in: each is shown once a frame has come
    // after its load, which the page counts with the engine's own `requestAnimationFrame`.
    const char* const pages[] = {
        "",
        "window.requestAnimationFrame = function () {};",
        ("addEventListener('load', function () { setTimeout(function () {"
         "  for (var end = Date.now() + 7000; Date.now() < end;) {} heldUntil = Date.now(); }); });"),
    };
    const auto now = [] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    };
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        const Ref<WebView> view = views->create();
        ASSERT_TRUE(view);
        int64_t reportedAt = 0, heldUntil = 0;
        view->signal_loaded.add(this, [&] {
            reportedAt = now();
            view->runScript("Verrin.call('atLoad', null, frames, heldUntil);");
        });
        WebViewBridge bridge(view);
        std::optional<int> framesAtLoad;
        bridge.addCallback("atLoad", [&](const std::vector<Json>& arguments) {
            framesAtLoad = arguments.at(0).asInt();
            heldUntil = arguments.at(1).asInt64();
            return Json();
        });
        bridge.openData(
            concat("<html><head></head><body><script>var frames = 0, heldUntil = 0;"
                   "var frame = requestAnimationFrame; frame(function tick() { frames++; frame(tick); });",
                   page, "</script></body></html>"));
        waitFor([&] { return framesAtLoad.has_value(); });
        EXPECT_GE(framesAtLoad.value_or(0), 1);
        EXPECT_GE(reportedAt, heldUntil) << "shown while the engine was held";
        view->signal_loaded.removeAll(this);
        bridge.dispose();
        view->close();
    }
}

TEST_F(RealPage, APageThatStepsAsideComesBackAsItWasDrawn) {
    // Hidden by unmapping its window, the page was hidden to the engine too, which let go of what it had
    // drawn: back in sight, the whole view port stood black until the engine drew it anew.
    const Ref<WebView> view = views->create();
    ASSERT_TRUE(view);
    WebViewBridge bridge(view);
    std::optional<std::string> seen;
    bridge.addCallback("seen", [&](const std::vector<Json>& arguments) {
        seen = arguments.at(0).asString();
        return Json();
    });
    bool loaded = false;
    view->signal_loaded.add(this, [&loaded] { loaded = true; });
    bridge.openData("<html><head></head><body><script>var states = document.visibilityState;"
                    "document.addEventListener('visibilitychange', function () {"
                    "  states += ' ' + document.visibilityState; });</script></body></html>");
    waitFor([&] { return loaded; });
    view->show();
    for (const bool hidden : {true, false, true, false}) {
        view->setHidden(hidden);
        wait(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    view->runScript("Verrin.call('seen', null, states);");
    waitFor([&] { return seen.has_value(); });
    EXPECT_EQ(seen.value_or(""), "visible");
    view->signal_loaded.removeAll(this);
    bridge.dispose();
    view->close();
}

TEST_F(RealPage, WhatTheEnginesPagesKeepLiesInTheAccountsOwnFolders) {
    openPlayable(1);
    // The engine's own folders would be those of the program's name, shared by every profile and left
    // behind when the player deletes the data folder to start over.
    namespace fs = std::filesystem;
    const Directories& folders = Platform::instance().directories;
    for (const std::string& root : {folders.data.root(), folders.cache.root()}) {
        SCOPED_TRACE(root);
        EXPECT_TRUE(fs::is_directory(root + "/web"));
        EXPECT_FALSE(fs::is_empty(root + "/web"));
    }
}

TEST_F(RealPage, TheNewsFeedPageAsksForItsDataStaysOffFilesAndLeadsToTheMail) {
    const PlayerSetting<std::string>& saved = *player().settings->newsFeedSettings;
    view().navigator->navigateTo("newsFeed");
    settle();
    waitForPage();
    // The page asks for the posts at once, which marks them seen in the player's setting.
    waitFor([&] { return saved.getValue().find("lastPostTs\":1") != std::string::npos; });
    // A file address does not load, so the page stays to call the game a moment later.
    views->last->runScript("location.href = 'file:///etc/hostname';"
                           "setTimeout(function () { Verrin.call('navigateTo', null, 'mail'); }, 300);");
    waitFor([&] { return topWindowName() == "mail"; });
}

// The page that a link of ours leads to is not ours, whether it sends the game a message at once or while it
// has a load of our own address under way (the view still shows it meanwhile).
TEST_F(RealPage, APageThatALinkLeadsToIsNotHeard) {
    const LocalHost ours;
    ClientConfig::install(ClientConfig{.services = {{"webPagesBaseUrl", ours.origin()}}});
    const Json peek =
        Json::object({{"method", "peek"}, {"arguments", Json::array()}, {"callBack", "[SWVMethod]peek"}});
    const std::string send = "var frame = document.createElement('iframe'); frame.src = 'verrin:[SWVData]" +
                             WebViewBridgeExternal::encode(peek) + "'; document.body.appendChild(frame);";
    const std::string loadOurs = "location.href = '" + ours.origin() + "/page.html';";
    const LocalHost outside("<html><body><script>" + send + "setTimeout(function () {" + loadOurs +
                            "setTimeout(function () {" + send + "}, 500); }, 100);</script></body></html>");

    const Ref<WebView> view = views->create();
    ASSERT_TRUE(view);
    WebViewBridge bridge(view);
    int peeks = 0, ourCalls = 0;
    bridge.addCallback("peek", [&](const std::vector<Json>&) { return Json(++peeks); });
    bridge.addCallback("ours", [&](const std::vector<Json>&) { return Json(++ourCalls); });
    bridge.openData("<html><head></head><body><script>Verrin.call('ours'); setTimeout(function () {"
                    "location.href = '" +
                        outside.origin() + "/'; }, 300);</script></body></html>",
                    "page.html");
    waitFor([&] { return ourCalls == 1; });
    int waited = 0;
    waitFor([&] { return ++waited >= 80; });
    EXPECT_EQ(peeks, 0) << "the outside page was heard";
    bridge.dispose();
    view->close();
}

// Built as shared objects under the sanitizers, the program and our libraries exported the sanitized copy of
// the shared pointer's count that they instantiate, and the engine's libraries, which look a function up in
// the program's scope before their own, ran it over their own objects: built without type information, those
// read to the sanitizer as objects with a broken table of virtual functions.
TEST(RealEngine, FindsNoCopyOfOursOfTheSharedPointersCount) {
    for (const char* name :
         {"_ZNSt16_Sp_counted_baseILN9__gnu_cxx12_Lock_policyE2EE24_M_release_last_use_coldEv",
          "_ZNSt16_Sp_counted_baseILN9__gnu_cxx12_Lock_policyE2EED2Ev"}) {
        void* copy = dlsym(RTLD_DEFAULT, name);
        Dl_info where{};
        EXPECT_FALSE(copy) << name << " in " << (copy && dladdr(copy, &where) ? where.dli_fname : "?");
    }
}

} // namespace
} // namespace velmora::test
