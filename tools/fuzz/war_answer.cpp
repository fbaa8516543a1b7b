// Feeds a logged-in client, in his clan, the answers about the war between servers: the first byte chooses
// which, the war's brief state, the next war's defence, the war under way with both maps, the day's and the
// whole tourney's standings, the history of past wars, the enemy's empty slots taken, or a champion placed in
// a fortification's slot. The rest, a JSON object, is laid over the sandbox's own answer, each member naming
// a call and what to change in its response. The war, the tourney's standings and the history are then shown
// in their windows: the war's map, also after the empty slots are taken, the tables and the log. A real
// answer follows, so that each input starts from the same war. The client may refuse an answer; it must never
// crash.

#include "features/clan_war/model/war/clan_war_global_commands.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/clan_war/ui/war/tables.h"
#include "features/clan_war/ui/war/war_map.h"
#include "game/core/game_core.h"
#include "game/ui/popups/popup_manager.h"
#include "support/client/time_skips.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::clan_war;

namespace {

ClanWarModel& war() {
    return core().clanWar->getModel(ClanWarType::GLOBAL);
}

/// The veteran, whose clan the sandbox enters in the war between servers as he registers, once the war of the
/// day has begun, so that it has both maps to read.
PlayerDriver& atWar() {
    static PlayerDriver& client = []() -> PlayerDriver& {
        PlayerDriver& started =
            loggedIn([](PlayerDriver& driver) { driver.server().options().globalClanWar = true; });
        askBy(started, [](PlayerDriver&) { return sendCommand<CommandClanWarGetBriefInfo>(war()); });
        if (!war().briefInfo->hasCurrentWar()) {
            skipToServerTime(war().briefInfo->nextWarTime() + 2);
            started.settle();
        }
        // The plan, whose champions the fortifications' reader places again.
        askBy(started, [](PlayerDriver&) { return sendCommand<CommandClanWarGetDefence>(war()); });
        return started;
    }();
    return client;
}

const AnswerReader READERS[] = {
    [](PlayerDriver&) { return sendCommand<CommandClanWarGetBriefInfo>(war()); },
    [](PlayerDriver&) { return sendCommand<CommandClanWarGetDefence>(war()); },
    [](PlayerDriver&) { return sendCommand<CommandClanWarGetInfo>(war()); },
    [](PlayerDriver&) { return sendCommand<CommandClanWarGetTourneyDayInfo>(war()); },
    [](PlayerDriver&) { return sendCommand<CommandClanWarGetTourneyInfo>(war()); },
    [](PlayerDriver&) { return sendCommand<CommandClanWarGetHistory>(war()); },
    // The enemy's slots that no one defends, taken at once.
    [](PlayerDriver&) { return sendCommand<CommandClanWarTakeEmptySlots>(war()); },
    // A champion placed again where he stands in the next war's plan, which changes nothing.
    [](PlayerDriver&) -> Ref<RPCCommandBase> {
        for (const Ref<ClanWarSlot>& slot : war().nextWarDefence->getSlots())
            if (slot->defenderId())
                return sendCommand<CommandClanWarFillFortification>(war(), slot->desc.id, slot->defenderId());
        return nullptr;
    },
};

/// Opens the window that shows what the reader took in, where it has one, and closes it again.
void show(PlayerDriver& client, size_t reader) {
    const auto open = [reader] {
        switch (reader) {
        case 2:
        case 6: openPopup<clan_war::ClanWarScreen>({}, ClanWarType::GLOBAL); return true;
        case 4: make<ClanWarTablePopupMediator>(ClanWarType::GLOBAL)->open({}); return true;
        case 5: make<ClanWarLogPopupMediator>(ClanWarType::GLOBAL)->open({}); return true;
        default: return false;
        }
    };
    bool opened = false;
    Scheduler::instance().runTurn([&] { opened = open(); });
    if (!opened)
        return;
    client.settle();
    Scheduler::instance().runTurn([] { GamePopupManager::closeAll(); });
    client.settle();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = atWar();
    if (size == 0)
        return 0;
    const size_t reader = data[0] % std::size(READERS);
    // What an answer brought is shown before the real answer comes again.
    askOneWithAnswerOverlaid(client, READERS, data, size, [&] {
        show(client, reader);
        askBy(client, READERS[reader]);
    });
    return 0;
}
