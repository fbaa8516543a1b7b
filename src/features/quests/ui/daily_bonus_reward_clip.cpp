/*
 * Builds the single-day reward clip from the popup theme's "popup_dailybonus_reward" layout.
 */
#include "features/quests/ui/daily_bonus_reward_clip.h"

#include "game/ui/popups/popup.h"

namespace velmora {

Ref<DailyBonusRewardPopupClip> create_popup_daily_bonus_reward() {
    return popupTheme().create<DailyBonusRewardPopupClip>("popup_dailybonus_reward");
}

} // namespace velmora
