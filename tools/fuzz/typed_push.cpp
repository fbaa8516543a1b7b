// Feeds a logged-in client, with the chat open, push messages of every type that it knows: the first byte
// picks the type and the rest is the body, as JSON where it reads as JSON and else as a text. The chat shows
// what its pushes bring, markup and all. The client may refuse a message; it must never crash.

#include "features/chat/ui/chat_popup.h"
#include "game/server/push_client.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "tools/fuzz/logged_in.h"

#include <array>

using namespace velmora;
using namespace velmora::test;

namespace {

namespace M = MessageList;
constexpr std::array TYPES{M::PAYMENT_SUCCESS,
                           M::ARENA_PLACE_CHANGED,
                           M::CHAT_MESSAGE,
                           M::CHAT_HISTORY,
                           M::CHAT_BAN,
                           M::NEW_MAIL,
                           M::CLOSE_CHAT,
                           M::CLAN_ROLE_CHANGED,
                           M::CLAN_DISMISS_MEMBER,
                           M::CLAN_NEW_MEMBER,
                           M::CLAN_LEVEL_UP,
                           M::CLAN_INFO_UPDATED,
                           M::CLAN_ACTIVITY_REWARD,
                           M::BLACK_LIST_CHANGE,
                           M::CLAN_WAR_ATTACK,
                           M::CLAN_WAR_END_BATTLE,
                           M::CLAN_WAR_FARM_EMPTY,
                           M::CLAN_WAR_FILL_FORTIFICATION,
                           M::CLAN_WAR_SET_DEFENCE_TEAM,
                           M::CLAN_WAR_CHAMPION,
                           M::ADVENTURE_RANK,
                           M::NY_GIFT_SEND,
                           M::NY_GIFT_OPEN,
                           M::NY_2018_TREE_LEVEL_UP,
                           M::NY_FIREWORKS,
                           "raidEndBattle",
                           "clanWarGuardsman",
                           "chatTyping",
                           "openChatMark",
                           "gmChatSub"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    if (size == 0)
        return 0;
    if (PlayerDriver::topWindowName() != ChatPopup::WINDOW_NAME) {
        view().navigator->navigateTo(ChatPopup::WINDOW_NAME);
        client.settle();
    }
    const std::string_view rest = textOf(data + 1, size - 1);
    Json body = jsonOf(rest);
    if (body.isAbsent())
        body = Json(std::string(rest));
    const Json frame =
        Json::object({{"result", Json::object({{"type", TYPES[data[0] % TYPES.size()]}, {"body", body}})}});
    if (SandboxSocket* socket = client.network().socket())
        socket->inject(frame.dump());
    digest(client);
    return 0;
}
