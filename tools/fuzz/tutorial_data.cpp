// Feeds a logged-in client tutorials as the static data brings them, with the player's progress in each
// chain: an object with the sections "chain", "group" and "task", and "progress" by chain. The tutorial
// starts again on each, runs its tasks as far as they go by themselves, and stops before the next. It may
// skip a task that it cannot make; it must never crash.

#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/tutorial/descriptions.h"
#include "game/tutorial/progress.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup_manager.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    const Json section = jsonOf(textOf(data, size));
    if (!section.isObject())
        return 0;
    Scheduler::instance().runTurn([&] {
        Tutorial::reset();
        DataStorage::tutorial().init(section);
        client.player().tutorial->init(section["progress"]);
    });
    client.wait(200);
    Scheduler::instance().runTurn([] {
        Tutorial::reset();
        GamePopupManager::closeAll();
    });
    digest(client);
    return 0;
}
