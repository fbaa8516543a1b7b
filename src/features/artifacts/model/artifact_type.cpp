/*
 * Turns the data of one artifact kind into tables of levels and stars, and answers lookups in
 * them. The constructor fills both tables once. The lookups search by the number stored in a row,
 * not by position, and return pointers into the vectors, which hold only while the vectors stay
 * unchanged.
 */
#include "features/artifacts/model/artifact_type.h"

#include "base/json.h"
#include "game/data/description.h"

#include <algorithm>

namespace velmora {

namespace {

template <class Row>
const Row* rowWith(const std::vector<Row>& rows, int Row::* number, int wanted) {
    const auto found = std::ranges::find(rows, wanted, number);
    // With duplicate numbers the first row wins.
    return found == rows.end() ? nullptr : &*found;
}

} // namespace

ArtifactType::ArtifactType(const Json& entry)
    : type(entry["type"].asString()), minHeroLevel(entry["minHeroLevel"].asInt()) {
    // The level is the entry's key, so it is parsed from text: key "7" becomes level 7.
    for (const auto& [level, row] : tableEntries(entry["levels"]))
        levels.push_back({Json(level).asInt(), ResourceListData(row["cost"]), row["color"].asString()});
    for (const Json& row : tableRows(entry["evolution"]))
        evolutionStars.push_back({row["star"].asInt(), row["battleEffectMultiplier"].asNumber(),
                                  row["applyChancePercent"].asNumber(), row["costFragmentsAmount"].asInt(),
                                  ResourceListData(row["costBase"])});
}

int ArtifactType::maxLevel() const {
    // Takes the last row unsearched, so the levels must have been read in ascending order.
    return levels.empty() ? 0 : levels.back().level;
}

const ArtifactLevel* ArtifactType::getLevelByLevel(int level) const {
    return rowWith(levels, &ArtifactLevel::level, level);
}

const ArtifactEvolutionStar* ArtifactType::getEvolutionStarByStars(int stars) const {
    return rowWith(evolutionStars, &ArtifactEvolutionStar::star, stars);
}

const ArtifactEvolutionStar* ArtifactType::getMaxEvolutionStar() const {
    return evolutionStars.empty()
               ? nullptr
               : &*std::ranges::max_element(evolutionStars, {}, &ArtifactEvolutionStar::star);
}

} // namespace velmora
