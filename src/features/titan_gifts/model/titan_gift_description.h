#pragma once

#include "battle/data/stats.h"
#include "game/data/description.h"
#include "game/data/resource_list.h"

#include <map>

namespace velmora {

/// One level of the titans' gift to a hero. Its id is its level.
class TitanGiftDescription : public DescriptionBase {
public:
    explicit TitanGiftDescription(const Json& rawData);

    /// The whole bonus at this level, not the gain over the level below; null when the data has none.
    const battle::BattleStats* getBattleStatByBaseStat(battle::MainStat stat) const;

    int level;
    /// What reaching this level costs.
    ResourceListData cost;

private:
    std::map<battle::MainStat, battle::BattleStats> _bonuses;
};

class TitanGiftDescriptionStorage : public DescriptionStorage<TitanGiftDescription> {
public:
    int maxGiftLevel() const;
    /// Level 1 stands in for a level that the data lacks.
    const TitanGiftDescription* getTitanGiftByLevel(int level) const;
    const TitanGiftDescription* getTitanGiftWithMaxLevel() const {
        return getTitanGiftByLevel(maxGiftLevel());
    }
};

/// Names the resource under which a hero's record counts the sparks spent on its gift.
struct TitanGiftResourceRule {
    explicit TitanGiftResourceRule(const Json& data);

    int resolvePlayerHeroCurrencySpent(const Json& titanGiftEntry) const;

    std::string field;
    std::string id;
};

} // namespace velmora
