#pragma once

#include "battle/data/hero_state.h"
#include "battle/data/skill_description.h"
#include "battle/data/stats.h"

#include <memory>

namespace velmora::battle {

struct BattleConfig;

/// Makes the script that a skill's behaviour names; null when there is none.
using SkillFactory = SkillScript* (*)(std::string_view behavior);

/// One unit as it enters a battle: who it is, its stats and skills, and the state it starts in.
class BattleHeroDescription {
public:
    /// Unique within the team; results and recorded input name the unit by it.
    int id = 0;
    /// The unit's kind in the static data.
    int heroId = 0;
    std::string name;
    /// "hero", "titan", "boss", "pet" and so on; empty when unknown.
    std::string type;
    int level = 0;
    int skin = 0;
    int battleOrder = 0;
    /// 0 leaves the choice to the engine.
    double scale = 0;
    HeroStats stats;
    Checked<ElementStats> element;
    std::vector<BattleSkillDescription*> skills;
    /// Absent for a fresh unit. From loading on it is the unit's live state, and in the end its final one.
    Checked<HeroState> state;
    /// The state that a stored result expects; null for a unit that the result leaves out.
    Json finalState;

    BattleHeroDescription() = default;
    // Skills and heroes point at their description.
    BattleHeroDescription(const BattleHeroDescription&) = delete;
    BattleHeroDescription& operator=(const BattleHeroDescription&) = delete;

    /// Reads a unit of a battle description.
    void parseRawDescription(const Json& raw);
    /// Reads id, name, level, skin, scale, stats and element from the server's flat record of a unit.
    void readDataObject(const Json& record);
    /// Does nothing for null.
    void setState(const Json& rawState);

    /// Appends a skill that lives as long as this description.
    BattleSkillDescription& addSkill(BattleSkillDescription skill);
    /// Adds the skill of a titan's element spirit, if it has one.
    void createStatSkills();
    /// Sorts the skills by tier and binds each to a new script. An unknown behaviour is an error.
    void initializeSkills(SkillFactory skillFactory);

    HeroState getInitialState(const BattleConfig& config) const;
    int getInitialHp(const BattleConfig& config) const;
    bool canTakeDamage() const { return type != "pet"; }

    /// The description of a unit that this one summons, without skills or state. The battle owns it.
    BattleHeroDescription& createSpawn(std::string_view namePostfix = "_spawn", int idOffset = 1000) const;

    /// Whether `a` stands before `b` in a team.
    static bool inTeamSortFunction(const BattleHeroDescription& a, const BattleHeroDescription& b);

    Json toJSON() const;

private:
    std::vector<std::unique_ptr<BattleSkillDescription>> _ownSkills;
};

} // namespace velmora::battle
