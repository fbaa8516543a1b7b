// Feeds the game's side of the bridge with what a page in the web view sends: the address that it navigates
// to, whose scheme carries its calls. The news feed's page is open in a logged-in client, and a call that
// closes it or leads elsewhere is followed, and the page opened again. The game may refuse a call; it must
// never crash.

#include "features/news_feed/ui/news_feed_popup.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "tools/fuzz/web_page.h"

using namespace velmora;
using namespace velmora::test;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = clientWithWebPages();
    if (!pageOpenIn(NewsFeedPopup::WINDOW_NAME)) {
        GamePopupManager::closeAll();
        view().navigator->navigateTo(NewsFeedPopup::WINDOW_NAME);
        client.settle();
    }
    sendFromPage(client, data, size);
    return 0;
}
