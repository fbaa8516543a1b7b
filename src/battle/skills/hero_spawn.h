#pragma once

#include "battle/data/hero_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::battle {

class BattleHeroDescription;
class BattleSkillDescription;
class Hero;
class SkillScript;

/// Prepares a unit that joins its summoner's team in the middle of a battle.
class HeroSpawn {
public:
    /// Without a description to reuse, the unit gets the summoner's look and stats and no skills.
    HeroSpawn(Hero& parent, std::string_view namePostfix, int idOffset = 1000,
              BattleHeroDescription* reused = nullptr);

    /// Adds a skill with the values of `source`; the script comes from `makeScript`. Its tuning is
    /// written at `spawn`, so the caller may still change `params`.
    BattleSkillDescription& newSkill(SkillScript& script, std::string_view behavior,
                                     const BattleSkillDescription& source, int tier);
    /// The same for a skill that is never cast.
    BattleSkillDescription& newPassiveSkill(SkillScript& script, std::string_view behavior,
                                            const BattleSkillDescription& source, int tier);
    void clearSkills();

    /// Creates the unit, shows it and starts its skills.
    Hero& spawn();

    BattleHeroDescription* desc;
    /// Both start at the summoner's; `y` is for the view alone.
    double x;
    double y;
    /// By default the unit's full hp; `HeroState::NO_HP` makes a unit without any.
    int hp = HeroState::DEFAULT_HP;
    double energyPerKill;
    double speed;
    /// The set of animations within the summoner's art.
    std::optional<std::string> assetPrefix;

private:
    void show(Hero& hero) const;

    Hero& _parent;
    std::vector<BattleSkillDescription*> _newSkills;
};

} // namespace velmora::battle
