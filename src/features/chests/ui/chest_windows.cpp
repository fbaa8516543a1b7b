/*
 * Ties the chest feature's windows to navigation keys, so that the navigator can open each of them
 * by name. It keeps no state of its own.
 */
#include "features/chests/ui/chest_windows.h"

#include "features/chests/ui/artifact_chest_mediators.h"
#include "features/chests/ui/chest_popup_mediator.h"
#include "features/chests/ui/summoning_circle_mediators.h"
#include "features/chests/ui/three_boxes_popups.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

void registerChestWindows(KeyNavigator& keys) {
    // The town chest's key is spelled out here and its executor comes from the generic helper; the
    // windows below bring their own name and executor.
    keys.registerExecutor("chest", executorOf<ChestPopupMediator>());
    keys.registerExecutor(ArtifactChestPopupMediator::WINDOW_NAME, ArtifactChestPopupMediator::getExecutor());
    keys.registerExecutor(SummoningCirclePopUpMediator::WINDOW_NAME,
                          SummoningCirclePopUpMediator::getExecutor());
    keys.registerExecutor(SummoningCircleOfferWindow::WINDOW_NAME, SummoningCircleOfferWindow::getExecutor());
    keys.registerExecutor(ThreeBoxesWindows::WINDOW_NAME, ThreeBoxesWindows::getExecutor());
}

} // namespace velmora
