#pragma once

#include "features/heroes/ui/hero_list.h"

namespace velmora {

/// Lets the player pick one hero of a given list, in the frame of the hero list; picking closes it.
class HeroSelectorPopup : public HeroListPopupMediator {
public:
    Signal<const HeroDescription*> signal_heroSelected;

    explicit HeroSelectorPopup(std::vector<const HeroDescription*> heroes) : _heroes(std::move(heroes)) {}

    void action_select(const Ref<PlayerHeroListValueObject>& tile) override;
    void dispose() override;

protected:
    std::vector<const HeroDescription*> getHeroesList() const override { return _heroes; }

private:
    std::vector<const HeroDescription*> _heroes;
};

} // namespace velmora
