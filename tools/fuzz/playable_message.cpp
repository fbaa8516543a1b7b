// Feeds the game's side of the bridge with what a playable's page sends: the address that it navigates to,
// whose scheme carries its calls, the win, the leave and the replay among them. The page of a playable that
// the veteran has yet to pass is open in a logged-in client; when a call has closed it, or a win has put the
// reward over it, the page is opened again. The game may refuse a call; it must never crash.

#include "features/playables/model/playables.h"
#include "features/playables/ui/playable_windows.h"
#include "game/core/game_core.h"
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
    if (PlayerDriver::topWindowName() != PlayableWindows::VIEW || !pages()->last || pages()->last->closed) {
        GamePopupManager::closeAll();
        PlayableData* playable = core().playable->model().getPlayable(PlayableId::valueOf(2));
        if (!playable)
            return 0;
        view().navigator->navigateTo(PlayableWindows::VIEW, {}, playable);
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
