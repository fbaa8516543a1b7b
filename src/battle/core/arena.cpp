/*
 * Hands out memory by moving a pointer through large blocks, and gives it all back at once on
 * destruction.
 */
#include "battle/core/arena.h"

#include <algorithm>

namespace velmora::battle {

namespace {
constexpr std::size_t BLOCK_SIZE = std::size_t{32} * 1024;
constexpr std::size_t ALIGNMENT = alignof(std::max_align_t);
} // namespace

Arena::~Arena() {
    // Destroys the last registered object first, while the blocks still hold its memory.
    for (auto finalizer = _finalizers.rbegin(); finalizer != _finalizers.rend(); ++finalizer) {
        finalizer->destroy(finalizer->object);
    }
    for (const Block& block : _blocks) {
        giveRecycled(block.bytes, block.size);
    }
}

void* Arena::allocate(std::size_t bytes) {
    // Rounds up so that _next stays aligned: with an alignment of 16, 20 bytes take 32.
    bytes = (bytes + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
    if (bytes > _left) {
        // A request above BLOCK_SIZE gets a block of its own size.
        _left = std::max(bytes, BLOCK_SIZE);
        _next = static_cast<std::byte*>(takeRecycled(_left));
        _blocks.push_back({_next, _left});
        _size += _left;
    }
    void* result = _next;
    _next += bytes;
    _left -= bytes;
    return result;
}

} // namespace velmora::battle
