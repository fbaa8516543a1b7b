/*
 * Converts stats to and from their names, and reads or changes a stat in either of two sets of
 * battle values. The general set is addressed by name, the element set by its four fields, so both
 * can be used through the same `Stat`. The name table links the two directions, and its order must
 * match the enumeration.
 */
#include "game/data/stat.h"

#include "base/collections.h"
#include "battle/data/stats.h"

namespace velmora {

namespace {

// In the order of the enumeration.
constexpr std::string_view NAMES[] = {"intelligence",
                                      "agility",
                                      "strength",
                                      "hp",
                                      "physicalAttack",
                                      "magicPower",
                                      "armor",
                                      "magicResist",
                                      "lifesteal",
                                      "physicalCritChance",
                                      "dodge",
                                      "armorPenetration",
                                      "magicPenetration",
                                      "elementAttack",
                                      "elementArmor",
                                      "elementSpiritPower",
                                      "elementSpiritLevel",
                                      "applyChance"};

} // namespace

// The value is used as an index without a bounds check: `Stat::hp` must be 3 to give "hp". A stat
// inserted in the enumeration needs its name at the same place, or all later names shift.
std::string_view toString(Stat stat) {
    return NAMES[static_cast<size_t>(stat)];
}

// The inverse of `toString`: "armor" is at index 6 and gives the stat with that value. An unknown
// name gives an empty optional.
std::optional<Stat> statFromName(std::string_view name) {
    const int index = indexOf(NAMES, name);
    return index < 0 ? std::nullopt : std::optional(static_cast<Stat>(index));
}

// A stat for which the set returns no value counts as 0.
double statValue(const battle::BattleStats& stats, Stat stat) {
    return stats.getStat(toString(stat)).value_or(0);
}

double statValue(const battle::ElementStats& stats, Stat stat) {
    switch (stat) {
    case Stat::elementAttack: return stats.elementAttack;
    case Stat::elementArmor: return stats.elementArmor;
    case Stat::elementSpiritPower: return stats.elementSpiritPower;
    case Stat::elementSpiritLevel: return stats.elementSpiritLevel;
    default: return 0;
    }
}

void addStat(battle::BattleStats& stats, Stat stat, double addition) {
    stats.addBuff(toString(stat), addition);
}

// A stat outside the four element ones is ignored, matching the 0 that `statValue` returns for it.
void addStat(battle::ElementStats& stats, Stat stat, double addition) {
    switch (stat) {
    case Stat::elementAttack: stats.elementAttack += addition; break;
    case Stat::elementArmor: stats.elementArmor += addition; break;
    case Stat::elementSpiritPower: stats.elementSpiritPower += addition; break;
    case Stat::elementSpiritLevel:
        // The level is a whole number, so the sum is formed first and then converted; a fraction
        // in it is not carried over to the next addition.
        stats.elementSpiritLevel = toInt32(stats.elementSpiritLevel + addition);
        break;
    default: break;
    }
}

} // namespace velmora
