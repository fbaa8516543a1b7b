#include "battle/core/recycled.h"

#include <bit>
#include <new>

namespace velmora::battle {

namespace {

constexpr std::size_t SMALLEST = 16;
/// Blocks of 16 to 512 bytes; larger ones come from the heap each time.
constexpr std::size_t SIZES = 6;
/// Of each size; the rest goes back to the heap.
constexpr std::size_t KEPT_BYTES = std::size_t{1} << 20;

/// The smallest size that holds the bytes; SIZES when none does.
std::size_t sizeIndex(std::size_t bytes) {
    return bytes <= SMALLEST ? 0 : static_cast<std::size_t>(std::bit_width((bytes - 1) / SMALLEST));
}

class Bins {
public:
    Bins() = default;
    Bins(const Bins&) = delete;
    Bins& operator=(const Bins&) = delete;
    ~Bins() {
        for (std::size_t index = 0; index < SIZES; ++index) {
            while (Block* block = _free[index]) {
                _free[index] = block->next;
                ::operator delete(block);
            }
        }
        closed = true;
    }

    void* take(std::size_t index) {
        Block* block = _free[index];
        if (!block)
            return ::operator new(SMALLEST << index);
        _free[index] = block->next;
        _kept[index] -= SMALLEST << index;
        return block;
    }

    void give(void* memory, std::size_t index) {
        if (_kept[index] >= KEPT_BYTES) {
            ::operator delete(memory);
            return;
        }
        _free[index] = new (memory) Block{_free[index]};
        _kept[index] += SMALLEST << index;
    }

    /// Lists that outlive their thread's bins free their blocks themselves.
    static inline thread_local bool closed = false;

private:
    struct Block {
        Block* next;
    };

    Block* _free[SIZES] = {};
    std::size_t _kept[SIZES] = {};
};

thread_local Bins bins;

} // namespace

void* takeRecycled(std::size_t bytes) {
    const std::size_t index = sizeIndex(bytes);
    if (index >= SIZES)
        return ::operator new(bytes);
    return Bins::closed ? ::operator new(SMALLEST << index) : bins.take(index);
}

void giveRecycled(void* block, std::size_t bytes) {
    const std::size_t index = sizeIndex(bytes);
    if (index >= SIZES || Bins::closed) {
        ::operator delete(block);
    } else {
        bins.give(block, index);
    }
}

} // namespace velmora::battle
