#pragma once

#include <optional>
#include <string_view>

namespace velmora {

namespace battle {
struct BattleStats;
struct ElementStats;
} // namespace battle

/// Every stat that the static data and the windows address by name.
enum class Stat {
    intelligence,
    agility,
    strength,
    hp,
    physicalAttack,
    magicPower,
    armor,
    magicResist,
    lifesteal,
    physicalCritChance,
    dodge,
    armorPenetration,
    magicPenetration,
    elementAttack,
    elementArmor,
    elementSpiritPower,
    elementSpiritLevel,
    /// The chance that a weapon artifact's effect triggers. It is shown like a stat, but no block holds it.
    applyChance,
};

std::string_view toString(Stat stat);
std::optional<Stat> statFromName(std::string_view name);

/// 0 for a stat that the block does not hold.
double statValue(const battle::BattleStats& stats, Stat stat);
double statValue(const battle::ElementStats& stats, Stat stat);
/// Does nothing for a stat that the block does not hold. The integer stats drop the sum's fraction.
void addStat(battle::BattleStats& stats, Stat stat, double addition);
void addStat(battle::ElementStats& stats, Stat stat, double addition);

} // namespace velmora
