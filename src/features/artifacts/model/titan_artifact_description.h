#pragma once

#include "features/artifacts/model/artifact_description.h"

namespace velmora {

class TitanDescription;

struct TitanArtifactType {
    static constexpr std::string_view WEAPON = "weapon";
    static constexpr std::string_view ARMOR = "armor";
    static constexpr std::string_view AMULET = "amulet";
    static constexpr std::string_view SPIRIT = "spirit";
    static constexpr int ID_WATER_SPIRIT = 4001;
    static constexpr int ID_FIRE_SPIRIT = 4002;
    static constexpr int ID_EARTH_SPIRIT = 4003;
};

/// One stat that a titan artifact grants, by level.
struct ArtifactStatEffect {
    explicit ArtifactStatEffect(const Json& entry);

    /// 0 outside the table.
    double getValueByLevel(int level) const;

    int id;
    /// The stat's name.
    std::string effect;
    std::vector<double> levels;
};

/// A titan's weapon, armor or amulet, or the spirit of an element.
class TitanArtifactDescription : public ArtifactDescriptionBase {
public:
    using StatEffects = std::map<std::string, ArtifactStatEffect>;

    TitanArtifactDescription(const Json& data, const ArtifactType& typeData,
                             const StatEffects& statEffectsMap);

    std::string name() const override;
    std::string descText() const override;
    /// Both return `resultStats` with the artifact's share added.
    battle::ElementStats addElementStatsByStarAndLevel(int star, int level,
                                                       battle::ElementStats resultStats = {}) const;
    battle::BattleStats addUnitStatsByStarAndLevel(int star, int level,
                                                   battle::BattleStats resultStats = {}) const;
    /// Either the line of the spirit's power alone, or all the others.
    BattleStatList getStatValueObjects(int star, int level, bool spiritPower) const;

    std::string element;

private:
    template <class Stats>
    void addEffects(Stats& stats, int star, int level) const;

    std::vector<const ArtifactStatEffect*> _effects;
};

class TitanArtifactStorage : public DescriptionStorage<TitanArtifactDescription> {
public:
    void init(const Json& data) override;

    const TitanArtifactDescription* getArtifactById(int id) const { return getById(id); }
    const std::vector<const TitanArtifactDescription*>& getAllArtifacts() const { return getList(); }
    std::vector<int> getAllArtifactIds() const;
    std::vector<const TitanDescription*> getTitanByArtifact(const TitanArtifactDescription* artifact) const;
    const TitanArtifactDescription* getSpiritByElement(std::string_view element) const;

private:
    ArtifactTypeTable _types;
    TitanArtifactDescription::StatEffects _effects;
};

} // namespace velmora
