#pragma once

#include "base/object.h"

namespace velmora {

namespace detail {
void destroyOnReset(void (*destroy)());
template <class T>
inline T* globalInstance = nullptr;
} // namespace detail

/// The one `T` of this run of the client, made at first use and destroyed by `resetGlobals`.
template <class T>
T& global() {
    if (!detail::globalInstance<T>) {
        if constexpr (std::is_base_of_v<Object, T>) {
            Ref<T> object = make<T>();
            detail::retain(object.get());
            detail::globalInstance<T> = object.get();
            detail::destroyOnReset([] {
                T* dying = detail::globalInstance<T>;
                detail::release(dying);
                Object::freeUnreferenced();
                detail::globalInstance<T> = nullptr;
            });
        } else {
            detail::globalInstance<T> = new T();
            detail::destroyOnReset([] {
                delete detail::globalInstance<T>;
                Object::freeUnreferenced();
                detail::globalInstance<T> = nullptr;
            });
        }
    }
    return *detail::globalInstance<T>;
}

/// Destroys every `global`, the newest first. Call it between turns, never from a callback.
void resetGlobals();

} // namespace velmora
