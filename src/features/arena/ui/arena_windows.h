#pragma once

namespace velmora {

class KeyNavigator;

/// The arena and the grand arena by their coins, and the arena's victory, by key.
void registerArenaWindows(KeyNavigator& keys);

} // namespace velmora
