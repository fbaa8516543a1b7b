#pragma once

#include "game/ui/navigation/key_navigator.h"

namespace velmora {

/// The windows of a running three-boxes offer: its three boxes side by side, one box with all its drops, and
/// what an opening gave. They draw from the offer's own asset and end with the offer.
namespace ThreeBoxesWindows {
inline constexpr const char* WINDOW_NAME = "three_boxes_event_main_window";
/// The navigation's data is an offer group, or the offer's entry as the side bar gives it.
NavigateExecutor getExecutor();
} // namespace ThreeBoxesWindows

} // namespace velmora
