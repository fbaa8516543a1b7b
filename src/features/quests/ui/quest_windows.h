#pragma once

namespace velmora {

class KeyNavigator;

/// The quest lists, the special events and the daily bonus, and the ways a quest's "go" leads by key.
void registerQuestWindows(KeyNavigator& keys);

} // namespace velmora
