#pragma once

#include "features/titans/model/titan_entry.h"

namespace velmora {

class PopupBase;

/// Compares a titan before and after its new star. Open it at once.
Ref<PopupBase> createTitanStarUpPopup(TitanEntry& titan, const battle::BattleStats& prevBattleStats,
                                      int prevPower);
/// Greets a titan that the player has gained, or its soul stones (0 for the whole titan). Closing it, in
/// whichever way, lets the next such window out.
Ref<PopupBase> createRewardTitanPopup(const TitanDescription* titan, int shards = 0);

} // namespace velmora
