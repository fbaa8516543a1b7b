#include "features/chests/ui/reward_items_popup.h"

#include "clip/gui/gui_elements.h"
#include "controls/layout.h"
#include "controls/list.h"
#include "game/assets/rsx_game_asset.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/item_tiles.h"

#include <cmath>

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
        _clip->tile->setData(data());
        _clip->tf_name->setText(data()->name());
    }

    Ref<NamedRewardTileClip> _clip;
};

constexpr double TILE_GAP = 6;
/// The theme's "reward_items_named_tile": an item's tile over its name.
constexpr double NAMED_TILE_WIDTH = 116;
constexpr double NAMED_TILE_HEIGHT = 140;

class RewardItemsPopupClip : public PopupClipBase {
public:
    Child<GuiClipScale9Image> backdrop{this, "backdrop"};
    Child<RewardList> reward_list{this, "reward_list", make<RewardList>()};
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
        clip->reward_list->setLayout(Layout::tiledRows(TILE_GAP));
        clip->reward_list->setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Auto);
        if (_named)
            showNamedRewardTiles(*clip->reward_list, &clipAsset(), "reward_items_named_tile");
        clip->reward_list->setItems(_items);
        fitRows();
    }

    /// A short list leaves no empty rows below it: the list, its panel and the window shorten together.
    void fitRows() {
        RewardList& list = *clip->reward_list;
        const double across = (_named ? NAMED_TILE_WIDTH : RewardList::FULL_TILE_SIZE) + TILE_GAP;
        const double down = (_named ? NAMED_TILE_HEIGHT : RewardList::FULL_TILE_SIZE) + TILE_GAP;
        const double perRow = std::max(1.0, std::floor((list.width() + TILE_GAP) / across));
        const double rows = std::max(1.0, std::ceil(static_cast<double>(_items.size()) / perRow));
        const double rise = list.height() - (rows * down - TILE_GAP);
        if (rise <= 0)
            return;
        list.setHeight(list.height() - rise);
        clip->backdrop->graphics()->setHeight(clip->backdrop->graphics()->height() - rise);
        DisplayObject& frame = *clip->dialog_frame->graphics();
        frame.setHeight(frame.height() - rise);
        setSize(frame.width(), frame.height());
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
