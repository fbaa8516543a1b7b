// Feeds a logged-in client, whose social network has told its friends, the friends' accounts and users as the
// login's "friendsGetInfo" answers them: the input, any JSON, is laid over the sandbox's own response to that
// call, an object member by member and anything else in its place, while the rest of the login's answer stays
// the sandbox's. The friends are then paired with the platform's and read as the clan search and the daily
// gifts read them, and the client logs in again for real, so that each input starts from a whole model. It
// may refuse the answer; it must never crash.

#include "base/scheduler.h"
#include "features/clan/ui/clan_search_popup.h"
#include "features/social/model/player_friends.h"
#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/device/platform_facade.h"
#include "game/player/player.h"
#include "tools/fuzz/login_again.h"

#include <cstdlib>

using namespace velmora;
using namespace velmora::test;

namespace {

/// A social network that has told two friends who play and one who could be invited.
class FriendlyFacade : public PlatformFacade {
public:
    FriendlyFacade() {
        setFriends(Users{{.id = "A", .firstName = "Ann", .lastName = "Ash", .photoURL = "https://photos/A"},
                         {.id = "B", .firstName = "Bo"}},
                   Users{{.id = "C", .lastName = "Cole"}});
    }
};

/// What the sandbox answers to the veteran's login with his friends, fetched once with a login that fills no
/// model.
const Json& storedAnswer(PlayerDriver& client) {
    static const Json answer = [&] {
        Scheduler::instance().runTurn([] { core().context->platformFacade = make<FriendlyFacade>(); });
        const Ref<RPCCommandBase> login = loginLeavingTheModel(client);
        Json responses = responsesOf(*login);
        if (!responses[CommandFriendsGet::NAME].isObject())
            std::abort();
        return responses;
    }();
    return answer;
}

/// What reads the friends: the clan search's note on them and the friends who may be sent a gift today,
/// each shown with his names, server, level and clan, then sent one.
void readTheFriends(PlayerDriver& client) {
    Scheduler::instance().runTurn([&] {
        Player& player = client.player();
        make<ClanSearchPopupMediator>(player)->friendsNote();
        PlayerFriendData& friends = *player.friends;
        for (const auto& list : {friends.getAppFriends(), friends.getNotAppFriends()})
            for (const Ref<PlayerFriendEntry>& entry : list)
                concat(entry->accountId(), entry->socialId(), entry->nickname(), entry->realName(),
                       entry->photoURL(), entry->serverId(), entry->level(), entry->serverUserClanId(),
                       entry->serverUserClanRole(), entry->serverUserLastLogin());
        for (const char* id : {"A", "B", "C"}) {
            friends.getBySocialId(id);
            friends.getByAccountId(id);
        }
        friends.onDailyGiftSent(friends.getFriendsToSendGift());
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    const Json& stored = storedAnswer(client);
    const Json changes = jsonOf(textOf(data, size));
    if (changes.isAbsent())
        return 0;
    Json responses = stored.clone();
    if (Json friends = responses[CommandFriendsGet::NAME]; changes.isObject())
        friends.mergeDeep(changes);
    else
        responses.set(CommandFriendsGet::NAME, changes.clone());
    client.network().answer("mobileLogin", batchAnswer(responses));
    logInAgain(client);
    client.network().clearPlans();
    readTheFriends(client);
    logInAgain(client);
    digest(client);
    return 0;
}
