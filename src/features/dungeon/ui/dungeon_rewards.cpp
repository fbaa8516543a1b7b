/*
 * Shows the reward of a won dungeon battle or of a captured save, in two windows that share one
 * layout. Each mediator holds its command and creates its window, which fills in the texts and
 * tiles from the mediator. They differ in how they report back: the victory window signals only
 * through action_confirm(), which its button and the back key both call, while the save window
 * signals from dispose(), however it is closed.
 */
#include "features/dungeon/ui/dungeon_rewards.h"

#include "base/translate.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/item_tiles.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

namespace {

// Both windows set the header, the text and the button themselves and leave the reward row to
// setReward().
class DungeonRewardClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_text{this, "tf_text"};
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Children<RewardItemClip> reward_item{this, "reward_item"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};

    /// The tiles shown stand in the middle of the row, which the layout drew for all of them. Called once,
    /// while the tiles stand where the layout put them.
    void setReward(const RewardData& reward) {
        tf_label_reward->setText(translate("UI_COMMON_YOUR_REWARD"));
        const InventoryItemList items = reward.outputDisplay();
        showItemsInTiles(reward_item, items);
        // Items beyond the number of tiles are not counted, so the index below stays within the
        // row.
        const size_t shown = std::min(items.size(), reward_item.size());
        // With nothing shown, shown - 1 would wrap around to a huge index.
        if (shown == 0)
            return;
        // Half the distance between the last tile and the last one shown. With five tiles at 0 to
        // 400 in steps of 100 and two items, it is (400 - 100) / 2 = 150, so the two move to 150
        // and 250. A full row gets 0.
        const double shift =
            (reward_item.back()->graphics()->x() - reward_item[shown - 1]->graphics()->x()) / 2;
        for (size_t n = 0; n < shown; ++n)
            reward_item[n]->graphics()->setX(reward_item[n]->graphics()->x() + shift);
    }

    void dispose() override {
        for (const Ref<RewardItemClip>& tile : reward_item)
            tile->dispose();
        PopupClipBase::dispose();
    }
};

class DungeonBattleVictoryPopup : public ThemePopup<DungeonRewardClip, DungeonBattleVictoryPopupMediator> {
public:
    explicit DungeonBattleVictoryPopup(DungeonBattleVictoryPopupMediator* owner)
        : ThemePopup(owner, "dialog_dungeon_reward", DungeonBattleVictoryPopupMediator::WINDOW_NAME) {}

private:
    void build() override {
        clip->tf_header->setText(translate("UI_DUNGEON_VICTORY_TITLE"));
        clip->tf_text->setText(translate("UI_DUNGEON_VICTORY_TEXT"));
        clip->setReward(mediator->reward());
        // The button goes through action_confirm() and not straight to close(), which would send
        // no confirmation.
        clip->button_ok->initialize(translate("UI_DUNGEON_VICTORY_OK"),
                                    {mediator, &DungeonBattleVictoryPopupMediator::action_confirm});
    }
    /// Back leaves the battle as the button does: closed alone, the window would strand its screen.
    void onBackAction() override { mediator->action_confirm(); }
};

class DungeonSaveRewardPopup : public ThemePopup<DungeonRewardClip, DungeonRewardPopupMediator> {
public:
    explicit DungeonSaveRewardPopup(DungeonRewardPopupMediator* owner)
        : ThemePopup(owner, "dialog_dungeon_reward", DungeonRewardPopupMediator::WINDOW_NAME) {}

private:
    void build() override {
        clip->tf_header->setText(translate("UI_DUNGEON_SAVE_TITLE"));
        clip->tf_text->setText(Translate::translateArgs("UI_DUNGEON_SAVE_TEXT", mediator->respawnFloor()));
        clip->setReward(mediator->reward());
        // Closing is enough here, because the mediator's dispose() reports the reward.
        clip->button_ok->initialize(translate("UI_DUNGEON_SAVE_OK"), {mediator, &PopupMediator::close});
    }
};

} // namespace

DungeonBattleVictoryPopupMediator::DungeonBattleVictoryPopupMediator(Player& player,
                                                                     Ref<CommandDungeonEndBattle> command)
    : PopupMediator(player), _command(std::move(command)) {}

Ref<PopupBase> DungeonBattleVictoryPopupMediator::createPopup() {
    return make<DungeonBattleVictoryPopup>(this);
}

void DungeonBattleVictoryPopupMediator::action_confirm() {
    // Dispatched before closing, so that listeners run while the window is still open.
    signalConfirm.dispatch();
    close();
}

DungeonRewardPopupMediator::DungeonRewardPopupMediator(Player& player,
                                                       Ref<CommandDungeonSaveProgress> command)
    : PopupMediator(player), _command(std::move(command)) {}

Ref<PopupBase> DungeonRewardPopupMediator::createPopup() {
    return make<DungeonSaveRewardPopup>(this);
}

// The save has happened on the server: the back key and the close button take the reward as the button does.
void DungeonRewardPopupMediator::dispose() {
    // The check keeps a repeated dispose() from reporting the reward twice. The signal goes out
    // before the base class disposes the mediator, while the command and the listeners are still
    // in place.
    if (!disposed())
        signal_complete.dispatch(*_command);
    PopupMediator::dispose();
}

} // namespace velmora
