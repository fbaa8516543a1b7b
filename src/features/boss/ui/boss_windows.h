#pragma once

namespace velmora {

class KeyNavigator;

/// The windows that the boss model opens after a battle.
void registerBossWindows(KeyNavigator& keys);

} // namespace velmora
