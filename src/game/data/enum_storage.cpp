/*
 * Builds the star grades, colours and skill tiers from the enumeration section of the static data
 * and finds them again by id or ident. `EnumStorage::init` sends each table through `readValues`,
 * where the value's own constructor reads its row, and the getters share `findBy`. `applyLocale`
 * has to follow `init`, because it fills in the names of colours that have already been read.
 * Colours and rarities keep texture names only and ask the popup theme for the texture at each
 * call.
 */
#include "game/data/enum_storage.h"

#include "base/translate.h"
#include "game/assets/popup_theme.h"

namespace velmora {

namespace {

// Each value gets its own allocation, so the pointers that the getters hand out stay valid while
// the vector grows. The rows arrive with their integer keys in numeric order.
template <class T>
void readValues(std::vector<std::unique_ptr<T>>& values, const Json& enumData, std::string_view name) {
    for (const JsonMember& entry : numberedEntries(enumData, name))
        values.push_back(std::make_unique<T>(entry.value));
}

/// From the back, since a later entry replaces an earlier one.
template <class T, class Field, class Key>
const T* findBy(const std::vector<std::unique_ptr<T>>& values, Field field, const Key& key) {
    // If two rows carry the id 3, the one read last is met first and returned. The other stays in
    // the vector but is no longer reachable by its id.
    for (auto value = values.rbegin(); value != values.rend(); ++value)
        if ((**value).*field == key)
            return value->get();
    return nullptr;
}

// These point to members of the base struct, so `findBy` can apply them to every value type
// derived from it.
constexpr auto ID = &LibraryEnumValue::id;
constexpr auto IDENT = &LibraryEnumValue::ident;

} // namespace

LibraryEnumValue::LibraryEnumValue(const Json& data)
    : id(data["id"].asInt()), ident(data["ident"].asString()) {}

EvolutionStar::EvolutionStar(const Json& data)
    : LibraryEnumValue(data),
      evolveFragmentCost(data["evolveFragmentCost"].asInt()),
      evolveGoldCost(data["evolveCost"]),
      summonFragmentCost(data["summonFragmentCost"].asInt()),
      summonGoldCost(data["summonCost"]) {}

TitanEvolutionStar::TitanEvolutionStar(const Json& data)
    : EvolutionStar(data), fragmentDissolveCount(data["fragmentDissolveCount"].asInt()) {}

HeroColor::HeroColor(const Json& data)
    : LibraryEnumValue(data),
      skillTierUnlock(data["skillTierUnlock"].asInt()),
      textColor(data["textColor"].asUint()),
      frameAssetTexture(data["frameAssetTexture"].asString()),
      frameAssetTexture_small(data["frameAssetTexture_small"].asString()),
      backgroundAssetTexture(data["backgroundAssetTexture"].asString()),
      levelBackgroundAssetTexture(data["levelBackgroundAssetTexture"].asString()) {}

std::string HeroColor::fullName() const {
    // The number is the count of characters from the first "+" on: "blue++" has 6 characters, 4 of
    // them before the "+", so a colour named "Blue" gives "Blue +2". The no-break space keeps the
    // number on the line of the name. Until the locale is applied `name` is empty, and only the
    // suffix would come out.
    return hasMinorIdentFraction() ? concat(name, "\u00A0+", minorIdentFraction()) : name;
}

Texture* HeroColor::frameAsset() const {
    return popupTheme().getTexture(frameAssetTexture);
}

Texture* HeroColor::frameAsset_small() const {
    return popupTheme().getTexture(frameAssetTexture_small);
}

Texture* HeroColor::backgroundAsset() const {
    return popupTheme().getTexture(backgroundAssetTexture);
}

Texture* HeroColor::levelBackgroundAsset() const {
    return popupTheme().getTexture(levelBackgroundAssetTexture);
}

Texture* HeroColor::defaultFrameAsset() {
    return popupTheme().getTexture("border_hero_white");
}

Texture* HeroColor::defaultFrameAsset_small() {
    return popupTheme().getTexture("border_hero_white_small");
}

Texture* HeroColor::defaultFragmentFrameAsset() {
    return popupTheme().getTexture("border_fragment_hero_blue");
}

Texture* HeroColor::defaultBackgroundAsset() {
    return popupTheme().getTexture("bg_hero_white");
}

InventoryItemColor::InventoryItemColor(const Json& data)
    : LibraryEnumValue(data),
      frameAssetTexture(data["frameAssetTexture"].asString()),
      fragmentFrameAssetTexture(data["fragmentFrameAssetTexture"].asString()),
      backgroundAssetTexture(data["backgroundAssetTexture"].asString()) {
    // `tableRows` puts integer keys in numeric order, and `getMaxEnchantLevel` relies on the order
    // of the rows, as it takes the last one for the highest level.
    for (const Json& step : tableRows(data["enchantCost"])) {
        ItemEnchantLevel& row = enchantLevels.emplace_back();
        row.level = step["level"].asInt();
        row.exp = step["enchantValue"].asInt();
    }
    // Linking waits until all rows are in: `emplace_back` may move the rows while the vector
    // grows, which would leave pointers between them dangling.
    linkLevels(enchantLevels);
}

const ItemEnchantLevel* InventoryItemColor::getEnchantLevel(int enchantValue) const {
    return levelReached(enchantLevels, enchantValue);
}

const ItemEnchantLevel* InventoryItemColor::getNextEnchantLevel(int enchantValue) const {
    const ItemEnchantLevel* reached = getEnchantLevel(enchantValue);
    // An item whose value reaches no level yet has the first entry as its next one, or null when
    // the rarity has no levels.
    return reached ? reached->nextLevel : entryAt(enchantLevels, 0);
}

const ItemEnchantLevel* InventoryItemColor::getMaxEnchantLevel() const {
    return enchantLevels.empty() ? nullptr : &enchantLevels.back();
}

Texture* InventoryItemColor::frameAsset() const {
    return popupTheme().getTexture(frameAssetTexture);
}

Texture* InventoryItemColor::fragmentFrameAsset() const {
    return popupTheme().getTexture(fragmentFrameAssetTexture);
}

SkillTier::SkillTier(const Json& data)
    : LibraryEnumValue(data),
      skillMinLevel(data["skillLevel"].asInt()),
      frameAssetTexture(data["frameAssetTexture"].asString()) {}

// Appends without clearing, so a second call would keep the first set and put the new values where
// `findBy` meets them first.
void EnumStorage::init(const Json& enumData) {
    readValues(_evolutionStars, enumData, "evolutionStar");
    readValues(_titanEvolutionStars, enumData, "titanEvolutionStar");
    readValues(_heroColors, enumData, "heroColor");
    readValues(_itemColors, enumData, "itemColor");
    readValues(_skillTiers, enumData, "skillTier");
}

void EnumStorage::applyLocale() {
    // The colour with id 3 takes the text of "LIB_ENUM_HEROCOLOR_3". Running this again just
    // replaces the names.
    for (const auto& color : _heroColors)
        color->name = Translate::translate(concat("LIB_ENUM_HEROCOLOR_", color->id));
}

const EvolutionStar* EnumStorage::getById_EvolutionStar(int id) const {
    return findBy(_evolutionStars, ID, id);
}

const EvolutionStar* EnumStorage::getByIdent_EvolutionStar(std::string_view ident) const {
    return findBy(_evolutionStars, IDENT, ident);
}

// Titan stars come from a table of their own, so the same id may also exist among the ordinary
// stars with other costs.
const TitanEvolutionStar* EnumStorage::getById_titanEvolutionStar(int id) const {
    return findBy(_titanEvolutionStars, ID, id);
}

const HeroColor* EnumStorage::getById_HeroColor(int id) const {
    return findBy(_heroColors, ID, id);
}

const HeroColor* EnumStorage::getByIdent_HeroColor(std::string_view ident) const {
    return findBy(_heroColors, IDENT, ident);
}

const InventoryItemColor* EnumStorage::getById_InventoryItemRarity(int id) const {
    return findBy(_itemColors, ID, id);
}

const InventoryItemColor* EnumStorage::getByIdent_InventoryItemRarity(std::string_view ident) const {
    return findBy(_itemColors, IDENT, ident);
}

const SkillTier* EnumStorage::getbyId_SkillTier(int id) const {
    return findBy(_skillTiers, ID, id);
}

} // namespace velmora
