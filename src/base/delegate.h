#pragma once

#include "base/object.h"

#include <cstring>

namespace velmora {

/// The untyped part of a `Delegate`, which lets signals, latches and timers be non-template code.
class DelegateBase {
public:
    DelegateBase() = default;
    DelegateBase(const DelegateBase& other) noexcept;
    DelegateBase& operator=(const DelegateBase& other) noexcept;
    ~DelegateBase();

    /// Whether there is something to call and its owner is still there.
    explicit operator bool() const { return _thunk && (!_owner.isSet() || _owner.isAlive()); }
    bool isOwnedBy(const Object* owner) const { return _owner.pointsTo(owner); }
    bool isOrphaned() const { return _owner.isFreed(); }

    /// The same method of the same owner, or copies of the same lambda.
    bool operator==(const DelegateBase& other) const;

    /// Calls it with the arguments of the `Delegate` that it was made as.
    template <class... Args>
    void invoke(Args&... args) const {
        reinterpret_cast<void (*)(const DelegateBase&, Args&...)>(_thunk)(*this, args...);
    }

protected:
    struct Closure {
        virtual ~Closure() = default;
        int holders = 1;
    };
    template <class F>
    struct ClosureOf final : Closure {
        explicit ClosureOf(F&& f) : function(static_cast<F&&>(f)) {}
        F function;
    };

    explicit DelegateBase(const Object* owner) : _owner(owner) {}

    template <class T, class Method, class... Args>
    static void callMethod(const DelegateBase& self, Args&... args) {
        Method method;
        std::memcpy(&method, self._method, sizeof method);
        T* target = static_cast<T*>(self._target);
        if constexpr (requires { (target->*method)(args...); })
            (target->*method)(args...);
        else
            (target->*method)();
    }

    template <class F, class... Args>
    static void callClosure(const DelegateBase& self, Args&... args) {
        F& function = static_cast<ClosureOf<F>*>(self._closure)->function;
        if constexpr (requires { function(args...); })
            function(args...);
        else
            function();
    }

    WeakLink _owner;
    void (*_thunk)() = nullptr;
    void* _target = nullptr;
    Closure* _closure = nullptr;
    char _method[2 * sizeof(void*)] = {};
};

/// A callback that holds its owner weakly: `{this, &List::onUpdate}` or `{this, [this] { ... }}`.
///
/// It is not called once the owner has gone, and the handler may leave out all of the arguments. A lambda
/// that depends on no object takes `nullptr` as its owner.
template <class... Args>
class Delegate : public DelegateBase {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class T, class F>
    Delegate(T* owner, F handler) : DelegateBase(detail::objectOf(owner)) {
        if constexpr (std::is_member_function_pointer_v<F>) {
            static_assert(sizeof handler == sizeof _method);
            _target = const_cast<std::remove_const_t<T>*>(owner);
            std::memcpy(_method, &handler, sizeof handler);
            _thunk = reinterpret_cast<void (*)()>(&callMethod<T, F, std::remove_reference_t<Args>...>);
        } else {
            setClosure(handler);
        }
    }
    template <class T, class F>
    Delegate(const Ref<T>& owner, F handler) : Delegate(owner.get(), static_cast<F&&>(handler)) {}
    template <class F>
    Delegate(std::nullptr_t, F handler) {
        setClosure(handler);
    }

    /// Does nothing when empty or when the owner has gone.
    void operator()(Args... args) const {
        // The handler may overwrite the very member that it is called through.
        if (*this)
            DelegateBase(*this).invoke(args...);
    }

private:
    template <class F>
    void setClosure(F& handler) {
        _closure = new ClosureOf<F>(static_cast<F&&>(handler));
        _thunk = reinterpret_cast<void (*)()>(&callClosure<F, std::remove_reference_t<Args>...>);
    }
};

} // namespace velmora
