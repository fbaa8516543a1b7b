#pragma once

namespace velmora {

class InventoryItem;
class InventoryItemCountProxy;
class InventoryItemDescription;
class Texture;

/// Picks the frames and icons that item tiles are drawn with. None is ever null.
class AssetStorageUtil {
public:
    static Texture* getItemFrameTexture(const InventoryItem& item);
    /// Fragments of heroes, titans and skins get no frame of their own here.
    static Texture* getProxyFrameTexture(const InventoryItemCountProxy& proxy);
    static Texture* getItemDescFrameTexture(const InventoryItemDescription& description);
    static Texture* getItemGUIIcon(const InventoryItemDescription& description);
};

} // namespace velmora
