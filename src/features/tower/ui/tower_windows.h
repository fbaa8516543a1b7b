#pragma once

namespace velmora {

class KeyNavigator;

/// The coin "tower" opens the tower screen; the other keys are the floor and battle windows that the tower
/// model opens.
void registerTowerWindows(KeyNavigator& keys);

} // namespace velmora
