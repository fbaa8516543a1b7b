#pragma once

#include "game/data/inventory.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class GameScrolledListClip;

struct InventoryItemsListPopupData {
    /// Holds the clip, which the template "items_list_window" makes.
    Ref<RsxGameAsset> asset;
    std::string clipName;
    InventoryItemList items;
    std::string title;
    std::string message;
    /// The theme's dark background by default.
    std::optional<PopupBgData> bgData = {};
};

/// Shows a title, a message and some items, such as what a loot box can drop.
class InventoryItemsListPopup : public AsyncClipBasedPopup, public IEscClosable {
public:
    explicit InventoryItemsListPopup(InventoryItemsListPopupData popupData,
                                     std::optional<std::string> windowName = {});

private:
    void onAssetLoaded() override;
    /// A list shorter than its area takes the rest out of the window.
    void fitList(PopupClipBase& clip, GameScrolledListClip& area);

    InventoryItemsListPopupData _data;
};

} // namespace velmora
