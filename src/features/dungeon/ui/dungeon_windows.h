#pragma once

namespace velmora {

class KeyNavigator;

/// The dungeon screen's key, and those under which the dungeon model opens its windows.
void registerDungeonWindows(KeyNavigator& keys);

} // namespace velmora
