#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

class ResourceListData;

/// One kind of item that is worth points, such as an experience potion.
struct PotionStock {
    int value = 0;
    int owned = 0;
};

/// How many of each kind to use up.
struct PotionPlan {
    bool covers() const { return overshoot >= 0; }

    std::vector<int> amounts;
    /// The points beyond the need. Negative when everything that is owned falls short, and is planned.
    int overshoot = 0;
};

/// The points of the enchanting stones in a list of materials, and those of the most valuable of them.
struct StonesWorth {
    int64_t total = 0;
    int64_t largest = 0;
};

StonesWorth stonesWorth(const ResourceListData& materials);

/// Covers `expDelta` points (of experience, or of a rune's enchantment) with few items and little waste. The
/// kinds are in ascending value.
PotionPlan getPotionAmountsForExpDelta(std::span<const PotionStock> kinds, int expDelta);

} // namespace velmora
