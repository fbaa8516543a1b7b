/*
 * Wraps heroes and titans for display and picks the matching class wherever either may come. A raw
 * record goes through createEntry, which finds the description by id in the static data and makes
 * the entry, and then through UnitEntryValueObject::create, which makes the value object. Quality
 * textures share one path: lookOf gathers the texture names for a unit and colour, and a textureOf
 * overload fetches the one that the caller selects from the popup theme. Lookups by id read
 * DataStorage, so the static data must be in place first.
 */
#include "features/heroes/model/unit_value_object.h"

#include "base/collections.h"
#include "base/translate.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/model/unit_source_data.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_description.h"
#include "features/titans/model/titan_value_object.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/level_storage.h"
#include "game/player/player.h"

namespace velmora {

namespace {

/// The names of the theme's textures that show a unit's quality.
struct QualityLook {
    std::string frame = "border_hero_white";
    std::string smallFrame = "border_hero_white_small";
    std::string background = "bg_hero_white";
    std::string levelPlate = "level_white";
};

// A titan's look ignores `color`: its frames depend on whether it is ultra and its background on
// its element, so an element "Water" gives "bg_titan_water".
QualityLook lookOf(const UnitDescription* unit, const HeroColor* color) {
    if (const TitanDescription* titan = unit ? unit->as<TitanDescription>() : nullptr) {
        const bool ultra = titan->details.isUltra();
        return {ultra ? "border_hexagon_super_titan" : "border_hexagon_titan",
                ultra ? "border_super_titan_small" : "border_titan_small",
                "bg_titan_" + toLower(titan->details.element), "level_silver"};
    }
    // No unit, or a hero without a colour, gets the white look from the member initialisers.
    if (!color)
        return {};
    return {color->frameAssetTexture, color->frameAssetTexture_small, color->backgroundAssetTexture,
            color->levelBackgroundAssetTexture};
}

// `part` is a pointer to a member of QualityLook, so one function serves all four texture getters.
// The colour comes from the entry, and a hero without an entry therefore looks white.
Texture* textureOf(const UnitEntryValueObject& unit, std::string QualityLook::* part) {
    const HeroEntry* hero = as<HeroEntry>(unit.entry());
    const HeroColor* color = hero && hero->color() ? hero->color()->color : nullptr;
    return popupTheme().getTexture(lookOf(unit.unit(), color).*part);
}

// A record holds only ids, so both the unit and the colour are looked up. An unknown unit gives
// null here instead of the white look.
Texture* textureOf(const UnitSourceData& record, std::string QualityLook::* part) {
    const UnitDescription* unit = DataStorage::hero().getUnitById(record.id);
    const HeroColor* color = DataStorage::enums().getById_HeroColor(record.color);
    return unit ? popupTheme().getTexture(lookOf(unit, color).*part) : nullptr;
}

int battleOrderOf(const UnitSourceData& record) {
    const UnitDescription* unit = DataStorage::hero().getUnitById(record.id);
    return unit ? unit->battleOrder : 0;
}

} // namespace

// The description decides the class, and the entry is cast to match it. A description that is
// neither a hero nor a titan also gives null.
Ref<UnitEntryValueObject> UnitEntryValueObject::create(const UnitDescription* unit, UnitEntry* entry) {
    if (const auto* hero = as<const HeroDescription>(unit))
        return make<HeroEntryValueObject>(hero, as<HeroEntry>(entry));
    if (const auto* titan = as<const TitanDescription>(unit))
        return make<TitanEntryValueObject>(titan, as<TitanEntry>(entry));
    return nullptr;
}

std::string UnitEntryValueObject::descText() const {
    return concat(name(), "\n", Translate::translateArgs("UI_COMMON_LEVEL", level()));
}

Texture* UnitEntryValueObject::qualityFrame() const {
    return textureOf(*this, &QualityLook::frame);
}

Texture* UnitEntryValueObject::qualityFrame_small() const {
    return textureOf(*this, &QualityLook::smallFrame);
}

Texture* UnitEntryValueObject::qualityBackground() const {
    return textureOf(*this, &QualityLook::background);
}

Texture* UnitEntryValueObject::levelBackgroundAssetTexture() const {
    return textureOf(*this, &QualityLook::levelPlate);
}

int UnitEntryValueObject::nextLevelExp(int exp) const {
    // The entry must not be null here; expNextLvl makes sure of that by testing playerEntry first.
    const HeroLevel* row = _entry->level();
    return row && row->nextLevel ? row->nextLevel->exp : exp;
}

PlayerHeroEntry* PlayerHeroEntryValueObject::playerEntry() const {
    return as<PlayerHeroEntry>(entry());
}

int PlayerHeroEntryValueObject::exp() const {
    return playerEntry() ? playerEntry()->experience() : 0;
}

std::unique_ptr<UnitDescription> UnitUtils::createDescription(const Json& raw) {
    // The record's own "type" decides here, whereas createEntry goes by the description that the
    // static data already holds for the id.
    if (UnitType::valueOf(raw["type"].asString()) == UnitType::TITAN)
        return std::make_unique<TitanDescription>(raw);
    return std::make_unique<HeroDescription>(raw);
}

Ref<UnitEntry> UnitUtils::createEntry(const Json& raw) {
    const UnitDescription* unit = DataStorage::hero().getUnitById(raw["id"].asInt());
    if (const auto* titan = as<const TitanDescription>(unit))
        return make<TitanEntry>(titan, TitanEntrySourceData(raw));
    if (const auto* hero = as<const HeroDescription>(unit))
        return make<HeroEntry>(hero, HeroEntrySourceData(raw));
    return nullptr;
}

Ref<UnitEntryValueObject> UnitUtils::createEntryValueObject(UnitEntry& entry) {
    return UnitEntryValueObject::create(entry.unit(), &entry);
}

Ref<UnitEntryValueObject> UnitUtils::createEntryValueObjectFromRawData(const Json& raw) {
    // This reference ends with the function, but the value object holds one of its own and so
    // keeps the entry alive.
    const Ref<UnitEntry> entry = createEntry(raw);
    return entry ? createEntryValueObject(*entry) : nullptr;
}

UnitUtils::UnitEntryValueObjects UnitUtils::createUnitEntryVectorFromRawData(const Json& records) {
    UnitEntryValueObjects units;
    for (const Json& record : records.items())
        if (Ref<UnitEntryValueObject> unit = createEntryValueObjectFromRawData(record))
            units.push_back(std::move(unit));
    return units;
}

UnitEntry* UnitUtils::getPlayerUnitEntry(const Player& player, const UnitDescription& unit) {
    // The choice goes by the unitType value, not by the description's class as in create.
    if (unit.unitType == UnitType::TITAN)
        return player.titans->getById(unit.id);
    return player.heroes->getById(unit.id);
}

std::vector<const UnitDescription*>
UnitUtils::heroVectorToUnitVector(const std::vector<const HeroDescription*>& heroes) {
    // The braces select the vector's iterator range constructor, which converts each pointer to
    // its base type while copying.
    return {heroes.begin(), heroes.end()};
}

UnitUtils::UnitEntryValueObjects
UnitUtils::heroEntryVectorToUnitEntryVector(const std::vector<Ref<HeroEntryValueObject>>& heroes) {
    // The references are copied, so both lists share the same value objects.
    return {heroes.begin(), heroes.end()};
}

std::vector<UnitSourceData> UnitUtils::unitEntryToUnitSourceData(const std::vector<Ref<UnitEntry>>& units) {
    // Each reference is dereferenced, so the list must hold no nulls.
    return mapped(units,
                  [](const Ref<UnitEntry>& unit) { return UnitSourceData::createFromUnitEntry(*unit); });
}

Texture* UnitUtils::getQualityBackground(const UnitSourceData& unit) {
    return textureOf(unit, &QualityLook::background);
}

Texture* UnitUtils::getQualityFrame(const UnitSourceData& unit) {
    return textureOf(unit, &QualityLook::frame);
}

Texture* UnitUtils::getLevelBackgroundAsset(const UnitSourceData& unit) {
    return textureOf(unit, &QualityLook::levelPlate);
}

// Lower orders come first, so 500 in the front line precedes 1500 in the middle.
// UnitEntryValueObject::sort runs the other way.
bool UnitUtils::sortByBattleOrder(const UnitSourceData& a, const UnitSourceData& b) {
    return battleOrderOf(a) < battleOrderOf(b);
}

bool UnitUtils::sortByReversBattleOrder(const UnitSourceData& a, const UnitSourceData& b) {
    // Swapping the arguments, rather than negating the result, keeps two equal orders equal, as a
    // sort's comparator must.
    return sortByBattleOrder(b, a);
}

} // namespace velmora
