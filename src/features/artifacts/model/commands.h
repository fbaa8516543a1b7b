/*
 * Declares the commands that raise a hero's artifact or buy its fragments, each pairing a server
 * request with a cost and a local change made in clientExecute.
 */
#pragma once

#include "features/heroes/model/hero_command.h"

namespace velmora {

/// A command about one artifact of a hero, applied ahead of the answer.
class HeroArtifactCommand : public HeroCommand {
protected:
    HeroArtifactCommand(std::string name, PlayerHeroEntry& hero, PlayerHeroArtifact& artifact,
                        ResourceListData cost);

    Ref<PlayerHeroArtifact> _artifact;
};

/// Awakens an artifact, or adds a star.
class CommandHeroArtifactEvolve : public HeroArtifactCommand {
public:
    // The cost is read here, before the star is added. An artifact with 2 stars pays for star 3;
    // read after clientExecute, it would be the price of star 4.
    CommandHeroArtifactEvolve(PlayerHeroEntry& hero, PlayerHeroArtifact& artifact)
        : HeroArtifactCommand("heroArtifactEvolve", hero, artifact, artifact.nextStarCost()) {}

    void clientExecute(Player& player) override;
};

class CommandHeroArtifactLevelUp : public HeroArtifactCommand {
public:
    CommandHeroArtifactLevelUp(PlayerHeroEntry& hero, PlayerHeroArtifact& artifact)
        : HeroArtifactCommand("heroArtifactLevelUp", hero, artifact, artifact.nextLevelCost()) {}

    void clientExecute(Player& player) override;
};

class CommandArtifactFragmentBuy : public CostCommand {
public:
    CommandArtifactFragmentBuy(const ArtifactDescription* artifact, int amount);

    void clientExecute(Player& player) override;

private:
    // Not owned; the description must outlive the command.
    const ArtifactDescription* _artifact;
    int _amount;
};

} // namespace velmora
