#include "game/ui/lists/rules_and_lists.h"

#include "game/ui/text/clip_label.h"

namespace velmora {

void ArenaRulesPlaceRewardClip::bind(ClipBinder& clip) {
    clip.member("tf_place", tf_place);
    clip.member("reward_items", reward_items);
}

void ArenaRulesPlaceRewardClip::setRewards(const InventoryItemList& items) {
    for (size_t slot = 0; slot < reward_items.size(); ++slot) {
        RewardItemClip& tile = *reward_items[slot];
        const bool shown = slot < items.size();
        tile.graphics()->setVisible(shown);
        if (shown)
            tile.setData(items[slot]);
        else
            tile.dispose();
    }
}

void ArenaRulesPlaceRewardClip::dispose() {
    for (const Ref<RewardItemClip>& tile : reward_items)
        tile->dispose();
    GuiClipNestedContainer::dispose();
}

void DailyBonusPopupClip::bind(ClipBinder& clip) {
    PopupClipBase::bind(clip);
    clip.member("tf_caption", tf_caption);
    clip.member("list_clip", list_clip);
}

} // namespace velmora
