#pragma once

#include <cstdint>

namespace velmora::sandbox {

/// Minutes from one companion's hold on a raid boss to the next one's: companion k holds it in minute 7k.
inline constexpr int64_t RAID_HOLD_SPACING = 7;

} // namespace velmora::sandbox
