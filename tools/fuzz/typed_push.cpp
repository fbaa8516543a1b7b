// Feeds a logged-in client, with the chat open, push messages of every type that it knows, the war between
// servers' own among them: the first byte picks the type and the rest is the body, as JSON where it reads as
// JSON and else as a text. The chat shows what its pushes bring, markup and all. The client may refuse a
// message; it must never crash.

#include "features/chat/ui/chat_popup.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "game/server/push_client.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "tools/fuzz/logged_in.h"

#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

namespace M = MessageList;
constexpr const char* LOCAL_TYPES[]{M::PAYMENT_SUCCESS,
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
                                    "gmChatSub",
                                    "fyberVideo"};

/// The war between servers speaks with the same words as this server's, under its prefix.
constexpr const char* WAR_TYPES[]{M::CLAN_WAR_ATTACK, M::CLAN_WAR_END_BATTLE, M::CLAN_WAR_FARM_EMPTY,
                                  M::CLAN_WAR_FILL_FORTIFICATION, M::CLAN_WAR_SET_DEFENCE_TEAM};

const std::vector<std::string>& types() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> names(std::begin(LOCAL_TYPES), std::end(LOCAL_TYPES));
        for (const char* type : WAR_TYPES)
            names.push_back(clan_war::ClanWarType::GLOBAL.addPrefix(type));
        return names;
    }();
    return all;
}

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
    const Json frame = Json::object(
        {{"result", Json::object({{"type", types()[data[0] % types().size()]}, {"body", body}})}});
    if (SandboxSocket* socket = client.network().socket())
        socket->inject(frame.dump());
    digest(client);
    return 0;
}
