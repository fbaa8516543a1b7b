// Feeds a logged-in client the news service's answers: the same body answers the check for the newest post's
// time and the request for the posts that follows when that time is new. Then the news page opens, which
// takes the posts along. The client may refuse an answer; it must never crash.

#include "base/scheduler.h"
#include "features/news_feed/model/news_feed.h"
#include "features/news_feed/ui/news_feed_popup.h"
#include "game/core/game_core.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "platform/platform.h"
#include "support/client/scripted_web_view.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client =
        loggedIn([](PlayerDriver&) { Platform::instance().webViews = make<ScriptedWebViews>(); });
    const HttpResponse answer{.status = 200, .body = std::string(textOf(data, size))};
    client.network().answer("method=getLastPostTs", answer);
    client.network().answer("method=getLastPosts", answer);
    Scheduler::instance().runTurn([] { core().newsFeed->checkNow(); });
    client.settle();
    client.network().clearPlans();
    Scheduler::instance().runTurn([] {
        core().newsFeed->hasNews();
        view().navigator->navigateTo(NewsFeedPopup::WINDOW_NAME);
    });
    client.settle();
    Scheduler::instance().runTurn([] { GamePopupManager::closeAll(); });
    digest(client);
    return 0;
}
