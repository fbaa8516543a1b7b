/*
 * Tracks the level and stars of owned artifacts, prices their next step and sums what a hero's
 * artifacts grant. An artifact stores just two numbers and looks everything else up in its kind's
 * tables. Changes to a hero's artifact should go through PlayerHeroArtifacts, which raises the
 * artifact and then rebuilds the totals; calling evolve or levelUp on the artifact itself leaves
 * those totals as they were.
 */
#include "features/artifacts/model/player_artifacts.h"

#include "features/artifacts/model/titan_artifact_description.h"
#include "features/heroes/model/hero_entry.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"

namespace velmora {

const ArtifactType& PlayerArtifact::kind() const {
    return *_desc->artifactTypeData;
}

void PlayerArtifact::initialize(const Json& entry) {
    _level = entry["level"].asInt(1);
    _stars = entry["star"].asInt();
}

void PlayerArtifact::evolve() {
    // The negated bool adds 1 below the top and 0 at it: with 6 stars in the table, 5 becomes 6
    // and 6 stays 6.
    _stars += !maxStars();
    signal_evolve.dispatch(*this);
}

void PlayerArtifact::levelUp() {
    _level += !maxLevel();
    signal_levelUp.dispatch(*this);
}

std::string PlayerArtifact::color() const {
    // A level without a row of its own borrows the next level's color; with neither row the color
    // is empty.
    const ArtifactLevel* row = currentLevelData() ? currentLevelData() : nextLevelData();
    return row ? row->color : "";
}

ResourceListData PlayerArtifact::nextLevelCost() const {
    return nextLevelData() ? nextLevelData()->cost : ResourceListData();
}

bool PlayerArtifact::canLevelUp(Player& player, const UnitEntry& owner) const {
    const ArtifactLevel* next = nextLevelData();
    return owner.levelNumber() >= kind().minHeroLevel && awakened() && next &&
           player.unsafeCanSpendFast(next->cost);
}

PlayerHeroArtifact::PlayerHeroArtifact(const ArtifactDescription* desc, int slotId)
    : PlayerArtifact(desc, slotId) {}

const ArtifactDescription* PlayerHeroArtifact::desc() const {
    return static_cast<const ArtifactDescription*>(_desc);
}

bool PlayerHeroArtifact::canEvolve(Player& player, const UnitEntry& hero) const {
    return hero.levelNumber() >= kind().minHeroLevel && nextEvolutionStar() &&
           player.unsafeCanSpendFast(nextStarCost());
}

ResourceListData PlayerHeroArtifact::nextStarCost() const {
    const ArtifactEvolutionStar* next = nextEvolutionStar();
    if (!next)
        return {};
    // A copy, because the row belongs to the description that all artifacts of the kind share.
    ResourceListData cost = next->costBase;
    cost.addFragmentItem(_desc, next->costFragmentsAmount);
    return cost;
}

InventoryItemList PlayerHeroArtifact::artifactNextStarRecipe() const {
    const ArtifactEvolutionStar* next = nextEvolutionStar();
    if (!next)
        return {};
    InventoryItemList lines = next->costBase.outputDisplay();
    lines.insert(lines.begin(), make<InventoryFragmentItem>(_desc, next->costFragmentsAmount));
    return lines;
}

PlayerTitanArtifact::PlayerTitanArtifact(const TitanArtifactDescription* desc, int slotId)
    : PlayerArtifact(desc, slotId) {}

const TitanArtifactDescription* PlayerTitanArtifact::desc() const {
    return static_cast<const TitanArtifactDescription*>(_desc);
}

void PlayerHeroArtifacts::initialize(const std::vector<const ArtifactDescription*>& descriptions,
                                     const Json& rawList) {
    _list.clear();
    // An empty slot is skipped but still counted, so a slot id can differ from the position in the
    // list: with slot 1 empty, slot 2 is at position 1.
    for (int slot = 0; slot < std::ssize(descriptions); ++slot)
        if (descriptions[slot])
            _list.emplace_back(make<PlayerHeroArtifact>(descriptions[slot], slot))->initialize(rawList[slot]);
    updateTotals();
}

void PlayerHeroArtifacts::evolve(PlayerHeroArtifact& artifact) {
    artifact.evolve();
    updateTotals();
}

void PlayerHeroArtifacts::levelUp(PlayerHeroArtifact& artifact) {
    artifact.levelUp();
    updateTotals();
}

void PlayerHeroArtifacts::updateTotals() {
    // Both sums start from nothing each time; adding to the old ones would count every artifact
    // again.
    _stats = _weaponStats = {};
    for (const Ref<PlayerHeroArtifact>& artifact : _list) {
        battle::BattleStats& total = artifact->desc()->isWeapon() ? _weaponStats : _stats;
        total = artifact->desc()->addStatsByStarAndLevel(artifact->stars(), artifact->level(), total);
    }
}

double PlayerHeroArtifacts::getAdditionalPower() const {
    const RuleStorage& rule = DataStorage::rule();
    // Weapon stats are kept apart from the hero's own, so their power is worked out here with its
    // own multiplier.
    return statsPower(_weaponStats, rule.powerPerStat) * rule.artifactWeaponPowerMultiplier;
}

} // namespace velmora
