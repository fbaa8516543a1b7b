#pragma once

#include "features/artifacts/model/artifact_type.h"
#include "features/heroes/model/battle_stat_line.h"

#include <map>

namespace velmora {

class HeroDescription;

/// The stats that a hero artifact grants, by level.
struct ArtifactBattleEffect {
    explicit ArtifactBattleEffect(const Json& entry);

    int id;
    std::map<int, battle::BattleStats> levels;
};

/// What the artifacts of heroes and of titans have in common.
class ArtifactDescriptionBase : public InventoryItemDescription {
public:
    static constexpr int MAX_STARS = 6;

    std::string artifactType;
    /// Never null.
    const ArtifactType* artifactTypeData;
    std::string backgroundColorIdent;

protected:
    ArtifactDescriptionBase(InventoryItemType itemType, const Json& data, const ArtifactType& typeData);

    /// The factor on the effects' values; 0 for an artifact that is not awakened.
    double multiplierAt(int star, int level) const;
};

/// A hero's weapon, book or ring.
class ArtifactDescription : public ArtifactDescriptionBase {
public:
    static constexpr std::string_view BACKGROUND_COLOR_PURPLE = "purple";
    static constexpr std::string_view BACKGROUND_COLOR_GOLD = "gold";
    static constexpr std::string_view BACKGROUND_COLOR_YELOW = "yellow";
    static constexpr std::string_view BACKGROUND_COLOR_RED = "red";
    static constexpr std::string_view BACKGROUND_COLOR_BLUE = "blue";
    static constexpr std::string_view BACKGROUND_COLOR_GREEN = "green";
    static constexpr std::string_view BACKGROUND_COLOR_CYAN = "cyan";

    ArtifactDescription(const Json& data, const ArtifactType& typeData, double defaultDuration);

    std::string name() const override;
    std::string fragmentDescText(int amount) const override;
    bool isWeapon() const { return artifactType == ArtifactType::WEAPON; }
    /// Returns `result` with the artifact's stats added.
    battle::BattleStats addStatsByStarAndLevel(int star, int level, battle::BattleStats result = {}) const;
    /// A weapon's list begins with the chance that its effect triggers.
    BattleStatList getStatValueObjects(int star, int level) const;

    std::vector<int> battleEffects;
    std::vector<const ArtifactBattleEffect*> battleEffectsData;
    /// How long a weapon's effect lasts, in seconds.
    double effectDuration;
    ImageDataRef iconBig;
};

/// The kinds of one section of artifacts, by name.
class ArtifactTypeTable {
public:
    void init(const Json& types);
    /// Throws a `LibParseError` when the artifact's entry names no kind.
    const ArtifactType& typeOf(const Json& entry) const;

private:
    std::map<std::string, ArtifactType> _types;
};

class ArtifactStorage : public DescriptionStorage<ArtifactDescription> {
public:
    void init(const Json& data) override;

    std::vector<const HeroDescription*> getHeroByArtifact(const ArtifactDescription* artifact) const;
    const ArtifactDescription* getRandomArtifactDescription() const;

private:
    ArtifactTypeTable _types;
    std::map<int, ArtifactBattleEffect> _effects;
};

} // namespace velmora
