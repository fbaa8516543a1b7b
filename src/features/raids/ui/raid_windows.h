#pragma once

namespace velmora {

class KeyNavigator;

/// The raid boss window under "raidBossAttack", and the reward window of raid boss battles won or lost.
void registerRaidWindows(KeyNavigator& keys);

} // namespace velmora
