// Feeds a logged-in client, in his clan, the answers about this server's war: the first byte chooses which,
// the clan's wars as "clanWarGetAvailableHistory" gives them, the one under way first, with its log open, the
// battles of its latest war day, the one under way, with their window open, the clan's standing in its
// league, the league's table of this week or of the last, the war under way as "clanWarGetInfo" gives it once
// the rival's champion has fought a battle in it, or one of the pushes with which the server told of that
// battle, its start and its end. The rest, a JSON object, is laid over the sandbox's own answer, or over the
// push's body, each member naming a call and what to change in its response. The windows close after each
// input, and the war under way is fetched again. The client may refuse an answer; it must never crash.

#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/clan_war_commands.h"
#include "features/clan_war/model/clan_war_log.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/war_log.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/server/push_client.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/clan_war.h"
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

/// The pushes of the battle that the sandbox fights for the rival's champion, as the client took them in.
constexpr const char* BATTLE_PUSHES[] = {"clanWarAttack", "clanWarEndBattle"};

std::map<std::string, Json>& pushed() {
    static std::map<std::string, Json> bodies;
    return bodies;
}

/// The veteran's clan at war with its rival, the hour of its preparation past, once the rival's champion has
/// fought a battle, whose pushes are kept.
PlayerDriver& atWar() {
    static PlayerDriver& client = []() -> PlayerDriver& {
        PlayerDriver& started = loggedIn();
        started.arrange(sandbox::clanWarStartNow);
        // Skipped, not waited frame by frame, which would outlast an input's time limit.
        Scheduler::instance().skip(3600 * 1000);
        started.settle();
        core().commandManager->messageClient().dataSignal.add(nullptr, [](const SocketClientEvent& event) {
            for (const char* type : BATTLE_PUSHES)
                if (event.type() == type && !pushed().contains(type)) {
                    Json body = event.body().clone();
                    body.remove("confirmation");
                    pushed()[type] = body;
                }
        });
        started.onServer([](sandbox::Call& call) { sandbox::clanWarRivalAttacks(call); });
        started.settle();
        for (const char* type : BATTLE_PUSHES)
            if (!pushed().contains(type)) {
                std::fprintf(stderr, "fuzzer: the sandbox pushed no %s\n", type);
                std::abort();
            }
        return started;
    }();
    return client;
}

/// The war under way, with what the sandbox's battles did to it.
Ref<RPCCommandBase> askForTheWar(PlayerDriver& client) {
    return client.player().clan->clanWarData->action_getStatus();
}

/// Tells the client of the battle with the input laid over the push's body.
void push(PlayerDriver& client, const char* type, std::string_view input) {
    const Json changes = jsonOf(input);
    if (!changes.isObject())
        return;
    const Json frame = Json::object(
        {{"result", Json::object({{"type", type}, {"body", pushed()[type].clone().mergeDeep(changes)}})}});
    if (SandboxSocket* socket = client.network().socket())
        socket->inject(frame.dump());
    client.settle();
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
    askForTheWar,
};
constexpr size_t READER_COUNT = std::size(READERS);

/// The windows closed, and the war fetched again, as the sandbox holds it.
void putBackTheWar(PlayerDriver& client) {
    Scheduler::instance().runTurn([] { GamePopupManager::closeAll(); });
    askBy(client, askForTheWar);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    PlayerDriver& client = atWar();
    // Its log is fetched before any input is laid over it.
    lastWarDay(client);
    const size_t choice = data[0] % (READER_COUNT + std::size(BATTLE_PUSHES));
    if (choice < READER_COUNT) {
        askOneWithAnswerOverlaid(client, READERS, data, size, [&client] { putBackTheWar(client); });
        return 0;
    }
    push(client, BATTLE_PUSHES[choice - READER_COUNT], textOf(data + 1, size - 1));
    putBackTheWar(client);
    digest(client);
    return 0;
}
