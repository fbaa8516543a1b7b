#pragma once

#include "battle/data/action.h"

#include <string>

namespace velmora::battle {

class BattleEngine;
class Hero;
class SkillCast;
struct HeroStats;

/// One instance of damage on its way to a target.
struct DamageValue {
    static DamageValue create(double damage, SkillCast& source, DamageType type, Hero& target,
                              bool redirected = false);

    /// Where the attacker stands; 0 for damage without one.
    double getSourcePosition() const;

    DamageType type = DamageType::NONE;
    /// The amount as dealt.
    int sourceValue = 0;
    /// The amount after the steps so far; in the end what was applied.
    int resultValue = 0;
    /// Never null, but its hero may be.
    SkillCast* source = nullptr;
    Hero* currentTarget = nullptr;
    /// Passed on from another target.
    bool redirected = false;
    bool missed = false;
    bool dodged = false;
    bool crited = false;
    /// These two are marks for scripts and the view; the engine does not read them.
    bool immune = false;
    bool blocked = false;
    /// The damage reached the target's hp.
    bool applied = false;
    /// The attacker's level and element, for a cast without a hero.
    int hitLevel = 0;
    std::string element;
    int dodgeRoll = -1;
    int critRoll = -1;
    double critMultiplier = 0;
};

/// Resolves damage: rolls, defences, elements, hooks, and at last the change of hp.
class DamageManager {
public:
    /// Ends the battle with an error when hooks keep answering damage with more damage.
    class Nesting {
    public:
        explicit Nesting(DamageManager& manager);
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        ~Nesting() { --_manager._depth; }

    private:
        DamageManager& _manager;
    };

    explicit DamageManager(BattleEngine& engine) : _engine(engine) {}

    /// Callers go through `Hero::applyDamage`, which adds the first hooks, the stun and the view.
    void dealDamage(DamageValue& damage);

private:
    int roll(int sides);
    bool rollContest(double chance, double against);
    void rollHit(DamageValue& damage, const HeroStats& attacker, const HeroStats& target);
    void mitigate(DamageValue& damage, const HeroStats& attacker, const HeroStats& target);
    void apply(DamageValue& damage, const HeroStats* attackerStats);

    BattleEngine& _engine;
    int _depth = 0;
};

} // namespace velmora::battle
