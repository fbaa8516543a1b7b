#pragma once

#include "game/ui/navigation/key_navigator.h"

namespace velmora {

namespace TripleSkinBundleWindows {
inline constexpr const char* WINDOW_NAME = "tripleSkinBundle";

/// "tripleSkinBundle", with the offer group, or the player's triple-skin-bundle entry, as data.
NavigateExecutor getExecutor();
} // namespace TripleSkinBundleWindows

} // namespace velmora
