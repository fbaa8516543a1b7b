// Feeds a logged-in client, in his clan, the answers about clans: the first byte chooses which, another
// clan's card as "clanGetInfo" gives it, the state of the clan's war, its defence and its foe, as
// "clanWarGetDefence" and "clanWarGetInfo" give it, the clans found, as recommended or by their title, who of
// the clan is online, a bar on a player and its lift, or the names of the barred players, which their window
// asks for as it opens. The rest, a JSON object, is laid over the sandbox's own answer, each member naming a
// call and what to change in its response. A real answer follows, so that each input starts from the same
// war, and the barred players' window stays open for the next. The client may refuse an answer; it must never
// crash.

#include "features/clan/model/clan_commands.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_info_popup.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "tools/fuzz/logged_in.h"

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
};
/// Where the table holds the bar and the barred players' names.
constexpr size_t BAR = 5;
constexpr size_t NAMES = 7;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    // The window names whom the clan has barred: a lift that came before leaves none.
    if (size > 0 && data[0] % std::size(READERS) == NAMES) {
        const ClanPrivateInfoValueObject* clan = client.player().clan->clan();
        if (clan && clan->blackList.userIds().empty())
            askBy(client, READERS[BAR]);
    }
    askOneWithAnswerOverlaid(client, READERS, data, size);
    return 0;
}
