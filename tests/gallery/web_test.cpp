#include "features/news_feed/ui/news_feed_popup.h"
#include "features/web/ui/web_view_popup.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "platform/device_services.h"
#include "platform/platform.h"
#include "support/client/gallery.h"
#include "support/client/scripted_web_view.h"

namespace velmora::test {
namespace {

GALLERY(web, loading) {
    // A scripted view draws nothing of its own, as one whose page is still on its way.
    Platform::instance().webViews = make<ScriptedWebViews>();
    view().navigator->navigateTo(WebViewPopup::WINDOW_NAME, {}, std::string("newsfeed.tmpl"));
    settle();
}

GALLERY(web, unsupported) {
    view().navigator->navigateTo(NewsFeedPopup::WINDOW_NAME);
    settle();
}

GALLERY(web, news_off) {
    NewsFeedPopup::showOffMessage();
    settle();
}

} // namespace
} // namespace velmora::test
