#pragma once

#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class ArtifactDescription;
class HeroDescription;

/// The merchant who sells the fragments of artifacts.
class ArtifactStorePopupMediator : public PopupMediator {
public:
    /// The larger of the two lots on sale, unless the hero lacks some other number.
    static constexpr int PACK_SIZE = 10;

    /// The player's fragments may have changed.
    Signal<> signal_update;

    /// With a hero, that hero's artifacts come first.
    explicit ArtifactStorePopupMediator(const HeroDescription* hero = nullptr);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    std::vector<const ArtifactDescription*> goods() const;
    int owned(const ArtifactDescription* artifact) const;
    /// How many more the hero needs for the artifact's next star; 0 for an artifact that is not the hero's.
    int missing(const ArtifactDescription* artifact) const;
    int packSize(const ArtifactDescription* artifact) const;

    void action_buy(const ArtifactDescription* artifact, int amount);

private:
    const HeroDescription* _hero;
};

} // namespace velmora
