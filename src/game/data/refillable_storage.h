#pragma once

#include "game/data/description.h"
#include "game/data/resource_list.h"

namespace velmora {

/// A counter that grows back with time and can be bought back: energy, tries, a cooldown.
class RefillableDescription : public DescriptionBase {
public:
    static constexpr std::string_view STAMINA = "stamina";
    static constexpr std::string_view SKILLPOINT = "skill_point";
    static constexpr std::string_view ARENA_BATTLE = "arena_battle";
    static constexpr std::string_view ARENA_COOLDOWN = "arena_cooldown";
    static constexpr std::string_view GRAND_BATTLE = "grand_arena_battle";
    static constexpr std::string_view GRAND_COOLDOWN = "grand_arena_cooldown";
    static constexpr std::string_view ELITE_MISSION_RESET = "eliteMission";
    static constexpr std::string_view ALCHEMY = "alchemy";
    static constexpr std::string_view CLAN_ENTER_COOLDOWN = "clanReenter_cooldown";
    static constexpr std::string_view BOSS_BATTLE = "boss_battle";
    static constexpr std::string_view BOSS_COOLDOWN = "boss_cooldown";

    explicit RefillableDescription(const Json& data);

    /// Past the end of its list each of these answers the last entry.
    int maxValueByLevel(int level) const { return entryOrLast(maxValue, level); }
    int maxRefillCountByLevel(int level) const { return entryOrLast(maxRefillCount, level); }
    const ResourceListData* refillCostByLevel(int level) const;

    std::string ident;
    /// The time that one unit takes to come back; 0 or less when none does.
    double refillSeconds;
    /// What a purchase adds; 0 stands for the maximum.
    int refillAmount;
    /// By VIP level.
    std::vector<int> maxValue;
    /// Purchases a day by VIP level; empty for no limit.
    std::vector<int> maxRefillCount;
    /// By the number of purchases made today.
    std::vector<ResourceListData> refillCost;
};

class RefillableDescriptionStorage : public DescriptionStorage<RefillableDescription> {
public:
    const RefillableDescription* getByIdent(std::string_view ident) const;
    /// The refillables that a higher VIP level improves for this player.
    std::vector<const RefillableDescription*> getVipUpgradeable() const;

    const RefillableDescription* ALCHEMY = nullptr;

protected:
    void parseItem(const Json& item) override;
};

} // namespace velmora
