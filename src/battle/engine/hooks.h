#pragma once

#include "battle/core/callback.h"
#include "battle/core/recycled.h"
#include "battle/core/signal.h"

#include <limits>

namespace velmora::battle {

class BattleEntity;
class Effect;
class SkillCast;

/// The untyped listener list behind `Hook`.
class HookBase {
public:
    HookBase() = default;
    HookBase(const HookBase&) = delete;
    HookBase& operator=(const HookBase&) = delete;

protected:
    void insert(const AnyCallback& callback, int priority);
    void insertFor(BattleEntity& owner, const AnyCallback& callback, int priority);
    void erase(const AnyCallback& callback);
    void dispatch(void* value) const;

private:
    struct Listener {
        AnyCallback callback;
        int priority;
        Listener* next;
    };

    Listener* _listeners = nullptr;
};

/// A chain of listeners that may each change a value before the engine uses it.
///
/// Listeners run by rising priority, and in the order of adding within one priority.
template <class T>
class Hook : HookBase {
public:
    void add(const Callback<T&>& callback, int priority = 1) { insert(callback, priority); }
    /// Adds a listener that is removed again when the effect ends.
    void addFor(BattleEntity& effect, const Callback<T&>& callback, int priority = 1) {
        insertFor(effect, callback, priority);
    }
    void remove(const Callback<T&>& callback) { erase(callback); }

    /// Lets the listeners change the value in place.
    void run(T& value) const { dispatch(&value); }

    T call(T value) const {
        run(value);
        return value;
    }
};

/// An energy gain or loss on its way through a hero's hooks.
struct EnergyModifyValue {
    int value = 0;
    SkillCast* skillCast = nullptr;
};

/// A number with modifiers that end with the effects that own them.
class HookableNumber {
public:
    explicit HookableNumber(double initialValue = 0) : _initialValue(initialValue) {}

    double value() const;
    double initialValue() const { return _initialValue; }
    /// The value just before the latest change of modifiers.
    double previousValue() const { return _previousValue; }
    void setValue(double value);

    /// A modifier without an effect is permanent.
    void add(double addition, Effect* effect = nullptr) { append({addition, 1, 1, nullptr}, effect); }
    void multiply(double factor, Effect* effect = nullptr) { append({0, factor, 1, nullptr}, effect); }
    /// Flat factors add up their excess over 1: twice 1.2 gives 1.4.
    void flatMultiply(double factor, Effect* effect = nullptr) { append({0, 1, factor, nullptr}, effect); }
    /// Drops the effect's modifiers, or the permanent ones.
    void remove(Effect* effect = nullptr);

    SignalNotifier<HookableNumber&> onChange{"HookableNumber.onChange"};

private:
    struct Modifier {
        double addition;
        double multiplier;
        double flatMultiplier;
        const BattleEntity* owner;
    };

    void append(Modifier modifier, Effect* effect);
    void onOwnerRemoved(BattleEntity& owner) { removeEffectInfluence(&owner); }
    void removeEffectInfluence(const BattleEntity* owner);

    double _initialValue;
    double _previousValue = std::numeric_limits<double>::quiet_NaN();
    RecycledVector<Modifier> _modifiers;
};

/// A named flag that is enabled while no reason blocks it. Any object's address can be a reason.
class Disabler {
public:
    explicit Disabler(const char* name) : name(name) {}

    bool isEnabled() const { return _enabled; }

    void block(const void* reason);
    /// Blocks until the effect ends.
    void blockByEffect(Effect& effect);
    /// Blocks until the cast stops.
    void blockBySkillCast(SkillCast& cast);
    void unblock(const void* reason);

    /// Moves the flag without touching the reasons.
    void setEnabled(bool enabled);
    /// Drops listeners and reasons and leaves the flag disabled.
    void dispose();

    const char* name;
    SignalNotifier<> onDisable{"Disabler.onDisable"};
    SignalNotifier<> onEnable{"Disabler.onEnable"};

private:
    bool isBlockedBy(const void* reason) const;
    // One method each, so that blocking again after a manual unblock keeps the one registration.
    void onEffectRemoved(BattleEntity& effect) { unblock(&effect); }
    void onCastStopped(SkillCast& cast) { unblock(&cast); }

    RecycledVector<const void*> _reasons;
    bool _enabled = true;
};

} // namespace velmora::battle
