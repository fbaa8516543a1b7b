/*
 * Shows a reward in up to three cells and then flies the items to the player's panels. Loading
 * locks the panel counters before the delayed flight starts, and the flight releases those of the
 * items it does not carry. Closing reports the quest, if there is one, and then tells the
 * tutorial.
 */
#include "features/quests/ui/reward_popup.h"

#include "features/quests/model/quest_entries.h"
#include "game/assets/asset_storage.h"
#include "game/assets/game_sounds.h"
#include "game/server/stash.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/item_tiles.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

namespace {

constexpr int FLIGHT_DELAY_MS = 200;
constexpr size_t CELLS = 3;

} // namespace

void QuestRewardPopupClip::setNode(const Node& node) {
    PopupClipBase::setNode(node);
    items = {list_item_1.get(), list_item_2.get(), list_item_3.get()};
}

// With two items, cells 0 and 1 are filled and cell 2 is hidden; a hidden cell gets no `setData`.
void QuestRewardPopupClip::setReward(const InventoryItemList& shown) {
    for (size_t cell = 0; cell < items.size(); ++cell) {
        const bool filled = cell < shown.size();
        if (filled)
            items[cell]->setData(shown[cell]);
        items[cell]->graphics()->setVisible(filled);
    }
}

// `_shown` is computed from the member `_reward`, as the parameter has been moved from by then;
// `_reward` must therefore stay declared before `_shown`.
RewardPopup::RewardPopup(RewardData reward, Ref<PlayerQuestEntry> quest, std::optional<std::string> title,
                         std::optional<std::string> label)
    : ClipBasedPopup(nullptr, WINDOW_NAME),
      _reward(std::move(reward)),
      _shown(_reward.outputDisplay()),
      _quest(std::move(quest)),
      _title(title ? *title : translate("UI_POPUP_QUEST_REWARD_HEADER")),
      _label(label ? *label : translate("UI_POPUP_QUEST_REWARD_LABEL")) {}

TutorialActionsHolder RewardPopup::registerTutorial(const TutorialTarget&) {
    TutorialActionsHolder holder = TutorialActionsHolder::create(this);
    // Before `load` there is no button yet, and the holder goes back without a close action.
    return _clip ? holder.addCloseButton(_clip->button_ok) : holder;
}

void RewardPopup::load() {
    _clip = setupClip<QuestRewardPopupClip>("popup_quest_reward");
    _clip->tf_header->setText(_title);
    _clip->tf_label_reward->setText(_label);
    _clip->button_ok->initialize(translate("UI_COMMON_OK"), {this, &RewardPopup::close});
    _clip->setReward(_shown);
    AssetStorage::sound().dailyBonus()->play();
    _rewardAnimations = make<RewardAnimations>();
    _rewardAnimations->showAndLockPanels(_reward);
    flyRewardsLater(FLIGHT_DELAY_MS, {this, &RewardPopup::fly});
}

void RewardPopup::fly() {
    // Of five items the first three fly; with fewer than three, the list's size is the limit.
    for (size_t cell = 0; cell < std::min(CELLS, _shown.size()); ++cell)
        _rewardAnimations->animItem(*_clip->items[cell]->graphics(), *_shown[cell], _reward);
    // The items beyond the cells would hold their counters back until the window goes.
    _rewardAnimations->unlockUnflown(_reward);
}

void RewardPopup::close() {
    if (_quest)
        Stash::click(concat("get_reward:", _quest->id()), stashParams());
    Tutorial::events().triggerEvent_rewardDialogClosed();
    ClipBasedPopup::close();
}

} // namespace velmora
