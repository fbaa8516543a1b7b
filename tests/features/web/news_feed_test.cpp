// The news feed's checks against the sandbox's news service, and the page's data.

#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/news_feed/model/news_feed.h"
#include "features/news_feed/ui/news_feed_popup.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/config/player_settings.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/shell/error_controller.h"
#include "game/web/web_view_bridge.h"
#include "platform/device_services.h"
#include "platform/platform.h"
#include "support/client/player_driver.h"
#include "support/client/scripted_web_view.h"

namespace velmora::test {
namespace {

// Drives the news feed from both ends: the manager's timed checks against the sandbox's service,
// and the page's calls through the web view bridge. A check first asks for the newest post's time
// and fetches the posts only when that time is newer. Reading the state marks the posts as seen,
// so the order of getState and hasNews matters in these tests. Time passes only through wait, and
// settle lets the requests finish before anything is counted.
class NewsFeed : public GameTest {
protected:
    NewsFeedManager& feed() { return *core().newsFeed; }
    // The argument is pasted into the JSON as it stands, so the caller also picks its type:
    // 1798700400 arrives as a number, "\"soon\"" as a string.
    void answerTs(const std::string& ts) {
        network().answer(
            "getLastPostTs",
            {.status = 200, .body = R"({"status":"success","language":"en","data":{"ts":)" + ts + "}}"});
    }
    size_t fetches() { return network().requests("method=getLastPosts").size(); }
};

TEST_F(NewsFeed, TheFirstCheckFetchesThePostsAndTheyStayNewsUntilThePageAsks) {
    login();
    settle();
    EXPECT_EQ(fetches(), 1u);
    EXPECT_EQ(feed().newsCache().size(), 6u);
    EXPECT_FALSE(feed().hasNews()) << "a player who never opened the feed has seen nothing to compare with";

    // Kept in a variable because asking changes the answer: first_show is true in this first state
    // and false in the next.
    const Json first = feed().getState();
    EXPECT_TRUE(first["first_show"].asBool());
    EXPECT_EQ(first["locale"].asString(), "en");
    EXPECT_EQ(first["data_cache"].size(), 6u);
    EXPECT_FALSE(feed().getState()["first_show"].asBool());
    EXPECT_NE(player().settings->newsFeedSettings->getValue().find("\"lastPostTs\":1798700400"),
              std::string::npos);
}

// The posts say that codes are given here, and they name every code that the sandbox still takes.
TEST_F(NewsFeed, ThePostsNameTheCodesThatCanBeRedeemed) {
    login(Profile::Veteran);
    settle();
    std::string posts;
    for (const Json& post : feed().newsCache().items())
        posts += post["text"].asString() + "\n";
    for (const char* code : {"welcome2027", "heroesfair", "eveningpass", "quiznight", "dealsweek"})
        EXPECT_NE(posts.find(code), std::string::npos) << code;
    EXPECT_EQ(posts.find("oldwinter"), std::string::npos) << "an expired code is not offered";
}

TEST_F(NewsFeed, ChecksWaitForTheIntervalAndFetchOnlyForANewerPost) {
    login();
    settle();
    // Marks the fetched posts as seen, the baseline for the hasNews column below.
    feed().getState();
    const size_t checks = network().requests("method=getLastPostTs").size();
    wait(200'000);
    feed().newPostsSignal();
    EXPECT_EQ(network().requests("method=getLastPostTs").size(), checks) << "within the interval";

    // The rows build on each other. The first repeats the time already known, so the count stays
    // at 1; the second is later, though sent as a string, and brings a second fetch and news; the
    // third is no number, so nothing is fetched and the news flag drops again.
    for (const auto& [ts, fetched, news] :
         {std::tuple{"1798700400", 1u, false}, {"\"1798900000\"", 2u, true}, {"\"soon\"", 2u, false}}) {
        answerTs(ts);
        // 301 seconds outlast the interval, where the 200 above did not.
        wait(301'000);
        feed().newPostsSignal();
        settle();
        EXPECT_EQ(fetches(), fetched) << ts;
        EXPECT_EQ(feed().hasNews(), news) << ts;
    }
}

TEST_F(NewsFeed, AnIntervalOfAgesIsWaitedOut) {
    launch();
    Lib& lib = core().config->lib();
    // The rule is merged in once the library is loaded and before the model is ready, hence launch
    // and not login.
    lib.loaded().isReady(this, [&] {
        // 1e300 is far beyond any 64-bit integer, so the interval must survive as a very long wait
        // and not wrap into a short one.
        Json(lib.dto()).mergeDeep(Json::parse(R"({"rule": {"newsFeed": {"checkInterval": 1e300}}})"));
    });
    waitUntil([] { return GameModel::instance().ready().isReady(); });
    settle();
    const size_t checks = network().requests("method=getLastPostTs").size();
    wait(301'000);
    feed().newPostsSignal();
    settle();
    EXPECT_EQ(network().requests("method=getLastPostTs").size(), checks);
}

TEST_F(NewsFeed, ThePageKeepsItsSettingsAndABrokenAnswerIsReportedAndChangesNothing) {
    login();
    settle();
    feed().saveSettings("{\"lang\":\"en\"}");
    EXPECT_EQ(feed().getSettings().asString(), "{\"lang\":\"en\"}");
    // The status is 200, so the failure shows only when the body is read.
    network().answer("getLastPostTs", {.status = 200, .body = "<html>busy</html>"});
    wait(301'000);
    feed().newPostsSignal();
    settle();
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"NewsFeedService:: unknown response"});
    EXPECT_EQ(feed().currentPostTs(), 1798700400);
}

/// The feed page's `Verrin.call` with a callback; the answer's "data", or absent without one.
Json ask(ScriptedWebView& page, const std::string& method, Json arguments = Json::array()) {
    // Starts true, so a false afterwards proves that the bridge took the navigation for itself.
    bool allow = true;
    const Json message =
        Json::object({{"method", method}, {"arguments", arguments}, {"callBack", "[SWVMethod]" + method}});
    page.signal_navigating.dispatch("verrin:[SWVData]" + WebViewBridgeExternal::encode(message), allow);
    EXPECT_FALSE(allow);
    // A string is neither null nor absent, so a missing answer cannot pass for either.
    if (page.scripts.empty())
        return Json("nothing");
    const std::string& script = page.scripts.back();
    if (script == WebViewBridgeExternal::RELEASE_SCRIPT)
        return Json();
    // Cuts 15 characters of script before the encoded message and 3 after it: of 100 characters,
    // the 82 from index 15 remain.
    return WebViewBridgeExternal::decode(script.substr(15, script.size() - 18))["arguments"][0]["data"];
}

TEST_F(NewsFeed, ThePageGetsItsDataAndNavigatesToAnotherWindowAfterClosing) {
    login();
    const Ref<ScriptedWebViews> pages = make<ScriptedWebViews>();
    // Swapped in before the popup opens, so that its page is the scripted one; the last line puts
    // the old service back.
    const Ref<WebViewService> before = std::exchange(Platform::instance().webViews, pages);
    view().navigator->navigateTo(NewsFeedPopup::WINDOW_NAME);
    settle();
    ASSERT_EQ(topWindowName(), NewsFeedPopup::WINDOW_NAME);
    ScriptedWebView& page = *pages->last;

    EXPECT_TRUE(ask(page, "loadSettings").isNull());
    EXPECT_TRUE(ask(page, "saveSettings", Json::array({"{\"compact\":true}"})).isAbsent());
    EXPECT_EQ(ask(page, "loadSettings").asString(), "{\"compact\":true}");
    const Json state = ask(page, "getSystemSettings");
    EXPECT_TRUE(state["first_show"].asBool());
    EXPECT_EQ(state["data_cache"].size(), 6u);

    ask(page, "navigateTo", Json::array({"no_such_window"}));
    settle();
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"NewsFeedPopup:: no window"});
    // A hero's window, which needs its hero: refused the same way, and the game goes on.
    view().navigator->navigateTo(NewsFeedPopup::WINDOW_NAME);
    settle();
    // Each opening makes a new view, so the call goes to the last one and not to the page held
    // above.
    ask(*pages->last, "navigateTo", Json::array({HeroPopupMediator::WINDOW_NAME}));
    settle();
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"KeyNavigator:: window refused its data"});
    EXPECT_EQ(ErrorController::instance().screen(), nullptr);
    view().navigator->navigateTo(NewsFeedPopup::WINDOW_NAME);
    settle();
    ask(*pages->last, "navigateTo", Json::array({"mail"}));
    // Checked before settle: the page closes during the call itself, and the mail window is looked
    // for afterwards.
    EXPECT_TRUE(pages->last->closed);
    settle();
    EXPECT_EQ(topWindowName(), "mail");
    Platform::instance().webViews = before;
}

TEST_F(NewsFeed, WithoutAWebViewTheTownsNewsButtonSaysSo) {
    login(Profile::Veteran);
    tap("btn_news");
    settle();
    EXPECT_TRUE(showsText("This device cannot show web pages."));
}

} // namespace
} // namespace velmora::test
