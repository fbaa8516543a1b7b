#pragma once

#include <string>

#include "sandbox/call.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"

namespace velmora::test {

/// Makes room in the caller's clan for one more, a companion leaving it, and gives the clan's id.
inline std::string makeRoomInOwnClan(sandbox::Call& call) {
    Json clan = sandbox::ownClan(call);
    const std::string companion = clan["members"].asStrings().back();
    sandbox::dismissFromClan(call, clan, companion, companion);
    return clan["id"].asString();
}

/// Readies the caller, a newly registered player, to join a war's clan at once: of level 40, in no clan, and
/// with no wait after leaving one.
inline void readyToJoinAtOnce(sandbox::Call& call) {
    call.player.set("level", 40);
    if (Json clan = sandbox::ownClan(call); clan.hasValue())
        sandbox::dismissFromClan(call, clan, call.userId(), call.userId());
    sandbox::Refillable(call, "clanReenter_cooldown").refill();
}

} // namespace velmora::test
