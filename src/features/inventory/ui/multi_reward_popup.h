#pragma once

#include "features/inventory/model/reward_lists.h"
#include "features/inventory/ui/needed_item_tile.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/popups/popup_effects.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

/// One row of a raid's rewards: the run's number, or a gift and a glow on the raid's own extra reward.
class MultiRewardListRaidClip : public GuiClipNestedContainer {
public:
    Child<RewardList> layout_item_list{this, "layout_item_list"};
    Child<SpecialClipLabel> tf_caption{this, "tf_caption"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
    Child<ClipLabel> tf_number{this, "tf_number"};
    Child<ClipSprite> bonus_icon{this, "bonus_icon"};
    Child<GuiClipScale9Image> bonus_glow{this, "bonus_glow"};
};

Ref<MultiRewardListRaidClip> create_renderer_raid_reward();

/// One reward of the list: its caption and its items.
class MultiRewardRendererClip : public GuiClipNestedContainer {
public:
    Child<RewardList> layout_item_list{this, "layout_item_list"};
    Child<SpecialClipLabel> tf_caption{this, "tf_caption"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
};

Ref<MultiRewardRendererClip> create_renderer_multi_reward();

class MultiRewardGroupedPopupClip : public PopupClipBase {
public:
    MultiRewardGroupedPopupClip();

    Child<ClipButtonLabeled> button_farm{this, "button_farm"};
    /// Hidden, unless a derived window has a use for it.
    Child<ClipButtonLabeled> button_raid{this, "button_raid"};
    Child<ClipLayout> layout_buttons{this, "layout_buttons",
                                     ClipLayout::horizontalMiddleCentered(16, button_raid, button_farm)};
    Child<GameScrolledListClip> rows{this, "rows"};
    Child<NeededItemTile> item_to_look_for{this, "item_to_look_for"};
    Child<ClipLabel> tf_looking_for{this, "tf_looking_for"};
    Child<GuiClipScale9Image> looking_for_panel{this, "looking_for_panel"};

    /// Null hides the panel.
    void setItemLookingFor(InventoryItemValueObject* item);
    /// A reward of few rows leaves no room for rows that never come: the list is as high as `count` rows,
    /// and as many whole rows as its layout holds at most; what lies below it moves with its foot, and the
    /// frame shortens.
    void fitRows(size_t count);

private:
    /// What has been taken off the layout's height.
    double _cut = 0;
};

Ref<MultiRewardGroupedPopupClip> create_popup_multi_reward();

/// Reveals several rewards row by row, and flies their items to the resource panels:
/// `openPopup<MultiRewardGroupedPopup>(source, make<MailRewardValueObjectList>(rewards))`.
class MultiRewardGroupedPopup : public ThemePopup<MultiRewardGroupedPopupClip> {
public:
    explicit MultiRewardGroupedPopup(Ref<RewardValueObjectList> vo,
                                     Ref<InventoryItemValueObject> itemToLookFor = nullptr,
                                     Ref<IItemFilter> filter = nullptr);

    /// Starts again with another list.
    void setReward(Ref<RewardValueObjectList> vo);
    void dispose() override;

protected:
    /// The clip is set up, and no row shows yet.
    virtual void onUpdate() {}
    void showAll();
    bool isAnimationCompleted() const { return _dispenser->isEmpty(); }
    void clearList() { _shownRows->removeAll(); }

    void build() override;
    void onActivate() override;
    void onDeactivate() override;

private:
    using Row = Ref<RewardValueObject>;

    List& list() const { return *clip->rows->list; }
    const std::vector<Row>& rows() const { return _vo->rewardValueObjectList(); }
    void reveal();
    void showRow(const Row& row);
    void updateButton();
    void animateNextRow();

    Ref<RewardValueObjectList> _vo;
    Ref<InventoryItemValueObject> _itemToLookFor;
    Ref<IItemFilter> _filter;
    Ref<ListCollection<Row>> _shownRows = make<ListCollection<Row>>();
    Ref<TimerQueueDispenser<Row>> _dispenser;
    Timer _animationTimer;
    int _firstNotAnimated = 0;
};

} // namespace velmora
