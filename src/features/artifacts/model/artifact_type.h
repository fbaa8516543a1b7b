#pragma once

#include "game/data/resource_list.h"

namespace velmora {

struct ArtifactLevel {
    int level = 0;
    /// What reaching this level costs.
    ResourceListData cost;
    std::string color;
};

struct ArtifactEvolutionStar {
    int star = 0;
    double battleEffectMultiplier = 0;
    /// How often a weapon's effect triggers.
    double applyChancePercent = 0;
    /// Reaching this star takes so many of the artifact's own fragments, and `costBase`.
    int costFragmentsAmount = 0;
    ResourceListData costBase;
};

/// The levels and stars of one kind of hero or titan artifact.
struct ArtifactType {
    static constexpr std::string_view WEAPON = "weapon";
    static constexpr std::string_view BOOK = "book";
    static constexpr std::string_view RING = "ring";
    static constexpr std::string_view SPIRIT = "spirit";

    explicit ArtifactType(const Json& entry);

    int maxLevel() const;
    const ArtifactLevel* getLevelByLevel(int level) const;
    /// Null for 0 stars, which is an artifact that has not been awakened.
    const ArtifactEvolutionStar* getEvolutionStarByStars(int stars) const;
    const ArtifactEvolutionStar* getMaxEvolutionStar() const;

    std::string type;
    /// An owner below this level cannot raise its artifacts of the kind.
    int minHeroLevel;
    std::vector<ArtifactLevel> levels;
    std::vector<ArtifactEvolutionStar> evolutionStars;
};

} // namespace velmora
