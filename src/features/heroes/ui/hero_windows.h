#pragma once

namespace velmora {

class KeyNavigator;

/// The hero window, the list of heroes, and a hero's description and presentation, by key.
void registerHeroWindows(KeyNavigator& keys);

} // namespace velmora
