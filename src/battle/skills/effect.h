#pragma once

#include "battle/core/scheduler.h"
#include "battle/skills/effect_params.h"

#include <string>
#include <string_view>

namespace velmora::battle {

class BattleEngine;
class BattleSkillDescription;
class Effect;
class EffectContainer;
class EffectScript;
class Hero;
class IEffectProxy;
class SkillCast;
class Team;
struct DamageValue;
struct HeroStats;

/// The points at which an effect can act, and the walks that call them.
///
/// A walk visits the unit's effects from the newest to the oldest, then those of its team, each with
/// its `target` set to the unit for the call.
struct EffectHooks {
    /// Before and after attack, hp and the defences are derived from the three attributes.
    Callback<HeroStats&> updateHeroStats;
    Callback<HeroStats&> updateHeroProcessedStats;
    /// A damage is aimed at the unit: before rolls and defences.
    Callback<DamageValue&> applyDamage;
    /// A damage is about to change the unit's hp: after rolls and defences.
    Callback<DamageValue&> takeDamage;
    /// These two pass the source and the amount.
    Callback<SkillCast&, double&> applyHeal;
    Callback<SkillCast&, double&> applyBonusEnergy;
    /// A new effect, with its ident still as written; cancelling it refuses it.
    Callback<Effect&> applyEffect;
    /// The level at which a skill of the unit is computed. Team effects are not asked.
    Callback<BattleSkillDescription&, int&> getSkillLevel;
    /// The effect has ended on that unit.
    Callback<Hero&> removed;
    /// A unit, the `target` for the call, joins the team that carries this effect.
    Callback<> add;

    static void hook_updateHeroStats(Hero& unit, HeroStats& stats);
    static void hook_updateHeroProcessedStats(Hero& unit, HeroStats& stats);
    static void hook_applyDamage(Hero& unit, DamageValue& damage);
    static void hook_takeDamage(Hero& unit, DamageValue& damage);
    static void hook_applyHeal(Hero& unit, SkillCast& source, double& amount);
    static void hook_applyBonusEnergy(Hero& unit, SkillCast& source, double& amount);
    static void hook_applyEffect(EffectContainer& container, Effect& newEffect);
    static void hook_applyEffectToTeamMember(Hero& unit, EffectContainer& container, Effect& newEffect);
    static void hook_addHeroToEffects(Hero& unit, EffectContainer& container);
    static int hook_getSkillLevel(EffectContainer& container, BattleSkillDescription& skill, int level);
};

/// A lasting state on a unit. What it does lives in its script, which is made when it is applied.
///
/// It is a scheduler too: callbacks planned on it end with it.
class Effect : public BattleEntity {
public:
    static constexpr double MAX_DURATION = INFINITY_TIME;
    static constexpr int MAX_HITRATE = 2147483647;

    /// An ident such as "Buff(12,armor)" adds its own parameters behind the given ones.
    Effect(SkillCast& source, std::string_view ident, EffectParams params = {}, bool environmental = false);

    /// Called by the unit's container.
    void apply(Hero& unit);

    // The parameters, in order.

    const EffectParam& nextParam() { return dynamicParams[dynamicParamsIndex++]; }
    /// 0 for a missing parameter. A text counts as the number that it spells.
    double readParamNumber();
    /// Truncated; 0 for anything but a number.
    int readParamInt();
    /// Empty for a missing parameter.
    std::string readParamText();
    /// A parameter that the applier passed as exactly a `T`, such as `Hero*`; fails on any other.
    template <class T>
    T readParam() {
        const T* value = nextParam().as<T>();
        if (!value)
            failParam();
        return *value;
    }
    /// The same for a parameter that may be missing.
    template <class T>
    T readParamOr(T fallback) {
        if (!dynamicParams[dynamicParamsIndex].isNone())
            return readParam<T>();
        ++dynamicParamsIndex;
        return fallback;
    }

    /// Plans the end anew, from now.
    void updateDuration(double duration);
    /// 0 for a permanent effect.
    double getDurationLeft() const;
    void deferredActionIfNotDisposed(double delay, const Callback<>& callback);

    /// Blocks the flags, in this order, until the effect ends.
    template <class... Flags>
    void block(Flags&... flags) {
        (flags.blockByEffect(*this), ...);
    }
    /// Listens to the signal until the effect ends.
    void listen(SignalBase& signal, const Callback<>& callback);

    /// Whether the unit is on the side of the effect's caster.
    virtual bool sameTeam(const Hero* unit) const;

    /// The effect's script if it is a `Script`, else null.
    template <class Script>
    Script* script() const {
        return dynamic_cast<Script*>(execution);
    }

    /// Ends the effect. Its planned end still comes, as an empty event.
    void dispose() override;
    /// Ends the effect and marks it as cut short.
    void cancel();
    /// Ends the effect and drops its planned end.
    void remove();

    std::string toString() const;

    /// Begins with a capital from the moment the effect is applied.
    std::string ident;
    EffectParams dynamicParams;
    std::size_t dynamicParamsIndex = 0;
    Hero* target = nullptr;
    SkillCast* skillCast;
    EffectHooks hooks;
    /// Null for an ident without a script, and while the script's constructor runs.
    EffectScript* execution = nullptr;
    IEffectProxy* viewProxy;
    /// Scales every duration; other effects change it in their `applyEffect` hook.
    double durationMultiplier = 1;
    /// Comes from the battle's setting rather than from a unit's action.
    bool environmental;
    bool canceled = false;
    /// Asks the view to mirror the effect's picture with its unit.
    bool keepHeroDirection = false;

protected:
    void init(BattleEngine& engine);

private:
    class EffectRemoveEvent : public TimelineObject {
    public:
        explicit EffectRemoveEvent(Effect& effect) : _effect(effect) {}
        void onTime(Timeline& /*timeline*/) override { _effect.remove(); }

    private:
        Effect& _effect;
    };

    [[noreturn]] void failParam() const;

    EffectRemoveEvent* _removeEvent = nullptr;
};

/// An effect on a whole team. It has a `target` only while one of its hooks runs for a member.
class TeamEffect : public Effect {
public:
    using Effect::Effect;

    /// The effect as a team effect; fails when it was applied to a single unit.
    static TeamEffect& from(Effect& effect);

    /// Called by the team's container.
    void applyToTeam(Team& team);
    /// From version 137 on: whether the unit belongs to the team that carries the effect.
    bool sameTeam(const Hero* unit) const override;
    void dispose() override;

    Team* targetTeam = nullptr;
};

/// Makes effects that are not applied yet.
struct EffectFactory {
    static Effect& normal(SkillCast& cast, std::string_view ident, EffectParams params = {},
                          bool environmental = false);
    /// The effect that the cast's skill names.
    static Effect& disable(SkillCast& cast);
    static Effect& ministunEffect(const DamageValue& damage);
};

} // namespace velmora::battle
