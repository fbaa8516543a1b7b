#pragma once

#include "sandbox/call.h"

#include <cstdint>
#include <string>
#include <utility>

namespace velmora::sandbox {

/// Minutes from one companion's hold on a raid boss to the next one's: companion k holds it in minute 7k.
inline constexpr int64_t RAID_HOLD_SPACING = 7;

/// A member's raid battle under way ends as he goes from the clan: the boss that he holds is free to the
/// others, and the battle is no longer his to end, in this clan or another that he joins. Since it counts
/// for nothing, its try is his again.
void raidMemberLeaves(Call& call, Json clan, const std::string& userId);

/// When the raid's stage of that id runs in the week of `at`, as the weekly split gives it; {0, 0} for a
/// stage that the static data does not hold.
std::pair<int64_t, int64_t> raidStageWeekTimes(const Call& call, int stageId, int64_t at);

} // namespace velmora::sandbox
