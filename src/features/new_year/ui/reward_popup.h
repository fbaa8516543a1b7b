#pragma once

#include "game/data/inventory.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class QuestRewardPopupClip;

/// What the player has just received for a New Year action, under the caller's header:
/// `openPopup<NYRewardPopup>(source, translate("UI_DIALOG_SEND_NY_GIFT_REWARD_TITLE"),
/// reward.outputDisplay())`.
class NYRewardPopup : public ClipBasedPopup {
public:
    static constexpr const char* WINDOW_NAME = "ny_gift_send_reward";

    NYRewardPopup(std::string header, InventoryItemList reward);

private:
    void load() override;

    std::string _header;
    InventoryItemList _reward;
    Ref<QuestRewardPopupClip> _clip;
};

} // namespace velmora
