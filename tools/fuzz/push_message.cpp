// Feeds a logged-in client with push messages, as the push server would send them. The client may refuse a
// message or end in its error screen; it must never crash.

#include "support/client/client_fixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

/// One client for the whole run, since a login takes far longer than a message.
TestClient& loggedIn() {
    static TestClient* const client = [] {
        auto* started = new TestClient;
        started->login(Profile::Veteran);
        return started;
    }();
    return *client;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TestClient& client = loggedIn();
    if (SandboxSocket* socket = client.network().socket())
        socket->inject(std::string(reinterpret_cast<const char*>(data), size));
    client.wait(20);
    client.takeErrors();
    return 0;
}
