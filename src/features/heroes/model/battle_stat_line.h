#pragma once

#include "features/heroes/model/unit_description.h"

namespace velmora {

class PlayerHeroArtifact;
class PlayerTitanArtifact;
struct BattleStatValueObject;

using BattleStatList = std::vector<BattleStatValueObject>;

/// One stat as a list shows it.
struct BattleStatValueObject {
    static constexpr std::string_view STAT_INTELLIGENCE = "intelligence";
    static constexpr std::string_view STAT_STRENGTH = "strength";
    static constexpr std::string_view STAT_PHYSICAL_ATTACK = "physicalAttack";
    static constexpr std::string_view STAT_HP = "hp";
    static constexpr std::string_view STAT_LIFESTEAL = "lifesteal";
    static constexpr std::string_view STAT_APPLY_CHANCE = "applyChance";
    static constexpr std::string_view STAT_FAVOR_POWER = "favorPower";
    static constexpr std::string_view STAT_ABILITY_POWER = "abilityPower";
    static constexpr std::string_view STAT_ATTACK = "attack";

    static const BattleStatValueObject* findStatInList(const BattleStatList& list, std::string_view ident);

    /// A lower number stands higher in a list.
    int priority() const;
    bool isPercentage() const;
    bool isInteger() const;
    std::string name() const;
    std::string descriptionLocaleKey() const;
    /// "1234", "57.2", "7.5%"
    std::string value() const;

    bool equals(const BattleStatValueObject& other) const;
    /// This line less the other, rounded as it is shown.
    BattleStatValueObject diff(const BattleStatValueObject& other) const;
    void rewrite(const BattleStatValueObject& other) { statValue = other.statValue; }
    void subtract(const BattleStatValueObject& other) { statValue -= other.statValue; }

    std::string ident;
    double statValue = 0;
    /// A titan's physical attack is just called attack.
    UnitType unitType = {};
};

/// Makes sorted lists of stat lines, and the stat texts of artifacts.
namespace BattleStatValueObjectProvider {
/// These two leave out the stats that are 0.
BattleStatList fromBattleStats(const battle::BattleStats& stats, UnitType unitType = {});
BattleStatList fromElementStats(const battle::ElementStats& stats);
BattleStatList fromObject(const Json& raw, UnitType unitType = {});
/// The lines of the new list that have changed, each holding its gain.
BattleStatList calculateDiff(const BattleStatList& oldList, const BattleStatList& newList);
bool sortStats(const BattleStatValueObject& a, const BattleStatValueObject& b);

/// The flags add the gain of the next star and of the next level.
std::string getArtifactStats(const PlayerHeroArtifact& artifact, bool evolutionFlag, bool levelUpFlag,
                             bool keepStatName = true);
std::string getTitanArtifactStats(const PlayerTitanArtifact& artifact, bool evolutionFlag, bool levelUpFlag,
                                  bool keepStatName = true, bool spiritPower = false);
} // namespace BattleStatValueObjectProvider

} // namespace velmora
