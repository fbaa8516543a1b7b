/*
 * Ties four keys to the executors of their windows in the given navigator. Three windows bring
 * their own key and executor, while the hero list goes by the literal "heroes" and a generic
 * executor.
 */
#include "features/heroes/ui/hero_windows.h"

#include "features/heroes/ui/description_popups.h"
#include "features/heroes/ui/hero_list.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

void registerHeroWindows(KeyNavigator& keys) {
    keys.registerExecutor(HeroPopupMediator::WINDOW_NAME, HeroPopupMediator::getExecutor());
    keys.registerExecutor("heroes", executorOf<HeroListPopupMediator>());
    keys.registerExecutor(HeroDescriptionPopup::WINDOW_NAME, HeroDescriptionPopup::getExecutor());
    keys.registerExecutor(HeroPresentationPopup::WINDOW_NAME, HeroPresentationPopup::getExecutor());
}

} // namespace velmora
