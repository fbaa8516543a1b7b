#pragma once

namespace velmora {

class KeyNavigator;

/// The campaign's map, and the windows of a mission's victory and defeat, by key.
void registerCampaignWindows(KeyNavigator& keys);

} // namespace velmora
