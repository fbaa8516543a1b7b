#pragma once

#include "base/json.h"
#include "game/data/description.h"
#include "game/data/image_data.h"

#include <map>
#include <optional>

namespace velmora {

namespace battle {
class BattleHeroDescription;
class BattleSkillDescription;
struct BattleStats;
} // namespace battle

/// The value formula of a skill, as its texts show it.
struct SkillActionDescription {
    static std::optional<SkillActionDescription> create(const Json& raw);

    /// Without stats, only the part that does not depend on them.
    double getValue(const battle::BattleStats* stats, int level) const;

    /// The damage type.
    std::string type;
    /// "HP", "MP" or "PA"; anything else makes a fixed value.
    std::string base;
    double K;
    double c;
    double scale;
    std::vector<int> effectIds;
};

/// One tuning field of a skill's script: `value`, plus `scale` for each level.
struct SkillParameterDescription {
    std::string name;
    Json value;
    double scale;
};

/// A skill's numbers. A real that the data lacks is not a number.
struct SkillBehaviorDescription {
    SkillBehaviorDescription(const Json& data, const Json& skillTags);

    /// The script's name.
    std::string behavior;
    std::vector<SkillParameterDescription> params;
    int range;
    double cooldown;
    double cooldownInitial;
    double animationDelay;
    std::optional<SkillActionDescription> prime;
    std::optional<SkillActionDescription> secondary;
    Json projectile;
    std::string effect;
    int hitrate;
    double duration;
    int hits;
    double area;
    double delay;
    std::vector<std::string> tags;
    /// All of the above as the battle reads it.
    Json raw;
};

/// An effect that skills apply, with the tags under which their tooltips list it.
class BattleEffectDescription : public DescriptionBase {
public:
    explicit BattleEffectDescription(const Json& data) : tags(data["tags"].asStrings()) {
        id = data["id"].asInt();
    }

    std::vector<std::string> tags;
};

class BattleEffectsStorage : public DescriptionStorage<BattleEffectDescription> {};

/// One version of one skill of a unit.
class SkillDescription : public DescriptionBase {
public:
    static constexpr int TIER_AUTOATTACK = 0;
    static constexpr int TIER_ULTIMATE = 1;
    static constexpr int TIER_SKILL_GREEN = 2;
    static constexpr int TIER_SKILL_BLUE = 3;
    static constexpr int TIER_SKILL_PURPLE = 4;
    static constexpr int TIER_LEGENDARY = 5;
    /// Every boss gets this skill as it enters a battle.
    static constexpr int BOSS_EFFECTS_IMMUNE_SKILL_ID = 10040;

    explicit SkillDescription(const Json& data);

    static bool sort_byTier(const SkillDescription* a, const SkillDescription* b) {
        return a->tier < b->tier;
    }

    void applyLocale() override;
    bool ultimate() const { return tier == TIER_ULTIMATE; }
    /// What a stored level counts beyond the level that the player sees.
    int visibleLevelOffset() const;
    std::string frameAssetTexture() const;
    /// The tags of the battle effects that its actions apply.
    std::vector<std::string> localeIds_tags() const;
    battle::BattleSkillDescription createBattleSkillDescription(battle::BattleHeroDescription* owner,
                                                                int level = 0) const;

    int tier;
    /// The owner's id.
    int hero;
    /// The power that each level adds.
    double power;
    /// A former version, kept for the replays of old battles.
    bool disabled;
    /// The engine version from which it applies.
    int battleVersion;
    std::optional<SkillBehaviorDescription> behavior;
    std::string localeId_currentLevel;
    std::string localeId_nextLevel;
    ImageDataRef icon;
};

using SkillList = std::vector<const SkillDescription*>;

/// A `battleVersion` of 0 always means today's skills.
class SkillDescriptionStorage : public DescriptionStorage<SkillDescription> {
public:
    const SkillDescription* getSkillById(int id) const { return getById(id); }
    SkillList getByHero(int heroId, int battleVersion = 0) const;
    const SkillDescription* getByHeroAndTier(int heroId, int tier, int battleVersion = 0) const;
    const SkillDescription* getAutoAttackByHero(int heroId, int battleVersion = 0) const;
    SkillList getUpgradableSkillsByHero(int heroId) const;

protected:
    void parseItem(const Json& item) override;

private:
    std::map<int, SkillList> _enabled;
    std::map<int, SkillList> _legacy;
};

} // namespace velmora
