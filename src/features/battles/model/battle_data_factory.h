#pragma once

#include "battle/data/battle_data.h"
#include "features/heroes/model/unit_description.h"

namespace velmora {

class HeroEntry;

/// Builds the engine's teams: from the server's records, and by hand for test battles.
class BattleDataFactory {
public:
    /// A hero as a test battle wants it.
    struct Grade {
        int level = 1;
        int color = 1;
        int star = 1;
        int skillLevel = 1;
        /// The level of all its runes.
        int rune = 0;
        /// These two count in `getTestUnitStats` only.
        int gift = 0;
        bool gearIsEquipped = false;
    };

    /// Takes what battles need from the whole static data.
    static void init(const Json& staticData);

    /// From unit records by battle id. A unit that the static data lacks is an error.
    static std::shared_ptr<battle::BattleTeamDescription>
    createTeam(const Json& heroes, const Json& effects = {}, int version = battle::Version::last);
    static std::uint32_t randomSeed();

    /// The unit record of a hero with its basic stats, and its skills at its own level.
    static Json createHeroByEntry(const HeroEntry& entry);
    /// Skill id to level, for the skills that the level allows up to that tier; -1 is any tier.
    static Json getSkillLevelsByColor(int heroId, int skillLevel, int skillTierAvailable = -1);
    static battle::HeroStats getTestUnitStats(int unitId, const Grade& grade);
    static double getHeroStatsPower(const battle::BattleStats& stats);
    /// Either block may be null, here and below.
    static double getTitanStatsPower(const battle::BattleStats* stats, const battle::ElementStats* element);
    /// The spirit of the titan's element counts as the artifact after its own.
    static void addTitanArtifactStats(int titanId, const std::vector<int>& levels,
                                      const std::vector<int>& stars, battle::BattleStats* unitStats,
                                      battle::ElementStats* elementStats);

    const std::shared_ptr<battle::BattleData> battleData = std::make_shared<battle::BattleData>();
    /// Empty while the assembled battle can be fought.
    std::string invalidMessage;

    BattleDataFactory() { clear(); }

    bool invalid() const { return !invalidMessage.empty(); }
    /// Two empty teams and a new seed.
    void clear();
    void clearAttackers() { battleData->attackers = std::make_shared<battle::BattleTeamDescription>(); }
    void clearDefenders() { battleData->defenders = std::make_shared<battle::BattleTeamDescription>(); }
    battle::BattleTeamDescription& getTeamBySide(bool attackers) const;
    battle::BattleHeroDescription* getUnit(bool attackers, int unitId) const;

    // Both give null, and say why in `invalidMessage`, when the unit cannot be made.

    /// From a unit record. Ids count from 1 across both teams.
    battle::BattleHeroDescription* addHero(bool toAttackers, const Json& record);
    /// Ids count from 0 within the team.
    battle::BattleHeroDescription* addHeroByColor(bool toAttackers, int heroId, const Grade& grade,
                                                  std::optional<UnitType> heroType = {}, int skin = 0);
};

} // namespace velmora
