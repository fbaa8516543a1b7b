// Feeds a logged-in client with push messages, as the push server would send them. The client may refuse a
// message or end in its error screen; it must never crash.

#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    if (SandboxSocket* socket = client.network().socket())
        socket->inject(std::string(textOf(data, size)));
    digest(client);
    return 0;
}
