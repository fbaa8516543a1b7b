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
#include "tools/fuzz/web_page.h"

using namespace velmora;
using namespace velmora::test;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = clientWithWebPages();
    if (!pageOpenIn(PlayableWindows::VIEW)) {
        GamePopupManager::closeAll();
        PlayableData* playable = core().playable->model().getPlayable(PlayableId::valueOf(2));
        if (!playable)
            return 0;
        view().navigator->navigateTo(PlayableWindows::VIEW, {}, playable);
        client.settle();
    }
    sendFromPage(client, data, size);
    return 0;
}
