/*
 * Turns the static JSON of units into descriptions that live as long as the game data and answers
 * look-ups on them. A hero is read once, in its constructor, with stars, colours, runes and
 * artifacts resolved to pointers into the other storages, so those must be able to answer by then.
 * Colours form a line linked through next and prev, and later code walks that line instead of
 * searching by id. The storage holds heroes and titans together and sorts them apart by a cast at
 * each query.
 */
#include "features/heroes/model/hero_description.h"

#include "base/logger.h"
#include "base/translate.h"
#include "features/artifacts/model/artifact_description.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/runes/model/rune_description.h"
#include "features/titans/model/titan_description.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/ui/text/markup.h"

namespace velmora {

namespace {

constexpr Logger logger("features.heroes::HeroDescriptionStorage");
constexpr int STAND_IN_HERO = 1;

// Keeps the order of the list. The type is tested before the predicate runs, so the predicate may
// read members of T.
template <class T, class Test>
std::vector<const T*> unitsOf(const UnitList& units, Test passes) {
    std::vector<const T*> found;
    for (const UnitDescription* unit : units)
        if (const T* typed = unit->as<T>(); typed && passes(*typed))
            found.push_back(typed);
    return found;
}

} // namespace

// Walks back from this colour to the nearest one that unlocks a tier, since most colours need not
// carry a number. With unlocks 1, 2, 0, 0 along the line, the fourth colour gives 2.
int HeroColorData::skillTierAvailable() const {
    for (const HeroColorData* step = this; step; step = step->prev)
        if (step->color->skillTierUnlock != 0)
            return step->color->skillTierUnlock;
    return 0;
}

HeroDescription::HeroDescription(const Json& data) : UnitDescription(InventoryItemType::HERO, data) {
    readStars(data["stars"], [](int star) { return DataStorage::enums().getById_EvolutionStar(star); });
    readColors(data["color"]);
    for (int rune : data["runes"].asInts())
        _runes.push_back(DataStorage::rune().getTypeById(rune));
    for (int artifact : data["artifacts"].asInts())
        _artifacts.push_back(DataStorage::artifact().getById(artifact));
}

// The steps are pointed at by their neighbours, by startingColor and by hero entries. A deque
// grows at its end without moving its elements, which a vector would not guarantee.
void HeroDescription::readColors(const Json& colors) {
    for (const auto& [key, entry] : tableEntries(colors)) {
        HeroColorData& step = appendLinked(_colors);
        step.color = DataStorage::enums().getById_HeroColor(Json(key).asInt());
        if (!step.color)
            throw LibParseError(concat(*this, " has the unknown colour ", key));
        step.battleStatData = battle::BattleStats::fromRawData(entry["battleStatData"]);
        const Json items = entry["items"];
        for (int slot = 0; slot < HeroColorData::SLOTS_COUNT; ++slot)
            step.itemList[slot] =
                items[slot].hasValue() ? DataStorage::gear().getById(items[slot].asInt()) : nullptr;
    }
    // Set after the loop, when the first step exists; a hero without colours gets null.
    startingColor = _colors.empty() ? nullptr : &_colors.front();
}

// A hero without an obtain type counts as obtainable. Bosses and creeps share this class and fail
// on the unit type.
bool HeroDescription::isPlayable() const {
    return unitType == UnitType::HERO && (!obtainType || obtainType->isObtainable());
}

int HeroDescription::startingStarNum() const {
    return startingStar ? startingStar->star->id : 0;
}

const HeroColorData* HeroDescription::getColorData(const HeroColor* grade) const {
    for (const HeroColorData& step : _colors)
        if (step.color == grade)
            return &step;
    return nullptr;
}

// The tier's id is used as the index into the runes, in the order of the data. An index with no
// entry gives null.
const RuneTypeDescription* HeroDescription::getRuneByTier(const RuneTierDescription& runeTier) const {
    const auto* rune = entryAt(_runes, runeTier.id);
    return rune ? *rune : nullptr;
}

void HeroDescriptionStorage::parseItem(const Json& item) {
    add(UnitUtils::createDescription(item));
}

// The first test asks for a unit of whatever kind, so a titan's id passes it and then becomes null
// in the cast. An id that names nothing is logged and gives hero 1.
const HeroDescription* HeroDescriptionStorage::getHeroById(int id) const {
    if (getById(id))
        return findHero(id);
    logger.debug(concat("unknown hero id ", id));
    return findHero(STAND_IN_HERO);
}

const HeroDescription* HeroDescriptionStorage::findHero(int id) const {
    return dynamic_cast<const HeroDescription*>(getById(id));
}

const TitanDescription* HeroDescriptionStorage::getTitanById(int id) const {
    return dynamic_cast<const TitanDescription*>(getById(id));
}

std::vector<const HeroDescription*> HeroDescriptionStorage::getHeroList() const {
    return unitsOf<HeroDescription>(getList(), [](auto& hero) { return hero.unitType == UnitType::HERO; });
}

std::vector<const HeroDescription*> HeroDescriptionStorage::getPlayableHeroes() const {
    return unitsOf<HeroDescription>(getList(), [](auto& hero) { return hero.isPlayable(); });
}

std::vector<const TitanDescription*> HeroDescriptionStorage::getPlayableTitans() const {
    return unitsOf<TitanDescription>(getList(), [](auto& titan) { return titan.isPlayable(); });
}

std::string HeroUtils::getFullRolesDescription(const UnitDescription& hero, std::string_view newLineDelimiter,
                                               bool useColor) {
    const std::string valueColor = useColor ? ColorUtils::hexToRGBFormat(0xE4FF4C) : "";
    const std::string labelColor = useColor ? ColorUtils::hexToRGBFormat(0xFCE5B7) : "";
    const std::vector<std::string> roles = hero.role.localizedExtendedRoleList();
    // Zero roles take the list text too, as the single text is chosen for exactly one.
    const char* rolesKey = roles.size() == 1 ? "UI_DIALOG_HERO_ROLE_SINGLE" : "UI_DIALOG_HERO_ROLE_LIST";
    const std::string stat =
        Translate::translate("LIB_BATTLESTATDATA_" + toUpper(battle::toString(hero.mainStat)));
    // Without colour both prefixes are empty strings, so the same expression yields plain text.
    return concat(hero.role.localizedPrimaryRoleDesc(), newLineDelimiter,
                  Translate::translateArgs(rolesKey, valueColor + join(roles, ", ")), newLineDelimiter,
                  labelColor, Translate::translateArgs("UI_DIALOG_HERO_MAIN_STAT", valueColor + stat));
}

} // namespace velmora
