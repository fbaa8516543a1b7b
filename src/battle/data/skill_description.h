#pragma once

#include "base/json.h"
#include "battle/core/checked.h"
#include "battle/data/action.h"
#include "battle/view/view_position.h"

#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora::battle {

class BattleHeroDescription;
class SkillScript;

/// Where a projectile starts, in the units of its owner's art, and how fast it flies.
struct ProjectileParam : ViewPosition {
    static constexpr const char* MISSING = "the skill lacks the projectile that its script uses";

    double speed = 0;

    static ProjectileParam fromRawData(const Json& raw);
    Json toJSON() const;
};

/// A mark on a skill by which its effects can be found and removed.
enum class SkillTag { CURSE, STUN };

std::optional<SkillTag> skillTagByIdent(std::string_view ident);

/// The value of one tuning field of a script: `value`, plus `scale` for each skill level.
struct SkillParam {
    std::string name;
    Json value;
    double scale = std::numeric_limits<double>::quiet_NaN();
};

/// One skill of one unit: its numbers, and the script that acts on them.
class BattleSkillDescription {
public:
    static constexpr int TIER_AUTO_ATTACK = 0;
    static constexpr int TIER_ULTIMATE = 1;
    static constexpr int TIER_GREEN = 2;
    static constexpr int TIER_BLUE = 3;
    static constexpr int TIER_PURPLE = 4;
    static constexpr int TIER_ARTIFACT = 6;

    /// The two kinds of raw data differ in what they make of zeros and negative times.
    enum class Form { battleDescription, staticData };

    int level;
    BattleHeroDescription* hero;
    int tier;
    /// The script's name, such as "Melee".
    std::string behavior;
    int range = 0;
    /// Negative always lands, 0 never, 1 stands for the skill's level.
    int hitrate = 0;
    int hits = 0;
    double cooldown = 0;
    double cooldownInitial = 0;
    double animationDelay = 0;
    /// These three are not numbers until set; an effect without a duration is permanent.
    double duration = std::numeric_limits<double>::quiet_NaN();
    double area = std::numeric_limits<double>::quiet_NaN();
    double delay = std::numeric_limits<double>::quiet_NaN();
    Checked<Action> prime;
    Checked<Action> secondary;
    Checked<ProjectileParam> projectile;
    /// An effect's ident, or a stat's name for stat skills; empty for none.
    std::string effect;
    std::vector<SkillTag> tags;
    /// Even an empty list takes precedence over `calculatedParams`.
    std::optional<std::vector<SkillParam>> params;
    /// Tuning values by name, with the level already counted in.
    Json calculatedParams;
    Json rawDescription;
    bool modifyRangeByTeamPosition = true;
    /// Decided once, at construction: an ultimate without a cooldown.
    bool manualCastAvailable;
    SkillScript* behaviorProvider = nullptr;

    BattleSkillDescription(int level, BattleHeroDescription* hero, int tier, const Json& raw = {},
                           Form form = Form::battleDescription);

    /// Binds the script and writes this skill's parameters into its tuning fields.
    void initialize(SkillScript& script);
    /// Writes the values read with the skill, which have no level to grow with, into the script's tuning.
    void setFromCalculatedParams(SkillScript& script) const;

    Json getSkillParam(const SkillParam& param) const;
    Json getCalculatedParams() const;

    bool hasTag(SkillTag tag) const;
    bool hasTags(std::span<const SkillTag> wanted) const;

    /// The same numbers for another unit, without tags, parameters or script. The battle owns it.
    BattleSkillDescription& clone(BattleHeroDescription* owner) const;
    /// This skill read anew at another level, without a script. The battle owns it.
    BattleSkillDescription& replicateWithLevel(int newLevel) const;

    Json toJSON() const;

private:
    void parseRawDescription(const Json& raw);

    Form _form;
};

/// Makes the passive skills that stand for a unit's artifacts.
struct ArtifactSkillDescriptionFactory {
    static constexpr int ARTIFACT_TIER = BattleSkillDescription::TIER_ARTIFACT;

    /// A weapon that raises the stat `effect` by `value` with a `chance` in percent.
    static BattleSkillDescription create(BattleHeroDescription& hero, double chance, double duration,
                                         std::string effect, double value);
    /// The spirit of the element `type`.
    static BattleSkillDescription createTitan(BattleHeroDescription& hero, std::string type, double value,
                                              int level);
};

} // namespace velmora::battle
