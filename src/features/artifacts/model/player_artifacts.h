#pragma once

#include "base/signal.h"
#include "battle/data/stats.h"
#include "features/artifacts/model/artifact_type.h"
#include "game/data/inventory.h"

namespace velmora {

class ArtifactDescription;
class ArtifactDescriptionBase;
class Player;
class TitanArtifactDescription;
class UnitEntry;

/// The level and the stars of one artifact of an owned unit.
class PlayerArtifact : public Object {
public:
    /// Without an entry: level 1, not awakened.
    void initialize(const Json& entry);
    /// Both stop at the top, and signal all the same.
    void evolve();
    void levelUp();

    int slotId() const { return _slotId; }
    int level() const { return _level; }
    int stars() const { return _stars; }
    bool awakened() const { return _stars > 0; }
    bool maxLevel() const { return _level >= std::ssize(kind().levels); }
    bool maxStars() const { return _stars >= std::ssize(kind().evolutionStars); }
    std::string color() const;

    // Null where the kind has no such level or star.
    const ArtifactLevel* currentLevelData() const { return kind().getLevelByLevel(_level); }
    const ArtifactLevel* nextLevelData() const { return kind().getLevelByLevel(wrappingSum(_level, 1)); }
    const ArtifactLevel* prevLevelData() const { return kind().getLevelByLevel(wrappingSum(_level, -1)); }
    const ArtifactLevel* maxLevelData() const { return kind().getLevelByLevel(kind().maxLevel()); }
    const ArtifactEvolutionStar* currentEvolutionStar() const {
        return kind().getEvolutionStarByStars(_stars);
    }
    const ArtifactEvolutionStar* nextEvolutionStar() const {
        return kind().getEvolutionStarByStars(wrappingSum(_stars, 1));
    }
    const ArtifactEvolutionStar* maxEvolutionStar() const { return kind().getMaxEvolutionStar(); }

    /// Empty at the last level.
    ResourceListData nextLevelCost() const;
    bool canLevelUp(Player& player, const UnitEntry& owner) const;

    Signal<PlayerArtifact&> signal_evolve;
    Signal<PlayerArtifact&> signal_levelUp;

protected:
    PlayerArtifact(const ArtifactDescriptionBase* desc, int slotId) : _desc(desc), _slotId(slotId) {}

    const ArtifactType& kind() const;

    const ArtifactDescriptionBase* _desc;

private:
    int _slotId;
    int _level = 1;
    int _stars = 0;
};

class PlayerHeroArtifact : public PlayerArtifact {
public:
    PlayerHeroArtifact(const ArtifactDescription* desc, int slotId);

    const ArtifactDescription* desc() const;
    /// Also whether it can be awakened, since that is its first star.
    bool canEvolve(Player& player, const UnitEntry& hero) const;
    /// Empty at the last star.
    ResourceListData nextStarCost() const;
    /// The lines of the two costs; the artifact's own fragments come first.
    InventoryItemList artifactNextLevelRecipe() const { return nextLevelCost().outputDisplay(); }
    InventoryItemList artifactNextStarRecipe() const;
};

class PlayerTitanArtifact : public PlayerArtifact {
public:
    PlayerTitanArtifact(const TitanArtifactDescription* desc, int slotId);

    const TitanArtifactDescription* desc() const;
    /// Titan artifacts have no fragments to evolve with.
    bool canEvolve(Player&, const UnitEntry&) const { return false; }
};

/// The artifacts of an owned hero, and what they add up to.
class PlayerHeroArtifacts {
public:
    void initialize(const std::vector<const ArtifactDescription*>& descriptions, const Json& rawList);
    void evolve(PlayerHeroArtifact& artifact);
    void levelUp(PlayerHeroArtifact& artifact);

    /// In slot order.
    const std::vector<Ref<PlayerHeroArtifact>>& list() const { return _list; }
    /// These join the hero's own.
    const battle::BattleStats& stats() const { return _stats; }
    /// These act only in battle, as a skill.
    const battle::BattleStats& weaponStats() const { return _weaponStats; }
    /// The weapon's share of the hero's power.
    double getAdditionalPower() const;

private:
    void updateTotals();

    std::vector<Ref<PlayerHeroArtifact>> _list;
    battle::BattleStats _stats;
    battle::BattleStats _weaponStats;
};

} // namespace velmora
