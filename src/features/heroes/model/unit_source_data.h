#pragma once

#include "base/json.h"

#include <optional>

namespace velmora {

class BossDescription;
struct BossLevelDescription;
class UnitEntry;

/// How a unit stands after the battles that it has fought.
struct UnitStateData {
    /// Null changes only the maximum energy.
    UnitStateData& parse(const Json& rawData, int maximumEnergy);
    /// Full health.
    static UnitStateData createFromBossLevelDescription(const BossLevelDescription& bossLevel);

    int hp = 0;
    int maxHp = 0;
    int energy = 0;
    bool isDead = false;
    int maxEnergy = 0;
};

/// The short record of another player's unit, or of a boss.
struct UnitSourceData {
    static constexpr int DEFAULT_MAX_ENERGY = 1000;

    static UnitSourceData createFromUnitEntry(const UnitEntry& entry);
    /// The boss at a level from 1, or at its battle stats for 0; none when it has no such level.
    static std::optional<UnitSourceData> createFromBossDescription(const BossDescription& boss,
                                                                   int level = 0);

    /// Replaces every field. The state stays at its address for as long as the records have one.
    UnitSourceData& parse(const Json& rawData, int maxEnergy = DEFAULT_MAX_ENERGY);

    int id = 0;
    int star = 0;
    Json slots;
    /// 0 for a titan.
    int color = 0;
    int power = 0;
    int level = 0;
    std::optional<UnitStateData> state;
};

} // namespace velmora
