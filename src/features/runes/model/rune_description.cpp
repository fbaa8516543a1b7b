/*
 * Loads the rune tables and turns points or a hero's level into a rune level. Both lookups share
 * one search over the level rows, in which a row's position serves as its level, so the rows must
 * start at level 0 and rise without gaps.
 */
#include "features/runes/model/rune_description.h"

#include "base/json.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"

#include <algorithm>

namespace velmora {

void RuneDescriptionStorage::init(const Json& rawData) {
    for (const Json& row : tableRows(rawData["type"]))
        _types.push_back({row["id"].asInt(), row["stat"].asString(), row["value"].asNumbers()});
    for (const Json& row : tableRows(rawData["level"]))
        _levels.push_back({row["level"].asInt(), row["heroLevel"].asInt(), row["enchantValue"].asInt(),
                           row["goldPerEnchantPoint"].asInt(), row["summaryGoldCost"].asInt()});
    // Linked only after the last row is in, because a growing vector moves its rows and would
    // leave earlier pointers dangling. The last row keeps null.
    for (size_t level = 1; level < _levels.size(); ++level)
        _levels[level - 1].nextLevel = &_levels[level];
    for (const Json& row : tableRows(rawData["tier"]))
        _tiers.push_back({row["id"].asInt(), DataStorage::enums().getById_HeroColor(row["color"].asInt())});
}

// Needs thresholds in rising order. With 0, 10 and 30, a value of 10 stops at the row of 30 and
// gives level 1; 35 finds no row beyond and gives the last level, 2. A value below the first
// threshold gives -1.
int RuneDescriptionStorage::lastLevelWithin(int RuneLevelDescription::* threshold, int value) const {
    const auto beyond =
        std::ranges::find_if(_levels, [&](const auto& level) { return level.*threshold > value; });
    return static_cast<int>(beyond - _levels.begin()) - 1;
}

int RuneDescriptionStorage::getLevelByEnchantment(int enchantment) const {
    return lastLevelWithin(&RuneLevelDescription::enchantValue, enchantment);
}

int RuneDescriptionStorage::getNextLevelByEnchantment(int enchantment) const {
    return std::min(getLevelByEnchantment(enchantment) + 1, maxLevel());
}

int RuneDescriptionStorage::getMaxLevelByHeroLevel(int heroLevel) const {
    return lastLevelWithin(&RuneLevelDescription::heroLevel, heroLevel);
}

} // namespace velmora
