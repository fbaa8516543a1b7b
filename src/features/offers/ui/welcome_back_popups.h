#pragma once

#include "game/ui/navigation/key_navigator.h"

namespace velmora {

class PlayerSpecialOfferDailyReward;
class PlayerSpecialOfferWelcomeBack;
class PopupStashEventParams;

namespace WelcomeBackWindows {
inline constexpr const char* WINDOW_NAME = "offer_welcome_back";
inline constexpr const char* BONUSES_WINDOW_NAME = "offer_welcome_back_bonuses";

/// "offer_welcome_back", with the player's welcome-back entry as data.
NavigateExecutor getExecutor();
/// "offer_welcome_back_bonuses", with the two ids of the bonus offers as data.
NavigateExecutor getBonusesExecutor();

/// Buys the offer's product. The reward window follows at once, and its closing lets the VIP level-up
/// window go; the bonuses window follows the reward window once the server has started every bonus offer.
void buy(PlayerSpecialOfferWelcomeBack& offer, const PopupStashEventParams& source);
} // namespace WelcomeBackWindows

namespace DailyRewardWindows {
/// Claims the day's skin coins, unless a claim is on its way, and shows what the server granted.
void farm(PlayerSpecialOfferDailyReward& offer);
} // namespace DailyRewardWindows

} // namespace velmora
