#pragma once

#include <cstddef>
#include <vector>

namespace velmora::battle {

/// Room for the small lists of battle objects: a battle makes them by the thousand and frees them all at
/// its end. Freed blocks wait, by size, in lists of the thread for the next battle.
void* takeRecycled(std::size_t bytes);
void giveRecycled(void* block, std::size_t bytes);

template <class T>
class RecyclingAllocator {
public:
    using value_type = T;

    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>& /*other*/) {}

    T* allocate(std::size_t count) { return static_cast<T*>(takeRecycled(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) { giveRecycled(block, count * sizeof(T)); }

    friend bool operator==(const RecyclingAllocator&, const RecyclingAllocator&) { return true; }
};

template <class T>
using RecycledVector = std::vector<T, RecyclingAllocator<T>>;

} // namespace velmora::battle
