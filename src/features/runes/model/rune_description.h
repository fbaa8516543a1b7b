#pragma once

#include "game/data/description.h"

namespace velmora {

struct HeroColor;

/// The stat that a rune raises, and by how much at each level.
struct RuneTypeDescription {
    double getValueByLevel(int level) const { return level <= 0 ? 0 : entryOrLast(values, level); }

    int id = 0;
    std::string stat;
    std::vector<double> values;
};

struct RuneLevelDescription {
    int level = 0;
    /// What a hero needs before its runes may reach this level.
    int heroLevel = 0;
    /// The points at which the level begins.
    int enchantValue = 0;
    int goldPerEnchantPoint = 0;
    /// The gold paid for all the points up to `enchantValue`.
    int summaryGoldCost = 0;
    const RuneLevelDescription* nextLevel = nullptr;
};

/// One of a hero's five rune slots; the id is the slot's index.
struct RuneTierDescription {
    int id = 0;
    /// The colour that opens the slot.
    const HeroColor* color = nullptr;
};

/// The rune tables. Every lookup answers null where there is no such row.
class RuneDescriptionStorage {
public:
    void init(const Json& rawData);

    int maxLevel() const { return static_cast<int>(_levels.size()) - 1; }
    const RuneTypeDescription* getTypeById(int id) const { return entryAt(_types, id - 1); }
    const RuneLevelDescription* getLevel(int level) const { return entryAt(_levels, level); }
    const RuneTierDescription* getTier(int id) const { return entryAt(_tiers, id); }

    int getLevelByEnchantment(int enchantment) const;
    /// The last level is its own next.
    int getNextLevelByEnchantment(int enchantment) const;
    int getMaxLevelByHeroLevel(int heroLevel) const;

private:
    int lastLevelWithin(int RuneLevelDescription::* threshold, int value) const;

    std::vector<RuneTypeDescription> _types;
    std::vector<RuneLevelDescription> _levels;
    std::vector<RuneTierDescription> _tiers;
};

} // namespace velmora
