#pragma once

namespace velmora {

/// Hands the tutorial what it needs of the hero windows' rules, the battle screen and the reward window.
void installTutorialBridge();

} // namespace velmora
