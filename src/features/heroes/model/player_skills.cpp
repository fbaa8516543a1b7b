/*
 * Holds the stored level of each upgradable skill and looks skills up by tier. Both the game's
 * reads and the level changes go through getLevelByTier, so they agree on which skill holds a
 * tier. Stored levels include the tier's offset, and 0 marks a closed skill.
 */
#include "features/heroes/model/player_skills.h"

#include "game/data/data_storage.h"

#include <algorithm>

namespace velmora {

int PlayerHeroSkill::visibleLevel() const {
    // With an offset of 20, a stored 25 shows as 5. A closed skill also shows as 1, so test level
    // to learn whether it is open.
    return std::max(1, level - skill->visibleLevelOffset());
}

PlayerHeroSkillData::PlayerHeroSkillData(int unitId, const Json& levels) {
    SkillList skills = DataStorage::skill().getUpgradableSkillsByHero(unitId);
    // The sort is stable so that skills sharing a tier keep their order, on which getLevelByTier
    // relies.
    std::ranges::stable_sort(skills, SkillDescription::sort_byTier);
    for (const SkillDescription* skill : skills)
        _skills.push_back({skill, levels[skill->id].asInt()});
}

// Where two skills share a tier, the later one holds it.
const PlayerHeroSkill* PlayerHeroSkillData::getLevelByTier(int tier) const {
    const auto found = std::find_if(_skills.rbegin(), _skills.rend(),
                                    [&](auto& entry) { return entry.skill->tier == tier; });
    return found == _skills.rend() ? nullptr : &*found;
}

PlayerHeroSkill* PlayerHeroSkillData::find(int tier) {
    // Dropping the const is allowed because this method is not const, so neither are the entries.
    return const_cast<PlayerHeroSkill*>(getLevelByTier(tier));
}

// With tiers 1 and 2 open and `tier` 4, it opens 4 and 3 and stops at 2. Tiers without a skill are
// passed over.
void PlayerHeroSkillData::openUpTo(int tier) {
    for (; tier >= 0; --tier) {
        PlayerHeroSkill* entry = find(tier);
        if (entry && entry->level != 0)
            return;
        if (entry)
            entry->level = entry->skill->visibleLevelOffset() + 1;
    }
}

void PlayerHeroSkillData::upgradeSkill(int tier) {
    if (PlayerHeroSkill* entry = find(tier))
        ++entry->level;
}

void PlayerHeroSkillData::upgradeSkillBoost(int tier, int level) {
    if (PlayerHeroSkill* entry = find(tier))
        entry->level = std::max(entry->level, level);
}

double HeroUtils::getSkillsPower(const PlayerHeroSkillData& skillData) {
    double power = 0;
    // Stops at the purple tier, so a legendary skill adds nothing here. The stored level counts in
    // full: a power of 2 at level 21 gives 42.
    for (int tier = SkillDescription::TIER_ULTIMATE; tier <= SkillDescription::TIER_SKILL_PURPLE; ++tier)
        if (const PlayerHeroSkill* entry = skillData.getLevelByTier(tier))
            power += entry->skill->power * entry->level;
    return power;
}

} // namespace velmora
