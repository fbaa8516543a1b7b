#pragma once

#include "battle/core/random_sequence.h"
#include "battle/headless/headless_battle.h"

namespace velmora::test {

/// Random battles between the units of the packed sample data.
class Roster {
public:
    Roster();

    /// Five against five: heroes against heroes, heroes against anything but titans, or titans against
    /// titans.
    Json battleRecord(std::uint32_t seed, int version = battle::Version::last) const;

    /// Exactly these units, with random stats.
    Json battleRecord(const std::vector<int>& attackers, const std::vector<std::vector<int>>& waves) const;

    const Json data;
    const battle::BattleTables tables{data};

private:
    Json team(std::vector<Json> pool, battle::RandomSequence& random) const;
    Json unit(const Json& description, battle::RandomSequence& random) const;

    std::vector<Json> _heroes;
    std::vector<Json> _enemies;
    std::vector<Json> _titans;
};

} // namespace velmora::test
