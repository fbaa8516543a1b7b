// Feeds a logged-in client, at home, the running special offers as "offerGetAll" lists them: any kind, with
// its timers, prices, icons and windows. The home screen shows their icons and the offers may queue their
// windows. The client may refuse an offer; it must never crash.

#include "game/offers/player_offers.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_manager.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    const Json records = jsonOf(textOf(data, size));
    if (records.isAbsent())
        return 0;
    Scheduler::instance().runTurn([&] { client.player().specialOffer->reset(records); });
    client.wait(200);
    Scheduler::instance().runTurn([&] {
        client.player().specialOffer->reset(Json::array());
        GamePopupManager::closeAll();
    });
    digest(client);
    return 0;
}
