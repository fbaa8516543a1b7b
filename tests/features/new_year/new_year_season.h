#pragma once

#include "sandbox/call.h"

namespace velmora::test {

/// The season's offer runs for a week from the moment that the player met its level; this player met it at
/// his registration, so long ago.
inline void startSeason(sandbox::Call& call, int64_t registeredAgo = 0) {
    call.player.objectAt("specialOffers").set(190, Json::object({{"openedAfter", 0}}));
    call.player.set("specialOffersScheduled", true);
    call.player.set("registrationTime", call.now - registeredAgo);
}

} // namespace velmora::test
