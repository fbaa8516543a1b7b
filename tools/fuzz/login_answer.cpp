// Feeds a logged-in client the answer to its login, the player's whole document, as a restart of the game
// fetches it again: the input, a JSON object, is laid over the sandbox's own answer, each member naming a
// call ("userGetInfo", "clanGetInfo", "offerGetAll", ...) and what to change in its response. The client
// fills its model from it, and then logs in again for real, so that each input starts from a whole model.
// It may refuse the answer; it must never crash.

#include "tools/fuzz/login_again.h"

#include <cstdlib>

using namespace velmora;
using namespace velmora::test;

namespace {

/// What the sandbox answers to the veteran's login, fetched once with a login that fills no model.
const Json& storedAnswer(PlayerDriver& client) {
    static const Json answer = [&] {
        const Ref<RPCCommandBase> login = loginLeavingTheModel(client);
        if (!login->body()["userId"].hasValue())
            std::abort();
        return responsesOf(*login);
    }();
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    askWithAnswerOverlaid(client, "mobileLogin", storedAnswer(client), textOf(data, size),
                          [&] { logInAgain(client); });
    return 0;
}
