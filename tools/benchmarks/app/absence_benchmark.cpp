#include "base/scheduler.h"
#include "benchmarks/figure.h"
#include "sandbox/call.h"
#include "sandbox/server.h"
#include "support/client/client_fixture.h"

#include <algorithm>
#include <limits>

namespace velmora::bench {
namespace {

/// The veteran's first call after a year away, which turns the 400 days that he missed at once, in the
/// sandbox alone: the least of three absences.
double firstCallAfterAYearMs() {
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < 3; ++run) {
        test::TestClient client;
        client.login(test::Profile::Veteran);
        const std::string userId = client.serverPlayer()["id"].asString();
        client.quit();
        test::TestClient::skipTo(Scheduler::instance().unixTimeMs() + 400 * sandbox::DAY * 1000);
        best = std::min(best, cpuMs([&] {
                            client.server().act(userId, [&](sandbox::Call& call) {
                                sandbox::Call first(call.batch(), "userGetInfo", Json::object());
                                first.player = call.player;
                                client.server().registry().dispatch(first);
                            });
                        }));
    }
    return best;
}

const Figure firstCallAfterAYear("first_call_after_a_year_away", "ms", firstCallAfterAYearMs);

} // namespace
} // namespace velmora::bench
