// Feeds a logged-in client, at home, what may ride on the answer to any call beside its response: the quests
// that changed and the new ones ("quests", "newQuests"), the special offers that changed and those that ended
// ("specialOffers", "endSpecialOffers"), and the merchant who visits ("personalMerchant"). The input, a JSON
// object, is the result of a call that asks the server's time, the time itself as its response unless the
// input gives one. The day's reset then brings the quests and offers back to the sandbox's, so that each
// input starts from the same home. The client may refuse what it brings; it must never crash.

#include "base/game_timer.h"
#include "base/scheduler.h"
#include "game/core/game_core.h"
#include "game/server/command_manager.h"
#include "game/server/rpc/rpc_command_name.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    Json result = jsonOf(textOf(data, size));
    if (!result.isObject())
        return 0;
    if (!result.has("response"))
        result.set("response", Json(GameTimer::instance().currentServerTimeFrac()));
    const Json answer = Json::object(
        {{"results", Json::array({Json::object({{"ident", "group_0_body"}, {"result", result}})})}});
    client.network().answer(RpcCommandName::GET_TIME, {.status = 200, .body = answer.dump()});
    Scheduler::instance().runTurn([] { core().commandManager->request(RpcCommandName::GET_TIME); });
    client.settle();
    client.network().clearPlans();
    resetDay(client);
    digest(client);
    return 0;
}
