/*
 * Fills the reward chips of a rules row and creates the rows and the list window from the popup
 * theme by their clip names.
 */
#include "game/ui/lists/rules_and_lists.h"

#include "game/assets/popup_theme.h"

namespace velmora {

void RulesRewardItems::show(const InventoryItemList& items) {
    // Each slot is written on each call, so a reused row keeps no old reward: with five chips and
    // two items, slots 2 to 4 get null.
    for (size_t slot = 0; slot < reward_item.size(); ++slot)
        reward_item[slot]->setData(slot < items.size() ? items[slot] : nullptr);
}

void RulesRewardItems::dispose() {
    for (const Ref<QuestRewardItemRenderer>& chip : reward_item)
        chip->dispose();
    GuiClipNestedContainer::dispose();
}

Ref<ArenaRulesPlaceRewardClip> create_renderer_arena_rules() {
    return popupTheme().create<ArenaRulesPlaceRewardClip>("arena_rules_renderer");
}

Ref<ArenaRulesPlaceRewardClip> create_grand_arena_rules() {
    return popupTheme().create<ArenaRulesPlaceRewardClip>("grand_rules_renderer");
}

DailyBonusPopupClip::DailyBonusPopupClip() = default;

Ref<DailyBonusPopupClip> create_dialog_daily_bonus() {
    return popupTheme().create<DailyBonusPopupClip>("dialog_daily_bonus");
}

} // namespace velmora
