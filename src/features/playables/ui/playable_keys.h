#pragma once

namespace velmora {

class KeyNavigator;

/// A playable's page, its start and its reward, by key.
void registerPlayableWindows(KeyNavigator& keys);

} // namespace velmora
