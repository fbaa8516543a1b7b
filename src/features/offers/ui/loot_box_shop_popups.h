#pragma once

#include "game/ui/navigation/key_navigator.h"

namespace velmora {

namespace LootBoxShopWindows {
inline constexpr const char* WINDOW_NAME = "lootBoxPopUp";
inline constexpr const char* ASSET = "offer_lootbox_shop.rsx";

/// "lootBoxPopUp", with the offer group, or the player's loot-box shop entry, as data.
NavigateExecutor getExecutor();
} // namespace LootBoxShopWindows

} // namespace velmora
