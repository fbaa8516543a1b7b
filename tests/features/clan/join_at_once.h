#pragma once

#include <string_view>

#include "sandbox/call.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"

namespace velmora::test {

/// Takes the caller into the sandbox's clan of that title, the wait after a former clan skipped for gems, as
/// one who has just left may.
inline void joinAtOnce(sandbox::Call& call, std::string_view title) {
    sandbox::Refillable(call, "clanReenter_cooldown").refill();
    sandbox::Call join(call.batch(), "clanJoin",
                       Json::object({{"clanId", sandbox::clanTitled(call, title)["id"]}}));
    call.batch().server.registry().dispatch(join);
}

} // namespace velmora::test
