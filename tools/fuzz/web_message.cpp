// Feeds the game's side of the bridge with what a page in the web view sends: the address that it navigates
// to, whose scheme carries its calls. The news feed's page is open in a logged-in client, and a call that
// closes it or leads elsewhere is followed, and the page opened again. The game may refuse a call; it must
// never crash.

#include "features/news_feed/ui/news_feed_popup.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/web/web_view_bridge_external.h"
#include "platform/platform.h"
#include "support/client/scripted_web_view.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

namespace {

Ref<ScriptedWebViews>& pages() {
    static Ref<ScriptedWebViews> views = make<ScriptedWebViews>();
    return views;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn([](PlayerDriver&) { Platform::instance().webViews = pages(); });
    if (PlayerDriver::topWindowName() != NewsFeedPopup::WINDOW_NAME || !pages()->last ||
        pages()->last->closed) {
        GamePopupManager::closeAll();
        view().navigator->navigateTo(NewsFeedPopup::WINDOW_NAME);
        client.settle();
    }
    if (!pages()->last)
        return 0;
    const std::string_view text = textOf(data, size);
    // An input that reads as a JSON object goes as the page's script sends a message; any other is the
    // address.
    std::string address;
    if (const Json message = jsonOf(text); message.isObject())
        address = "verrin:[SWVData]" + WebViewBridgeExternal::encode(message);
    else
        address = std::string(text);
    Scheduler::instance().runTurn([&] {
        bool allow = true;
        pages()->last->signal_navigating.dispatch(address, allow);
    });
    digest(client);
    return 0;
}
