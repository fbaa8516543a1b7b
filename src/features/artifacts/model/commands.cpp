/*
 * Carries out a hero's artifact upgrades and the purchase of fragments on the client's own player
 * data. Each command fixes its cost when it is constructed; clientExecute later runs the base
 * class's cost step and changes the heroes or the inventory.
 */
#include "features/artifacts/model/commands.h"

#include "features/artifacts/model/artifact_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"

namespace velmora {

HeroArtifactCommand::HeroArtifactCommand(std::string name, PlayerHeroEntry& hero,
                                         PlayerHeroArtifact& artifact, ResourceListData cost)
    : HeroCommand(std::move(name), hero, {{"slotId", artifact.slotId()}}), _artifact(&artifact) {
    _isImmediate = false;
    _cost = std::move(cost);
}

void CommandHeroArtifactEvolve::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    // Goes through the hero collection, because PlayerArtifact::evolve alone would leave the sums
    // in PlayerHeroArtifacts stale.
    player.heroes->heroArtifactEvolveStar(hero(), *_artifact);
}

void CommandHeroArtifactLevelUp::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    player.heroes->heroArtifactLevelUp(hero(), *_artifact);
}

CommandArtifactFragmentBuy::CommandArtifactFragmentBuy(const ArtifactDescription* artifact, int amount)
    : CostCommand("artifactFragmentBuy", Json::object({{"artifactId", artifact->id}, {"amount", amount}})),
      _artifact(artifact),
      _amount(amount) {
    _isImmediate = false;
    // The price of one fragment times the amount: at 10 apiece, 3 fragments cost 30.
    ResourceListData::multiply(artifact->fragmentBuyCost, _cost.emplace(), amount);
}

void CommandArtifactFragmentBuy::clientExecute(Player& player) {
    if (_amount > 0)
        player.inventory->getFragmentCollection().addItem(_artifact, _amount);
    CostCommand::clientExecute(player);
}

} // namespace velmora
