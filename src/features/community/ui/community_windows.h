#pragma once

namespace velmora {

class KeyNavigator;

/// The keys of the community's windows: the drop chances, and the friends, whom no social network brings
/// here.
void registerCommunityWindows(KeyNavigator& keys);

} // namespace velmora
