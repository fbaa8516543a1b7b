#pragma once

#include <bit>
#include <cstddef>
#include <new>
#include <vector>

namespace velmora::battle {

namespace recycling {

// Under the address sanitizer every block goes back to the heap at once, so that a use after free in a
// battle is still caught.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool ENABLED = false;
#else
inline constexpr bool ENABLED = true;
#endif
#else
inline constexpr bool ENABLED = true;
#endif

inline constexpr std::size_t SMALLEST = 16;
/// Blocks of 16 bytes to 32 kB, the size of an arena's block; larger ones come from the heap each time.
inline constexpr std::size_t SIZES = 12;
/// Of each size; the rest goes back to the heap.
inline constexpr std::size_t KEPT_BYTES = std::size_t{1} << 20;

struct FreeBlock {
    FreeBlock* next;
};

/// The free blocks of a thread. Plain data, so that reaching it costs no more than a load.
struct Bins {
    FreeBlock* free[SIZES];
    std::size_t kept[SIZES];
    /// The thread is ending: every block goes back to the heap.
    bool closed;
};

extern constinit thread_local Bins bins;

/// The smallest size that holds the bytes; SIZES when none does.
inline std::size_t sizeIndex(std::size_t bytes) {
    return bytes <= SMALLEST ? 0 : static_cast<std::size_t>(std::bit_width((bytes - 1) / SMALLEST));
}

void* takeFromHeap(std::size_t bytes);
void giveToHeap(void* block);

} // namespace recycling

/// Room for the arenas of battles and the small lists of their objects: a battle makes such lists by the
/// thousand and frees them all at its end. Freed blocks wait, by size, in lists of the thread for the next
/// battle.
inline void* takeRecycled(std::size_t bytes) {
    using namespace recycling;
    const std::size_t index = sizeIndex(bytes);
    if (ENABLED && index < SIZES) {
        if (FreeBlock* block = bins.free[index]) {
            bins.free[index] = block->next;
            bins.kept[index] -= SMALLEST << index;
            return block;
        }
    }
    return takeFromHeap(bytes);
}

inline void giveRecycled(void* block, std::size_t bytes) {
    using namespace recycling;
    const std::size_t index = sizeIndex(bytes);
    if (ENABLED && index < SIZES && bins.kept[index] < KEPT_BYTES) {
        bins.free[index] = new (block) FreeBlock{bins.free[index]};
        bins.kept[index] += SMALLEST << index;
        return;
    }
    giveToHeap(block);
}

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
