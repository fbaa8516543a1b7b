/*
 * Reads the gift's levels from raw data, looks them up by level, and finds in a hero's record how
 * much was spent. The level doubles as the id, which is what makes the lookup by level work.
 */
#include "features/titan_gifts/model/titan_gift_description.h"

#include "base/collections.h"
#include "base/json.h"
#include "base/logger.h"

namespace velmora {

namespace {

constexpr Logger logger("features.titan_gifts::TitanGiftDescriptionStorage");

std::string firstKey(const Json& object) {
    return object.empty() ? "" : object.keys().front();
}

} // namespace

TitanGiftDescription::TitanGiftDescription(const Json& rawData)
    : level(rawData["level"].asInt()), cost(rawData["cost"]) {
    id = level;
    // A stat whose bonus is null gets no entry, so looking it up gives null and not a set of
    // zeros.
    for (const auto& [stat, bonus] : rawData["battleStatBonus"].members())
        if (bonus.hasValue())
            _bonuses[battle::mainStatFromString(stat)] =
                battle::BattleStats::fromRawData(bonus["battleStatData"]);
}

const battle::BattleStats* TitanGiftDescription::getBattleStatByBaseStat(battle::MainStat stat) const {
    return findValue(_bonuses, stat);
}

int TitanGiftDescriptionStorage::maxGiftLevel() const {
    int highest = 0;
    for (const TitanGiftDescription* gift : getList())
        highest = std::max(highest, gift->level);
    return highest;
}

// Null only when level 1 is missing too. With data for levels 1 to 30, asking for 0 or 31 gives
// level 1.
const TitanGiftDescription* TitanGiftDescriptionStorage::getTitanGiftByLevel(int level) const {
    if (const TitanGiftDescription* gift = getById(level))
        return gift;
    logger.debug(concat("unknown titan gift level ", level));
    return getById(1);
}

// `id` is read through `field`, so `field` must stay declared first. Data with b nested under a
// gives field a and id b.
TitanGiftResourceRule::TitanGiftResourceRule(const Json& data)
    : field(firstKey(data)), id(firstKey(data[field])) {}

int TitanGiftResourceRule::resolvePlayerHeroCurrencySpent(const Json& titanGiftEntry) const {
    return titanGiftEntry[field][id].asInt();
}

} // namespace velmora
