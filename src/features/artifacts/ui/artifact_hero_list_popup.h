#pragma once

#include "features/heroes/model/player_hero_entry.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

/// The player's heroes with their artifacts, to choose whose to work on.
class HeroArtifactListPopupMediator : public PopupMediator {
public:
    Ref<PopupBase> createPopup() override;

    PlayerHeroList heroes() const;
    void action_select(const Ref<PlayerHeroEntry>& hero);
};

} // namespace velmora
