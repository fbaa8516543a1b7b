#include "features/chests/ui/reward_items_popup.h"

#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

namespace {

class RewardItemsPopupClip : public PopupClipBase {
public:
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
        clip->reward_list->setLayout(Layout::tiledRows(6));
        clip->reward_list->setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Auto);
        clip->reward_list->setItems(_items);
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
