// Feeds a logged-in client the answer to the day's reset, which fetches what the game day binds (the
// player, the daily bonus, the quests, the clock, the mail, the tower, the offers and the boss) and applies
// it without a new login: the input, a JSON object, is laid over the sandbox's own answer, each member
// naming a call and what to change in its response. A real reset follows, so that each input starts from
// the same day. The client may refuse the answer; it must never crash.

#include "tools/fuzz/logged_in.h"

#include <cstdlib>

using namespace velmora;
using namespace velmora::test;

namespace {

/// What the sandbox answers to the veteran's reset, fetched once.
const Json& storedAnswer(PlayerDriver& client) {
    static const Json answer = [&] {
        const Ref<RPCCommandBase> reset = resetDay(client);
        if (!reset->body().isObject())
            std::abort();
        return responsesOf(*reset);
    }();
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    askWithAnswerOverlaid(client, "userGetInfo", storedAnswer(client), textOf(data, size),
                          [&] { resetDay(client); });
    return 0;
}
