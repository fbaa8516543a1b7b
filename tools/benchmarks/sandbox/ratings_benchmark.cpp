#include "benchmarks/figure.h"
#include "sandbox/call.h"
#include "sandbox/server.h"
#include "support/base/temp_dir.h"
#include "support/client/sandbox_caller.h"
#include "support/paths.h"

#include <memory>

namespace velmora::bench {
namespace {

/// Players on the veteran's server besides him, each as strong as he is.
constexpr int CROWD = 501;

/// A sandbox's database of a veteran and a crowd of players who share his server, and his caller on the
/// sandbox that has it open.
class CrowdedServer {
public:
    CrowdedServer() {
        _caller.registerAccount();
        const std::string userId = _caller.send("userGetInfo")["id"].asString();
        _server->act(userId, [](sandbox::Call& call) {
            for (int index = 0; index < CROWD; ++index) {
                const std::string id = concat("crowd", index);
                call.document("user", id).merge(call.player.clone()).set("id", id).set("name", id);
            }
        });
    }

    /// A start of the sandbox on the database as it was left, which keeps nothing worked out of it.
    void restart() {
        _server.reset();
        _server = open();
        _caller.reconnect(*_server);
    }

    double powerRatingMs() {
        return cpuMs([&] { _caller.send("topGet", Json::object({{"type", "power"}})); });
    }

    test::Caller& caller() { return _caller; }

private:
    std::unique_ptr<sandbox::Server> open() const {
        return std::make_unique<sandbox::Server>(
            sandbox::Options{.contentDirectory = test::contentDir(),
                             .databasePath = _folder.path() + "/sandbox.db",
                             .profile = sandbox::Profile::Veteran});
    }

    const test::TempDir _folder;
    std::unique_ptr<sandbox::Server> _server = open();
    test::Caller _caller{*_server};
};

/// The power rating's first call after a start, once the player's day has begun, and the one after it.
const Figure firstPowerRating("power_rating_first_call", "ms", [] {
    CrowdedServer world;
    world.restart();
    world.caller().send("getTime");
    return world.powerRatingMs();
});

const Figure nextPowerRating("power_rating_next_call", "ms", [] {
    CrowdedServer world;
    world.powerRatingMs();
    return world.powerRatingMs();
});

} // namespace
} // namespace velmora::bench
