// Feeds a logged-in client, in his clan, the answers about the war between servers: the first byte chooses
// which, the war's brief state, the next war's defence, the war under way with both maps, the day's and the
// whole tourney's standings, or the history of past wars. The rest, a JSON object, is laid over the sandbox's
// own answer, each member naming a call and what to change in its response. A real answer follows, so that
// each input starts from the same war. The client may refuse an answer; it must never crash.

#include "features/clan_war/model/war/clan_war_global_commands.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "game/core/game_core.h"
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
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    askOneWithAnswerOverlaid(atWar(), READERS, data, size);
    return 0;
}
