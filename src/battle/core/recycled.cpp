#include "battle/core/recycled.h"

#include <new>

namespace velmora::battle::recycling {

constinit thread_local Bins bins{};

namespace {

/// Gives the thread's free blocks back to the heap when the thread ends.
struct Janitor {
    Janitor() = default;
    Janitor(const Janitor&) = delete;
    Janitor& operator=(const Janitor&) = delete;
    ~Janitor() {
        bins.closed = true;
        for (std::size_t index = 0; index < SIZES; ++index) {
            while (FreeBlock* block = bins.free[index]) {
                bins.free[index] = block->next;
                ::operator delete(block);
            }
            bins.kept[index] = KEPT_BYTES;
        }
    }

    /// Set by the first block taken, so that the thread's janitor exists, and so runs, once it has work.
    bool armed = false;
};

thread_local Janitor janitor;

} // namespace

void* takeFromHeap(std::size_t bytes) {
    const std::size_t index = sizeIndex(bytes);
    if (index >= SIZES)
        return ::operator new(bytes);
    if (!bins.closed)
        janitor.armed = true;
    return ::operator new(SMALLEST << index);
}

void giveToHeap(void* block) {
    ::operator delete(block);
}

} // namespace velmora::battle::recycling
