/*
 * Pairs each of a hero's artifacts with the hero and the player, so that a view can ask what is
 * affordable and hear when that may have changed. It also supplies the sorted list of heroes to
 * show.
 */
#include "features/artifacts/model/hero_artifact_value_object.h"

#include "features/artifacts/model/artifact_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/player/player.h"

#include <algorithm>

namespace velmora {

std::vector<Ref<PlayerHeroArtifactVO>> PlayerHeroArtifactVO::heroArtifactsList(Player& player,
                                                                               PlayerHeroEntry& hero) {
    return mapped(hero.artifacts().list(), [&](const Ref<PlayerHeroArtifact>& artifact) {
        return make<PlayerHeroArtifactVO>(player, *artifact, hero);
    });
}

PlayerHeroArtifactVO::PlayerHeroArtifactVO(Player& player, PlayerHeroArtifact& carried,
                                           PlayerHeroEntry& owner)
    : artifact(&carried), hero(&owner), _player(player) {
    // Spending and gaining share one handler, since either can change what is affordable.
    auto announce = [this] { signal_inventoryUpdated.dispatch(); };
    player.signal_spendCost.add(this, announce);
    player.signal_takeReward.add(this, announce);
}

bool PlayerHeroArtifactVO::checkArtifactUpgradeAvaliable() const {
    if (hero->levelNumber() < artifact->desc()->artifactTypeData->minHeroLevel)
        return false;
    // A star needs no awakening, but a level does: with 0 stars only the first half can be true.
    return (artifact->nextEvolutionStar() && _player.canSpend(artifact->nextStarCost())) ||
           (artifact->nextLevelData() && artifact->awakened() && _player.canSpend(artifact->nextLevelCost()));
}

PlayerHeroList heroesWithArtifacts(const Player& player) {
    PlayerHeroList heroes =
        player.heroes->getFilteredList([](const PlayerHeroEntry& hero) { return hero.hero()->isPlayable(); });
    // Stable, so heroes of equal power keep the order of the filtered list.
    std::ranges::stable_sort(heroes, std::greater(),
                             [](const Ref<PlayerHeroEntry>& hero) { return hero->getPower(); });
    return heroes;
}

} // namespace velmora
