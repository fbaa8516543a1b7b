#pragma once

#include "battle/data/stats.h"
#include "game/data/item_description.h"
#include "game/data/obtain_type.h"

#include <deque>

namespace velmora {

struct EvolutionStar;

/// A kind of unit. The static data may name kinds beyond the constants.
struct UnitType {
    static const UnitType HERO, TITAN, BOSS, RAID_BOSS, ADVENTURE_BOSS, CREEP;

    /// The group counts only the first time that an alias is seen.
    static UnitType valueOf(std::string_view alias, std::string_view group = {});
    static std::vector<UnitType> getTypes();

    std::string toString() const { return std::string(alias); }
    bool operator==(const UnitType&) const = default;

    std::string_view alias;
    /// The plural that team keys use.
    std::string_view group;
};
inline constexpr UnitType UnitType::HERO{"hero", "heroes"};
inline constexpr UnitType UnitType::TITAN{"titan", "titans"};
inline constexpr UnitType UnitType::BOSS{"boss", "bosses"};
inline constexpr UnitType UnitType::RAID_BOSS{"raid", "bosses"};
inline constexpr UnitType UnitType::ADVENTURE_BOSS{"adventure", "bosses"};
inline constexpr UnitType UnitType::CREEP{"creep", "creeps"};

using HeroId = int;

/// Where a unit or its soul stones come from. These have a registry and texts of their own.
class HeroObtainType : public InventoryItemObtainType {
public:
    using InventoryItemObtainType::InventoryItemObtainType;

    static InventoryItemObtainType* getObject(std::string_view type);
    static std::vector<InventoryItemObtainType*> getList();
    static void applyLocale();
};

/// Where a unit stands and what it is good at.
struct HeroRoleDescription {
    std::string localizedPrimaryRoleDesc() const;
    std::vector<std::string> localizedExtendedRoleList() const;

    std::string primary;
    std::vector<std::string> extendedRoleStringList;
    std::string character;
};

/// One star of one hero or titan.
struct HeroStarEvolutionData {
    const EvolutionStar* star = nullptr;
    /// The gain of a level while the unit has this star.
    battle::BattleStats statGrowthData;
    const HeroStarEvolutionData* next = nullptr;
    const HeroStarEvolutionData* prev = nullptr;
};
using TitanStarEvolutionData = HeroStarEvolutionData;

/// Anything that can stand in a battle. It is an item too, whose fragments are the unit's soul stones.
class UnitDescription : public InventoryItemDescription {
public:
    static constexpr int MAX_STARS = 6;

    std::string name() const override;
    virtual bool isPlayable() const { return false; }
    virtual int startingStarNum() const { return 0; }

    /// The line: 1 for the front, 2 for the middle, 3 for the back.
    int battleOrderIndex() const { return battleOrder < 1000 ? 1 : battleOrder < 2000 ? 2 : 3; }
    const HeroStarEvolutionData* getStarData(const EvolutionStar* star) const;
    /// The gold and the soul stones that reaching a star takes.
    ResourceListData evolveCost(const HeroStarEvolutionData& star) const;

    UnitType unitType;
    std::string asset;
    std::string epicArtAsset;
    battle::HeroStats baseStats;
    battle::MainStat mainStat;
    int battleOrder;
    double scale;
    HeroRoleDescription role;
    /// Both are absent for a unit without stars.
    const HeroStarEvolutionData* startingStar = nullptr;
    std::optional<ResourceListData> summonCost;

protected:
    using StarLookup = const EvolutionStar* (*)(int id);

    UnitDescription(InventoryItemType itemType, const Json& data);

    void readStars(const Json& stars, StarLookup findStar);
    /// The description's key is `descKeyPrefix` followed by the id.
    void translate(std::string_view descKeyPrefix);

private:
    std::deque<HeroStarEvolutionData> _stars;
};

/// Units in the order in which they were picked.
using UnitList = std::vector<const UnitDescription*>;

/// Appends a step to a chain of stars or colours.
template <class Step>
Step& appendLinked(std::deque<Step>& chain) {
    Step* last = chain.empty() ? nullptr : &chain.back();
    Step& added = chain.emplace_back();
    added.prev = last;
    if (last)
        last->next = &added;
    return added;
}

/// The power that a block of stats is worth under a rule from stat name to power per point.
double statsPower(const battle::BattleStats& stats, const Json& powerPerStat);

} // namespace velmora
