#pragma once

#include "game/ui/navigation/key_navigator.h"

namespace velmora {

/// The war's window keys: the way in, the start screen, the war's shop and the league rewards.
void registerClanWarWindows(KeyNavigator& keys);

/// The way in from the clan screen, past the clan's gate.
void openClanWar(const PopupStashEventParams& source);

} // namespace velmora
