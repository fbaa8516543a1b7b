#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

/// How long the season's offer runs from its start.
inline constexpr int64_t NEW_YEAR_SEASON = 7 * 24 * 3600;

/// Starts the New Year season for the player so long ago, as if they had registered then: its offer runs
/// for a week from that moment, whatever the sandbox's options say of offers.
void startNewYearSeason(Call& call, int64_t startedAgo = 0);

} // namespace velmora::sandbox
