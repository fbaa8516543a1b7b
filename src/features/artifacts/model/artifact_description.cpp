/*
 * Loads artifact types, battle effects and artifacts from JSON and works out the stats of an
 * artifact for a given star and level. The load order is fixed: types and effects come first,
 * because each artifact keeps pointers into both tables. The level selects a row of stats in each
 * effect, and the star supplies the multiplier for it. An unknown type or effect stops the load
 * with a LibParseError.
 */
#include "features/artifacts/model/artifact_description.h"

#include "base/collections.h"
#include "base/translate.h"
#include "features/heroes/model/hero_description.h"
#include "game/data/data_storage.h"

namespace velmora {

ArtifactBattleEffect::ArtifactBattleEffect(const Json& entry) : id(entry["id"].asInt()) {
    // The names of JSON members are text, so each is wrapped in a Json value to be read as a level
    // number.
    for (const auto& [level, stats] : entry["battleStatData"]["levels"].members())
        levels[Json(level).asInt()] = battle::BattleStats::fromRawData(stats);
}

ArtifactDescriptionBase::ArtifactDescriptionBase(InventoryItemType itemType, const Json& data,
                                                 const ArtifactType& typeData)
    : InventoryItemDescription(itemType, data),
      artifactType(typeData.type),
      artifactTypeData(&typeData),
      backgroundColorIdent(data["backgroundColorIdent"].asString()) {}

// Gives 0 for star 0, level 0 or a star without a grade, so the artifact then adds nothing.
double ArtifactDescriptionBase::multiplierAt(int star, int level) const {
    const ArtifactEvolutionStar* grade = artifactTypeData->getEvolutionStarByStars(star);
    return star > 0 && level > 0 && grade ? grade->battleEffectMultiplier : 0;
}

ArtifactDescription::ArtifactDescription(const Json& data, const ArtifactType& typeData,
                                         double defaultDuration)
    : ArtifactDescriptionBase(InventoryItemType::ARTIFACT, data, typeData),
      battleEffects(data["battleEffect"].asInts()),
      effectDuration(data["effectDuration"].asNumber(defaultDuration)),
      iconBig(ImageData::data(data["iconBig"])) {}

std::string ArtifactDescription::name() const {
    return Translate::translate(concat("LIB_ARTIFACT_NAME_", id));
}

std::string ArtifactDescription::fragmentDescText(int) const {
    constexpr std::string_view SHARED = "LIB_FRAGMENT_ARTIFACT_DESC_NONWEAPON";
    // Exactly one hero is named in the text. With none or several the shared text is used if it is
    // translated; failing that, the first hero stands for all, or an empty name if there is none.
    const auto heroes = DataStorage::artifact().getHeroByArtifact(this);
    if (heroes.size() != 1 && Translate::has(SHARED))
        return Translate::translateArgs(SHARED, name());
    return Translate::translateArgs("LIB_FRAGMENT_ARTIFACT_DESC", name(),
                                    heroes.empty() ? "" : heroes.front()->name());
}

// Adds to the stats passed in, which by default are empty. A stat of 100 at this level with a
// multiplier of 1.5 adds 150, and several effects add up. An effect without a row for the level is
// skipped.
battle::BattleStats ArtifactDescription::addStatsByStarAndLevel(int star, int level,
                                                                battle::BattleStats result) const {
    for (const ArtifactBattleEffect* effect : battleEffectsData)
        if (const battle::BattleStats* stats = findValue(effect->levels, level))
            result.addMultiply(*stats, multiplierAt(star, level));
    return result;
}

BattleStatList ArtifactDescription::getStatValueObjects(int star, int level) const {
    BattleStatList lines =
        BattleStatValueObjectProvider::fromBattleStats(addStatsByStarAndLevel(star, level));
    const ArtifactEvolutionStar* grade = artifactTypeData->getEvolutionStarByStars(star);
    // The chance to apply goes to the top of the list, and only for a weapon with a valid grade
    // and a level above 0.
    if (isWeapon() && grade && level > 0)
        lines.insert(lines.begin(), {std::string(BattleStatValueObject::STAT_APPLY_CHANCE),
                                     grade->applyChancePercent, UnitType::HERO});
    return lines;
}

void ArtifactTypeTable::init(const Json& types) {
    for (const Json& entry : types.items())
        _types.try_emplace(entry["type"].asString(), entry);
}

const ArtifactType& ArtifactTypeTable::typeOf(const Json& entry) const {
    const ArtifactType* type = findValue(_types, entry["type"].asString());
    if (!type)
        throw LibParseError(concat("artifact ", entry["id"], " is of the unknown type ", entry["type"]));
    return *type;
}

void ArtifactStorage::init(const Json& data) {
    _types.init(data["type"]);
    // The effects must be complete before the artifacts are read, since the loop below looks them
    // up by id.
    for (const Json& entry : data["battleEffect"].items())
        _effects.try_emplace(entry["id"].asInt(), entry);
    for (const Json& entry : tableRows(data["id"])) {
        const double duration = data["type"][entry["type"].asString()]["effectDuration"].asNumber();
        ArtifactDescription& artifact =
            add(std::make_unique<ArtifactDescription>(entry, _types.typeOf(entry), duration));
        for (int effectId : artifact.battleEffects) {
            if (!_effects.contains(effectId))
                throw LibParseError(concat(artifact, " has the unknown battle effect ", effectId));
            // Points at the entry in the table, so the effects must stay in place as long as the
            // artifacts are used.
            artifact.battleEffectsData.push_back(&_effects.at(effectId));
        }
    }
}

std::vector<const HeroDescription*>
ArtifactStorage::getHeroByArtifact(const ArtifactDescription* artifact) const {
    // Searches all heroes on each call. A hero who carried the same artifact twice would be listed
    // twice.
    std::vector<const HeroDescription*> heroes;
    for (const HeroDescription* hero : DataStorage::hero().getHeroList())
        for (const ArtifactDescription* carried : hero->getArtifacts())
            if (carried == artifact)
                heroes.push_back(hero);
    return heroes;
}

const ArtifactDescription* ArtifactStorage::getRandomArtifactDescription() const {
    // Relies on randomUnit staying below 1: with 5 artifacts, 0.99 gives 4.95, cut to the last
    // index 4. An empty list gives null.
    return getList().empty() ? nullptr : getList()[static_cast<size_t>(randomUnit() * getList().size())];
}

} // namespace velmora
