// Feeds a logged-in client, in his clan, the answers about the past of this server's war: the first byte
// chooses which, the clan's past wars as "clanWarGetAvailableHistory" gives them, with its log open, the
// battles of its last war day, with their window open, the clan's standing in its league, or the league's
// table of this week or of the last. The rest, a JSON object, is laid over the sandbox's own answer, each
// member naming a call and what to change in its response. The windows close after each input, and the
// answers leave nothing in the model, so no real answer follows. The client may refuse an answer; it must
// never crash.

#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/clan_war_commands.h"
#include "features/clan_war/model/clan_war_log.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/war_log.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_manager.h"
#include "tools/fuzz/logged_in.h"

#include <cstdlib>

using namespace velmora;
using namespace velmora::test;

namespace {

/// The clan's last war day in the sample, as its log lists it.
ClanWarLogItem& lastWarDay(PlayerDriver& client) {
    static const Ref<ClanWarLogItem> item = [&] {
        const Ref<RPCCommandBase> asked =
            askBy(client, [](PlayerDriver&) { return clanWarCommands().clanWarGetAvailableHistory(); });
        const auto* history = as<CommandClanWarGetAvailableHistory>(asked);
        if (!history || history->logs().empty()) {
            std::fprintf(stderr, "fuzzer: the clan has fought no war\n");
            std::abort();
        }
        return make<ClanWarLogItem>(client.player(), history->logs().front());
    }();
    return *item;
}

int leagueOf(PlayerDriver& client) {
    return client.player().clan->clanWarData->leagueId();
}

const AnswerReader READERS[] = {
    [](PlayerDriver& client) -> Ref<RPCCommandBase> {
        Ref<CommandClanWarGetAvailableHistory> history = clanWarCommands().clanWarGetAvailableHistory();
        history->onClientExecute(nullptr, [&client](CommandClanWarGetAvailableHistory& command) {
            make<ClanWarLogPopupMediator>(client.player(), command.logs(), command.lastSeasonResult())
                ->open();
        });
        return history;
    },
    [](PlayerDriver& client) -> Ref<RPCCommandBase> {
        const ClanWarLogItem& day = lastWarDay(client);
        Ref<CommandClanWarGetDayHistory> history =
            clanWarCommands().clanWarGetDayHistory(day.dayVo(), day.attacker(), day.defender());
        history->onClientExecute(nullptr, [&client](CommandClanWarGetDayHistory& command) {
            if (command.log())
                make<ClanWarLogBattlePopupMediator>(client.player(), Ref<ClanWarLogWarEntry>(command.log()))
                    ->open();
        });
        return history;
    },
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return clanWarCommands().clanWarLeagueInfo(); },
    [](PlayerDriver& client) -> Ref<RPCCommandBase> {
        return clanWarCommands().clanWarLeagueTop(leagueOf(client), true);
    },
    [](PlayerDriver& client) -> Ref<RPCCommandBase> {
        return clanWarCommands().clanWarLeagueTop(leagueOf(client), false);
    },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    // Its log is fetched before any input is laid over it.
    lastWarDay(client);
    askOneWithAnswerOverlaid(client, READERS, data, size,
                             [] { Scheduler::instance().runTurn([] { GamePopupManager::closeAll(); }); });
    return 0;
}
