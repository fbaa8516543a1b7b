/*
 * Builds a popup that shows a list of reward items as rows of tiles, with or without names. The
 * popup keeps its title and items until build() runs, which sets the layout and the tile renderer,
 * fills the list and then shrinks the window to fit. The named tile can also be put on another
 * list through showNamedRewardTiles().
 */
#include "features/chests/ui/reward_items_popup.h"

#include "clip/gui/gui_elements.h"
#include "controls/layout.h"
#include "controls/list.h"
#include "game/assets/rsx_game_asset.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

namespace {

class NamedRewardTileClip : public GuiClipNestedContainer {
public:
    Child<RewardItemClip> tile{this, "tile"};
    Child<ClipLabel> tf_name{this, "tf_name"};
};

class NamedRewardRenderer : public ListItemRenderer<Ref<InventoryItem>> {
public:
    NamedRewardRenderer(RsxGameAsset* asset, const std::string& clip)
        : _clip(asset->create<NamedRewardTileClip>(clip)) {
        addChild(_clip->graphics());
    }

private:
    void commitData() override {
        // Runs with the row's current item, which must not be null, since its name is read
        // directly.
        _clip->tile->setData(data());
        _clip->tf_name->setText(data()->name());
    }

    Ref<NamedRewardTileClip> _clip;
};

constexpr double TILE_GAP = 6;

class RewardItemsPopupClip : public PopupClipBase {
public:
    Child<GameScrolledListClip> list{this, "list"};
};

class RewardItemsPopup : public ThemePopup<RewardItemsPopupClip>, public IEscClosable {
public:
    RewardItemsPopup(PopupMediator* owner, std::string title, InventoryItemList items, std::string windowName,
                     bool named)
        : ThemePopup(owner, "chest_reward_items_popup", std::move(windowName)),
          _title(std::move(title)),
          _items(std::move(items)),
          _named(named) {}

private:
    void build() override {
        clip->setTitle(_title);
        List& list = *clip->list->list;
        // The padding equals the gap between tiles, so the first and last rows keep the same
        // distance from the edges.
        list.setLayout(
            Layout::tiledRows(TILE_GAP).withShortLineCentred().padded({.top = TILE_GAP, .bottom = TILE_GAP}));
        if (_named)
            showNamedRewardTiles(list, &clipAsset(), "reward_items_named_tile");
        else
            list.setItemRenderer<MissionRewardPopupRewardRenderer>();
        list.setItems(_items);
        // Has to follow setItems(), because the height is measured from the rows the list then
        // holds.
        fitRows();
    }

    /// A short list leaves no empty rows below it: the area and the window shorten together.
    void fitRows() {
        List& list = *clip->list->list;
        // Forces the pending layout now; without it the sizes read next would not yet reflect the
        // new items.
        list.validate();
        // With a view of 400 and content of 250, the window loses 150. Content that fills or
        // exceeds the view gives zero or less, and the window keeps its size.
        const double spare = list.vertical().viewSize() - list.vertical().contentSize();
        if (spare > 0)
            shortenAcross(*clip, *clip->list, spare);
    }

    std::string _title;
    InventoryItemList _items;
    bool _named;
};

} // namespace

void showNamedRewardTiles(List& list, RsxGameAsset* asset, std::string clip) {
    list.setItemRenderer<NamedRewardRenderer>(asset, std::move(clip));
}

Ref<PopupBase> createRewardItemsPopup(PopupMediator* mediator, std::string title, InventoryItemList items,
                                      std::string windowName, bool named) {
    return make<RewardItemsPopup>(mediator, std::move(title), std::move(items), std::move(windowName), named);
}

} // namespace velmora
