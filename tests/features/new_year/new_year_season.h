#pragma once

#include "sandbox/call.h"

namespace velmora::test {

/// The season's offer runs for a week from registration; this player registered so long ago.
inline void startSeason(sandbox::Call& call, int64_t registeredAgo = 0) {
    call.player.objectAt("specialOffers").remove(190);
    call.player.set("specialOffersScheduled", true);
    call.player.set("registrationTime", call.now - registeredAgo);
}

} // namespace velmora::test
