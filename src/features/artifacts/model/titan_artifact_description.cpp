/*
 * Describes titan artifacts: their texts, the stats they grant at a star and level, and the
 * storage that loads and finds them. A description points to shared effects, each naming one stat
 * and its values by level. To compute stats, addEffects scales each value by the star's multiplier
 * and offers it to either the unit's or the element's block. The storage owns the effects and
 * kinds that its descriptions refer to, so it must outlive them.
 */
#include "features/artifacts/model/titan_artifact_description.h"

#include "base/collections.h"
#include "base/translate.h"
#include "features/titans/model/titan_description.h"
#include "game/data/data_storage.h"
#include "game/data/stat.h"

namespace velmora {

ArtifactStatEffect::ArtifactStatEffect(const Json& entry)
    : id(entry["id"].asInt()), effect(entry["effect"].asString()), levels(entry["levels"].asNumbers()) {}

double ArtifactStatEffect::getValueByLevel(int level) const {
    // The level is the index itself, and entry 0 is never used: a table of 4 numbers serves levels
    // 1 to 3.
    return level > 0 && level < std::ssize(levels) ? levels[level] : 0;
}

TitanArtifactDescription::TitanArtifactDescription(const Json& data, const ArtifactType& typeData,
                                                   const StatEffects& statEffectsMap)
    : ArtifactDescriptionBase(InventoryItemType::TITAN_ARTIFACT, data, typeData),
      element(data["element"].asString()) {
    for (const std::string& key : data["battleEffect"].asStrings()) {
        if (!statEffectsMap.contains(key))
            throw LibParseError(concat(*this, " has the unknown battle effect ", key));
        // The address stays valid while further effects are inserted, since a std::map does not
        // move its elements.
        _effects.push_back(&statEffectsMap.at(key));
    }
}

std::string TitanArtifactDescription::name() const {
    return Translate::translate(concat("LIB_TITAN_ARTIFACT_NAME_", id));
}

std::string TitanArtifactDescription::descText() const {
    const auto text = [](const std::string& suffix) {
        return Translate::translate("LIB_TITAN_ARTIFACT_DESC_" + toUpper(suffix));
    };
    // Spirits have a text by id, armor and weapons by element, and amulets share one. Armor of
    // element "water" uses the key LIB_TITAN_ARTIFACT_DESC_ARMOR_WATER, a weapon the same key
    // without ARMOR_.
    if (artifactType == TitanArtifactType::SPIRIT)
        return text(concat("SPIRIT_", id));
    if (artifactType == TitanArtifactType::ARMOR)
        return text("ARMOR_" + element) + " " + Translate::translate("UI_DIALOG_TITAN_ARTIFACTS_ARMOR_DESC");
    if (artifactType == TitanArtifactType::WEAPON)
        return text(element) + " " + Translate::translate("UI_DIALOG_TITAN_ARTIFACTS_WEAPON_DESC");
    return artifactType == TitanArtifactType::AMULET ? text(artifactType) : "";
}

// Each block takes the stats that it holds and passes over the others.
template <class Stats>
void TitanArtifactDescription::addEffects(Stats& stats, int star, int level) const {
    // An effect whose name is no known stat is skipped without an error. A value of 50 at a
    // multiplier of 1.5 adds 75; before awakening the multiplier is 0 and nothing is added.
    for (const ArtifactStatEffect* effect : _effects)
        if (const std::optional<Stat> stat = statFromName(effect->effect))
            addStat(stats, *stat, effect->getValueByLevel(level) * multiplierAt(star, level));
}

battle::ElementStats
TitanArtifactDescription::addElementStatsByStarAndLevel(int star, int level,
                                                        battle::ElementStats resultStats) const {
    addEffects(resultStats, star, level);
    // Assigned, not added: this is the spirit's own level, and it stays untouched for a spirit
    // without stars.
    if (artifactType == TitanArtifactType::SPIRIT && star > 0 && level > 0)
        resultStats.elementSpiritLevel = level;
    return resultStats;
}

battle::BattleStats
TitanArtifactDescription::addUnitStatsByStarAndLevel(int star, int level,
                                                     battle::BattleStats resultStats) const {
    addEffects(resultStats, star, level);
    return resultStats;
}

BattleStatList TitanArtifactDescription::getStatValueObjects(int star, int level, bool spiritPower) const {
    using namespace BattleStatValueObjectProvider;
    BattleStatList lines = spiritPower
                               ? BattleStatList()
                               : fromBattleStats(addUnitStatsByStarAndLevel(star, level), UnitType::TITAN);
    for (const BattleStatValueObject& line : fromElementStats(addElementStatsByStarAndLevel(star, level)))
        if ((statFromName(line.ident) == Stat::elementSpiritPower) == spiritPower)
            lines.push_back(line);
    return lines;
}

void TitanArtifactStorage::init(const Json& data) {
    _types.init(data["type"]);
    for (const auto& [key, entry] : data["battleEffect"].members())
        _effects.try_emplace(key, entry);
    // Comes last, because each description looks up its kind and effects while it is constructed.
    for (const Json& entry : tableRows(data["id"]))
        add(std::make_unique<TitanArtifactDescription>(entry, _types.typeOf(entry), _effects));
}

std::vector<int> TitanArtifactStorage::getAllArtifactIds() const {
    return mapped(getList(), [](auto* artifact) { return artifact->id; });
}

std::vector<const TitanDescription*>
TitanArtifactStorage::getTitanByArtifact(const TitanArtifactDescription* artifact) const {
    // Artifacts hold no link to their titans, so each call goes through all titans and compares by
    // address.
    return filtered(DataStorage::titan().getList(),
                    [&](auto* titan) { return contains(titan->getArtifacts(), artifact); });
}

const TitanArtifactDescription* TitanArtifactStorage::getSpiritByElement(std::string_view element) const {
    return findIf([&](auto& artifact) {
        // The element alone is not enough, since weapons and armor have one too.
        return artifact.artifactType == TitanArtifactType::SPIRIT && artifact.element == element;
    });
}

} // namespace velmora
