#pragma once

#include "battle/core/context.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace velmora::battle {

/// A `Callback` with its argument types forgotten, as signals and schedulers store it.
///
/// Two callbacks are equal when they are the same method of the same object, or copies of one
/// callback made from a lambda.
class AnyCallback {
public:
    explicit operator bool() const { return _invoke != nullptr; }

    bool operator==(const AnyCallback& other) const {
        return _serial == other._serial && (_serial != 0 || sameStorage(other));
    }

    void invoke(void* const* arguments) const {
        // The callee may overwrite or move the slot that holds this callback.
        const AnyCallback self = *this;
        self._invoke(self._storage, arguments);
    }

protected:
    static constexpr std::size_t SIZE = 32;
    static constexpr std::size_t WORDS = SIZE / sizeof(std::uint64_t);

    static std::uint64_t newSerial() {
        static thread_local std::uint64_t serial = 0;
        return ++serial;
    }

    /// Signals compare every listener they add against those they hold, so this stays a few loads.
    bool sameStorage(const AnyCallback& other) const {
        std::uint64_t mine[WORDS];
        std::uint64_t theirs[WORDS];
        std::memcpy(mine, _storage, SIZE);
        std::memcpy(theirs, other._storage, SIZE);
        std::uint64_t difference = 0;
        for (std::size_t i = 0; i < WORDS; ++i)
            difference |= mine[i] ^ theirs[i];
        return difference == 0;
    }

    void (*_invoke)(const void* storage, void* const* arguments) = nullptr;
    std::uint64_t _serial = 0;
    alignas(void*) std::byte _storage[SIZE] = {};
};

/// A method (`{this, &Script::onHit}`) or a lambda to be called with `Args`, which are references.
/// The handler may also take no arguments at all.
template <class... Args>
class Callback : public AnyCallback {
    static_assert((std::is_lvalue_reference_v<Args> && ...));

public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <class Object, class Class, class Method>
        requires std::is_function_v<Method>
    Callback(Object* object, Method Class::* method) {
        struct Bound {
            Class* object;
            Method Class::* method;
        };
        new (_storage) Bound{object, method};
        _invoke = [](const void* storage, [[maybe_unused]] void* const* arguments) {
            const Bound& bound = *static_cast<const Bound*>(storage);
            if constexpr (std::is_invocable_v<Method Class::*, Class*, Args...>) {
                call([&](Args... args) { (bound.object->*bound.method)(args...); }, arguments);
            } else {
                (bound.object->*bound.method)();
            }
        };
    }

    template <class Function>
        requires(!std::is_base_of_v<AnyCallback, Function> &&
                 (std::is_invocable_v<const Function&, Args...> || std::is_invocable_v<const Function&>))
    Callback(Function function) {
        _serial = newSerial();
        if constexpr (std::is_trivially_copyable_v<Function> && sizeof(Function) <= SIZE) {
            new (_storage) Function(function);
            _invoke = [](const void* storage, void* const* arguments) {
                call(*static_cast<const Function*>(storage), arguments);
            };
        } else {
            new (_storage) Function*(&Context::make<Function>(std::move(function)));
            _invoke = [](const void* storage, void* const* arguments) {
                call(**static_cast<Function* const*>(storage), arguments);
            };
        }
    }

    /// A callback that wants no arguments fits anywhere, and keeps its identity.
    template <class Plain>
        requires(sizeof...(Args) > 0 && std::is_same_v<Plain, Callback<>>)
    Callback(const Plain& other) : AnyCallback(other) {}

    void operator()(Args... args) const {
        void* const arguments[] = {const_cast<void*>(static_cast<const void*>(&args))..., nullptr};
        invoke(arguments);
    }

private:
    template <class Function>
    static void call(const Function& function, [[maybe_unused]] void* const* arguments) {
        if constexpr (std::is_invocable_v<const Function&, Args...>) {
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                function(*static_cast<std::remove_reference_t<Args>*>(arguments[I])...);
            }(std::index_sequence_for<Args...>{});
        } else {
            function();
        }
    }
};

} // namespace velmora::battle
