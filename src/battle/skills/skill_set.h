#pragma once

#include "battle/core/timeline.h"
#include "battle/engine/hooks.h"

#include <limits>
#include <string_view>
#include <vector>

namespace velmora::battle {

class BattleSkillDescription;
class Hero;
class PrimeRange;
class Skill;
class Team;
class UltSkill;
struct BattleConfig;

/// A unit's skills and its current cast. It sits on the timeline at the moment of its next decision.
class SkillSet : public TimelineObject {
public:
    explicit SkillSet(Hero& hero);

    /// Makes the skills and plans the first decision.
    void init(const std::vector<BattleSkillDescription*>& descriptions);
    /// Gives the skills their ranges and runs their `initCast`, once all units are placed.
    void applyInitialBehavior();
    void dispose();

    /// The first skill, which is of the lowest tier.
    Skill* getAutoAttack() const { return skills.empty() ? nullptr : skills.front(); }
    /// These two give the last match.
    Skill* getSkillByTier(int tier) const;
    Skill* getSkillByBehavior(std::string_view behavior) const;
    /// An existing range of exactly this radius, for sharing.
    PrimeRange* createSkillRange(double radius) const;
    /// Hands the modifier to the script of the skill of that tier, if there is one.
    void modifySkill(int tier, BattleSkillDescription& modifier) const;

    /// The decision: the ultimate if it is ready, else the due skill that was cast longest ago.
    void onTime(Timeline& timeline) override;
    void castSkill(Skill& skill);
    /// The skill may have become castable.
    void castAvailable(Skill& toggled);
    /// By its place in `skills`, not by tier.
    void implicitlyCastAnySkill(int index);
    void stopCurrentSkillCast() const;

    bool userActionAvailable() const { return findManualSkill() != nullptr; }
    void manualCast();

    /// Turns the unit against that team.
    void changeTargetTeam(Team& team);
    /// Shifts every planned time.
    void tweakCooldowns(double delta);
    /// Holds every skill with a cooldown until that time.
    void addCommonCooldown(double until);
    /// The next time at which a skill falls due; those that are due already do not count.
    double findNextSkillTime() const;
    /// The stagger that makes the units of both teams open the battle one after another.
    double getInitialCooldownOffset() const;

    Hero* hero;
    Team* allyTeam;
    /// The team that the unit attacks; its own while it is converted.
    Team* enemyTeam;
    std::vector<Skill*> skills;
    /// The skills with a cooldown; only these are chosen automatically.
    std::vector<Skill*> active;
    UltSkill* ult = nullptr;
    SkillCast* skillCast = nullptr;

    HookableNumber castSpeed{1};
    Disabler canCast{"canCast"};
    Disabler canCastManual{"canCastManual"};
    /// From the start of a cast until it is applied or stopped.
    bool isInCast = false;
    /// While a script's `applyCast` runs.
    bool currentlyCasting = false;
    double animationEndTime = std::numeric_limits<double>::quiet_NaN();

private:
    double now() const { return _timeline.time; }
    void replan(double animationDelay);
    Skill* findLongestWaiting(const std::vector<Skill*>& candidates, const Skill* knownCastable) const;
    void castAndReplan(Skill* skill);
    Skill* findManualSkill() const;

    void startGlobalCooldown(Skill& skill);
    SkillCast& replaceCast(Skill& skill);
    /// True when the cost and the cooldown have been settled already.
    bool startUltimate(SkillCast& cast, const BattleSkillDescription& desc);
    void startRegularSkill(SkillCast& cast, Skill& skill);

    void skillCastBurnEnergy(SkillCast& cast);
    void skillCastSetCooldown(SkillCast& cast);
    void skillCastHalfAnimation(SkillCast& cast);
    void skillCastApplyBehavior(SkillCast& cast);
    void unlockHero();
    void onCastSpeedChanged();

    Timeline& _timeline;
    const BattleConfig& _config;
    int _castCount = 0;
    double _castInstant = -1;
    int _castsAtInstant = 0;
};

} // namespace velmora::battle
