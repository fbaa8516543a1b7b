#include "game/ui/lists/rules_and_lists.h"

#include "game/ui/text/clip_label.h"

namespace velmora {

void RulesRewardItems::show(const InventoryItemList& items) {
    for (size_t slot = 0; slot < reward_item.size(); ++slot)
        reward_item[slot]->setData(slot < items.size() ? items[slot] : nullptr);
}

void RulesRewardItems::dispose() {
    for (const Ref<QuestRewardItemRenderer>& chip : reward_item)
        chip->dispose();
    GuiClipNestedContainer::dispose();
}

DailyBonusPopupClip::DailyBonusPopupClip() = default;

} // namespace velmora
