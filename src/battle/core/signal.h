#pragma once

#include "battle/core/callback.h"

#include <cstddef>

namespace velmora::battle {

/// The listeners of one signal, shared with the dispatches that run over them.
struct SignalList;

/// Any signal of the battle, for listeners that do not care what it passes.
///
/// Listeners run newest first, and a removal moves the newest into the freed place. Both orders
/// decide battles.
class SignalBase {
public:
    explicit SignalBase(const char* name) : _name(name) {}
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;
    ~SignalBase();

    void add(const Callback<>& callback) { insert(callback); }
    bool remove(const Callback<>& callback) { return erase(callback); }
    bool removeAll();
    std::size_t count() const { return _count; }

protected:
    void insert(const AnyCallback& callback);
    /// As `insert`, for a callback known not to be held: a body's signal may have a listener for every range
    /// of the battle, and searching them all on each add costs more than the dispatches.
    void append(const AnyCallback& callback);
    bool erase(const AnyCallback& callback);
    /// The callback's place in the list, or -1.
    int find(const AnyCallback& callback) const;
    void dispatch(void* const* arguments);

private:
    const char* _name;
    /// Shared with a running dispatch, which keeps its own list when a listener is removed.
    SignalList* _callbacks = nullptr;
    std::size_t _count = 0;
    bool _blocked = false;
};

/// The engine's synchronous signal. A callback is held once, however often it is added.
template <class... Args>
class SignalNotifier : public SignalBase {
public:
    explicit SignalNotifier(const char* name = "") : SignalBase(name) {}

    void add(const Callback<Args...>& callback) { insert(callback); }
    /// As `add`, for a callback that the caller knows this signal does not hold.
    void addNew(const Callback<Args...>& callback) { append(callback); }
    bool remove(const Callback<Args...>& callback) { return erase(callback); }
    bool has(const Callback<Args...>& callback) const { return find(callback) >= 0; }

    void fire(Args... args) {
        void* const arguments[] = {static_cast<void*>(&args)..., nullptr};
        dispatch(arguments);
    }
};

} // namespace velmora::battle
