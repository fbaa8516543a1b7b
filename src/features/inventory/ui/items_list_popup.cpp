#include "features/inventory/ui/items_list_popup.h"

#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

namespace {

class InventoryItemsListPopupClip : public PopupClipBase {
public:
    Child<GameScrolledListClip> list{this, "list"};
    Child<ClipLabel> title_tf{this, "title_tf"};
    Child<ClipLabel> message_tf{this, "message_tf"};
    Child<ClipLayout> message_layout{this, "message_layout", ClipLayout::verticalMiddleCenter(0, message_tf)};
    Child<ClipDataProvider> item_provider{this, "item_provider"};
};

using InventoryItemListRenderer = ClipListItemRenderer<InventoryItemRenderer>;

} // namespace

InventoryItemsListPopup::InventoryItemsListPopup(InventoryItemsListPopupData popupData,
                                                 std::optional<std::string> windowName)
    : AsyncClipBasedPopup(nullptr, popupData.asset, std::move(windowName)), _data(std::move(popupData)) {
    setBgData(_data.bgData.value_or(PopupBgData{&popupTheme(), "dark_bg"}));
}

void InventoryItemsListPopup::onAssetLoaded() {
    const auto clip = setupClip<InventoryItemsListPopupClip>(_data.clipName);
    takeFullScreen();
    clip->title_tf->setText(_data.title);
    clip->message_tf->setText(_data.message);
    List& list = *clip->list->list;
    list.setItemRendererFactory([tile = clip->item_provider] {
        return make<InventoryItemListRenderer>(tile->create<InventoryItemRenderer>());
    });
    list.setLayout(Layout::tiledRows(10).padded({.top = 10, .bottom = 10, .left = 20}));
    list.setItems(_data.items);
}

} // namespace velmora
