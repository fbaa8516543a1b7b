/*
 * Announces the picked hero before closing the popup, and drops all listeners when the popup is
 * disposed of.
 */
#include "features/heroes/ui/hero_selector.h"

namespace velmora {

void HeroSelectorPopup::action_select(const Ref<PlayerHeroListValueObject>& tile) {
    const HeroDescription* hero = tile->hero();
    signal_heroSelected.dispatch(hero);
    close();
}

void HeroSelectorPopup::dispose() {
    signal_heroSelected.clear();
    HeroListPopupMediator::dispose();
}

} // namespace velmora
