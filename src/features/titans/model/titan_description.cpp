/*
 * Completes the titans that the unit storage has made and answers queries about them. Each row of
 * the section is matched to a unit by id, filled in and listed. The lookup goes through
 * DataStorage::hero() and the artifact pointers are resolved at once, so the units and the titan
 * artifacts must be loaded before init runs.
 */
#include "features/titans/model/titan_description.h"

#include "base/collections.h"
#include "features/artifacts/model/titan_artifact_description.h"
#include "features/heroes/model/hero_description.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/level_storage.h"
#include "game/data/rule_storage.h"

#include <cmath>

namespace velmora {

TitanDescription::TitanDescription(const Json& data) : UnitDescription(InventoryItemType::TITAN, data) {
    obtainType = HeroObtainType::getObject(InventoryItemObtainType::TYPEBASE_TITAN);
}

void TitanDescription::initTitanData(const Json& record) {
    details = {record["id"].asInt(), record["element"].asString(), record["type"].asString(),
               record["isPlayable"].asBool()};
    fragmentCount = 0;
    readStars(record["stars"], [](int star) -> const EvolutionStar* {
        return DataStorage::enums().getById_titanEvolutionStar(star);
    });
    spiritArtifact = DataStorage::titanArtifact().getById(record["spiritArtifact"].asInt());
    // A failed lookup is appended as null rather than skipped, so that later artifacts keep their
    // slot.
    for (int artifact : record["artifacts"].asInts())
        _artifacts.push_back(DataStorage::titanArtifact().getById(artifact));
}

bool TitanDescription::sort_fireWaterEarth(const TitanDescription* a, const TitanDescription* b) {
    using Details = TitanDetailsDescription;
    constexpr std::string_view ORDER[] = {Details::ELEMENT_FIRE, Details::ELEMENT_WATER,
                                          Details::ELEMENT_EARTH};
    // The pair compares the element's place first and the id on a tie: fire 4010 comes before
    // water 4001, but after fire 4001.
    return std::pair(indexOf(ORDER, a->details.element), a->id) <
           std::pair(indexOf(ORDER, b->details.element), b->id);
}

battle::BattleStats TitanDescription::getStatsByLevelAndStar(const HeroLevel* level,
                                                             const EvolutionStar* star) const {
    battle::BattleStats stats = baseStats;
    // Growth is scaled by the level raised to the coefficient: level 1 adds it exactly once, and
    // with a coefficient of 1.5 level 4 would add it 8 times.
    if (const TitanStarEvolutionData* grade = getStarData(star); grade && level) {
        stats.addMultiply(grade->statGrowthData,
                          std::pow(level->level, DataStorage::rule().titanLevelPowerCoefficient));
        stats.round();
    }
    return stats;
}

void TitanDescriptionStorage::init(const Json& section) {
    for (const Json& record : tableRows(section)) {
        // A row without a matching unit is skipped. init should run once per load, since a second
        // run would append the artifacts and the list entry again.
        if (const TitanDescription* titan = getTitanById(record["id"].asInt())) {
            const_cast<TitanDescription*>(titan)->initTitanData(record);
            _list.push_back(titan);
        }
    }
}

const TitanDescription* TitanDescriptionStorage::getTitanById(int id) const {
    return DataStorage::hero().getTitanById(id);
}

std::vector<const TitanDescription*> TitanDescriptionStorage::getPlayableTitans() const {
    return filtered(_list, [](auto* titan) { return titan->isPlayable(); });
}

} // namespace velmora
