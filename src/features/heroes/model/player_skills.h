#pragma once

#include "features/heroes/model/skill_description.h"

namespace velmora {

/// One upgradable skill of an owned unit.
struct PlayerHeroSkill {
    /// The level that the player sees.
    int visibleLevel() const;

    const SkillDescription* skill = nullptr;
    /// Counts the tier's offset in; 0 while the skill is not open.
    int level = 0;
};

/// The skills of an owned hero or titan, all but the auto attack.
class PlayerHeroSkillData {
public:
    PlayerHeroSkillData() = default;
    /// `levels` is an object from skill id to level.
    PlayerHeroSkillData(int unitId, const Json& levels);

    /// By ascending tier.
    const std::vector<PlayerHeroSkill>& getSkillList() const { return _skills; }
    const PlayerHeroSkill* getLevelByTier(int tier) const;

    /// Opens the skills from `tier` down to the first that is open already.
    void openUpTo(int tier);
    void upgradeSkill(int tier);
    /// Never lowers a level.
    void upgradeSkillBoost(int tier, int level);

private:
    PlayerHeroSkill* find(int tier);

    std::vector<PlayerHeroSkill> _skills;
};

namespace HeroUtils {
double getSkillsPower(const PlayerHeroSkillData& skillData);
}

} // namespace velmora
