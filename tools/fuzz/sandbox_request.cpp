// Sends the sandbox the raw bytes of a request at each of its doors: the first byte picks the door and the
// rest is what comes through it, as a logged-in veteran's batch of calls (signed, so that it gets past the
// signature), a request to the test store, a batch of battles to validate, a frame on a push socket, a
// client's report, the news service's query or the path of a content file. Every request gets an answer: a
// JSON one where it is not refused, only files of the content folder, and on a push socket only JSON frames.

#include "sandbox/news_service.h"
#include "sandbox/server.h"
#include "sandbox/test_store.h"
#include "support/paths.h"
#include "tools/fuzz/sandbox_client.h"

#include <filesystem>

using namespace velmora;
using sandbox::Response;
using sandbox::Server;

namespace {

[[noreturn]] void fail(const std::string& what) {
    fuzz::fail("sandbox_request", what);
}

/// The veteran's sandbox, for the whole run: these requests change no document that the next one needs.
struct World {
    World() : server({.contentDirectory = test::contentDir(), .seed = 7}) {
        player = fuzz::logIn(server, sandbox::Profile::Veteran, "player");
    }

    Server server;
    fuzz::SandboxClient player;
};

World& world() {
    static World* const made = new World;
    return *made;
}

/// A push socket that keeps what the sandbox sends it.
struct Socket : sandbox::PushConnection {
    std::vector<std::string> frames;
    void sendFrame(std::string text) override { frames.push_back(std::move(text)); }
};

bool isJson(const std::string& text) {
    try {
        Json::parse(text);
        return true;
    } catch (const JsonError&) {
        return false;
    }
}

/// Whether the file that a content path names, up to its query, lies in the content folder.
bool isContent(std::string_view path) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::weakly_canonical(test::contentDir());
    const fs::path file =
        fs::weakly_canonical(concat(folder.string(), "/", urlDecode(path.substr(0, path.find('?')))));
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return end == folder.end();
}

/// A frame on a push socket; "ACCOUNT" and "TOKEN" stand for the veteran's own, so that a frame can open it.
void push(World& world, const std::string& bytes) {
    const std::string& account = world.player.accountId;
    const std::string frame =
        replaceAll(replaceAll(bytes, "ACCOUNT", account), "TOKEN", world.server.pushes().tokenFor(account));
    Socket socket;
    world.server.pushes().receive(socket, frame);
    world.server.pushes().disconnect(socket);
    for (const std::string& sent : socket.frames)
        if (!isJson(sent))
            fail("a push socket got a frame that is not JSON: " + sent);
}

Response answer(World& world, int door, const std::string& bytes) {
    switch (door % 7) {
    case 0: return world.server.handle(world.player.request(bytes, ++world.player.requestId));
    case 1: return world.server.handle({"POST", sandbox::TestStore::PATH, {}, bytes});
    case 2:
        return world.server.handle(
            {"POST", concat(Server::VALIDATE_PATH, "?action=batchValidate"), {}, bytes});
    case 3: return world.server.handle({"POST", Server::REPORT_PATH, {}, bytes});
    case 4: return world.server.handle({"GET", concat(sandbox::NewsService::PATH, "?", bytes), {}, {}});
    default: return world.server.handle({"GET", concat(Server::CONTENT_PATH, bytes), {}, {}});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& current = world();
    if (size == 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 7 == 6) {
        push(current, bytes);
        return 0;
    }
    const Response response = answer(current, data[0], bytes);
    if (response.status != 200 && response.status != 404 && response.status != 500)
        fail(concat("a request got the status ", response.status));
    if (response.status == 200 && response.contentType == "application/json" && !isJson(response.body))
        fail("an answer is not JSON: " + response.body);
    if (data[0] % 7 == 5 && response.status == 200 && !isContent(bytes))
        fail("a content path reached a file outside the content folder: " + bytes);
    return 0;
}
