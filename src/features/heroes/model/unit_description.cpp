/*
 * Loads what unit types share: their kind, obtain source, base stats, roles and star table, along
 * with the costs and texts derived from them. Unit types outside the fixed list and obtain sources
 * are interned in one global registry, so equal strings lead to the same entry. After
 * construction, readStars links the stars and sets the starting star and summon cost. applyLocale
 * and translate fill in texts separately, once translations can be looked up.
 */
#include "features/heroes/model/unit_description.h"

#include "base/collections.h"
#include "base/global.h"
#include "base/strings.h"
#include "base/translate.h"
#include "game/data/enum_storage.h"

#include <map>

namespace velmora {

namespace {

constexpr UnitType KNOWN_TYPES[] = {UnitType::HERO,      UnitType::TITAN,          UnitType::BOSS,
                                    UnitType::RAID_BOSS, UnitType::ADVENTURE_BOSS, UnitType::CREEP};

struct Registry {
    /// The groups of the other unit types, by alias.
    std::map<std::string, std::string, std::less<>> groups;
    // Map nodes do not move when others are added, so the pointers that getObject hands out stay
    // valid.
    std::map<std::string, HeroObtainType, std::less<>> obtainTypes;
};

// Leaves the text as it is when `from` does not occur.
void replaceFirst(std::string& text, std::string_view from, std::string_view to) {
    if (const size_t at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), to);
}

} // namespace

UnitType UnitType::valueOf(std::string_view alias, std::string_view group) {
    for (const UnitType& known : KNOWN_TYPES)
        if (known.alias == alias)
            return known;
    // The first group given for an alias stays: emplace does nothing if the alias is there, and
    // the result is built from the stored entry. The fixed types are tried before this, so a
    // caller's group cannot change theirs.
    const auto entry = global<Registry>().groups.emplace(alias, group).first;
    return {entry->first, entry->second};
}

std::vector<UnitType> UnitType::getTypes() {
    std::vector<UnitType> types(std::begin(KNOWN_TYPES), std::end(KNOWN_TYPES));
    for (const auto& [alias, group] : global<Registry>().groups)
        types.push_back({alias, group});
    return types;
}

InventoryItemObtainType* HeroObtainType::getObject(std::string_view type) {
    // Creates the object only for a new text. Units with the same source share one object, so
    // applyLocale sets the description for all of them at once.
    return &global<Registry>().obtainTypes.try_emplace(std::string(type), type).first->second;
}

std::vector<InventoryItemObtainType*> HeroObtainType::getList() {
    std::vector<InventoryItemObtainType*> list;
    for (auto& [text, obtainType] : global<Registry>().obtainTypes)
        list.push_back(&obtainType);
    return list;
}

void HeroObtainType::applyLocale() {
    for (InventoryItemObtainType* obtainType : getList()) {
        std::string suffix = obtainType->type;
        // Only the first colon becomes "__". With the type "chest:3:gold" and a typeId of 3, the
        // steps give "chest__3:gold", "chest__:gold" and "chest__gold", so the key ends in
        // CHEST__GOLD.
        replaceFirst(suffix, ":", "__");
        // Sources that differ only in their id share a text.
        if (obtainType->typeId != 0) {
            replaceFirst(suffix, toText(obtainType->typeId), "");
            // Drops the colon that followed the id; if the id came last there is none, and nothing
            // changes.
            replaceFirst(suffix, ":", "");
        }
        obtainType->descText = Translate::translate("LIB_HERO_OBTAIN_TYPE_" + toUpper(suffix));
    }
}

std::string HeroRoleDescription::localizedPrimaryRoleDesc() const {
    return Translate::translate(concat("LIB_HERO_LINE_", toUpper(primary), "_DESC"));
}

std::vector<std::string> HeroRoleDescription::localizedExtendedRoleList() const {
    return mapped(extendedRoleStringList, [](const std::string& role) {
        return Translate::translate("LIB_HERO_ROLE_" + toUpper(role));
    });
}

// Data without a type makes a creep.
UnitDescription::UnitDescription(InventoryItemType itemType, const Json& data)
    : InventoryItemDescription(itemType, data, &HeroObtainType::getObject),
      unitType(UnitType::valueOf(data["type"].asString(UnitType::CREEP.alias))),
      asset(data["asset"].asString()),
      epicArtAsset(data["epicArtAsset"].asString()),
      baseStats(battle::HeroStats::fromRawData(data["baseStats"])),
      mainStat(battle::mainStatFromString(data["mainStat"].asString())),
      battleOrder(data["battleOrder"].asInt()),
      scale(data["scale"].asNumber()),
      role{data["role"].asString(), data["roleExtended"].asStrings(), data["characterType"].asString()} {
    // Runs after the base constructor, so an icon texture set there does not stay.
    iconAssetTexture.clear();
}

// Appends the steps in table order, each linked to the one before; evolving a hero follows these
// links. The first entry is therefore the starting star.
void UnitDescription::readStars(const Json& stars, StarLookup findStar) {
    for (const auto& [key, entry] : tableEntries(stars)) {
        HeroStarEvolutionData& step = appendLinked(_stars);
        step.star = findStar(Json(key).asInt());
        if (!step.star)
            throw LibParseError(concat(*this, " has the unknown star ", key));
        step.statGrowthData = battle::BattleStats::fromRawData(entry["battleStatData"]);
    }
    // A unit without stars keeps no starting star and no summon cost.
    if (_stars.empty())
        return;
    // Set after the loop, when no more steps are appended, because it points into _stars.
    startingStar = &_stars.front();
    fragmentCount = startingStar->star->summonFragmentCost;
    // Summoning costs the star's gold plus fragments of this unit, as many as fragmentCount.
    summonCost.emplace(startingStar->star->summonGoldCost).addFragmentItem(this, fragmentCount);
}

// Compares ids, not addresses. A null star or one outside the unit's table gives null.
const HeroStarEvolutionData* UnitDescription::getStarData(const EvolutionStar* star) const {
    for (const HeroStarEvolutionData& step : _stars)
        if (star && step.star->id == star->id)
            return &step;
    return nullptr;
}

ResourceListData UnitDescription::evolveCost(const HeroStarEvolutionData& star) const {
    // A copy takes the fragments, because the star's own cost holds the gold alone and the
    // fragments belong to this unit.
    ResourceListData cost = star.star->evolveGoldCost;
    cost.addFragmentItem(this, star.star->evolveFragmentCost);
    return cost;
}

std::string UnitDescription::name() const {
    return Translate::translate(concat("LIB_HERO_NAME_", id));
}

void UnitDescription::translate(std::string_view descKeyPrefix) {
    // The unit's name is passed as an argument to the text. Without such a key the former
    // description stays.
    if (const std::string key = concat(descKeyPrefix, id); Translate::has(key))
        _descText = Translate::translateArgs(key, name());
}

// A weighted sum: 200 of a stat worth 2 and 30 of one worth 0.5 give 415. A stat that the table
// does not list adds nothing, and a listed name that the stats do not know counts as 0.
double statsPower(const battle::BattleStats& stats, const Json& powerPerStat) {
    double power = 0;
    for (const auto& [stat, worth] : powerPerStat.members())
        power += stats.getStat(stat).value_or(0) * worth.asNumber();
    return power;
}

} // namespace velmora
