/*
 * Shows a received reward by borrowing the quest reward window's clip and filling it with its own
 * texts. The constructor only stores the header and items; load puts them on the clip once it is
 * set up.
 */
#include "features/new_year/ui/reward_popup.h"

#include "features/quests/ui/reward_popup.h"
#include "game/assets/asset_storage.h"
#include "game/assets/game_sounds.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

using Translate::translate;

NYRewardPopup::NYRewardPopup(std::string header, InventoryItemList reward)
    : ClipBasedPopup(nullptr, WINDOW_NAME), _header(std::move(header)), _reward(std::move(reward)) {}

void NYRewardPopup::load() {
    _clip = setupClip<QuestRewardPopupClip>("popup_quest_reward");
    _clip->tf_header->setText(_header);
    _clip->tf_label_reward->setText(translate("UI_DIALOG_SEND_NY_GIFT_REWARD_DESC"));
    _clip->button_ok->initialize(translate("UI_DIALOG_SEND_NY_GIFT_REWARD_BUTTON_LABEL"),
                                 {this, &NYRewardPopup::close});
    // The items go in after setupClip, since _clip is null until then.
    _clip->setReward(_reward);
    AssetStorage::sound().dailyBonus()->play();
}

} // namespace velmora
