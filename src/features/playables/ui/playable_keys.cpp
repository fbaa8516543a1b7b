/*
 * Ties the three keys of the playable windows to the executors that PlayableWindows builds, so
 * that navigating to a key opens its window.
 */
#include "features/playables/ui/playable_keys.h"

#include "features/playables/ui/playable_windows.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

void registerPlayableWindows(KeyNavigator& keys) {
    keys.registerExecutor(PlayableWindows::VIEW, PlayableWindows::viewExecutor());
    keys.registerExecutor(PlayableWindows::REWARD, PlayableWindows::rewardExecutor());
    keys.registerExecutor(PlayableWindows::START, PlayableWindows::startExecutor());
}

} // namespace velmora
