#pragma once

#include "features/heroes/model/player_hero_entry.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class HeroArtifactsPopupClip;
class HeroPopupFloatingTextContainer;

/// Where the artifacts of the player's heroes are awakened, evolved and raised in level.
class HeroArtifactsPopup : public AsyncPopupBase, public IEscClosable {
public:
    /// The player must own the hero. With no artifact, the first slot is selected.
    HeroArtifactsPopup(const ArtifactDescription* selectedArtifact, const HeroDescription* heroDescription);

    void dispose() override;

private:
    void onAssetLoaded() override;
    void wireButtons();
    void followPlayer();

    void step(int direction);
    void updateHero();
    void selectArtifact();
    void updatePanels();
    void computeGains();

    void action_evolve();
    void action_levelUp();
    /// Opens the information on the first item that the player lacks, if there is one.
    bool explainShortage(const InventoryItemList& recipe);
    void openItemInfo(const InventoryItemDescription* item, const std::string& label);

    void onAwakened();
    void onUpgraded(const std::string& gainText, bool evolved);

    Ref<PlayerHeroEntry> _hero;
    PlayerHeroList _heroes;
    const ArtifactDescription* _artifactToSelect;
    /// Null for a hero without artifacts.
    Ref<PlayerHeroArtifact> _artifact;
    /// What the next upgrade adds, worked out beforehand so that it can be shown afterwards.
    std::string _levelUpGain;
    std::string _evolutionGain;
    Ref<HeroArtifactsPopupClip> _clip;
    Ref<HeroPopupFloatingTextContainer> _floatingTexts;
};

} // namespace velmora
