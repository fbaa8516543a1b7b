// Feeds the game's side of the bridge with what a playable's page sends: the address that it navigates to,
// whose scheme carries its calls, the win, the leave and the replay among them. The page of a playable that
// the veteran has yet to pass is open in a logged-in client; when a call has closed it, or a win has put the
// reward over it, the page is opened again, and after a win the playable is unpassed again, in the sandbox
// and in the model, so that each win asks for its reward. The game may refuse a call; it must never crash.

#include "features/playables/model/playables.h"
#include "features/playables/ui/playable_windows.h"
#include "game/core/game_core.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "tools/fuzz/web_page.h"

using namespace velmora;
using namespace velmora::test;

namespace {

/// The veteran's playable that he has yet to pass.
constexpr int PLAYABLE = 2;

/// Forgets a win, in the sandbox and then in the model, which fetches the playables again.
void unpass(PlayerDriver& client) {
    client.onServer([](sandbox::Call& call) { call.player.objectAt("playables").set(PLAYABLE, false); });
    Scheduler::instance().runTurn([] { sendCommand<CommandPlayableGetAvailable>(core().playable->model()); });
    client.settle();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = clientWithWebPages();
    if (!pageOpenIn(PlayableWindows::VIEW)) {
        GamePopupManager::closeAll();
        const PlayableId* id = PlayableId::valueOf(PLAYABLE);
        if (const PlayableData* won = core().playable->model().getPlayable(id); won && won->passed())
            unpass(client);
        PlayableData* playable = core().playable->model().getPlayable(id);
        if (!playable)
            return 0;
        view().navigator->navigateTo(PlayableWindows::VIEW, {}, playable);
        client.settle();
    }
    sendFromPage(client, data, size);
    return 0;
}
