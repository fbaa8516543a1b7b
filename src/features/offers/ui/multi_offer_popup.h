#pragma once

#include "game/ui/navigation/key_navigator.h"

namespace velmora {

namespace SimultaneousMultiOfferWindows {
inline constexpr const char* WINDOW_NAME = "simultaneousMultiOffer";

/// "simultaneousMultiOffer", with the offer group, or an entry of an offer of the group, as data.
NavigateExecutor getExecutor();
} // namespace SimultaneousMultiOfferWindows

} // namespace velmora
