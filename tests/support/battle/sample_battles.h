#pragma once

#include "battle/headless/headless_battle.h"

#include <cstdint>

// A small cast of heroes built from the common scripts. The recorded digests depend on these numbers.

namespace velmora::test {

Json sampleBattleStaticData();

/// A server's record of five against five, in one wave. Other seeds give other line-ups.
Json sampleBattleRecord(std::uint32_t seed, int version = battle::Version::last);

} // namespace velmora::test
