// Feeds a logged-in client, in his clan, in the New Year season and with its gifts window open, the answers
// about the season's gifts and fireworks: the first byte chooses which, the gifts received or sent as
// "newYearGiftGet" lists them, the opening of the first gift received, a gift box sent to a clanmate, or the
// fireworks launched. The rest, a JSON object, is laid over the sandbox's own answer, each member naming a
// call and what to change in its response. The sandbox would spend or give again, so no real answer follows:
// the player's document is put back as it was, and the day's reset and the gifts received are fetched again,
// so that each input starts from the same purse and list. The client may refuse an answer; it must never
// crash.

#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/new_year/model/new_year_commands.h"
#include "features/new_year/model/new_year_data.h"
#include "features/new_year/new_year_season.h"
#include "features/new_year/ui/gifts_popup.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

namespace {

/// The gifts window, open for the whole run; opened again should an answer close it.
NYGiftsPopupMediator& gifts() {
    static Ref<NYGiftsPopupMediator> window;
    if (!window || !window->popup()) {
        window = make<NYGiftsPopupMediator>(GameModel::player());
        window->open();
    }
    return *window;
}

constexpr int SENT = 1;

/// The first gift of the list last fetched; null when it is empty.
NewYearGiftData* firstGift() {
    return gifts().gifts.empty() ? nullptr : gifts().gifts.front().get();
}

/// The first of the veteran's clanmates.
const UserInfo* aMate(PlayerDriver& client) {
    for (const Ref<ClanMemberValueObject>& member : client.player().clan->clan()->members())
        if (member->id() != client.player().getUserInfo()->id())
            return member.get();
    return nullptr;
}

const AnswerReader READERS[] = {
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return gifts().getGifts(CommandNYGiftGet::RECEIVED); },
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return gifts().getGifts(SENT); },
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return gifts().action_giftOpen(firstGift()); },
    [](PlayerDriver& client) -> Ref<RPCCommandBase> {
        const UserInfo* mate = aMate(client);
        const std::vector<const NYGiftDescription*> boxes = gifts().sortedGiftsList();
        return mate && !boxes.empty() ? sendCommand<CommandNYGiftSend>(*mate, *boxes.front(), 1) : nullptr;
    },
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return sendCommand<CommandNYFireworksLaunch>(false, false); },
};

/// The veteran in the season, with ribbons enough to send boxes, and the gifts he has received listed.
PlayerDriver& inTheSeason() {
    static PlayerDriver& client = []() -> PlayerDriver& {
        PlayerDriver& started = loggedIn();
        started.arrange([](sandbox::Call& call) {
            startSeason(call);
            call.player.objectAt("inventory").objectAt("coin").set(44, 100);
        });
        Scheduler::instance().runTurn([] {
            GamePopupManager::closeAll();
            gifts().getGifts(CommandNYGiftGet::RECEIVED);
        });
        started.settle();
        return started;
    }();
    return client;
}

/// Puts the player's document back as it was at the start, and fetches again the purse and the gifts. The
/// windows that the answer opened go, and the gifts window with them, to open again at once.
void restore(PlayerDriver& client, const Json& start) {
    putBack(client, start);
    resetDay(client);
    Scheduler::instance().runTurn([] { gifts().getGifts(CommandNYGiftGet::RECEIVED); });
    client.settle();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = inTheSeason();
    static const Json start = client.serverPlayer();
    askOneWithAnswerOverlaid(client, READERS, data, size, [&] { restore(client, start); });
    return 0;
}
