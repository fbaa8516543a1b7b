/*
 * Chooses frame and icon textures for inventory items from the popup theme. Fragments and whole
 * items take separate paths; some types have a fixed frame, and the rest fall through to the frame
 * named by the item's rarity colour. `GuiClipUtils::missingTexture` stands in where an item has no
 * colour or no icon name.
 */
#include "game/assets/item_textures.h"

#include "features/titans/model/titan_description.h"
#include "game/assets/atlas_storages.h"
#include "game/assets/popup_theme.h"
#include "game/data/enum_storage.h"
#include "game/data/inventory.h"
#include "game/data/item_description.h"
#include "game/player/player_inventory.h"

namespace velmora {

namespace {

// `name` points to the field of the colour that holds the texture's name, so one function serves
// whole items and fragments alike.
Texture* rarityFrame(const InventoryItemDescription& description, std::string InventoryItemColor::* name) {
    return description.color ? popupTheme().getTexture(description.color->*name)
                             : GuiClipUtils::missingTexture();
}

} // namespace

Texture* AssetStorageUtil::getItemFrameTexture(const InventoryItem& item) {
    const InventoryItemDescription& description = *item.item();
    // Whole items are settled here, so the cases below concern fragments alone.
    if (!item.isFragment())
        return getItemDescFrameTexture(description);
    switch (description.type) {
    case InventoryItemType::HERO: return popupTheme().getTexture("border_fragment_hero_blue");
    case InventoryItemType::TITAN: return popupTheme().getTexture("border_fragment_titan");
    case InventoryItemType::SKIN: return popupTheme().getTexture("border_item_skin");
    default: return rarityFrame(description, &InventoryItemColor::fragmentFrameAssetTexture);
    }
}

Texture* AssetStorageUtil::getProxyFrameTexture(const InventoryItemCountProxy& proxy) {
    // Goes by the fragment flag without looking at the type: a hero fragment gets the frame of its
    // colour here, but "border_fragment_hero_blue" from `getItemFrameTexture`.
    return proxy.fragment() ? rarityFrame(*proxy.item(), &InventoryItemColor::fragmentFrameAssetTexture)
                            : getItemDescFrameTexture(*proxy.item());
}

Texture* AssetStorageUtil::getItemDescFrameTexture(const InventoryItemDescription& description) {
    // These types have a frame of their own whatever their colour; a coin gets "SimpleFrame" even
    // when its `color` is null.
    switch (description.type) {
    case InventoryItemType::PSEUDO:
    case InventoryItemType::COIN: return popupTheme().getTexture("SimpleFrame");
    case InventoryItemType::HERO: return popupTheme().getTexture("border_super_white");
    case InventoryItemType::TITAN:
        // The type has to be tested first, since `details` belongs to titans only.
        return popupTheme().getTexture(description.as<TitanDescription>()->details.isUltra()
                                           ? "border_hexagon_super_titan"
                                           : "border_hexagon_titan");
    default: return rarityFrame(description, &InventoryItemColor::frameAssetTexture);
    }
}

Texture* InventoryAssetStorage::getItemGUIIconTexture(const InventoryItemDescription& item) {
    // An empty name means that the item has no icon, and is not looked up in the theme.
    const std::string name = item.iconTexture();
    return name.empty() ? GuiClipUtils::missingTexture() : popupTheme().getTexture(name);
}

Texture* AssetStorageUtil::getItemGUIIcon(const InventoryItemDescription& description) {
    return InventoryAssetStorage::getItemGUIIconTexture(description);
}

} // namespace velmora
