#pragma once

#include "game/ui/navigation/key_navigator.h"

namespace velmora {

namespace SummerSaleWindows {
inline constexpr const char* WINDOW_NAME = "summerSale";
inline constexpr const char* OFFER_GROUP_TYPE = "summerSale";

/// "summerSale"; its data is not needed.
NavigateExecutor getExecutor();
} // namespace SummerSaleWindows

} // namespace velmora
