#pragma once

#include "battle/core/arena.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace velmora::battle {

class BattleEngine;
class BattlePrint;
class ISceneProxy;

/// Everything that the objects of one battle share, all its waves included.
class BattleContext {
public:
    Arena arena;
    /// The engine of the wave being fought, and its view.
    BattleEngine* engine = nullptr;
    ISceneProxy* scene = nullptr;
    /// That engine's debug printer.
    BattlePrint* printer = nullptr;
    /// The rules in force; loading a wave sets it from the wave's data.
    int version = 159;
    int signalDepth = 0;
    /// The latest chance roll of the damage step or of a script.
    int lastRandomRoll = 0;

    /// This battle's one `T`, made on first use.
    template <class T>
    T& local() {
        static const std::size_t slot = newSlot();
        if (slot < _locals.size() && _locals[slot])
            return *static_cast<T*>(_locals[slot]);
        return makeLocal<T>(slot);
    }

private:
    static std::size_t newSlot();

    // Kept apart from `local`, which scripts call at every step.
    template <class T>
    [[gnu::noinline]] T& makeLocal(std::size_t slot) {
        if (slot >= _locals.size())
            _locals.resize(slot + 1);
        T& made = arena.make<T>();
        _locals[slot] = &made;
        return made;
    }

    std::vector<void*> _locals;
};

/// Reaches the battle that the innermost `BattleScope` of this thread made current.
class Context {
public:
    /// Fails outside a scope.
    static BattleContext& current() { return _current ? *_current : failOutsideScope(); }
    static BattleContext* currentOrNull() { return _current; }

    static BattleEngine& engine() { return *current().engine; }
    static ISceneProxy& scene() { return *current().scene; }
    static BattlePrint& printer() { return *current().printer; }

    /// A new object that lives as long as the battle.
    template <class T, class... Args>
    static T& make(Args&&... args) {
        return current().arena.make<T>(std::forward<Args>(args)...);
    }

    template <class T>
    static T& local() {
        return current().local<T>();
    }

private:
    friend class BattleScope;
    [[noreturn]] static BattleContext& failOutsideScope();

    static inline thread_local BattleContext* _current = nullptr;
};

/// Makes a battle current for a while, so that a headless run cannot disturb the battle on screen.
class BattleScope {
public:
    explicit BattleScope(BattleContext& context) : _previous(std::exchange(Context::_current, &context)) {}
    BattleScope(const BattleScope&) = delete;
    BattleScope& operator=(const BattleScope&) = delete;
    ~BattleScope() { Context::_current = _previous; }

private:
    BattleContext* _previous;
};

} // namespace velmora::battle
