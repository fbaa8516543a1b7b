#pragma once

#include "battle/core/config.h"
#include "battle/data/battle_data.h"

#include <map>
#include <mutex>
#include <optional>

namespace velmora::battle {

/// What battles take from the static data: configurations, units, skills and weapon artifacts.
///
/// It turns the server's unit records into the engine's descriptions, the same way for whoever fights a
/// battle and whoever checks it.
class BattleTables {
public:
    /// Every boss gets this skill, when the data has it.
    static constexpr int BOSS_EFFECTS_IMMUNE_SKILL_ID = 10040;

    /// Reads the sections "battleConfig", "hero", "skill" and "artifact"; any of them may be absent.
    explicit BattleTables(const Json& staticData);

    /// The configuration of a kind of battle, such as "pve". An unknown kind is an error.
    const BattleConfig& config(std::string_view kind) const;

    /// Builds a team from unit records keyed by battle id, with the skills of that engine version.
    std::shared_ptr<BattleTeamDescription> createTeam(const Json& heroes, const Json& effects,
                                                      int version) const;
    /// Builds a unit from one unit record into an empty description: stats, skills, the spirit skill of a
    /// titan, artifacts, then the start state.
    void createUnit(BattleHeroDescription& hero, const Json& record, int version) const;

private:
    struct SkillEntry {
        int tier;
        int battleVersion;
        bool disabled;
        Json behavior;
        /// The behaviour as read for the first unit that has the skill, and copied for the others. Absent
        /// when it cannot be read, which fails for each unit as it always did.
        mutable std::once_flag reading;
        mutable std::optional<BattleSkillDescription> read;
    };

    void addSkills(BattleHeroDescription& hero, const Json& skillLevels, int version) const;
    void addHeroArtifacts(BattleHeroDescription& hero, const Json& slots, const Json& rawArtifacts) const;
    const SkillEntry* skillByHeroAndTier(int heroId, int tier, int version) const;
    /// The skill's behaviour, read at its first use and copied for each unit; null when it cannot be read.
    static const BattleSkillDescription* readOnce(const SkillEntry& skill);

    std::map<std::string, BattleConfig, std::less<>> _configs;
    std::map<int, Json> _units;
    std::map<int, SkillEntry> _skills;
    /// Skill ids by hero, in the order of the data.
    std::map<int, std::vector<int>> _skillsByHero;
    std::map<int, Json> _artifacts;
    std::map<int, Json> _artifactEffects;
    Json _weaponType;
    /// The weapons' evolution by star, as the units' records name it.
    std::map<std::string, Json, std::less<>> _weaponStars;
};

} // namespace velmora::battle
