#pragma once

#include "features/heroes/model/unit_description.h"

#include <array>

namespace velmora {

class ArtifactDescription;
class GearItemDescription;
class TitanDescription;
struct HeroColor;
struct RuneTierDescription;
struct RuneTypeDescription;

/// One colour of one hero: its bonus, and the gear that leads to the next colour.
struct HeroColorData {
    static constexpr int SLOTS_COUNT = 6;

    /// The highest skill tier that is open at this colour; 0 when none is.
    int skillTierAvailable() const;

    const HeroColor* color = nullptr;
    battle::BattleStats battleStatData;
    /// By slot; null where the data names no gear.
    std::array<const GearItemDescription*, SLOTS_COUNT> itemList{};
    const HeroColorData* next = nullptr;
    const HeroColorData* prev = nullptr;
};

/// Every unit that is not a titan: heroes, bosses and creeps.
class HeroDescription : public UnitDescription {
public:
    explicit HeroDescription(const Json& data);

    void applyLocale() override { translate("LIB_HERO_DESC_"); }
    bool isPlayable() const override;
    int startingStarNum() const override;

    HeroId heroId() const { return id; }
    const HeroColorData* getColorData(const HeroColor* grade) const;
    const RuneTypeDescription* getRuneByTier(const RuneTierDescription& runeTier) const;
    /// By slot.
    const std::vector<const RuneTypeDescription*>& getRunes() const { return _runes; }
    const std::vector<const ArtifactDescription*>& getArtifacts() const { return _artifacts; }

    const HeroColorData* startingColor = nullptr;

private:
    void readColors(const Json& colors);

    std::deque<HeroColorData> _colors;
    std::vector<const RuneTypeDescription*> _runes;
    std::vector<const ArtifactDescription*> _artifacts;
};

/// Every unit, titans included.
class HeroDescriptionStorage : public DescriptionStorage<UnitDescription> {
public:
    static bool isPlayableHeroId(int id) { return id < 1000; }

    const UnitDescription* getUnitById(int id) const { return getById(id); }
    /// Null for a titan. Hero 1 stands in for an unknown id, so that there is always something to show.
    const HeroDescription* getHeroById(int id) const;
    /// As `getHeroById` without the stand-in.
    const HeroDescription* findHero(int id) const;
    const TitanDescription* getTitanById(int id) const;

    std::vector<const HeroDescription*> getHeroList() const;
    std::vector<const HeroDescription*> getPlayableHeroes() const;
    std::vector<const TitanDescription*> getPlayableTitans() const;

protected:
    void parseItem(const Json& item) override;
};

namespace HeroUtils {
/// Three lines: the hero's place in the line-up, its roles and its main stat.
std::string getFullRolesDescription(const UnitDescription& hero, std::string_view newLineDelimiter = "\n",
                                    bool useColor = true);
} // namespace HeroUtils

} // namespace velmora
