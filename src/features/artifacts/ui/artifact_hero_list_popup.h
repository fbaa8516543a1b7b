#pragma once

#include "features/heroes/model/player_hero_entry.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class ArtifactDescription;

/// The player's heroes with their artifacts, to choose whose to work on.
class HeroArtifactListPopupMediator : public PopupMediator {
public:
    Ref<PopupBase> createPopup() override;

    PlayerHeroList heroes() const;
    /// Opens the hero's artifacts, on that one or, without one, on the first.
    void action_select(const Ref<PlayerHeroEntry>& hero, const ArtifactDescription* artifact = nullptr);
};

} // namespace velmora
