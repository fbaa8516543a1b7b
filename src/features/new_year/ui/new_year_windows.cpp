#include "features/new_year/ui/new_year_windows.h"

#include "features/new_year/ui/gifts_popup.h"
#include "features/new_year/ui/tree_popup.h"
#include "features/new_year/ui/welcome_popup.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

void registerNewYearWindows(KeyNavigator& keys) {
    keys.registerExecutor(NYWelcomePopupMediator::WINDOW_NAME, NYWelcomePopupMediator::getExecutor());
    keys.registerExecutor(NYGiftsPopupMediator::WINDOW_NAME, NYGiftsPopupMediator::getExecutor());
    keys.registerExecutor(NYTreeUpgradePopup::WINDOW_NAME, NYTreeUpgradePopup::getExecutor());
}

} // namespace velmora
