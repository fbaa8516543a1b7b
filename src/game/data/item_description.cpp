/*
 * Builds the shared part of an item description from its JSON row and composes the texts that need
 * more than one field. The constructor fills the plain members, then the id, and only then the
 * optional blocks, one of which passes on a pointer to the object under construction. Rarity is
 * resolved on the spot, so the enums have to be loaded first.
 */
#include "game/data/item_description.h"

#include "base/translate.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/obtain_type.h"

namespace velmora {

namespace {

constexpr int DEFAULT_RARITY = 1;

// A missing id counts as 1, and an id that the enums do not know leads to a second lookup with 1.
// The result is null only when rarity 1 itself is absent.
const InventoryItemColor* rarityOf(const Json& id) {
    const InventoryItemColor* rarity =
        DataStorage::enums().getById_InventoryItemRarity(id.asInt(DEFAULT_RARITY));
    return rarity ? rarity : DataStorage::enums().getById_InventoryItemRarity(DEFAULT_RARITY);
}

} // namespace

InventoryItemDescription::InventoryItemDescription(InventoryItemType itemType, const Json& data,
                                                   ObtainTypeFactory createObtainType)
    : type(itemType),
      hidden(data["hidden"].asBool()),
      color(rarityOf(data["color"])),
      assetAtlas(data["assetAtlas"].asInt()),
      assetTexture(data["assetTexture"].asString()),
      iconAssetTexture(data["iconAssetTexture"].asString()),
      icon(ImageData::data(data["icon"])),
      buyCost(data["buyCost"]),
      fragmentBuyCost(data["fragmentBuyCost"]),
      sellCost(data["sellCost"]),
      fragmentSellCost(data["fragmentSellCost"]),
      enchantValue(data["enchantValue"].asInt()),
      fragmentEnchantValue(data["fragmentEnchantValue"].asInt()) {
    // Set before the merge cost below takes `this`, because inventories index their entries by id.
    id = data["id"].asInt();
    if (const Json merge = data["fragmentMergeCost"]) {
        // Read first, as it is also the amount added: with 30 here, the cost gains 30 fragments of
        // this item.
        fragmentCount = merge["fragmentCount"].asInt();
        fragmentMergeCost.emplace(merge).addFragmentItem(this, fragmentCount);
    }
    if (const Json source = data["obtainType"])
        obtainType =
            (createObtainType ? createObtainType : &InventoryItemObtainType::getObject)(source.asString());
    if (const Json navigation = data["obtainNavigatorData"])
        obtainNavigatorData = std::make_shared<ObtainNavigatorData>(navigation);
}

std::string InventoryItemDescription::getParserKey() const {
    return std::string(velmora::toString(type));
}

std::string InventoryItemDescription::fragmentName() const {
    // A titan's fragments are soul stones, as a hero's are; the plain word is for gear and scrolls.
    const bool isSoulStone = type == InventoryItemType::HERO || type == InventoryItemType::TITAN;
    return concat(name(), " ",
                  Translate::translate(isSoulStone ? "LIB_INVENTORYITEM_TYPE_HERO_FRAGMENT"
                                                   : "LIB_INVENTORYITEM_TYPE_FRAGMENT"));
}

// Ignores the amount held and quotes `fragmentCount`, which stays 0 for an item without a merge
// cost.
std::string InventoryItemDescription::fragmentDescText(int) const {
    const bool isHero = type == InventoryItemType::HERO;
    return Translate::translateArgs(isHero ? "LIB_FRAGMENT_HERO_DESC" : "LIB_FRAGMENT_DESC", fragmentCount,
                                    name());
}

std::string InventoryItemDescription::toString() const {
    // Qualified, since the plain name would find this member function instead of the one for
    // kinds.
    return concat(velmora::toString(type), ".", id);
}

} // namespace velmora
