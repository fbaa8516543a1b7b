/*
 * Fills a popup with a title, a message and a grid of items once its asset has loaded, then
 * shortens the window if the rows leave part of the list area empty. The constructor only stores
 * the data and sets the background, so the clip's texts and list are first touched in
 * `onAssetLoaded`. The fitting comes after the items and layout are set, because it measures the
 * laid-out rows.
 */
#include "features/inventory/ui/items_list_popup.h"

#include "controls/layout.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/scrolled_list.h"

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

// The base reads `popupData.asset` before the move into `_data`, since bases are initialised ahead
// of members.
InventoryItemsListPopup::InventoryItemsListPopup(InventoryItemsListPopupData popupData,
                                                 std::optional<std::string> windowName)
    : AsyncClipBasedPopup(nullptr, popupData.asset, std::move(windowName)), _data(std::move(popupData)) {
    setBgData(_data.bgData.value_or(PopupBgData{&popupTheme(), "dark_bg"}));
}

void InventoryItemsListPopup::onAssetLoaded() {
    const auto clip = setupClip<InventoryItemsListPopupClip>(_data.clipName);
    clip->title_tf->setText(_data.title);
    clip->message_tf->setText(_data.message);
    List& list = *clip->list->list;
    list.setItemRendererFactory([tile = clip->item_provider] {
        return make<InventoryItemListRenderer>(tile->create<InventoryItemRenderer>());
    });
    // A short last row stands in the middle, as in every grid of tiles.
    list.setLayout(Layout::tiledRows(10).withShortLineCentred().padded({.top = 10, .bottom = 10}));
    list.setItems(_data.items);
    fitList(*clip, *clip->list);
    takeFullScreen();
}

void InventoryItemsListPopup::fitList(PopupClipBase& clip, GameScrolledListClip& area) {
    List& list = *area.list;
    // Lays the new items out now, or the sizes read below could be out of date.
    list.validate();
    const double spare = list.vertical().viewSize() - list.vertical().contentSize();
    if (spare < 0)
        return;
    // Nothing to scroll: the window is as tall as its rows, and stays in the middle of the screen.
    shortenAcross(clip, area, spare);
    // With a view of 400 and rows of 300, `spare` is 100 and the clip moves down by 50.
    clip.graphics()->setY(clip.graphics()->y() + spare / 2);
}

} // namespace velmora
