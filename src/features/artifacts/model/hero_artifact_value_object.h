#pragma once

#include "features/heroes/model/player_hero_entry.h"

namespace velmora {

/// An artifact together with the hero who carries it.
class PlayerHeroArtifactVO : public Object {
public:
    const Ref<PlayerHeroArtifact> artifact;
    const Ref<PlayerHeroEntry> hero;
    /// The player has spent or gained something.
    Signal<> signal_inventoryUpdated;

    /// In slot order.
    static std::vector<Ref<PlayerHeroArtifactVO>> heroArtifactsList(Player& player, PlayerHeroEntry& hero);

    PlayerHeroArtifactVO(Player& player, PlayerHeroArtifact& carried, PlayerHeroEntry& owner);

    bool playerCanEvolve() const { return artifact->canEvolve(_player, *hero); }
    /// Whether the player can pay for a star or a level that the hero may have.
    bool checkArtifactUpgradeAvaliable() const;

private:
    Player& _player;
};

/// The player's playable heroes, the strongest first.
PlayerHeroList heroesWithArtifacts(const Player& player);

} // namespace velmora
