// Feeds a logged-in client, in his clan, the answers about clans: the first byte chooses which, another
// clan's card as "clanGetInfo" gives it, the state of the clan's war, its defence and its foe, as
// "clanWarGetDefence" and "clanWarGetInfo" give it, the clans found, as recommended or by their title, who of
// the clan is online, a bar on a player and its lift, or the names of the barred players, which their window
// asks for as it opens, the clan's card shown in the public profile that the search opens on it, with its
// flag, or a new flag that the clan pays for. The rest, a JSON object, is laid over the sandbox's own answer,
// each member naming a call and what to change in its response. A real answer follows, so that each input
// starts from the same war, and the barred players' window stays open for the next. The client may refuse an
// answer; it must never crash.

#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_icon.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_info_popup.h"
#include "features/clan/ui/clan_search_popup.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/server/command_manager.h"
#include "sandbox/call.h"
#include "tools/fuzz/logged_in.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

/// The leader of a clan that the sandbox recommends to the veteran.
const std::string BARRED = "900016";

/// The barred players' window, opened again for each answer of its names.
Ref<RPCCommandBase> openBarredPlayers(PlayerDriver& client) {
    static Ref<ClanBlackListPopupMediator> window;
    if (window)
        window->close();
    window = make<ClanBlackListPopupMediator>(client.player());
    window->open();
    return window->namesRequest();
}

/// The clan's card as "clanGetInfo" gives it, shown in the public profile that the search opens on a clan,
/// which replaces the one of the input before.
Ref<RPCCommandBase> openClanProfile(PlayerDriver& client) {
    static const int clanId = client.serverPlayer()["clanId"].asInt();
    const Ref<CommandClanGetInfo> card = sendCommand<CommandClanGetInfo>(clanId);
    card->onClientExecute(nullptr, [&client](CommandClanGetInfo& answered) {
        static Ref<ClanPublicInfoPopupMediator> profile;
        if (profile)
            profile->close();
        profile = nullptr;
        if (!answered.clanValueObject())
            return;
        profile = make<ClanPublicInfoPopupMediator>(Ref<ClanValueObject>(answered.clanValueObject()),
                                                    client.player());
        profile->open();
    });
    return card;
}

/// The clan's flag with its first colour the next of those offered, as its editor saves it: never the flag
/// that the clan flies, which the server would refuse.
Ref<RPCCommandBase> changeFlag(PlayerDriver& client) {
    const ClanPrivateInfoValueObject* clan = client.player().clan->clan();
    const std::vector<int>& colours = DataStorage::clanIcon().colorIds();
    if (!clan || colours.size() < 2)
        return nullptr;
    ClanIconValueObject flag = clan->icon();
    const auto at = std::ranges::find(colours, flag.flagColor1);
    flag.flagColor1 = at == colours.end() || at + 1 == colours.end() ? colours.front() : *(at + 1);
    return core().commandManager->clan->clanUpdate_icon(flag);
}

const AnswerReader READERS[] = {
    // The veteran's own clan, as a card: the fuzzer reaches it without another clan in the sandbox.
    [](PlayerDriver& client) {
        static const int clanId = client.serverPlayer()["clanId"].asInt();
        return sendCommand<CommandClanGetInfo>(clanId);
    },
    [](PlayerDriver& client) { return client.player().clan->clanWarData->action_getStatus(); },
    [](PlayerDriver&) { return sendCommand<CommandClanGetRecommended>(); },
    [](PlayerDriver&) { return sendCommand<CommandClanFindByTitle>("Lantern"); },
    // Who of the clan is online, which the members' list polls.
    [](PlayerDriver& client) { return client.player().clan->clan()->onlineUpdateManager.poll(); },
    // A bar on the leader of another clan, and its lift: each asked again for real leaves it as it was.
    [](PlayerDriver&) { return sendCommand<CommandClanBlackList>(std::vector{BARRED}, true); },
    [](PlayerDriver&) { return sendCommand<CommandClanBlackList>(std::vector{BARRED}, false); },
    openBarredPlayers,
    openClanProfile,
    changeFlag,
};
/// Where the table holds the bar and the barred players' names.
constexpr size_t BAR = 5;
constexpr size_t NAMES = 7;

/// The veteran, with gems enough for a new flag at every input of a long run.
PlayerDriver& withGems() {
    static PlayerDriver& client = []() -> PlayerDriver& {
        PlayerDriver& started = loggedIn();
        started.arrange([](sandbox::Call& call) { call.player.set("starMoney", 100'000'000); });
        Scheduler::instance().runTurn([] { GamePopupManager::closeAll(); });
        started.settle();
        return started;
    }();
    return client;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = withGems();
    // The window names whom the clan has barred: a lift that came before leaves none.
    if (size > 0 && data[0] % std::size(READERS) == NAMES) {
        const ClanPrivateInfoValueObject* clan = client.player().clan->clan();
        if (clan && clan->blackList.userIds().empty())
            askBy(client, READERS[BAR]);
    }
    askOneWithAnswerOverlaid(client, READERS, data, size);
    return 0;
}
