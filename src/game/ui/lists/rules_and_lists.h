#pragma once

#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/popup_clip_base.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

class ClipLabel;

/// A row of a rules window: a place, or a number of points, and what it earns, in up to five slots.
class ArenaRulesPlaceRewardClip : public GuiClipNestedContainer {
public:
    static constexpr size_t SLOTS = 5;

    Ref<ClipLabel> tf_place;
    /// Each shows an item or nothing.
    std::vector<Ref<RewardItemClip>> reward_items;

    void bind(ClipBinder& clip) override;
    /// Fills the slots in order and empties those beyond the items; items beyond the slots are not shown.
    void setRewards(const InventoryItemList& items);
    void dispose() override;
};

/// A titled window with a caption over a scrolling list of items.
// TODO(quests): the daily bonus builds its own list, `DailyBonusPopupList`, on this clip
class DailyBonusPopupClip : public PopupClipBase {
public:
    Ref<ClipLabel> tf_caption;
    Ref<GameScrolledListClip> list_clip;

    void bind(ClipBinder& clip) override;
};

} // namespace velmora
