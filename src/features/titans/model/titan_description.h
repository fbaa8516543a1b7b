#pragma once

#include "features/heroes/model/unit_description.h"

namespace velmora {

class TitanArtifactDescription;
struct HeroLevel;

struct TitanDetailsDescription {
    static constexpr std::string_view ELEMENT_FIRE = "fire";
    static constexpr std::string_view ELEMENT_WATER = "water";
    static constexpr std::string_view ELEMENT_EARTH = "earth";

    /// A super titan.
    bool isUltra() const { return type == "ultra"; }

    int titanId = 0;
    std::string element;
    std::string type;
    bool isPlayable = false;
};

/// A titan. The unit storage makes it, and the titan storage completes it from the "titan" section.
class TitanDescription : public UnitDescription {
public:
    explicit TitanDescription(const Json& data);

    /// Whether `a` comes first: by element, then by id.
    static bool sort_fireWaterEarth(const TitanDescription* a, const TitanDescription* b);

    void applyLocale() override { translate("LIB_TITAN_DESC_"); }
    bool isPlayable() const override { return details.isPlayable; }
    /// By slot; null where the static data lacks the artifact.
    const std::vector<const TitanArtifactDescription*>& getArtifacts() const { return _artifacts; }
    /// The base stats alone without a level, or with a star that the titan lacks.
    battle::BattleStats getStatsByLevelAndStar(const HeroLevel* level, const EvolutionStar* star) const;

    TitanDetailsDescription details;
    const TitanArtifactDescription* spiritArtifact = nullptr;

private:
    friend class TitanDescriptionStorage;

    void initTitanData(const Json& record);

    std::vector<const TitanArtifactDescription*> _artifacts;
};

/// The units that have a titan record. The unit storage owns them.
class TitanDescriptionStorage {
public:
    static bool isPlayableTitanId(int id) { return id >= 4000; }

    void init(const Json& section);

    /// Also finds a titan unit that has no titan record.
    const TitanDescription* getTitanById(int id) const;
    const std::vector<const TitanDescription*>& getList() const { return _list; }
    std::vector<const TitanDescription*> getPlayableTitans() const;

private:
    std::vector<const TitanDescription*> _list;
};

} // namespace velmora
