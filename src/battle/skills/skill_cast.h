#pragma once

#include "base/numbers.h"
#include "battle/core/scheduler.h"
#include "battle/data/action.h"
#include "battle/skills/effect_params.h"
#include "battle/view/idents.h"

#include <any>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::battle {

class BattleEngine;
class BattleSkillDescription;
class Effect;
class Hero;
class IViewTransformProviderBehavior;
class ProjectileFactory;
class Skill;
class SkillCast;
class SkillSet;
class Team;
class TeamAllyTargetSelector;
class TeamEffect;
class TeamTargetAreaSelector;
class TeamTargetSelector;

/// Walks targets from the last to the first. `hasNext` moves on whatever it answers, so ask it once a step.
class SkillCastReversedIterator {
public:
    explicit SkillCastReversedIterator(const std::vector<Hero*>& targets)
        : _targets(targets), _i(static_cast<int>(targets.size())) {}

    bool hasNext() { return _i-- > 0; }
    /// The entry that the last `hasNext` moved to; null past the first.
    Hero* next() const { return _i >= 0 ? _targets[_i] : nullptr; }

private:
    const std::vector<Hero*> _targets;
    int _i;
};

class HeroCollectionAvailableIterator;

/// Walks a list of heroes from the first. Without `filterAvailableOnly` it ends at the first hero that is not
/// available; with it, it yields every one.
class HeroCollection {
public:
    explicit HeroCollection(std::vector<Hero*> heroes) : _heroes(std::move(heroes)) {}

    bool hasNext() const;
    Hero* next() { return _heroes[_index++]; }
    /// Walks the heroes from where this walk stands, passing over those who are not available.
    HeroCollectionAvailableIterator available() const;

    bool filterAvailableOnly = false;

private:
    friend class HeroCollectionAvailableIterator;

    std::vector<Hero*> _heroes;
    std::size_t _index = 0;
};

/// Yields the available heroes of a collection, whatever stands between them. It walks a copy, so the
/// collection's own walk does not move.
class HeroCollectionAvailableIterator {
public:
    explicit HeroCollectionAvailableIterator(const HeroCollection& collection);

    bool hasNext();
    Hero* next() { return _heroes[_index++]; }

private:
    std::vector<Hero*> _heroes;
    std::size_t _index;
};

/// A step of a cast: a method or lambda that takes the cast, or nothing.
using CastStep = Callback<SkillCast&>;

/// A script's own record of one cast, of any type.
class CastRecord {
public:
    /// Replaces the record. The old one lives on, for whoever still points at it.
    template <class T, class... Args>
    T& emplace(Args&&... args) {
        T& record = Context::make<T>(std::forward<Args>(args)...);
        _record = &record;
        return record;
    }

    /// Null when the cast holds no `T`.
    template <class T>
    T* find() const {
        T* const* record = std::any_cast<T*>(&_record);
        return record ? *record : nullptr;
    }

    /// Fails when the cast holds no `T`.
    template <class T>
    T& get() const {
        T* record = find<T>();
        if (!record)
            failMissing();
        return *record;
    }

    void clear() { _record.reset(); }
    explicit operator bool() const { return _record.has_value(); }

private:
    [[noreturn]] static void failMissing();

    std::any _record;
};

/// What acts for a skill on the battle's timeline: the steps it plans end with it.
class SkillCastActor : public Scheduler {
public:
    explicit SkillCastActor(BattleEngine& engine);

    BattleEngine* engine;
    /// Null for an environment cast.
    Hero* hero = nullptr;
    /// Scripts may replace it during a cast. Null for a cast that stands for no skill.
    BattleSkillDescription* skill = nullptr;
};

/// One use of one skill: the object through which a script picks targets, plans its steps and acts.
///
/// Stopping a cast drops the steps that were not planned as uninterrupted; that is how stuns,
/// silences, deaths and the unit's next cast cut a skill short.
class SkillCast : public SkillCastActor {
public:
    using Fx = EffectAnimationIdent;

    /// An inactive cast that belongs to nobody; use one of the operations below.
    explicit SkillCast(BattleEngine& engine);

    /// An active cast that ends when the hero is stunned. The skill may be null.
    static SkillCast& create(Skill* skill, Hero& hero);
    /// A cast without a hero, which acts for a team. Without a team it has no selectors.
    static SkillCast& createEnvironment(BattleSkillDescription* skill, Team* team);
    /// A new cast of the same hero, inactive until `reset`.
    SkillCast& replicate() const;
    void reset(Skill& newSkill, const SkillSet& skillSet);

    /// The casting hero; fails for a cast that has none.
    Hero& caster() const;

    // Ending

    /// Always false, so that a failed search can return it.
    bool stop();
    /// Stops the cast and cuts its animation short.
    void interrupt();
    void addOnStop(const CastStep& callback) { _onStop.add(callback); }
    void removeOnStop(const CastStep& callback) { _onStop.remove(callback); }
    /// Blocks the flags, in this order, until the cast stops.
    template <class... Flags>
    void block(Flags&... flags) {
        (flags.blockBySkillCast(*this), ...);
    }

    // Steps that a stop drops

    CallbackNode* add(const CastStep& step, double at) { return schedule(step, at); }
    void deferredAction(double delay, const CastStep& step) { schedule(step, now() + delay); }
    void deferredSequence(double delay, double count, const CastStep& step, const CastStep& final = {}) {
        scheduleSequence(delay, count, step, final, nullptr);
    }

    // Steps that survive a stop

    void deferredUninterruptedAction(double delay, const CastStep& step);
    void deferredUninterruptedSequence(double delay, double count, const CastStep& step,
                                       const CastStep& final = {});

    // Steps for the view alone, which a headless battle never runs

    void deferredDisplayAction(double delay, const CastStep& step);
    void deferredDisplayActionUninterrupted(double delay, const CastStep& step);

    void incrementCreatedObjects() { ++createdObjectsCount; }
    void decrementCreatedObjects() { --createdObjectsCount; }
    /// Nothing alive on its behalf and nothing planned. The engine decides nothing on it.
    bool isFree() const { return createdObjectsCount == 0 && time == INFINITY_TIME; }

    // The target list. The walking operations set `target` and tell whether they found one.

    /// Makes the hero, or nobody, the only target.
    void select(Hero* chosen);
    void setTargets(const std::vector<Hero*>& heroes);
    void setTargets(RecycledVector<Hero*> heroes);
    void clearTargets() { select(nullptr); }
    bool hasTargets() const { return !targets.empty(); }
    int targetsCount() const { return static_cast<int>(targets.size()); }
    /// The next available target, starting over at the end of the list.
    bool getNextTarget();
    bool getNextTargetOrStop() { return getNextTarget() || stop(); }
    /// The next available target, up to the end of the list.
    bool getNextTargetOnce();
    bool getNextTargetOnceOrStop() { return getNextTargetOnce() || stop(); }
    /// The same, skipping only the dead.
    bool getNextAllyOnce();
    bool getNextAllyOnceOrStop() { return getNextAllyOnce() || stop(); }
    /// Walks the list from its last entry to its first, available or not.
    SkillCastReversedIterator iterator() const;
    /// Walks a copy of the list; see `HeroCollection` for what the flag does.
    HeroCollection getHeroList(bool onlyAvailableHeroes) const;
    /// Keeps only the target that is nearest to the caster.
    void selectNearestTarget();
    bool compareCloserToHero(const Hero& a, const Hero& b) const;
    /// Draws the first `count` places, or all of them.
    void shuffleTargets(int count = 0);

    // Values, for the caster's stats and hooked skill level.

    double primeValue() const { return skillPrimeValue(*skill); }
    int primeValueInt() const { return toInt32(primeValue()); }
    double secondaryValue() const { return skillSecondaryValue(*skill); }
    int secondaryValueInt() const { return toInt32(secondaryValue()); }
    double skillPrimeValue(BattleSkillDescription& desc) const;
    double skillSecondaryValue(BattleSkillDescription& desc) const;
    DamageType primeType() const;
    int getSkillLevel() const;
    int getHitrate() const { return getSkillHitrate(*skill); }
    /// A hitrate of 1 stands for the skill's level.
    int getSkillHitrate(BattleSkillDescription& desc) const;

    // Damage to every available target. "Proxy" takes value and type from another skill.

    void primeDamage() { primeDamageAdd(0); }
    void primeDamageAdd(double addition);
    /// Gives the damage of the last hit.
    int primeDamageMultiply(double factor);
    void primeDamageCrit();
    void primeDamageProxy(BattleSkillDescription& desc, double factor = 1);
    void secondaryDamage(double factor = 1);
    void secondaryDamageProxy(BattleSkillDescription& desc, double factor = 1);

    // Damage to one hero, available or not; gives the damage dealt.

    int primeDamageCurrent(Hero& victim) { return primeDamageCurrentAdd(victim, 0); }
    int primeDamageCurrentAdd(Hero& victim, double addition);
    int primeDamageCurrentMultiply(Hero& victim, double factor);
    int primeDamageCurrentProxy(BattleSkillDescription& desc, Hero& victim, double factor = 1);
    /// Unlike all the others, this one hurts the caster too.
    void typeDamage(Hero& victim, DamageType type, double amount, bool redirected = false,
                    std::string_view element = {});

    // The value as damage over the skill's duration, on every available target from last to first.

    Effect* primeDot(Fx animation = {}) { return skillPrimeDot(*skill, animation); }
    Effect* secondaryDot(Fx animation = {}, bool keepHeroDirection = false);
    Effect* skillPrimeDot(BattleSkillDescription& desc, Fx animation = {});

    // Effects. A duration of -1 is permanent and a hitrate of -1 always lands. The result is the last
    // effect applied, or null when that one did not land.

    /// On every target, with the skill's duration and hitrate.
    Effect* effect(std::string_view ident, EffectParams params = {}, Fx animation = {});
    /// On every target.
    Effect* applyEffect(std::string_view ident, double duration = -1, int hitrate = -1,
                        EffectParams params = {}, Fx animation = {});
    /// The skill's own effect, if it names one, on every available target.
    void primeDisable(EffectParams params = {}, Fx animation = {}) {
        primeDisableProxy(*skill, params, animation);
    }
    void primeDisableProxy(BattleSkillDescription& desc, EffectParams params = {}, Fx animation = {});
    Effect* primeDisableCurrent(Hero& victim, EffectParams params = {}, Fx animation = {});
    Effect* targetEffect(Hero& bearer, std::string_view ident, double duration = -1, int hitrate = -1,
                         EffectParams params = {}, Fx animation = {});
    Effect* targetEffectEnvironmental(Hero& bearer, std::string_view ident, double duration = -1,
                                      int hitrate = -1, EffectParams params = {}, Fx animation = {});
    /// On the caster, for good.
    Effect* selfEffect(std::string_view ident, EffectParams params = {}, Fx animation = {});
    /// Renews the effect on the targets that carry it and applies it to the others.
    Effect* updateEffectDuration(std::string_view ident, double duration = -1, EffectParams params = {},
                                 Fx animation = {});
    /// A team effect is never rolled and has no picture.
    TeamEffect* applyTeamEffect(Team& team, std::string_view ident, double duration = -1,
                                EffectParams params = {}, bool environmental = false);

    /// The battle's launcher, set up with this skill's projectile.
    ProjectileFactory& projectile();

    // Pictures

    /// On every available target; `desc` takes the art from another skill.
    void fx(Fx ident, const BattleSkillDescription* desc = nullptr) const;
    /// On one hero.
    void fxOn(const Hero& bearer, Fx ident, const BattleSkillDescription* desc = nullptr) const;
    /// At a place on the battle line, at the height of `yTarget`.
    void sceneFx(double position, Fx ident, const Hero* yTarget = nullptr, int direction = 0,
                 double dz = 0) const;
    /// The provider must live as long as the battle: make it with `Context::make`.
    void complexFx(IViewTransformProviderBehavior& provider, Fx ident, std::string_view assetKey = {},
                   double duration = INFINITY_TIME, double zBackOffset = 20,
                   const BattleSkillDescription* proxySkill = nullptr) const;
    void tiledFx(IViewTransformProviderBehavior& provider, Fx ident, std::string_view assetKey = {},
                 double duration = INFINITY_TIME) const;

    std::string toString() const;

    Skill* unitSkill = nullptr;
    bool active = false;

    TeamTargetSelector* enemyTeam = nullptr;
    TeamAllyTargetSelector* allyTeam = nullptr;
    TeamTargetAreaSelector* enemyArea = nullptr;
    /// A cast selects its targets once or a few times, by the thousand in a battle, so the list takes
    /// recycled room.
    RecycledVector<Hero*> targets;
    Hero* target = nullptr;
    /// Where the walk stands; -1 before the first target.
    int index = -1;

    /// A script serves all casts of its skill, so what belongs to one cast is kept here.
    CastRecord behavior;
    int createdObjectsCount = 0;

private:
    Callback<> interruptListener() { return {this, &SkillCast::interrupt}; }
    void useSelectors(Team& allies, Team& enemies);
    void stopAnimation(bool onlyIfInLoop) const;
    void dropInterruptibleSteps();
    bool stepForward(bool (*accepts)(const Hero&));
    int damageTargets(const RecycledVector<Hero*>& victims, double amount, DamageType type);
    Effect* applyDot(double value, double duration, Fx animation, bool keepHeroDirection);

    /// Whether the cast ever joined its caster's silence signal. It follows `createdObjectsCount`, in the
    /// room that the count leaves before the next member, so that a cast grows none for it.
    bool _silenceHeard = false;
    SignalNotifier<SkillCast&> _onStop{"skillCast.onStop"};
    RecycledVector<CallbackNode*> _uninterruptedCallbacks;
    ContextScheduler* _displayScheduler = nullptr;
    ContextScheduler* _displaySchedulerUninterrupted = nullptr;
};

} // namespace velmora::battle
