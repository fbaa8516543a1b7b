#include "features/news_feed/ui/news_feed_popup.h"
#include "features/web/ui/web_view_popup.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "platform/device_services.h"
#include "platform/platform.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

/// A web view that draws nothing of its own, as one whose page is still on its way.
class BlankWebView : public WebView {
public:
    void setViewPort(double, double, double, double) override {}
    void setZoom(double) override {}
    void setBackgroundColor(std::uint32_t) override {}
    void loadHtml(const std::string&, const std::string&) override {}
    void runScript(const std::string&) override {}
    void show() override {}
    void close() override {}
};

class BlankWebViews : public WebViewService {
public:
    bool isSupported() const override { return true; }
    Ref<WebView> create() override { return make<BlankWebView>(); }
};

GALLERY(web, loading) {
    Platform::instance().webViews = make<BlankWebViews>();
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
