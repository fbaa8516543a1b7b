#pragma once

#include "base/delegate.h"

namespace velmora {

/// The untyped part of a `Signal`.
class SignalBase {
public:
    SignalBase() = default;
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;
    ~SignalBase();

    /// Removes every listener of one owner, its lambdas included.
    void removeAll(const Object* owner) const;
    /// Drops every listener at once; a running dispatch ends after the current one.
    void clear();
    bool isEmpty() const;

protected:
    struct State;

    /// One dispatch. Changes to the listeners wait until the outermost one ends.
    class Walk {
    public:
        explicit Walk(State* state);
        Walk(const Walk&) = delete;
        ~Walk();
        const DelegateBase* next();

    private:
        State& _state;
        size_t _position = 0;
        DelegateBase _current;
    };

    void addListener(const DelegateBase& listener, bool once) const;
    void removeListener(const DelegateBase& listener) const;

    // Made at the first subscription, since most signals never get one.
    mutable State* _state = nullptr;
};

/// A multicast notification. Listening needs only a const reference; dispatching is the owner's.
///
/// Listeners are held weakly. One added during a dispatch is first called by the next; one removed during a
/// dispatch is not called again. Removal moves the last listener into the gap.
template <class... Args>
class Signal : public SignalBase {
public:
    using Listener = Delegate<Args...>;

    void add(const Listener& listener) const { addListener(listener, false); }
    void addOnce(const Listener& listener) const { addListener(listener, true); }
    void remove(const Listener& listener) const { removeListener(listener); }
    void sign(bool subscribe, const Listener& listener) const {
        subscribe ? add(listener) : remove(listener);
    }

    template <class Owner, class F>
    void add(const Owner& owner, F handler) const {
        addListener(Listener(owner, static_cast<F&&>(handler)), false);
    }
    template <class Owner, class F>
    void addOnce(const Owner& owner, F handler) const {
        addListener(Listener(owner, static_cast<F&&>(handler)), true);
    }
    template <class Owner, class Method>
    void remove(const Owner& owner, Method method) const {
        static_assert(std::is_member_function_pointer_v<Method>, "remove a lambda with removeAll(owner)");
        removeListener(Listener(owner, method));
    }
    template <class Owner, class Method>
    void sign(bool subscribe, const Owner& owner, Method method) const {
        subscribe ? add(owner, method) : remove(owner, method);
    }

    void dispatch(Args... args) {
        if (!_state)
            return;
        for (Walk walk(_state); const DelegateBase* listener = walk.next();)
            listener->invoke(args...);
    }
};

/// The listening side of a signal.
template <class... Args>
using ISignal = const Signal<Args...>;

} // namespace velmora
