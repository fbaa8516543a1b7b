#pragma once

namespace velmora {

class KeyNavigator;

/// The town chest, the artifact chest, the summoning circle with its offer, and the three boxes, by key.
void registerChestWindows(KeyNavigator& keys);

} // namespace velmora
