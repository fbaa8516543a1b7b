#pragma once

#include "game/data/reward.h"
#include "game/tutorial/navigator.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/widgets/clip_layout.h"

namespace velmora {

class InventoryItemRenderer;
class PlayerQuestEntry;

/// The reward window's clip: a header, a line and three cells.
class QuestRewardPopupClip : public PopupClipBase {
public:
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Child<InventoryItemRenderer> list_item_1{this, "list_item_1"};
    Child<InventoryItemRenderer> list_item_2{this, "list_item_2"};
    Child<InventoryItemRenderer> list_item_3{this, "list_item_3"};
    Child<ClipLayout> layout_item_list{
        this, "layout_item_list",
        ClipLayout::horizontalMiddleCentered(0, list_item_1, list_item_2, list_item_3)};
    std::vector<InventoryItemRenderer*> items;

    void setNode(const Node& node) override;
    /// Shows the first three items, and hides the cells beyond them.
    void setReward(const InventoryItemList& shown);
};

/// Announces a reward, a quest's unless its caller names another, and flies its items to the panels.
class RewardPopup : public ClipBasedPopup, public ITutorialNodePresenter, public ITutorialActionProvider {
public:
    static constexpr const char* WINDOW_NAME = "quest_completed";

    RewardPopup(RewardData reward, Ref<PlayerQuestEntry> quest, std::optional<std::string> title = {},
                std::optional<std::string> label = {});

    TutorialNode tutorialNode() const override { return TutorialNavigator::REWARD_QUEST; }
    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override;
    void close() override;

private:
    void load() override;
    void fly();

    RewardData _reward;
    InventoryItemList _shown;
    Ref<PlayerQuestEntry> _quest;
    std::string _title;
    std::string _label;
    Ref<QuestRewardPopupClip> _clip;
};

} // namespace velmora
