#pragma once

#include "battle/core/recycled.h"
#include "battle/core/signal.h"
#include "battle/core/timeline.h"

#include <functional>
#include <string>
#include <string_view>

namespace velmora::battle {

class BattleSkillDescription;
class Disabler;
class Hero;
class PrimeRange;
class SkillScript;
class SkillSet;
struct BattleConfig;

/// The script bound to the skill; fails for a skill that was never bound.
SkillScript& scriptOf(const BattleSkillDescription& skill);

/// The reach of a skill whose data gives this `range`; 0 or less for a skill that needs no target near.
double getSkillRange(int range, const BattleConfig& config);

/// One skill of one unit during a wave: when it is due, its reach, and what must hold to cast it.
class Skill {
public:
    Skill(SkillSet& skillSet, BattleSkillDescription& desc) : skillSet(&skillSet), desc(&desc) {}
    Skill(const Skill&) = delete;
    Skill& operator=(const Skill&) = delete;
    virtual ~Skill() = default;

    virtual void initCastConditions();

    /// The skill can be cast only while the test holds; the signal says that it may have come true. The name
    /// is a literal or lives as long as the battle.
    void addCondition(std::function<bool()> test, SignalBase& signal, std::string_view name = "fullEnergy");
    /// The skill can be cast only while the flag is enabled.
    void addCondition(Disabler& flag);
    /// The skill can be cast only on full energy.
    void addFullEnergyCondition();
    /// Asks the skill set to look at the skill again.
    void checkConditions();

    virtual bool canBeCasted() const;
    virtual bool canBeCastedManual() const { return false; }
    bool isAffectedBySilence() const;

    /// Makes, shares or resizes the range; a radius that is not a number ends it.
    void setRange(double radius);
    /// Whether the unit has to walk before it can cast this.
    bool movementNeeded() const;

    /// The start of a battle below version 143: the range, then `initCast`.
    void applyInitialBehavior();
    /// Runs the script's `initCast`, if it has one, with a cast of its own.
    void runInitCast();
    void dispose();

    /// Each condition's name with "+" or "-", for finding out why a skill is not cast.
    std::string conditionsString() const;

    SkillSet* skillSet;
    BattleSkillDescription* desc;
    /// Scripts set it to 0 to make the skill due, or far ahead to hold it.
    double nextCastTime = INFINITY_TIME;
    double previousCastTime = 0;
    PrimeRange* range = nullptr;

protected:
    bool conditionsHold() const;

private:
    /// What a condition tests. The engine's own are read in place: they are tested at every look at the
    /// skill.
    enum class Check { test, flag, range, fullEnergy };

    struct SkillCondition {
        Check check;
        const Disabler* flag;
        std::function<bool()> test;
        std::string_view name;
    };

    Hero& hero() const;
    bool holds(const SkillCondition& condition) const;
    void addFlag(Disabler& flag, std::string_view name);
    void appendCondition(SkillCondition condition, SignalBase& signal);
    void createRange(double radius);
    void removeRange();

    RecycledVector<SkillCondition> _conditions;
    bool _disposed = false;
};

/// The skill that the player casts by hand, or the unit by itself while its team fights automatically.
class UltSkill : public Skill {
public:
    using Skill::Skill;

    void initCastConditions() override;
    bool canBeCasted() const override;
    /// True in the middle of another cast as well, which the ultimate then interrupts.
    bool canBeCastedManual() const override;
};

} // namespace velmora::battle
