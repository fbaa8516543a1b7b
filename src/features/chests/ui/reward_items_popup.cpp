#include "features/chests/ui/reward_items_popup.h"

#include "clip/gui/gui_elements.h"
#include "controls/layout.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_tiles.h"

#include <cmath>

namespace velmora {

namespace {

constexpr double TILE_GAP = 6;

class RewardItemsPopupClip : public PopupClipBase {
public:
    Child<GuiClipScale9Image> backdrop{this, "backdrop"};
    Child<RewardList> reward_list{this, "reward_list", make<RewardList>()};
};

class RewardItemsPopup : public ThemePopup<RewardItemsPopupClip>, public IEscClosable {
public:
    RewardItemsPopup(PopupMediator* owner, std::string title, InventoryItemList items, std::string windowName)
        : ThemePopup(owner, "chest_reward_items_popup", std::move(windowName)),
          _title(std::move(title)),
          _items(std::move(items)) {}

private:
    void build() override {
        clip->setTitle(_title);
        clip->reward_list->setLayout(Layout::tiledRows(TILE_GAP));
        clip->reward_list->setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Auto);
        clip->reward_list->setItems(_items);
        fitRows();
    }

    /// A short list leaves no empty rows below it: the list, its panel and the window shorten together.
    void fitRows() {
        RewardList& list = *clip->reward_list;
        constexpr double step = RewardList::FULL_TILE_SIZE + TILE_GAP;
        const double perRow = std::max(1.0, std::floor((list.width() + TILE_GAP) / step));
        const double rows = std::max(1.0, std::ceil(static_cast<double>(_items.size()) / perRow));
        const double rise = list.height() - (rows * step - TILE_GAP);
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
};

} // namespace

Ref<PopupBase> createRewardItemsPopup(PopupMediator* mediator, std::string title, InventoryItemList items,
                                      std::string windowName) {
    return make<RewardItemsPopup>(mediator, std::move(title), std::move(items), std::move(windowName));
}

} // namespace velmora
