#pragma once

#include "battle/core/recycled.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace velmora::battle {

/// Owns every object of a battle until the battle as a whole is let go.
///
/// Stopped casts, ended effects and dead heroes are still read long after they left the fight, so
/// nothing is freed one by one and raw pointers between battle objects never dangle.
class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena();

    template <class T, class... Args>
    T& make(Args&&... args) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        T* object = new (allocate(sizeof(T))) T(std::forward<Args>(args)...);
        if constexpr (!std::is_trivially_destructible_v<T>) {
            _finalizers.push_back({object, [](void* pointer) { static_cast<T*>(pointer)->~T(); }});
        }
        return *object;
    }

    /// Bytes taken from the heap so far.
    std::size_t size() const { return _size; }

private:
    struct Finalizer {
        void* object;
        void (*destroy)(void*);
    };

    void* allocate(std::size_t bytes);

    struct Block {
        std::byte* bytes;
        std::size_t size;
    };

    RecycledVector<Block> _blocks;
    RecycledVector<Finalizer> _finalizers;
    std::byte* _next = nullptr;
    std::size_t _left = 0;
    std::size_t _size = 0;
};

} // namespace velmora::battle
